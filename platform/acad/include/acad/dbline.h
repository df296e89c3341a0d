/*
 * Holds a straight curve as two end points, a normal and a thickness. Getters return copies, so
 * altering a returned point leaves the line unchanged.
 */
#pragma once
#include "acad/dbcurve.h"
#include "acad/gecurveservices.h"

class AcDbLine : public AcDbCurve {
  ACRX_DECLARE_MEMBERS(AcDbLine);

 public:
  VANTOR_CURVE_SERVICES
  AcDbLine() = default;
  AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end) : m_start(start), m_end(end) {}

  AcGePoint3d startPoint() const { return m_start; }
  Acad::ErrorStatus setStartPoint(const AcGePoint3d& point);
  AcGePoint3d endPoint() const { return m_end; }
  Acad::ErrorStatus setEndPoint(const AcGePoint3d& point);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double thickness);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);

  /* clone() copies through the binary filer, so a new field must be written and read by this pair
     in the same order. */
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  AcGePoint3d m_start, m_end;
  /* Not derived from the end points: a line built from (0,0,0) to (0,0,5) starts with a normal
     parallel to itself. */
  AcGeVector3d m_normal{0, 0, 1};
  double m_thickness = 0.0;
};
