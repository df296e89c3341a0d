/*
 * Keeps a planar polyline as 2D vertices with bulges, and one elevation and normal from which
 * toWorld makes 3D points. Widths have two forms: while m_widths is null, m_constantWidth holds
 * for the whole polyline; otherwise m_widths has a start and end pair for each vertex, and code
 * that adds or removes vertices must keep the two lists equal in length. ensureWidths goes from
 * the first form to the second, and setConstantWidth goes back. Edits check their arguments before
 * the write access, and change data only after both.
 */
#include <cmath>

#include "acad/dbpolyline.h"
#include "filing.h"

using namespace vantor::db;

ACRX_DXF_DEFINE_MEMBERS(AcDbPolyline, AcDbCurve, 0, 0, 0, LWPOLYLINE, ObjectDBX)

AcDbPolyline::AcDbPolyline(unsigned int numVerts) { m_vertices.reserve(numVerts); }
AcDbPolyline::~AcDbPolyline() = default;

// Fills the new list with the constant width, so the switch to pairs changes no width. The list
// gets its size from m_vertices at this moment and is left alone if it exists, so callers must
// have the vertex count right first.
void AcDbPolyline::ensureWidths() {
  if (!m_widths)
    m_widths = std::make_unique<std::vector<std::pair<double, double>>>(
        m_vertices.size(), std::make_pair(m_constantWidth, m_constantWidth));
}

