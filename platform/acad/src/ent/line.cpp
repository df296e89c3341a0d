/*
 * Edits a line's two end points, normal and thickness, and files them in two forms. The setters
 * end in a macro that also supplies the function's return. The binary form carries no tags, so its
 * reader and writer must name the fields in the same order, while the DXF form goes by group code.
 */
#include "acad/dbline.h"
#include "filing.h"

using namespace vantor::db;

ACRX_DXF_DEFINE_MEMBERS(AcDbLine, AcDbCurve, 0, 0, 0, LINE, ObjectDBX)

Acad::ErrorStatus AcDbLine::setStartPoint(const AcGePoint3d& p) { VANTOR_SET_FINITE((p), m_start = p); }
Acad::ErrorStatus AcDbLine::setEndPoint(const AcGePoint3d& p) { VANTOR_SET_FINITE((p), m_end = p); }
Acad::ErrorStatus AcDbLine::setThickness(double t) { VANTOR_SET_FINITE((t), m_thickness = t); }
// A vector of length zero has no direction to keep, so it is refused before normal() runs; (0, 0,
// 5) is stored as (0, 0, 1).
Acad::ErrorStatus AcDbLine::setNormal(const AcGeVector3d& n) {
  if (n.length() == 0.0) return Acad::eInvalidInput;
  VANTOR_SET_FINITE((n), m_normal = n.normal());
}

Acad::ErrorStatus AcDbLine::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbCurve::dwgOutFields(f);
  f->writePoint3d(m_start);
  f->writePoint3d(m_end);
  f->writeVector3d(m_normal);
  f->writeDouble(m_thickness);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbLine::dwgInFields(AcDbDwgFiler* f) {
  // Without the base class's part the stream is not at the start of these fields, so nothing more
  // is read.
  if (AcDbCurve::dwgInFields(f) != Acad::eOk) return f->filerStatus();
  f->readPoint3d(&m_start);
  f->readPoint3d(&m_end);
  f->readVector3d(&m_normal);
  f->readDouble(&m_thickness);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbLine::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbCurve::dxfOutFields(f);
  f->writeString(100, L"AcDbLine");
  // Zero is left out, so a file without group 39 leaves m_thickness as it was on reading.
  if (m_thickness != 0.0) f->writeDouble(39, m_thickness);
  f->writePoint3d(10, m_start);
  f->writePoint3d(11, m_end);
  writeNormal(f, m_normal);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbLine::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbCurve::dxfInFields(f) != Acad::eOk || !f->atSubclassData(L"AcDbLine")) return f->filerStatus();
  return readItems(f, [this, f](const resbuf& rb) {
    switch (rb.restype) {
      case 10: m_start = pointOf(rb); break;
      case 11: m_end = pointOf(rb); break;
      case 39: m_thickness = rb.resval.rreal; break;
      case 210: m_normal = normalOf(f, rb); break;
      default: break;
    }
  });
}
