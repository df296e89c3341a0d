// Filing of hatches: DXF in the HATCH entity's layout (polyline loops), DWG for copies and undo.
#include "acad/dbhatch.h"

#include "../ent/filing.h"
#include "hatch_edges.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

using vantor::db::refusedOutOfRange;

namespace {

// Hatch and family angles are held in radians and filed in DXF as degrees: writing multiplies by
// this and reading divides, so an m_angle of pi/4 goes out as 45 and comes back as pi/4. The
// angles of edges and of the gradient pass through as held, without it.
constexpr double kDeg = 180.0 / AcGe::kPi;

// One DXF item with its value kept beyond the filer's next read.
struct Item {
  // The code decides which value counts: `real` for points and reals, `integer` for the short and
  // long codes, while the other stays zero. Strings have no place here, so dxfInFields must pick
  // up the names (2 and 470) while it reads.
  int code = 0;
  double real[3] = {0, 0, 0};
  long integer = 0;
};

// These four ranges do not overlap, so the order in which itemOf tests them does not matter. A
// code outside them, such as 330, still becomes an item but with zero values, which is enough
// where items are merely counted off.
bool isPointCode(int c) { return (c >= 10 && c <= 18) || c == 210; }
bool isRealCode(int c) { return (c >= 40 && c <= 59) || (c >= 140 && c <= 149) || (c >= 460 && c <= 469); }
bool isShortCode(int c) { return (c >= 60 && c <= 79) || (c >= 170 && c <= 179); }
bool isLongCode(int c) { return (c >= 90 && c <= 99) || (c >= 420 && c <= 429) || (c >= 450 && c <= 459); }

// The value in a resbuf is a union, so the member read must be the one that belongs to the code. A
// code used by a new case in the reading below has to fall in the right range above, or its value
// arrives as zero.
Item itemOf(const resbuf& rb) {
  Item it;
  it.code = rb.restype;
  if (isPointCode(it.code)) {
    for (int k = 0; k < 3; ++k) it.real[k] = rb.resval.rpoint[k];
  } else if (isRealCode(it.code)) {
    it.real[0] = rb.resval.rreal;
  } else if (isShortCode(it.code)) {
    it.integer = rb.resval.rint;
  } else if (isLongCode(it.code)) {
    it.integer = rb.resval.rlong;
  }
  return it;
}

// Reads the items in order; a loop takes what it needs, unknown groups are passed over.
class Reader {
 public:
  // The items are not changed after this, so pointers and references given by peek, next and take
  // stay valid as long as the reader lives. readEdge relies on that when it holds several of them
  // at once.
  explicit Reader(std::vector<Item> items) : m_items(std::move(items)) {}
  bool more() const { return m_pos < m_items.size(); }
  // Like next, this does not check for the end: call more() first. take and codeAhead check for
  // themselves.
  const Item& peek() const { return m_items[m_pos]; }
  // The code of the item `ahead` places on (0 past the end).
  int codeAhead(size_t ahead) const { return m_pos + ahead < m_items.size() ? m_items[m_pos + ahead].code : 0; }
  const Item& next() { return m_items[m_pos++]; }
  // The next item of this code, if it comes next.
  const Item* take(int code) { return more() && peek().code == code ? &next() : nullptr; }

