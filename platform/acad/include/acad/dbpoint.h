/*
 * Holds a single position with a normal, a thickness and a rotation angle as a drawing entity.
 * Getters return copies; the setters report a status, so callers can tell whether a change was
 * refused.
 */
#pragma once
#include "acad/dbentity.h"

class AcDbPoint : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbPoint);

 public:
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  AcDbPoint() = default;
  /* Explicit, so a bare AcGePoint3d never turns silently into a temporary entity where an
     AcDbPoint is expected. */
  explicit AcDbPoint(const AcGePoint3d& position) : m_position(position) {}

  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& point);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double thickness);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  double ecsRotation() const { return m_ecsRotation; }
  Acad::ErrorStatus setEcsRotation(double angle);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  AcGePoint3d m_position;
  /* Both constructors leave this at +Z with zero thickness and rotation. */
  AcGeVector3d m_normal{0, 0, 1};
  double m_thickness = 0.0, m_ecsRotation = 0.0;
};
