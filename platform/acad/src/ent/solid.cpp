/*
 * Holds a solid as four corner points with a normal and a thickness. The points are kept in world
 * coordinates and moved by transformBy; binary filing stores them so, while DXF filing converts
 * them through the normal on the way out and back again on the way in. The normal must therefore
 * be known before points from a DXF file are converted.
 */
#include "acad/dbsolid.h"
#include "../db/internal.h"
#include "filing.h"

using namespace vantor::db;

ACRX_DXF_DEFINE_MEMBERS(AcDbSolid, AcDbEntity, 0, 0, 0, SOLID, ObjectDBX)

AcDbSolid::AcDbSolid(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2)
    : m_points{pt0, pt1, pt2, pt2} {}
// The three-point constructor repeats its last point, so all four corners are set in either case.
AcDbSolid::AcDbSolid(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2, const AcGePoint3d& pt3)
    : m_points{pt0, pt1, pt2, pt3} {}

Acad::ErrorStatus AcDbSolid::getPointAt(Adesk::UInt16 idx, AcGePoint3d& pntRes) const {
  assertReadEnabled();
  if (idx > 3) return Acad::eInvalidIndex;
  pntRes = m_points[idx];
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSolid::setPointAt(Adesk::UInt16 idx, const AcGePoint3d& p) {
  // The index must be tested before the macro, whose assignment uses it on the four-element array.
  if (idx > 3) return Acad::eInvalidIndex;
  VANTOR_SET_FINITE((p), m_points[idx] = p);
}
Acad::ErrorStatus AcDbSolid::setThickness(double t) { VANTOR_SET_FINITE((t), m_thickness = t); }
Acad::ErrorStatus AcDbSolid::setNormal(const AcGeVector3d& n) {
  if (n.length() == 0.0) return Acad::eInvalidInput;
  VANTOR_SET_FINITE((n), m_normal = n.normal());
}

Acad::ErrorStatus AcDbSolid::transformBy(const AcGeMatrix3d& xform) {
  if (!allFinite(xform)) return Acad::eInvalidInput;
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  assertWriteEnabled();
  for (AcGePoint3d& p : m_points) p = xform * p;
  const AcGeVector3d n = xform * m_normal;
  // A matrix that flattens the normal to zero length leaves no direction to store, so the old
  // normal stays although the points have moved.
  if (n.length() > 0.0) m_normal = n.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbEntity::dwgOutFields(f);
  for (const AcGePoint3d& p : m_points) f->writePoint3d(p);
  f->writeVector3d(m_normal);
  f->writeDouble(m_thickness);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbSolid::dwgInFields(AcDbDwgFiler* f) {
  if (AcDbEntity::dwgInFields(f) != Acad::eOk) return f->filerStatus();
  for (AcGePoint3d& p : m_points) f->readPoint3d(&p);
  f->readVector3d(&m_normal);
  f->readDouble(&m_thickness);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbSolid::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeString(100, L"AcDbTrace");
  // The corner's index sets its group: corner 0 goes to 10 and corner 3 to 13, which dxfInFields
  // undoes with restype - 10.
  for (int i = 0; i < 4; ++i) f->writePoint3d(10 + i, filedFromWorld(m_normal, m_points[i]));
  if (m_thickness != 0.0) f->writeDouble(39, m_thickness);
  writeNormal(f, m_normal);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbSolid::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbEntity::dxfInFields(f) != Acad::eOk || !f->atSubclassData(L"AcDbTrace")) return f->filerStatus();
  const Acad::ErrorStatus es = readItems(f, [this, f](const resbuf& rb) {
    switch (rb.restype) {
      case 10: case 11: case 12: case 13: m_points[rb.restype - 10] = pointOf(rb); break;
      case 39: m_thickness = rb.resval.rreal; break;
      case 210: m_normal = normalOf(f, rb); break;
      default: break;
    }
  });
  // Conversion waits until all groups are read, because the normal (210) can follow the points.
  // Done in the switch, it would use the normal held before.
  for (AcGePoint3d& p : m_points) p = worldFromFiled(m_normal, p);
  return es;
}