 private:
  std::vector<Item> m_items;
  size_t m_pos = 0;
};

// One item of the gradient after its 450. A colour starts at its 463, or at an index
// or true colour that the colour before already has.
void readGradientItem(AcDbHatch::Gradient& g, const Item& it) {
  // A negative index or rgb means that it was not given. The items 463, 63, 421, 463, 63, 421 make
  // two colours. Without any 463, the items 63, 63 also make two, because the second 63 finds an
  // index already set and starts a new colour.
  auto* c = g.colors.empty() ? nullptr : &g.colors.back();
  switch (it.code) {
    case 451: g.reserved = Adesk::Int32(it.integer); break;
    case 452: g.oneColor = Adesk::Int32(it.integer); break;
    case 460: g.angle = it.real[0]; break;
    case 461: g.shift = it.real[0]; break;
    case 462: g.tint = it.real[0]; break;
    case 463: g.colors.push_back({.value = it.real[0]}); break;
    case 63:
      if (!c || c->index >= 0) c = &g.colors.emplace_back();
      c->index = Adesk::Int16(it.integer);
      break;
    case 421:
      if (!c || c->rgb >= 0) c = &g.colors.emplace_back();
      // The mask drops the top byte and keeps the value from being negative, which matters because
      // `rgb >= 0` is the test for a colour that has been given.
      c->rgb = Adesk::Int32(it.integer & 0xFFFFFF);
      break;
    default: break;
  }
}

AcGePoint2d point2d(const Item& it) { return AcGePoint2d(it.real[0], it.real[1]); }
AcGeVector2d vector2d(const Item& it) { return AcGeVector2d(it.real[0], it.real[1]); }

// A spline edge's groups after its 72; false when they are incomplete. Its fit data
// (97, 11, 12, 13) may be left out: a 97 after the last edge's control points is the
// boundary's count of source objects unless fit data follow it.
bool readSplineEdge(Reader& r, AcDbHatch::Edge& e, bool lastEdge) {
  // take succeeds only on the very next item, so the groups must come in this order; the two flags
  // may be missing, while the degree and both counts may not.
  const Item* degree = r.take(94);
  const Item* rational = r.take(73);
  const Item* periodic = r.take(74);
  const Item* knots = r.take(95);
  const Item* points = r.take(96);
  if (!degree || !knots || !points) return false;
  e.degree = int(degree->integer);
  e.rational = rational && rational->integer != 0;
  e.periodic = periodic && periodic->integer != 0;
  // A count is not trusted to be right: the first missing knot ends the edge as incomplete, so a
  // count that is too large cannot run past the items. A zero or negative count reads none.
  for (long k = 0; k < knots->integer; ++k) {
    const Item* knot = r.take(40);
    if (!knot) return false;
    e.knots.push_back(knot->real[0]);
  }
  for (long k = 0; k < points->integer; ++k) {
    const Item* p = r.take(10);
    if (!p) return false;
    e.controlPoints.push_back(point2d(*p));
    // A weight is filed directly after its control point, so it has to be taken inside this loop;
    // left in place, it would stop the next take(10).
    if (const Item* w = r.take(42)) e.weights.push_back(w->real[0]);
  }
  // splinePoint pairs weights and control points by index, so a rational spline with some weights
  // missing is refused rather than matched up wrongly.
  if (e.rational && e.weights.size() != e.controlPoints.size()) return false;
  // This is the code just after the 97, if a 97 is next. For a last edge, 97 followed by 75 is
  // left for the boundary to take as its source count; 97 followed by 11 starts fit points, and 97
  // followed by 97 is an empty fit list before the source count. For an earlier edge the 97 can
  // only be fit data.
  const int after = r.codeAhead(1);
  if (r.more() && r.peek().code == 97 && (!lastEdge || after == 11 || after == 12 || after == 13 || after == 97)) {
    const Item* fits = r.take(97);
    for (long k = 0; k < fits->integer; ++k) {
      const Item* p = r.take(11);
      if (!p) return false;
      e.fitPoints.push_back(point2d(*p));
    }
    if (const Item* t = r.take(12)) e.startTangent = vector2d(*t);
    if (const Item* t = r.take(13)) e.endTangent = vector2d(*t);
  }
  return true;
}

// One edge after its 72; false when its groups are incomplete or its kind unknown.
bool readEdge(Reader& r, long kind, AcDbHatch::Edge& e, bool lastEdge) {
  switch (kind) {
    case AcDbHatch::kLineEdge: {
      const Item* start = r.take(10);
      const Item* end = r.take(11);
      if (!start || !end) return false;
      e.start = point2d(*start);
      e.end = point2d(*end);
      break;
    }
    case AcDbHatch::kCircularArcEdge:
    case AcDbHatch::kEllipticArcEdge: {
      const Item* center = r.take(10);
      // Group 11 is the major axis and is asked for only for an ellipse. The axis then also
      // decides what the 40 means: the ratio with an axis, the radius without.
      const Item* axis = kind == AcDbHatch::kEllipticArcEdge ? r.take(11) : nullptr;
      const Item* size = r.take(40);
      const Item* start = r.take(50);
      const Item* end = r.take(51);
      const Item* ccw = r.take(73);
      if (!center || !size || !start || !end || (kind == AcDbHatch::kEllipticArcEdge && !axis)) return false;
      e.center = point2d(*center);
      if (axis) e.majorAxis = vector2d(*axis);
      (axis ? e.ratio : e.radius) = size->real[0];
      e.startAngle = start->real[0];
      e.endAngle = end->real[0];
      // An arc without its 73 counts as counterclockwise.
      e.ccw = !ccw || ccw->integer != 0;
      break;
    }
    case AcDbHatch::kSplineEdge:
      if (!readSplineEdge(r, e, lastEdge)) return false;
      break;
    default: return false;
  }
  // The kind is set last, after the switch has let through only the four known ones. When false is
  // returned the edge may be half filled, and the caller must throw it away.
  e.kind = AcDbHatch::EdgeKind(kind);
  return true;
}

// The groups go out in the order in which readEdge takes them. Since that reader does not search
// ahead, moving a line here would make it refuse the edge.
void writeEdge(AcDbDxfFiler* f, const AcDbHatch::Edge& e) {
  f->writeInt16(72, Adesk::Int16(e.kind));
  switch (e.kind) {
    case AcDbHatch::kLineEdge:
      f->writePoint2d(10, e.start);
      f->writePoint2d(11, e.end);
      break;
    case AcDbHatch::kCircularArcEdge:
    case AcDbHatch::kEllipticArcEdge:
      f->writePoint2d(10, e.center);
      if (e.kind == AcDbHatch::kEllipticArcEdge) f->writePoint2d(11, AcGePoint2d(e.majorAxis.x, e.majorAxis.y));
      f->writeDouble(40, e.kind == AcDbHatch::kEllipticArcEdge ? e.ratio : e.radius);
      // Edge angles are held in degrees, as addArc and addEllipse expect, so they are not
      // multiplied by kDeg.
      f->writeDouble(50, e.startAngle);
      f->writeDouble(51, e.endAngle);
      f->writeInt16(73, e.ccw ? 1 : 0);
      break;
    case AcDbHatch::kSplineEdge:
      f->writeInt32(94, e.degree);
      f->writeInt16(73, e.rational ? 1 : 0);
      f->writeInt16(74, e.periodic ? 1 : 0);
      f->writeInt32(95, Adesk::Int32(e.knots.size()));
      f->writeInt32(96, Adesk::Int32(e.controlPoints.size()));
      for (double k : e.knots) f->writeDouble(40, k);
      for (size_t i = 0; i < e.controlPoints.size(); ++i) {
        f->writePoint2d(10, e.controlPoints[i]);
        // A weight that is missing is written as 1, so that every control point of a rational
        // spline has its 42, as readSplineEdge demands.
        if (e.rational) f->writeDouble(42, i < e.weights.size() ? e.weights[i] : 1.0);
      }
      // Without fit points the 97 is left out altogether, and the next 97 is then the boundary's.
      // The tangents go with the fit points because the reader looks for 12 and 13 only after a
      // fit count.
      if (!e.fitPoints.empty()) {
        f->writeInt32(97, Adesk::Int32(e.fitPoints.size()));
        for (const AcGePoint2d& p : e.fitPoints) f->writePoint2d(11, p);
        if (e.startTangent) f->writePoint2d(12, AcGePoint2d(e.startTangent->x, e.startTangent->y));
        if (e.endTangent) f->writePoint2d(13, AcGePoint2d(e.endTangent->x, e.endTangent->y));
      }
      break;
  }
}

// Edges for copies and undo, every field of every kind.
void fileEdgesOut(AcDbDwgFiler* f, const std::vector<AcDbHatch::Edge>& edges) {
  // The record has no codes, so the order of the writes is its whole layout, and fileEdgesIn must
  // read in the same order.
  f->writeUInt32(Adesk::UInt32(edges.size()));
  for (const AcDbHatch::Edge& e : edges) {
    f->writeInt32(e.kind);
    for (const AcGePoint2d& p : {e.start, e.end, e.center}) f->writePoint2d(p);
    f->writeVector2d(e.majorAxis);
    for (double v : {e.radius, e.ratio, e.startAngle, e.endAngle}) f->writeDouble(v);
    f->writeInt32(e.degree);
    // The last two flags say whether the tangents exist. Their vectors are written at the end in
    // either case, as default vectors when absent, so the reader can always read two and use the
    // flags to decide.
    for (bool b : {e.ccw, e.rational, e.periodic, e.startTangent.has_value(), e.endTangent.has_value()})
      f->writeBool(b);
    for (const std::vector<double>* list : {&e.knots, &e.weights}) {
      f->writeUInt32(Adesk::UInt32(list->size()));
      for (double v : *list) f->writeDouble(v);
    }
    for (const std::vector<AcGePoint2d>* list : {&e.controlPoints, &e.fitPoints}) {
      f->writeUInt32(Adesk::UInt32(list->size()));
      for (const AcGePoint2d& p : *list) f->writePoint2d(p);
    }
    f->writeVector2d(e.startTangent.value_or(AcGeVector2d()));
    f->writeVector2d(e.endTangent.value_or(AcGeVector2d()));
  }
}

void fileEdgesIn(AcDbDwgFiler* f, std::vector<AcDbHatch::Edge>& edges) {
  edges.clear();
  Adesk::UInt32 n = 0;
  f->readUInt32(&n);
  // The status is tested on every turn, here and in the inner lists, so that after a failed read a
  // large count does not go on adding empty entries.
  for (Adesk::UInt32 k = 0; k < n && f->filerStatus() == Acad::eOk; ++k) {
    AcDbHatch::Edge& e = edges.emplace_back();
    Adesk::Int32 i32 = 0;
    f->readInt32(&i32);
    e.kind = AcDbHatch::EdgeKind(i32);
    for (AcGePoint2d* p : {&e.start, &e.end, &e.center}) f->readPoint2d(p);
    f->readVector2d(&e.majorAxis);
    for (double* v : {&e.radius, &e.ratio, &e.startAngle, &e.endAngle}) f->readDouble(v);
    f->readInt32(&i32);
    e.degree = i32;
    // The order is that of the flags written by fileEdgesOut: ccw, rational, periodic, start
    // tangent given, end tangent given.
    Adesk::Boolean flags[5] = {};
    for (auto& b : flags) f->readBool(&b);
    e.ccw = flags[0];
    e.rational = flags[1];
    e.periodic = flags[2];
    for (std::vector<double>* list : {&e.knots, &e.weights}) {
      Adesk::UInt32 count = 0;
      f->readUInt32(&count);
      for (Adesk::UInt32 i = 0; i < count && f->filerStatus() == Acad::eOk; ++i) f->readDouble(&list->emplace_back());
    }
    for (std::vector<AcGePoint2d>* list : {&e.controlPoints, &e.fitPoints}) {
      Adesk::UInt32 count = 0;
      f->readUInt32(&count);
      for (Adesk::UInt32 i = 0; i < count && f->filerStatus() == Acad::eOk; ++i) f->readPoint2d(&list->emplace_back());
    }
    AcGeVector2d start, end;
    f->readVector2d(&start);
    f->readVector2d(&end);
    if (flags[3]) e.startTangent = start;
    if (flags[4]) e.endTangent = end;
  }
}

}  // namespace

