/*
 * Stores a filled three- or four-cornered area as four point slots plus a normal and a thickness,
 * with corners read and written by index.
 */
#pragma once
#include "acad/dbentity.h"

// A filled area of three or four corners; with three, the fourth repeats the third.
class AcDbSolid : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbSolid);

 public:
  AcDbSolid() = default;
  AcDbSolid(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2);
  AcDbSolid(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2, const AcGePoint3d& pt3);

  // The result comes back through pntRes and the status tells whether it was filled, so check it
  // before using the point.
  Acad::ErrorStatus getPointAt(Adesk::UInt16 idx, AcGePoint3d& pntRes) const;
  Acad::ErrorStatus setPointAt(Adesk::UInt16 idx, const AcGePoint3d& pntVal);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double thickness);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  // Valid indexes are 0 to 3. No corner count is kept: a triangle A, B, C is held as A, B, C, C.
  AcGePoint3d m_points[4];
  AcGeVector3d m_normal{0, 0, 1};
  double m_thickness = 0.0;
};