// An index equal to the vertex count appends. A negative width asks for the constant one: with
// m_constantWidth 2, widths of -1 and 3 become the pair (2, 3).
Acad::ErrorStatus AcDbPolyline::addVertexAt(unsigned int index, const AcGePoint2d& p, double bulge,
                                            double startWidth, double endWidth, Adesk::Int32) {
  if (index > m_vertices.size()) return Acad::eInvalidIndex;
  if (!allFinite(p, bulge, startWidth, endWidth)) return Acad::eInvalidInput;
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  assertWriteEnabled();
  m_vertices.insert(m_vertices.begin() + index, Vertex{p.x, p.y, bulge});
  const double sw = startWidth < 0 ? m_constantWidth : startWidth;
  const double ew = endWidth < 0 ? m_constantWidth : endWidth;
  if (m_widths) {
    m_widths->insert(m_widths->begin() + index, {sw, ew});
  } else if (sw != m_constantWidth || ew != m_constantWidth) {
    // ensureWidths counts m_vertices, so the new vertex must be out while it runs. With three old
    // vertices it makes three pairs, and the two inserts below bring both lists to four; left in,
    // the new vertex would end up with two pairs.
    m_vertices.erase(m_vertices.begin() + index);
    ensureWidths();
    m_vertices.insert(m_vertices.begin() + index, Vertex{p.x, p.y, bulge});
    m_widths->insert(m_widths->begin() + index, {sw, ew});
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::removeVertexAt(unsigned int index) {
  // A polyline's only vertex cannot be removed: index 0 then gives eInvalidIndex too.
  if (!validIndex(index) || m_vertices.size() == 1) return Acad::eInvalidIndex;
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  assertWriteEnabled();
  m_vertices.erase(m_vertices.begin() + index);
  if (m_widths) m_widths->erase(m_widths->begin() + index);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint2d& p) const {
  if (!validIndex(index)) return Acad::eInvalidIndex;
  p.set(m_vertices[index].x, m_vertices[index].y);
  return Acad::eOk;
}

// Builds the plane's x and y axes from the unit normal, then adds the elevation along it. For the
// normal (1, 0, 0) the axes are (0, 1, 0) and (0, 0, 1), so the point (2, 3) at elevation 5
// becomes (5, 2, 3).
AcGePoint3d AcDbPolyline::toWorld(double x, double y) const {
  if (isDefaultNormal(m_normal)) return {x, y, m_elevation};
  // The arbitrary-axis rule of the plane's x axis.
  const AcGeVector3d& n = m_normal;
  // Close to the world z axis, z x n would shrink towards zero length and lose its direction, so
  // the world y axis takes its place there.
  AcGeVector3d ax = (std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64)
                        ? AcGeVector3d(n.z, 0, -n.x)   // world y x n
                        : AcGeVector3d(-n.y, n.x, 0);  // world z x n
  ax = ax.normal();
  AcGeVector3d ay(n.y * ax.z - n.z * ax.y, n.z * ax.x - n.x * ax.z, n.x * ax.y - n.y * ax.x);
  return {x * ax.x + y * ay.x + m_elevation * n.x, x * ax.y + y * ay.y + m_elevation * n.y,
          x * ax.z + y * ay.z + m_elevation * n.z};
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint3d& p) const {
  if (!validIndex(index)) return Acad::eInvalidIndex;
  p = toWorld(m_vertices[index].x, m_vertices[index].y);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setPointAt(unsigned int index, const AcGePoint2d& p) {
  if (!validIndex(index)) return Acad::eInvalidIndex;
  // The outer parentheses make the two assignments one macro argument; a bare comma would split
  // them.
  VANTOR_SET_FINITE((p), (m_vertices[index].x = p.x, m_vertices[index].y = p.y));
}

Acad::ErrorStatus AcDbPolyline::getBulgeAt(unsigned int index, double& bulge) const {
  if (!validIndex(index)) return Acad::eInvalidIndex;
  bulge = m_vertices[index].bulge;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setBulgeAt(unsigned int index, double bulge) {
  if (!validIndex(index)) return Acad::eInvalidIndex;
  VANTOR_SET_FINITE((bulge), m_vertices[index].bulge = bulge);
}

Acad::ErrorStatus AcDbPolyline::getWidthsAt(unsigned int index, double& sw, double& ew) const {
  if (!validIndex(index)) return Acad::eInvalidIndex;
  sw = m_widths ? (*m_widths)[index].first : m_constantWidth;
  ew = m_widths ? (*m_widths)[index].second : m_constantWidth;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setWidthsAt(unsigned int index, double sw, double ew) {
  if (!validIndex(index)) return Acad::eInvalidIndex;
  // Written as !(x >= 0) so that NaN fails along with negative numbers. Unlike in addVertexAt, a
  // negative width is an error here.
  if (!(sw >= 0) || !(ew >= 0) || !allFinite(sw, ew)) return Acad::eInvalidInput;
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  assertWriteEnabled();
  ensureWidths();
  (*m_widths)[index] = {sw, ew};
  return Acad::eOk;
}

// Sets width even when it returns eInvalidInput, which says that some vertex has another width. A
// list whose pairs all equal the constant still gives eOk.
Acad::ErrorStatus AcDbPolyline::getConstantWidth(double& width) const {
  width = m_constantWidth;
  if (!m_widths) return Acad::eOk;
  for (const auto& [s, e] : *m_widths)
    if (s != m_constantWidth || e != m_constantWidth) return Acad::eInvalidInput;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setConstantWidth(double width) {
  if (!(width >= 0) || !allFinite(width)) return Acad::eInvalidInput;
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  assertWriteEnabled();
  m_constantWidth = width;
  // Dropping the pairs is what makes the new width count, since getWidthsAt prefers them to the
  // constant.
  m_widths.reset();
  return Acad::eOk;
}

// There is no status to return, so a call without write access is silently ignored.
void AcDbPolyline::setClosed(Adesk::Boolean closed) {
  if (!writeAllowed()) return;
  assertWriteEnabled();
  m_closed = closed;
}
void AcDbPolyline::setPlinegen(bool plinegen) {
  if (!writeAllowed()) return;
  assertWriteEnabled();
  m_plinegen = plinegen;
}
void AcDbPolyline::setElevation(double elevation) {
  // Returns nothing, as the host's: a value that is not finite is left out.
  if (!allFinite(elevation) || !writeAllowed()) return;
  assertWriteEnabled();
  m_elevation = elevation;
}
Acad::ErrorStatus AcDbPolyline::setNormal(const AcGeVector3d& n) {
  if (n.length() == 0.0) return Acad::eInvalidInput;
  VANTOR_SET_FINITE((n), m_normal = n.normal());
}
Acad::ErrorStatus AcDbPolyline::setThickness(double t) { VANTOR_SET_FINITE((t), m_thickness = t); }

bool AcDbPolyline::hasBulges() const {
  for (const auto& v : m_vertices)
    if (v.bulge != 0.0) return true;
  return false;
}
// Differing widths make getConstantWidth fail, which counts as having width even if the constant
// is 0.
bool AcDbPolyline::hasWidth() const {
  double w;
  return getConstantWidth(w) != Acad::eOk || w != 0.0;
}

// With reuse the first numVerts vertices stay, but no more than there are: asking for 10 of 4
// keeps 4. Without it the list is emptied and numVerts only reserves room.
Acad::ErrorStatus AcDbPolyline::reset(Adesk::Boolean reuse, unsigned int numVerts) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  assertWriteEnabled();
  size_t keep = reuse ? std::min<size_t>(numVerts, m_vertices.size()) : 0;
  m_vertices.resize(keep);
  // The list stays in use even when it is empty, so addVertexAt goes on adding a pair with each
  // vertex.
  if (m_widths) m_widths->resize(keep);
  if (!reuse) m_vertices.reserve(numVerts);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbCurve::dwgOutFields(f);
  f->writeUInt32(Adesk::UInt32(m_vertices.size()));
  // The vertices go out as raw memory, so the layout of Vertex is part of the filed form, and
  // dwgInFields depends on the same one.
  f->writeBytes(m_vertices.data(), m_vertices.size() * sizeof(Vertex));
  f->writeBool(m_widths != nullptr);
  if (m_widths)
    for (const auto& [s, e] : *m_widths) {
      f->writeDouble(s);
      f->writeDouble(e);
    }
  f->writeDouble(m_elevation);
  f->writeDouble(m_thickness);
  f->writeDouble(m_constantWidth);
  f->writeVector3d(m_normal);
  f->writeBool(m_closed);
  f->writeBool(m_plinegen);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbPolyline::dwgInFields(AcDbDwgFiler* f) {
  if (AcDbCurve::dwgInFields(f) != Acad::eOk) return f->filerStatus();
  Adesk::UInt32 n = 0;
  f->readUInt32(&n);
  // The count sets both the size of the list and the number of bytes to read, so it is used only
  // once its own read has succeeded.
  if (f->filerStatus() != Acad::eOk) return f->filerStatus();
  m_vertices.resize(n);
  f->readBytes(m_vertices.data(), n * sizeof(Vertex));
  bool widths = false;
  f->readBool(&widths);
  m_widths.reset();
  if (widths) {
    // The pairs have no count of their own in the stream: there is one for each of the n vertices.
    m_widths = std::make_unique<std::vector<std::pair<double, double>>>(n);
    for (auto& [s, e] : *m_widths) {
      f->readDouble(&s);
      f->readDouble(&e);
    }
  }
  f->readDouble(&m_elevation);
  f->readDouble(&m_thickness);
  f->readDouble(&m_constantWidth);
  f->readVector3d(&m_normal);
  f->readBool(&m_closed);
  f->readBool(&m_plinegen);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbPolyline::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbCurve::dxfOutFields(f);
  f->writeString(100, L"AcDbPolyline");
  f->writeInt32(90, Adesk::Int32(m_vertices.size()));
  // Two flags share the group: a closed polyline with m_plinegen set is filed as 1 | 128 = 129.
  f->writeInt16(70, Adesk::Int16((m_closed ? 1 : 0) | (m_plinegen ? 128 : 0)));
  // Group 43 stands for the constant form and groups 40 and 41 for the pairs; only one form is
  // written.
  if (!m_widths) f->writeDouble(43, m_constantWidth);
  if (m_elevation != 0.0) f->writeDouble(38, m_elevation);
  if (m_thickness != 0.0) f->writeDouble(39, m_thickness);
  for (size_t i = 0; i < m_vertices.size(); ++i) {
    const Vertex& v = m_vertices[i];
    f->writePoint2d(10, AcGePoint2d(v.x, v.y));
    if (m_widths) {
      f->writeDouble(40, (*m_widths)[i].first);
      f->writeDouble(41, (*m_widths)[i].second);
    }
    if (v.bulge != 0.0) f->writeDouble(42, v.bulge);
  }
  writeNormal(f, m_normal);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbPolyline::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbCurve::dxfInFields(f) != Acad::eOk || !f->atSubclassData(L"AcDbPolyline")) return f->filerStatus();
  // Vertices are appended as they are read, so the old ones must go first, and their widths with
  // them.
  m_vertices.clear();
  m_widths.reset();
  Acad::ErrorStatus bad = Acad::eOk;
  readItems(f, [&](const resbuf& rb) {
    switch (rb.restype) {
      // The reservation stops at 1024, so a count of 5000 reserves 1024 and the list grows from
      // there as vertices arrive.
      case 90:
        // Only a hint: the vertices that follow decide.
        if (rb.resval.rlong > 0) m_vertices.reserve(std::min<size_t>(size_t(rb.resval.rlong), 1024));
        break;
      case 70:
        m_closed = (rb.resval.rint & 1) != 0;
        m_plinegen = (rb.resval.rint & 128) != 0;
        break;
      case 43: m_constantWidth = rb.resval.rreal; break;
      case 38: m_elevation = rb.resval.rreal; break;
      case 39: m_thickness = rb.resval.rreal; break;
      case 10:
        m_vertices.push_back(Vertex{rb.resval.rpoint[0], rb.resval.rpoint[1], 0.0});
        // Once an earlier vertex has brought in pairs, each new vertex needs one too; groups 40
        // and 41 may then overwrite it.
        if (m_widths) m_widths->emplace_back(m_constantWidth, m_constantWidth);
        break;
      case 40:
      case 41:
      case 42:
        if (m_vertices.empty()) {
          // The error is kept aside while the remaining groups are read, and is returned at the
          // end ahead of the filer's status.
          bad = Acad::eBadDxfSequence;  // vertex data before any vertex
          break;
        }
        if (rb.restype == 42) {
          m_vertices.back().bulge = rb.resval.rreal;
        } else {
          // The first width in the file gives all vertices so far a pair. With a constant of 0 and
          // a 40 of 2 on the second of three vertices, the pairs end as (0, 0), (2, 0), (0, 0).
          ensureWidths();
          auto& w = m_widths->back();
          (rb.restype == 40 ? w.first : w.second) = rb.resval.rreal;
        }
        break;
      case 210: m_normal = normalOf(f, rb); break;
      default: break;
    }
  });
  if (bad != Acad::eOk) return bad;
  return f->filerStatus();
}