// Writes the hatch in the order that dxfInFields depends on. The pattern type (76) has to come
// before the 41, whose meaning it decides, and the 450 before the other gradient groups, which are
// passed over without it.
Acad::ErrorStatus AcDbHatch::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeString(100, L"AcDbHatch");
  f->writePoint3d(10, AcGePoint3d(0, 0, m_elevation));
  f->writeVector3d(210, m_normal);
  f->writeString(2, m_patternName.empty() ? L"SOLID" : m_patternName.c_str());
  f->writeInt16(70, isSolidFill() ? 1 : 0);
  f->writeInt16(71, 0);
  f->writeInt32(91, Adesk::Int32(m_loops.size()));
  for (const Loop& loop : m_loops) {
    // A loop that has edges is written from them and not from its points, which for ellipses and
    // splines are just chords. The curves therefore survive a round trip through DXF.
    if (!loop.edges.empty()) {
      // The reader chooses between edges and polyline by this bit alone, so it is cleared here and
      // set for the loops below, whatever loop.type holds.
      f->writeInt32(92, loop.type & ~kPolyline);
      f->writeInt32(93, Adesk::Int32(loop.edges.size()));
      for (const Edge& e : loop.edges) writeEdge(f, e);
      f->writeInt32(97, 0);
      continue;
    }
    // One bulge other than zero makes every vertex carry a 42, zeros included, and sets the 72
    // that tells the reader to expect them. A plain rectangle gets a 72 of 0 and no 42 at all.
    bool bulged = false;
    for (double b : loop.bulges) bulged = bulged || b != 0.0;
    f->writeInt32(92, loop.type | kPolyline);
    f->writeInt16(72, bulged ? 1 : 0);
    f->writeInt16(73, 1);
    f->writeInt32(93, Adesk::Int32(loop.points.size()));
    for (size_t i = 0; i < loop.points.size(); ++i) {
      f->writePoint2d(10, loop.points[i]);
      if (bulged) f->writeDouble(42, loop.bulges[i]);
    }
    f->writeInt32(97, 0);
  }
  f->writeInt16(75, Adesk::Int16(m_style));
  f->writeInt16(76, Adesk::Int16(m_patternType));
  if (!isSolidFill()) {
    f->writeDouble(52, m_angle * kDeg);
    // The same group carries the line spacing of a user-defined pattern and the scale of any
    // other; the reader makes the same choice.
    f->writeDouble(41, m_patternType == kUserDefined ? m_space : m_scale);
    f->writeInt16(77, m_double ? 1 : 0);
    f->writeInt16(78, Adesk::Int16(m_families.size()));
    for (const Family& fam : m_families) {
      // Families are filed as they lie in the hatch, already turned by m_angle and scaled.
      // dxfInFields undoes both to get the pattern's own units back.
      f->writeDouble(53, fam.angle * kDeg);
      f->writeDouble(43, fam.base.x);
      f->writeDouble(44, fam.base.y);
      f->writeDouble(45, fam.offset.x);
      f->writeDouble(46, fam.offset.y);
      f->writeInt16(79, Adesk::Int16(fam.dashes.size()));
      for (double d : fam.dashes) f->writeDouble(49, d);
    }
  }
  f->writeInt32(98, 0);
  // Readers take a gradient only as a solid fill's.
  if (m_gradient && isSolidFill()) {
    const Gradient& g = *m_gradient;
    f->writeInt32(450, g.kind);
    f->writeInt32(451, g.reserved);
    f->writeDouble(460, g.angle);
    f->writeDouble(461, g.shift);
    f->writeInt32(452, g.oneColor);
    f->writeDouble(462, g.tint);
    f->writeInt32(453, Adesk::Int32(g.colors.size()));
    for (const GradientColor& c : g.colors) {
      f->writeDouble(463, c.value);
      if (c.index >= 0) f->writeInt16(63, c.index);
      if (c.rgb >= 0) f->writeInt32(421, c.rgb);
    }
    f->writeString(470, g.name.c_str());
  }
  return f->filerStatus();
}

