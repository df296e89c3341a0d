// Filing of hatches: DXF in the HATCH entity's layout (polyline loops), DWG for copies and undo.
#include "acad/dbhatch.h"

#include "../ent/filing.h"

#include <cmath>
#include <string>
#include <vector>

using vantor::db::refusedOutOfRange;

namespace {

constexpr double kDeg = 180.0 / AcGe::kPi;

// One DXF item with its value kept beyond the filer's next read.
struct Item {
  int code = 0;
  double real[3] = {0, 0, 0};
  long integer = 0;
};

bool isPointCode(int c) { return (c >= 10 && c <= 18) || c == 210; }
bool isRealCode(int c) { return (c >= 40 && c <= 59) || (c >= 140 && c <= 149) || (c >= 460 && c <= 469); }
bool isShortCode(int c) { return (c >= 60 && c <= 79) || (c >= 170 && c <= 179); }
bool isLongCode(int c) { return (c >= 90 && c <= 99) || (c >= 420 && c <= 429) || (c >= 450 && c <= 459); }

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
  explicit Reader(std::vector<Item> items) : m_items(std::move(items)) {}
  bool more() const { return m_pos < m_items.size(); }
  const Item& peek() const { return m_items[m_pos]; }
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
      c->rgb = Adesk::Int32(it.integer & 0xFFFFFF);
      break;
    default: break;
  }
}

double bulgeOfArcEdge(double startDeg, double endDeg, bool ccw) {
  double sweep = std::fmod(endDeg - startDeg, 360.0);
  if (sweep <= 0.0) sweep += 360.0;
  return std::tan(sweep / kDeg / 4.0) * (ccw ? 1.0 : -1.0);
}

}  // namespace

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
    f->writeDouble(41, m_patternType == kUserDefined ? m_space : m_scale);
    f->writeInt16(77, m_double ? 1 : 0);
    f->writeInt16(78, Adesk::Int16(m_families.size()));
    for (const Family& fam : m_families) {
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

Acad::ErrorStatus AcDbHatch::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbEntity::dxfInFields(f) != Acad::eOk || !f->atSubclassData(L"AcDbHatch")) return f->filerStatus();
  std::vector<Item> items;
  std::wstring gradientName;
  resbuf rb;
  while (f->readResBuf(&rb) == Acad::eOk) {
    if (rb.restype == 100 || rb.restype == -3 || rb.restype >= 1000) {
      f->pushBackItem();
      break;
    }
    items.push_back(itemOf(rb));
    if (rb.restype == 2 && rb.resval.rstring) m_patternName = rb.resval.rstring;
    if (rb.restype == 470 && rb.resval.rstring) gradientName = rb.resval.rstring;
  }
  if (f->filerStatus() != Acad::eOk) return f->filerStatus();
  m_loops.clear();
  m_families.clear();
  m_patternLines.clear();
  m_lines.clear();
  m_gradient.reset();
  Reader r(std::move(items));
  while (r.more()) {
    const Item& it = r.next();
    switch (it.code) {
      case 10: m_elevation = it.real[2]; break;
      case 210: m_normal.set(it.real[0], it.real[1], it.real[2]); break;
      case 75:
        if (refusedOutOfRange(f, it.integer, kNormal, kIgnore)) return f->filerStatus();
        m_style = HatchStyle(it.integer);
        break;
      case 76:
        if (refusedOutOfRange(f, it.integer, kUserDefined, kCustomDefined)) return f->filerStatus();
        m_patternType = HatchPatternType(it.integer);
        break;
      case 52: m_angle = it.real[0] / kDeg; break;
      case 41: (m_patternType == kUserDefined ? m_space : m_scale) = it.real[0]; break;
      case 77: m_double = it.integer != 0; break;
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
          r.take(73);
          const Item* count = r.take(93);
          for (long k = 0; count && k < count->integer; ++k) {
            const Item* p = r.take(10);
            if (!p) break;
            loop.points.emplace_back(p->real[0], p->real[1]);
            const Item* b = bulged && bulged->integer ? r.take(42) : nullptr;
            loop.bulges.push_back(b ? b->real[0] : 0.0);
          }
        } else {
          // Edges: lines and circular arcs become vertices with bulges.
          const Item* count = r.take(93);
          for (long k = 0; count && k < count->integer; ++k) {
            const Item* type = r.take(72);
            if (!type) break;
            if (type->integer == 1) {
              const Item* p = r.take(10);
              r.take(11);
              if (p) {
                loop.points.emplace_back(p->real[0], p->real[1]);
                loop.bulges.push_back(0.0);
              }
            } else if (type->integer == 2) {
              const Item* c = r.take(10);
              const Item* rad = r.take(40);
              const Item* a0 = r.take(50);
              const Item* a1 = r.take(51);
              const Item* ccw = r.take(73);
              if (c && rad && a0 && a1) {
                const bool turnsLeft = !ccw || ccw->integer != 0;
                const double start = (turnsLeft ? a0->real[0] : -a0->real[0]) / kDeg;
                loop.points.emplace_back(c->real[0] + rad->real[0] * std::cos(start),
                                         c->real[1] + rad->real[0] * std::sin(start));
                loop.bulges.push_back(bulgeOfArcEdge(a0->real[0], a1->real[0], turnsLeft));
              }
            }
          }
        }
        // Source objects: associativity is not kept.
        if (const Item* n = r.take(97))
          for (long k = 0; k < n->integer && r.more() && r.peek().code == 330; ++k) r.next();
        if (loop.points.size() >= 2) m_loops.push_back(std::move(loop));
        break;
      }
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
        if (m_gradient) readGradientItem(*m_gradient, it);
        break;
      default: break;
    }
  }
  // Pattern units back from the filed families, so that angle and scale can change again.
  for (const Family& fam : m_families) {
    const double a = fam.angle - m_angle;
    const AcGeVector2d u(std::cos(fam.angle), std::sin(fam.angle));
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

Acad::ErrorStatus AcDbHatch::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbEntity::dwgOutFields(f);
  f->writeDouble(m_elevation);
  f->writeVector3d(m_normal);
  f->writeInt32(m_patternType);
  f->writeString(m_patternName.c_str());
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

Acad::ErrorStatus AcDbHatch::dwgInFields(AcDbDwgFiler* f) {
  if (AcDbEntity::dwgInFields(f) != Acad::eOk) return f->filerStatus();
  Adesk::Int32 i32 = 0;
  Adesk::UInt32 n = 0;
  f->readDouble(&m_elevation);
  f->readVector3d(&m_normal);
  f->readInt32(&i32);
  m_patternType = HatchPatternType(i32);
  f->readString(m_patternName);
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
