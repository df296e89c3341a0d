/*
 * Describes a circle by centre, plane normal and radius, with a thickness beside them, and answers
 * the curve services from these values. It overrides isClosed itself.
 */
#pragma once
#include "acad/dbcurve.h"
#include "acad/gecurveservices.h"

class AcDbCircle : public AcDbCurve {
  ACRX_DECLARE_MEMBERS(AcDbCircle);

 public:
  VANTOR_CURVE_SERVICES
  Adesk::Boolean isClosed() const override;
  AcDbCircle() = default;
  // Stores the arguments as given without going through the setters, so the caller must already
  // hold a positive radius and a usable normal.
  AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
      : m_center(center), m_normal(normal), m_radius(radius) {}

  AcGePoint3d center() const { return m_center; }
  Acad::ErrorStatus setCenter(const AcGePoint3d& center);
  double radius() const { return m_radius; }
  Acad::ErrorStatus setRadius(double radius);  // positive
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
  // Zero marks a default-built circle that has no size yet; setRadius or a filer gives it one.
  double m_radius = 0.0;
  double m_thickness = 0.0;
};