// Reads in two passes. The first goes through the filer, keeps the items, copies the strings and
// notes boundaries without data while the filer still stands at the place concerned. The second
// works on the kept items, where it can look ahead. Loops, families and gradient are cleared
// between the two, so a read error in the first pass leaves them as they were.
Acad::ErrorStatus AcDbHatch::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbEntity::dxfInFields(f) != Acad::eOk || !f->atSubclassData(L"AcDbHatch")) return f->filerStatus();
  std::vector<Item> items;
  std::wstring gradientName;
  // Empty means that no 70 was given, which differs from a 70 of 0: only the former lets the
  // pattern name decide.
  std::optional<bool> filedSolid;
  // Boundaries the hatch declares (91) and those whose path begins (92): a note on each
  // left out names the line where its data should have been, the style (75) after the
  // boundaries or the next boundary.
  long declared = 0, paths = 0;
  // `begun` says that a 92 has been seen and not yet judged, `pointGiven` that a 10 came after it.
  // Clearing `begun` after the judgement keeps a boundary from being noted twice.
  bool begun = false, pointGiven = false;
  auto noteEmptyPath = [&] {
    // The larger of the two numbers is used because the 91 may be missing or too small: with none
    // declared, an empty first path reads "boundary 1 of 1".
    if (begun && !pointGiven)
      f->noteDropped(L"boundary " + std::to_wstring(paths) + L" of " + std::to_wstring(std::max(declared, paths)) +
                     L" left out: the file gives no path data for it");
    begun = false;
  };
  auto noteMissingPaths = [&] {
    noteEmptyPath();
    // With 4 declared and 1 begun, the note names boundaries 2 to 4 of 4; with 2 declared and 1
    // begun, it names boundary 2 of 2.
    if (paths >= declared) return;
    const std::wstring first = std::to_wstring(paths + 1), all = std::to_wstring(declared);
    f->noteDropped(paths + 1 == declared
                       ? L"boundary " + first + L" of " + all + L" left out: the file gives no path data for it"
                       : L"boundaries " + first + L" to " + all + L" of " + all +
                             L" left out: the file gives no path data for them");
    // This makes a second call silent. The function runs at the 75 and again after the last item,
    // for files that have no 75.
    declared = paths;
  };
  resbuf rb;
  while (f->readResBuf(&rb) == Acad::eOk) {
    // A new subclass marker or extended data ends the hatch's own groups. The item is pushed back
    // because it belongs to whoever reads next.
    if (rb.restype == 100 || rb.restype == -3 || rb.restype >= 1000) {
      f->pushBackItem();
      break;
    }
    if (rb.restype == 70) filedSolid = rb.resval.rint != 0;
    if (rb.restype == 91) declared = rb.resval.rlong;
    // Every boundary's path, a polyline's or edges', holds a point (10).
    if (rb.restype == 10) pointGiven = true;
    if (rb.restype == 92) {
      noteEmptyPath();
      ++paths;
      begun = true;
      pointGiven = false;
    }
    if (rb.restype == 75) noteMissingPaths();
    if (rb.restype == 210) {
      // The result of normalOf is put back into rb before the item is copied from it, so that the
      // second pass sets m_normal from this vector and not from the one in the file.
      const AcGeVector3d normal = vantor::db::normalOf(f, rb);
      rb.resval.rpoint[0] = normal.x, rb.resval.rpoint[1] = normal.y, rb.resval.rpoint[2] = normal.z;
    }
    items.push_back(itemOf(rb));
    if (rb.restype == 2 && rb.resval.rstring) m_patternName = rb.resval.rstring;
    // The name is filed after the 450 that it belongs to. Gathering it in this pass lets the
    // second one fill it in as soon as it creates the gradient.
    if (rb.restype == 470 && rb.resval.rstring) gradientName = rb.resval.rstring;
  }
  if (f->filerStatus() != Acad::eOk) return f->filerStatus();
  noteMissingPaths();
  m_loops.clear();
  m_families.clear();
  m_patternLines.clear();
  m_lines.clear();
  m_gradient.reset();
  Reader r(std::move(items));
  while (r.more()) {
    const Item& it = r.next();
    switch (it.code) {
      // Any 10 that reaches this switch sets the elevation. The cases for boundaries and seed
      // points must therefore consume their own 10s, or a vertex would overwrite it.
      case 10: m_elevation = it.real[2]; break;
      case 210: m_normal.set(it.real[0], it.real[1], it.real[2]); break;
      case 75:
        // The value is checked before it is cast to the enum. A refusal ends the reading at once,
        // with what was read so far left in place.
        if (refusedOutOfRange(f, it.integer, kNormal, kIgnore)) return f->filerStatus();
        m_style = HatchStyle(it.integer);
        break;
      case 76:
        if (refusedOutOfRange(f, it.integer, kUserDefined, kCustomDefined)) return f->filerStatus();
        m_patternType = HatchPatternType(it.integer);
        break;
      case 52: m_angle = it.real[0] / kDeg; break;
      // This relies on the 76 having been read already, as m_patternType says where the value
      // goes.
      case 41: (m_patternType == kUserDefined ? m_space : m_scale) = it.real[0]; break;
      case 77: m_double = it.integer != 0; break;
      // A 53 opens a family and its parts are taken in filed order. A missing part keeps its
      // default, and a dash count that is too large ends at the first item that is not a 49.
      case 53: {
        Family fam;
        fam.angle = it.real[0] / kDeg;
        if (const Item* x = r.take(43)) fam.base.x = x->real[0];
        if (const Item* x = r.take(44)) fam.base.y = x->real[0];
        if (const Item* x = r.take(45)) fam.offset.x = x->real[0];
        if (const Item* x = r.take(46)) fam.offset.y = x->real[0];
        if (const Item* n = r.take(79))
          for (long k = 0; k < n->integer; ++k) {
            const Item* d = r.take(49);
            if (!d) break;
            fam.dashes.push_back(d->real[0]);
          }
        m_families.push_back(fam);
        break;
      }
      case 92: {
        Loop loop;
        loop.type = Adesk::Int32(it.integer) & ~kPolyline;
        if (it.integer & kPolyline) {
          const Item* bulged = r.take(72);
          // The closed flag is not used, but it has to be taken: otherwise take(93) would see the
          // 73 and find no count.
          r.take(73);
          // Without its count (93) the vertices are those that follow.
          const Item* count = r.take(93);
          for (long k = 0; count ? k < count->integer : r.more() && r.peek().code == 10; ++k) {
            const Item* p = r.take(10);
            if (!p) break;
            loop.points.emplace_back(p->real[0], p->real[1]);
            const Item* b = bulged && bulged->integer ? r.take(42) : nullptr;
            // A vertex without a bulge gets 0, so that points and bulges keep equal length; both
            // writers index the two lists together.
            loop.bulges.push_back(b ? b->real[0] : 0.0);
          }
        } else {
          // Without its count (93) the edges are those that follow.
          const Item* count = r.take(93);
          long edges = count ? count->integer : 0;
          for (long k = 0; k < edges || (!count && r.more() && r.peek().code == 72); ++k) {
            // Without a count, `edges` is moved along with k, so each edge is read as if it were
            // the last. At k = 0 it becomes 1 and `k + 1 == edges` holds, and a spline then
            // decides by look-ahead whether a 97 is its own.
            if (!count) edges = k + 1;
            const Item* kind = r.take(72);
            Edge& e = loop.edges.emplace_back();
            if (!kind || !readEdge(r, kind->integer, e, k + 1 == edges)) {
              f->noteDropped(L"boundary " + std::to_wstring(m_loops.size() + 1) + L" left out: its edge " +
                             std::to_wstring(k + 1) + L" is incomplete or of no known kind");
              // With no edges left, verticesOfEdges yields no points and the loop is dropped
              // further down. The skip that follows passes over leftover groups, among which a 10
              // would otherwise be taken for the elevation.
              loop.edges.clear();
              while (r.more() && r.peek().code != 92 && r.peek().code != 97 && r.peek().code != 75) r.next();
              break;
            }
          }
          vantor::hatch::verticesOfEdges(loop);
        }
        // Source objects: associativity is not kept.
        if (const Item* n = r.take(97))
          for (long k = 0; k < n->integer && r.more() && r.peek().code == 330; ++k) r.next();
        // Both kinds of loop have their vertices by now, so this one test covers polylines and
        // edges alike.
        if (!loop.points.empty()) m_loops.push_back(std::move(loop));
        break;
      }
      case 98:
        // Seed points: the boundaries say what is filled.
        for (long k = 0; k < it.integer && r.more() && r.peek().code == 10; ++k) r.next();
        break;
      case 450:
        m_gradient.emplace();
        m_gradient->kind = Adesk::Int32(it.integer);
        m_gradient->name = gradientName;
        break;
      case 451:
      case 452:
      case 460:
      case 461:
      case 462:
      case 463:
      case 63:
      case 421:
        // Groups that come without a 450 before them are passed over, since there is no gradient
        // to put them in.
        if (m_gradient) readGradientItem(*m_gradient, it);
        break;
      default: break;
    }
  }
  // A filed 70 wins even when it is 0. The fallback needs the pattern type and name, so it has to
  // wait until all items are read.
  m_solid = filedSolid ? *filedSolid : m_patternType == kPreDefined && vantor::hatch::solidName(m_patternName);
  // Pattern units back from the filed families, so that angle and scale can change again.
  for (const Family& fam : m_families) {
    // Undoes angle and scale, and expresses the offset along and across the family's own lines.
    // With m_angle at 45 degrees and a scale of 2, a family filed at 45 degrees with base (1.414,
    // 1.414) and offset (-4.243, 4.243) becomes angle 0, base (1, 0) and offset (0, 3); a dash of
    // 4 becomes 2.
    const double a = fam.angle - m_angle;
    const AcGeVector2d u(std::cos(fam.angle), std::sin(fam.angle));
    // A scale of zero or below counts as 1, which avoids a division by zero.
    const double s = m_scale > 0.0 ? m_scale : 1.0;
    const AcGeVector2d base = AcGeVector2d(fam.base.x, fam.base.y).rotateBy(-m_angle) / s;
    std::vector<double> dashes;
    for (double d : fam.dashes) dashes.push_back(d / s);
    m_patternLines.push_back({a, AcGePoint2d(base.x, base.y),
                              AcGeVector2d(fam.offset.dotProduct(u), fam.offset.dotProduct(u.perpVector())) / s,
                              dashes});
  }
  return f->filerStatus();
}

