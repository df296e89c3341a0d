/*
 * Implements the old-style 2D polyline, whose vertices are objects of their own held in a
 * VertexList, while elevation, normal, thickness and default widths belong to the polyline.
 * Vertices keep plane coordinates, and vertexPosition combines them with the normal and elevation
 * to reach the world. The DWG methods carry the vertices along only when the polyline is outside a
 * database; the DXF methods handle the header data alone. Each reader has to stay in step with its
 * writer, in field order for DWG and in group codes and flag bits for DXF.
 */
#include "acad/db2dpolyline.h"

#include "services.h"
#include "vertex_list.h"

#include "../ent/filing.h"

using namespace vantor::db;

ACRX_DXF_DEFINE_MEMBERS(AcDb2dPolyline, AcDbCurve, 0, 0, 0, POLYLINE, ObjectDBX)

VANTOR_DEFINE_CURVE_SERVICES(AcDb2dPolyline)

AcDb2dPolyline::AcDb2dPolyline() : m_vertices(std::make_unique<vantor::curves::VertexList<AcDb2dVertex>>(this)) {}

// Delegates to the default constructor first, so the vertex list exists before vertices are
// appended.
AcDb2dPolyline::AcDb2dPolyline(AcDb::Poly2dType type, const AcGePoint3dArray& vertices, double elevation,
                               Adesk::Boolean closed, double defStartWidth, double defEndWidth,
                               const AcGeDoubleArray* bulges)
    : AcDb2dPolyline() {
  m_type = type;
  m_elevation = elevation;
  m_closed = closed;
  m_startWidth = defStartWidth;
  m_endWidth = defEndWidth;
  for (int i = 0; i < vertices.length(); ++i) {
    // The bulge array may be missing or shorter than the vertices: with three vertices and one
    // bulge, the last two start straight segments.
    const double bulge = bulges && i < bulges->length() ? (*bulges)[i] : 0.0;
    AcDbObjectId id;
    // The z of the given point is replaced by the elevation, so the vertices lie in one plane. The
    // id that append fills in is not needed here.
    m_vertices->append(
        new AcDb2dVertex(AcGePoint3d(vertices[i].x, vertices[i].y, elevation), bulge, defStartWidth, defEndWidth),
        id);
  }
}

// Defined here, where vertex_list.h is included, since unique_ptr must see the complete VertexList
// to delete it.
AcDb2dPolyline::~AcDb2dPolyline() = default;

Acad::ErrorStatus AcDb2dPolyline::makeClosed() { VANTOR_SET(m_closed = true); }
Acad::ErrorStatus AcDb2dPolyline::makeOpen() { VANTOR_SET(m_closed = false); }
Acad::ErrorStatus AcDb2dPolyline::setPolyType(AcDb::Poly2dType type) { VANTOR_SET(m_type = type); }
Acad::ErrorStatus AcDb2dPolyline::setElevation(double elevation) { VANTOR_SET_FINITE((elevation), m_elevation = elevation); }
Acad::ErrorStatus AcDb2dPolyline::setThickness(double thickness) { VANTOR_SET_FINITE((thickness), m_thickness = thickness); }
Acad::ErrorStatus AcDb2dPolyline::setLinetypeGenerationOn() { VANTOR_SET(m_linetypeGeneration = true); }
Acad::ErrorStatus AcDb2dPolyline::setLinetypeGenerationOff() { VANTOR_SET(m_linetypeGeneration = false); }
Acad::ErrorStatus AcDb2dPolyline::setNormal(const AcGeVector3d& normal) {
  // A zero vector has no direction and cannot be brought to unit length.
  if (normal.isZeroLength()) return Acad::eInvalidInput;
  VANTOR_SET_FINITE((normal), m_normal = normal.normal());
}

Acad::ErrorStatus AcDb2dPolyline::appendVertex(AcDb2dVertex* vertex) {
  AcDbObjectId id;
  return appendVertex(id, vertex);
}

Acad::ErrorStatus AcDb2dPolyline::appendVertex(AcDbObjectId& vertexId, AcDb2dVertex* vertex) {
  // Asked before assertWriteEnabled, so a caller without write access gets a status back.
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  assertWriteEnabled();
  return m_vertices->append(vertex, vertexId);
}

AcDbObjectIterator* AcDb2dPolyline::vertexIterator() const { return m_vertices->iterator(); }

Acad::ErrorStatus AcDb2dPolyline::openVertex(AcDb2dVertex*& vertex, AcDbObjectId vertId, AcDb::OpenMode mode,
                                             bool openErasedOne) const {
  return acdbOpenObject(vertex, vertId, mode, openErasedOne);
}

// The vertex's own z is ignored in favour of the elevation. With normal +Z and elevation 5, a
// vertex at (1, 2, 0) is at (1, 2, 5) in the world.
AcGePoint3d AcDb2dPolyline::vertexPosition(const AcDb2dVertex& vertex) const {
  const AcGePoint3d p = vertex.position();
  return AcGeMatrix3d::planeToWorld(m_normal) * AcGePoint3d(p.x, p.y, m_elevation);
}

int AcDb2dPolyline::numVerts() const { return int(m_vertices->size()); }

