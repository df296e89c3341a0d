#include "acad/dbarc.h"
#include "acad/dbcircle.h"
#include "filing.h"

using namespace vantor::db;

namespace {

// The AcDbCircle subclass data an arc carries too.
void writeCircleData(AcDbDxfFiler* f, const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                     double thickness) {
  f->writeString(100, L"AcDbCircle");
  if (thickness != 0.0) f->writeDouble(39, thickness);
  f->writePoint3d(10, planeFromWorld(normal, center));
  f->writeDouble(40, radius);
  writeNormal(f, normal);
}

Acad::ErrorStatus readCircleData(AcDbDxfFiler* f, AcGePoint3d& center, double& radius, AcGeVector3d& normal,
                                 double& thickness) {
  const Acad::ErrorStatus es = readItems(f, [&](const resbuf& rb) {
    switch (rb.restype) {
      case 10: center = pointOf(rb); break;
      case 40: radius = rb.resval.rreal; break;
      case 39: thickness = rb.resval.rreal; break;
      case 210: normal = normalOf(f, rb); break;
      default: break;
    }
  });
  center = worldFromPlane(normal, center);
  return es;
}

}  // namespace

ACRX_DXF_DEFINE_MEMBERS(AcDbCircle, AcDbCurve, 0, 0, 0, CIRCLE, ObjectDBX)
ACRX_DXF_DEFINE_MEMBERS(AcDbArc, AcDbCurve, 0, 0, 0, ARC, ObjectDBX)

Acad::ErrorStatus AcDbCircle::setCenter(const AcGePoint3d& p) { VANTOR_SET(m_center = p); }
Acad::ErrorStatus AcDbCircle::setRadius(double r) {
  if (!(r > 0)) return Acad::eInvalidInput;
  VANTOR_SET(m_radius = r);
}
Acad::ErrorStatus AcDbCircle::setNormal(const AcGeVector3d& n) {
  if (n.length() == 0.0) return Acad::eInvalidInput;
  VANTOR_SET(m_normal = n.normal());
}
Acad::ErrorStatus AcDbCircle::setThickness(double t) { VANTOR_SET(m_thickness = t); }

Acad::ErrorStatus AcDbCircle::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbCurve::dwgOutFields(f);
  f->writePoint3d(m_center);
  f->writeVector3d(m_normal);
  f->writeDouble(m_radius);
  f->writeDouble(m_thickness);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbCircle::dwgInFields(AcDbDwgFiler* f) {
  if (AcDbCurve::dwgInFields(f) != Acad::eOk) return f->filerStatus();
  f->readPoint3d(&m_center);
  f->readVector3d(&m_normal);
  f->readDouble(&m_radius);
  f->readDouble(&m_thickness);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbCircle::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbCurve::dxfOutFields(f);
  writeCircleData(f, m_center, m_radius, m_normal, m_thickness);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbCircle::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbCurve::dxfInFields(f) != Acad::eOk || !f->atSubclassData(L"AcDbCircle")) return f->filerStatus();
  return readCircleData(f, m_center, m_radius, m_normal, m_thickness);
}

AcDbArc::AcDbArc(const AcGePoint3d& c, double r, double sa, double ea)
    : m_center(c), m_radius(r), m_startAngle(normalizeAngle(sa)), m_endAngle(normalizeAngle(ea)) {}
AcDbArc::AcDbArc(const AcGePoint3d& c, const AcGeVector3d& n, double r, double sa, double ea)
    : m_center(c), m_normal(n), m_radius(r), m_startAngle(normalizeAngle(sa)), m_endAngle(normalizeAngle(ea)) {}

Acad::ErrorStatus AcDbArc::setCenter(const AcGePoint3d& p) { VANTOR_SET(m_center = p); }
Acad::ErrorStatus AcDbArc::setRadius(double r) {
  if (!(r > 0)) return Acad::eInvalidInput;
  VANTOR_SET(m_radius = r);
}
Acad::ErrorStatus AcDbArc::setStartAngle(double a) { VANTOR_SET(m_startAngle = normalizeAngle(a)); }
Acad::ErrorStatus AcDbArc::setEndAngle(double a) { VANTOR_SET(m_endAngle = normalizeAngle(a)); }
Acad::ErrorStatus AcDbArc::setNormal(const AcGeVector3d& n) {
  if (n.length() == 0.0) return Acad::eInvalidInput;
  VANTOR_SET(m_normal = n.normal());
}
Acad::ErrorStatus AcDbArc::setThickness(double t) { VANTOR_SET(m_thickness = t); }
double AcDbArc::totalAngle() const {
  double a = m_endAngle - m_startAngle;
  return a <= 0 ? a + 2 * std::numbers::pi : a;
}

Acad::ErrorStatus AcDbArc::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbCurve::dwgOutFields(f);
  f->writePoint3d(m_center);
  f->writeVector3d(m_normal);
  f->writeDouble(m_radius);
  f->writeDouble(m_startAngle);
  f->writeDouble(m_endAngle);
  f->writeDouble(m_thickness);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbArc::dwgInFields(AcDbDwgFiler* f) {
  if (AcDbCurve::dwgInFields(f) != Acad::eOk) return f->filerStatus();
  f->readPoint3d(&m_center);
  f->readVector3d(&m_normal);
  f->readDouble(&m_radius);
  f->readDouble(&m_startAngle);
  f->readDouble(&m_endAngle);
  f->readDouble(&m_thickness);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbArc::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbCurve::dxfOutFields(f);
  writeCircleData(f, m_center, m_radius, m_normal, m_thickness);
  f->writeString(100, L"AcDbArc");
  f->writeAngle(50, m_startAngle);
  f->writeAngle(51, m_endAngle);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbArc::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbCurve::dxfInFields(f) != Acad::eOk || !f->atSubclassData(L"AcDbCircle")) return f->filerStatus();
  readCircleData(f, m_center, m_radius, m_normal, m_thickness);
  if (!f->atSubclassData(L"AcDbArc")) return f->filerStatus();
  return readItems(f, [this](const resbuf& rb) {
    if (rb.restype == 50) m_startAngle = normalizeAngle(radians(rb.resval.rreal));
    else if (rb.restype == 51) m_endAngle = normalizeAngle(radians(rb.resval.rreal));
  });
}
