/*
 * Keeps the geometry of circles and arcs and files it to DWG and DXF. Both classes hold the centre
 * in world coordinates, while DXF wants it in the plane of the normal, so the DXF methods turn it
 * on the way in and out; DWG files the members as they stand, in one fixed order. Arc angles are
 * kept in radians within a single turn, and equal start and end angles mean a full circle. The
 * setters refuse bad numbers before anything changes.
 */
#include "acad/dbarc.h"
#include "acad/dbcircle.h"
#include "filing.h"

using namespace vantor::db;

namespace {

// Degrees by which the sweep of an arc's filed angles may miss a whole turn.
constexpr double kWholeTurnSlack = 1e-10;

// The AcDbCircle subclass data an arc carries too, the centre as filed in the plane.
void writeCircleData(AcDbDxfFiler* f, const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                     double thickness) {
  f->writeString(100, L"AcDbCircle");
  // Left out when 0. A file without group 39 leaves the member at the value it had before the
  // read.
  if (thickness != 0.0) f->writeDouble(39, thickness);
  f->writePoint3d(10, center);
  f->writeDouble(40, radius);
  writeNormal(f, normal);
}

// The centre comes as filed in the plane.
Acad::ErrorStatus readCircleData(AcDbDxfFiler* f, AcGePoint3d& center, double& radius, AcGeVector3d& normal,
                                 double& thickness) {
  // readItems stops at the next 100 marker and pushes it back, which is what lets the arc find its
  // own section afterwards.
  const Acad::ErrorStatus es = readItems(f, [&](const resbuf& rb) {
    switch (rb.restype) {
      // Not turned into the world here: the normal (210) may still follow, as it does in what
      // writeCircleData writes. The caller converts once the section is read.
      case 10: center = pointOf(rb); break;
      case 40: radius = rb.resval.rreal; break;
      case 39: thickness = rb.resval.rreal; break;
      case 210: normal = normalOf(f, rb); break;
      default: break;
    }
  });
  return es;
}

}  // namespace

ACRX_DXF_DEFINE_MEMBERS(AcDbCircle, AcDbCurve, 0, 0, 0, CIRCLE, ObjectDBX)
ACRX_DXF_DEFINE_MEMBERS(AcDbArc, AcDbCurve, 0, 0, 0, ARC, ObjectDBX)

Acad::ErrorStatus AcDbCircle::setCenter(const AcGePoint3d& p) { VANTOR_SET_FINITE((p), m_center = p); }
Acad::ErrorStatus AcDbCircle::setRadius(double r) {
  // Written as a negation so that NaN fails too; infinity passes here and is stopped by the finite
  // check below.
  if (!(r > 0)) return Acad::eInvalidInput;
  VANTOR_SET_FINITE((r), m_radius = r);
}
Acad::ErrorStatus AcDbCircle::setNormal(const AcGeVector3d& n) {
  if (n.length() == 0.0) return Acad::eInvalidInput;
  // Stored at unit length: (0, 0, 5) becomes (0, 0, 1), which isDefaultNormal recognises, so no
  // 210 is written and the centre needs no turn.
  VANTOR_SET_FINITE((n), m_normal = n.normal());
}
Acad::ErrorStatus AcDbCircle::setThickness(double t) { VANTOR_SET_FINITE((t), m_thickness = t); }

// The order of the writes is the format: dwgInFields must read the same fields in the same order.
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
  // filedFromWorld gives back the centre exactly as the file had it while centre and normal are
  // unchanged, and computes it otherwise.
  writeCircleData(f, filedFromWorld(m_normal, m_center), m_radius, m_normal, m_thickness);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbCircle::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbCurve::dxfInFields(f) != Acad::eOk || !f->atSubclassData(L"AcDbCircle")) return f->filerStatus();
  readCircleData(f, m_center, m_radius, m_normal, m_thickness);
  // Needs the final normal, so it comes after the whole section is read.
  m_center = worldFromFiled(m_normal, m_center);
  return f->filerStatus();
}