// The fields have no tags in the stream, so their order and types must match dwgInFields exactly.
Acad::ErrorStatus AcDb2dPolyline::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbCurve::dwgOutFields(f);
  f->writeInt32(m_type);
  f->writeDouble(m_elevation);
  f->writeVector3d(m_normal);
  f->writeDouble(m_thickness);
  f->writeDouble(m_startWidth);
  f->writeDouble(m_endWidth);
  f->writeBool(m_closed);
  f->writeBool(m_linetypeGeneration);
  // Outside a database the vertices travel with the polyline (copies).
  const size_t n = objectId().isValid() ? 0 : m_vertices->size();
  // The count is written even when it is zero, because the reader expects it in either case.
  f->writeUInt32(Adesk::UInt32(n));
  for (size_t i = 0; i < n; ++i) m_vertices->at(i).dwgOutFields(f);
  return f->filerStatus();
}

Acad::ErrorStatus AcDb2dPolyline::dwgInFields(AcDbDwgFiler* f) {
  if (AcDbCurve::dwgInFields(f) != Acad::eOk) return f->filerStatus();
  // The filer reads into its own plain types, so the values pass through locals before they are
  // converted to the members.
  Adesk::Int32 type = 0;
  Adesk::Boolean closed = false;
  Adesk::UInt32 n = 0;
  f->readInt32(&type);
  m_type = AcDb::Poly2dType(type);
  f->readDouble(&m_elevation);
  f->readVector3d(&m_normal);
  f->readDouble(&m_thickness);
  f->readDouble(&m_startWidth);
  f->readDouble(&m_endWidth);
  f->readBool(&closed);
  m_closed = closed;
  Adesk::Boolean linetypeGeneration = false;
  f->readBool(&linetypeGeneration);
  m_linetypeGeneration = linetypeGeneration;
  f->readUInt32(&n);
  if (n > 0 && !objectId().isValid()) {
    std::vector<std::unique_ptr<AcDb2dVertex>> vertices;
    // Stops as soon as the filer reports an error, so a stream that ends early does not run
    // through the whole count.
    for (Adesk::UInt32 i = 0; i < n && f->filerStatus() == Acad::eOk; ++i) {
      auto v = std::make_unique<AcDb2dVertex>();
      v->dwgInFields(f);
      vertices.push_back(std::move(v));
    }
    // The vertices are gathered first and then replace the old list in one go.
    m_vertices->reset(std::move(vertices));
  }
  return f->filerStatus();
}

namespace {
// Bits of DXF group 70, shared by the writer and the reader below.
constexpr int kClosed = 1;
constexpr int kCurveFit = 2;
constexpr int kSplineFit = 4;
constexpr int k3dPolyline = 8;
constexpr int kLinetypeGeneration = 128;
}  // namespace

Acad::ErrorStatus AcDb2dPolyline::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbCurve::dxfOutFields(f);
  f->writeString(100, L"AcDb2dPolyline");
  // Group 66 announces that vertex records follow the polyline.
  f->writeInt16(66, 1);
  // The point in group 10 is a carrier for the elevation: x and y are zero and only z has meaning.
  f->writePoint3d(10, AcGePoint3d(0, 0, m_elevation));
  if (m_thickness != 0.0) f->writeDouble(39, m_thickness);
  // A closed polyline with continuous linetype generation gives 1 + 128 = 129.
  int flags = (m_closed ? kClosed : 0) | (m_linetypeGeneration ? kLinetypeGeneration : 0);
  if (m_type == AcDb::k2dFitCurvePoly) flags |= kCurveFit;
  if (m_type == AcDb::k2dQuadSplinePoly || m_type == AcDb::k2dCubicSplinePoly) flags |= kSplineFit;
  f->writeInt16(70, Adesk::Int16(flags));
  if (m_startWidth != 0.0) f->writeDouble(40, m_startWidth);
  if (m_endWidth != 0.0) f->writeDouble(41, m_endWidth);
  // The spline bit does not tell the two spline types apart, so group 75 adds 5 for quadratic or 6
  // for cubic.
  if (m_type == AcDb::k2dQuadSplinePoly) f->writeInt16(75, 5);
  if (m_type == AcDb::k2dCubicSplinePoly) f->writeInt16(75, 6);
  writeNormal(f, m_normal);
  return f->filerStatus();
}

Acad::ErrorStatus AcDb2dPolyline::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbCurve::dxfInFields(f) != Acad::eOk || !f->atSubclassData(L"AcDb2dPolyline")) return f->filerStatus();
  // Groups 70 and 75 are only collected in the loop, since the type depends on both and they may
  // come in either order.
  int flags = 0, curve = 0;
  Acad::ErrorStatus es = readItems(f, [&](const resbuf& rb) {
    switch (rb.restype) {
      case 10: m_elevation = rb.resval.rpoint[2]; break;
      case 39: m_thickness = rb.resval.rreal; break;
      case 40: m_startWidth = rb.resval.rreal; break;
      case 41: m_endWidth = rb.resval.rreal; break;
      case 70: flags = rb.resval.rint; break;
      case 75: curve = rb.resval.rint; break;
      case 210: m_normal = normalOf(f, rb); break;
      default: break;
    }
  });
  // Without a group 70 the flags stay zero, which gives an open, simple polyline.
  m_closed = (flags & kClosed) != 0;
  m_linetypeGeneration = (flags & kLinetypeGeneration) != 0;
  // The spline bit wins over the curve-fit bit, and any curve value other than 5 counts as cubic.
  // Flags 5 with curve 6 make a closed cubic spline polyline.
  m_type = flags & kSplineFit ? (curve == 5 ? AcDb::k2dQuadSplinePoly : AcDb::k2dCubicSplinePoly)
           : flags & kCurveFit ? AcDb::k2dFitCurvePoly
                               : AcDb::k2dSimplePoly;
  (void)k3dPolyline;
  return es;
}