// Unlike the DXF form this keeps derived data too: pattern lines beside families, vertices beside
// edges, and m_lines. Reading it back recomputes nothing. Values carry no codes, so a new field
// must be added at the same place in dwgInFields.
Acad::ErrorStatus AcDbHatch::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbEntity::dwgOutFields(f);
  f->writeDouble(m_elevation);
  f->writeVector3d(m_normal);
  f->writeInt32(m_patternType);
  f->writeString(m_patternName.c_str());
  f->writeBool(m_solid);
  f->writeDouble(m_angle);
  f->writeDouble(m_space);
  f->writeDouble(m_scale);
  f->writeBool(m_double);
  f->writeInt32(m_style);
  for (const std::vector<Family>* list : {&m_patternLines, &m_families}) {
    f->writeUInt32(Adesk::UInt32(list->size()));
    for (const Family& fam : *list) {
      f->writeDouble(fam.angle);
      f->writePoint2d(fam.base);
      f->writeVector2d(fam.offset);
      f->writeUInt32(Adesk::UInt32(fam.dashes.size()));
      for (double d : fam.dashes) f->writeDouble(d);
    }
  }
  f->writeUInt32(Adesk::UInt32(m_loops.size()));
  for (const Loop& loop : m_loops) {
    f->writeInt32(loop.type);
    f->writeUInt32(Adesk::UInt32(loop.points.size()));
    for (size_t i = 0; i < loop.points.size(); ++i) {
      f->writePoint2d(loop.points[i]);
      f->writeDouble(loop.bulges[i]);
    }
    fileEdgesOut(f, loop.edges);
  }
  f->writeUInt32(Adesk::UInt32(m_lines.size()));
  for (const auto& l : m_lines) {
    f->writePoint2d(l.first);
    f->writePoint2d(l.second);
  }
  f->writeBool(m_gradient.has_value());
  if (m_gradient) {
    const Gradient& g = *m_gradient;
    for (Adesk::Int32 v : {g.kind, g.reserved, g.oneColor}) f->writeInt32(v);
    for (double v : {g.angle, g.shift, g.tint}) f->writeDouble(v);
    f->writeUInt32(Adesk::UInt32(g.colors.size()));
    for (const GradientColor& c : g.colors) {
      f->writeDouble(c.value);
      f->writeInt16(c.index);
      f->writeInt32(c.rgb);
    }
    f->writeString(g.name.c_str());
  }
  return f->filerStatus();
}