// Angles may be given in any turn: -pi/2 is stored as 3pi/2, and 2pi as 0.
AcDbArc::AcDbArc(const AcGePoint3d& c, double r, double sa, double ea)
    : m_center(c), m_radius(r), m_startAngle(normalizeAngle(sa)), m_endAngle(normalizeAngle(ea)) {}
AcDbArc::AcDbArc(const AcGePoint3d& c, const AcGeVector3d& n, double r, double sa, double ea)
    : m_center(c), m_normal(n), m_radius(r), m_startAngle(normalizeAngle(sa)), m_endAngle(normalizeAngle(ea)) {}

Acad::ErrorStatus AcDbArc::setCenter(const AcGePoint3d& p) { VANTOR_SET_FINITE((p), m_center = p); }
Acad::ErrorStatus AcDbArc::setRadius(double r) {
  if (!(r > 0)) return Acad::eInvalidInput;
  VANTOR_SET_FINITE((r), m_radius = r);
}
Acad::ErrorStatus AcDbArc::setStartAngle(double a) { VANTOR_SET_FINITE((a), m_startAngle = normalizeAngle(a)); }
// An arc set from 0 to 2pi ends up with both angles 0, which totalAngle reads as a whole turn.
Acad::ErrorStatus AcDbArc::setEndAngle(double a) { VANTOR_SET_FINITE((a), m_endAngle = normalizeAngle(a)); }
Acad::ErrorStatus AcDbArc::setNormal(const AcGeVector3d& n) {
  if (n.length() == 0.0) return Acad::eInvalidInput;
  VANTOR_SET_FINITE((n), m_normal = n.normal());
}
Acad::ErrorStatus AcDbArc::setThickness(double t) { VANTOR_SET_FINITE((t), m_thickness = t); }
double AcDbArc::totalAngle() const {
  double a = m_endAngle - m_startAngle;
  // The arc runs counterclockwise, so an end before the start passes through 0: from 3pi/2 to pi/2
  // the difference is -pi and the result pi. Equal angles give 2pi, never 0.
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
  writeCircleData(f, filedFromWorld(m_normal, m_center), m_radius, m_normal, m_thickness);
  f->writeString(100, L"AcDbArc");
  // Kept in a variable because the end of a whole turn is built on the same filed number: a start
  // of 10 gives an end of 370.
  const double start = filedDegrees(m_startAngle);
  f->writeDouble(50, start);
  // A whole turn ends a turn after its start: readers take equal angles as no sweep.
  f->writeDouble(51, m_endAngle == m_startAngle ? start + 360.0 : filedDegrees(m_endAngle));
  return f->filerStatus();
}
Acad::ErrorStatus AcDbArc::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbCurve::dxfInFields(f) != Acad::eOk || !f->atSubclassData(L"AcDbCircle")) return f->filerStatus();
  readCircleData(f, m_center, m_radius, m_normal, m_thickness);
  m_center = worldFromFiled(m_normal, m_center);
  // The arc's angles follow the circle section, so the two markers are looked for in this order.
  if (!f->atSubclassData(L"AcDbArc")) return f->filerStatus();
  // An angle the file leaves out counts as 0 degrees.
  double start = 0.0, end = 0.0;
  const Acad::ErrorStatus es = readItems(f, [&](const resbuf& rb) {
    if (rb.restype == 50) start = rb.resval.rreal;
    else if (rb.restype == 51) end = rb.resval.rreal;
  });
  m_startAngle = normalizeAngle(radians(start));
  m_endAngle = normalizeAngle(radians(end));
  // A whole turn (0 to 360, 10 to 370, or 10 to 9.99999999999999 as a writer rounded
  // it) is one: turned into radians on its own, the end would miss the start by a
  // unit of the last place and the arc keep next to no sweep.
  const double sweep = std::fabs(std::fmod(end - start, 360.0));
  // The sign of the difference is dropped because only closeness to a multiple of 360 matters.
  // From 10 to 9.99999999999999 leaves about 1e-14 and is a whole turn; from 350 to 10 leaves 340
  // and stays an arc of 20 degrees.
  if (sweep < kWholeTurnSlack || sweep > 360.0 - kWholeTurnSlack) m_endAngle = m_startAngle;
  return es;
}
