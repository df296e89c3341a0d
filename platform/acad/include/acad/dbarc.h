/*
 * Describes a circular arc by centre, plane normal, radius and two angles, with a thickness beside
 * them. The curve services and the filers work from these few values; end points and sweep are not
 * stored, so no second copy has to be kept in step when a setter changes one.
 */
#pragma once
#include "acad/dbcurve.h"
#include "acad/gecurveservices.h"

// Angles are in radians, counter-clockwise from the x axis of the arc's plane, kept in [0, 2pi).
class AcDbArc : public AcDbCurve {
  ACRX_DECLARE_MEMBERS(AcDbArc);

 public:
  VANTOR_CURVE_SERVICES
  AcDbArc() = default;
  AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle);
  AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle,
          double endAngle);

  AcGePoint3d center() const { return m_center; }
  Acad::ErrorStatus setCenter(const AcGePoint3d& center);
  double radius() const { return m_radius; }
  Acad::ErrorStatus setRadius(double radius);
  double startAngle() const { return m_startAngle; }
  Acad::ErrorStatus setStartAngle(double angle);
  double endAngle() const { return m_endAngle; }
  Acad::ErrorStatus setEndAngle(double angle);
  double totalAngle() const;
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double thickness);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  AcGePoint3d m_center;
  AcGeVector3d m_normal{0, 0, 1};
  double m_radius = 0.0;
  // The end angle may be the smaller one: an arc from 3pi/2 to pi/2 runs counter-clockwise through
  // 0 and sweeps pi, so end minus start alone is not the sweep.
  double m_startAngle = 0.0;
  double m_endAngle = 0.0;
  double m_thickness = 0.0;
};