// Reads exactly what dwgOutFields writes, in the same order. After a failure partway the members
// may be half filled, and only the returned status tells.
Acad::ErrorStatus AcDbHatch::dwgInFields(AcDbDwgFiler* f) {
  if (AcDbEntity::dwgInFields(f) != Acad::eOk) return f->filerStatus();
  Adesk::Int32 i32 = 0;
  Adesk::UInt32 n = 0;
  f->readDouble(&m_elevation);
  f->readVector3d(&m_normal);
  f->readInt32(&i32);
  m_patternType = HatchPatternType(i32);
  f->readString(m_patternName);
  Adesk::Boolean solid = false;
  f->readBool(&solid);
  m_solid = solid;
  f->readDouble(&m_angle);
  f->readDouble(&m_space);
  f->readDouble(&m_scale);
  Adesk::Boolean dbl = false;
  f->readBool(&dbl);
  m_double = dbl;
  f->readInt32(&i32);
  m_style = HatchStyle(i32);
  for (std::vector<Family>* list : {&m_patternLines, &m_families}) {
    list->clear();
    // `n` is reused as the count of each outer list in turn. Nested lists need counters of their
    // own, as `dashes` and `count` are, because n still bounds the loop around them.
    f->readUInt32(&n);
    for (Adesk::UInt32 k = 0; k < n && f->filerStatus() == Acad::eOk; ++k) {
      Family fam;
      Adesk::UInt32 dashes = 0;
      f->readDouble(&fam.angle);
      f->readPoint2d(&fam.base);
      f->readVector2d(&fam.offset);
      f->readUInt32(&dashes);
      for (Adesk::UInt32 d = 0; d < dashes && f->filerStatus() == Acad::eOk; ++d) {
        double v = 0;
        f->readDouble(&v);
        fam.dashes.push_back(v);
      }
      list->push_back(fam);
    }
  }
  m_loops.clear();
  f->readUInt32(&n);
  for (Adesk::UInt32 k = 0; k < n && f->filerStatus() == Acad::eOk; ++k) {
    Loop loop;
    Adesk::UInt32 count = 0;
    f->readInt32(&loop.type);
    f->readUInt32(&count);
    for (Adesk::UInt32 i = 0; i < count && f->filerStatus() == Acad::eOk; ++i) {
      AcGePoint2d p;
      double b = 0;
      f->readPoint2d(&p);
      f->readDouble(&b);
      loop.points.push_back(p);
      loop.bulges.push_back(b);
    }
    fileEdgesIn(f, loop.edges);
    m_loops.push_back(std::move(loop));
  }
  m_lines.clear();
  f->readUInt32(&n);
  for (Adesk::UInt32 k = 0; k < n && f->filerStatus() == Acad::eOk; ++k) {
    AcGePoint2d a, b;
    f->readPoint2d(&a);
    f->readPoint2d(&b);
    m_lines.emplace_back(a, b);
  }
  m_gradient.reset();
  Adesk::Boolean gradient = false;
  f->readBool(&gradient);
  // The gradient is created only if the flag itself was read without error, so a broken record
  // does not leave an empty one behind at this point.
  if (gradient && f->filerStatus() == Acad::eOk) {
    Gradient& g = m_gradient.emplace();
    for (Adesk::Int32* v : {&g.kind, &g.reserved, &g.oneColor}) f->readInt32(v);
    for (double* v : {&g.angle, &g.shift, &g.tint}) f->readDouble(v);
    f->readUInt32(&n);
    for (Adesk::UInt32 k = 0; k < n && f->filerStatus() == Acad::eOk; ++k) {
      GradientColor& c = g.colors.emplace_back();
      f->readDouble(&c.value);
      f->readInt16(&c.index);
      f->readInt32(&c.rgb);
    }
    f->readString(g.name);
  }
  return f->filerStatus();
}
