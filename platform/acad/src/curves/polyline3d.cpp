/*
 * Implements a 3D polyline entity that keeps its curve type and closed flag itself and leaves its
 * vertices to a VertexList. The list holds appended vertices while the polyline has no object id
 * and registers them as database objects once it has one. That split shapes the filing: DWG data
 * carries positions inline just for a polyline without an id, and DXF data carries flags but no
 * vertices.
 */
#include "acad/db3dpolyline.h"

#include "services.h"
#include "vertex_list.h"

#include "../ent/filing.h"

using namespace vantor::db;

ACRX_DXF_DEFINE_MEMBERS(AcDb3dPolyline, AcDbCurve, 0, 0, 0, POLYLINE, ObjectDBX)

VANTOR_DEFINE_CURVE_SERVICES(AcDb3dPolyline)

AcDb3dPolyline::AcDb3dPolyline()
    : m_vertices(std::make_unique<vantor::curves::VertexList<AcDb3dPolylineVertex>>(this)) {}

// Delegates first so that the list exists before the loop fills it. A new polyline has no object
// id, so the list takes ownership of the vertices and the ids come back null.
AcDb3dPolyline::AcDb3dPolyline(AcDb::Poly3dType type, const AcGePoint3dArray& vertices, Adesk::Boolean closed)
    : AcDb3dPolyline() {
  m_type = type;
  m_closed = closed;
  for (const AcGePoint3d& p : vertices) {
    AcDbObjectId id;
    m_vertices->append(new AcDb3dPolylineVertex(p), id);
  }
}

AcDb3dPolyline::~AcDb3dPolyline() = default;

Acad::ErrorStatus AcDb3dPolyline::makeClosed() { VANTOR_SET(m_closed = true); }
Acad::ErrorStatus AcDb3dPolyline::makeOpen() { VANTOR_SET(m_closed = false); }
Acad::ErrorStatus AcDb3dPolyline::setPolyType(AcDb::Poly3dType type) { VANTOR_SET(m_type = type); }

Acad::ErrorStatus AcDb3dPolyline::appendVertex(AcDb3dPolylineVertex* vertex) {
  AcDbObjectId id;
  return appendVertex(id, vertex);
}

// When write access is refused, the vertex has not been taken over and still belongs to the
// caller.
Acad::ErrorStatus AcDb3dPolyline::appendVertex(AcDbObjectId& vertexId, AcDb3dPolylineVertex* vertex) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  assertWriteEnabled();
  return m_vertices->append(vertex, vertexId);
}

AcDbObjectIterator* AcDb3dPolyline::vertexIterator() const { return m_vertices->iterator(); }

Acad::ErrorStatus AcDb3dPolyline::openVertex(AcDb3dPolylineVertex*& vertex, AcDbObjectId vertId,
                                             AcDb::OpenMode mode, bool openErasedOne) const {
  return acdbOpenObject(vertex, vertId, mode, openErasedOne);
}

// Counts erased vertices too, because the list keeps them for undo.
int AcDb3dPolyline::numVerts() const { return int(m_vertices->size()); }

Acad::ErrorStatus AcDb3dPolyline::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbCurve::dwgOutFields(f);
  f->writeInt32(m_type);
  f->writeBool(m_closed);
  // Vertices of a polyline in a database are objects of their own, so a count of 0 is filed for
  // them here.
  const size_t n = objectId().isValid() ? 0 : m_vertices->size();
  f->writeUInt32(Adesk::UInt32(n));
  for (size_t i = 0; i < n; ++i) f->writePoint3d(m_vertices->at(i).position());
  return f->filerStatus();
}

Acad::ErrorStatus AcDb3dPolyline::dwgInFields(AcDbDwgFiler* f) {
  if (AcDbCurve::dwgInFields(f) != Acad::eOk) return f->filerStatus();
  Adesk::Int32 type = 0;
  Adesk::Boolean closed = false;
  Adesk::UInt32 n = 0;
  f->readInt32(&type);
  m_type = AcDb::Poly3dType(type);
  f->readBool(&closed);
  m_closed = closed;
  f->readUInt32(&n);
  if (n > 0 && !objectId().isValid()) {
    std::vector<std::unique_ptr<AcDb3dPolylineVertex>> vertices;
    // Stopping on a filer error keeps a damaged count from running the loop to its end.
    for (Adesk::UInt32 i = 0; i < n && f->filerStatus() == Acad::eOk; ++i) {
      AcGePoint3d p;
      f->readPoint3d(&p);
      vertices.push_back(std::make_unique<AcDb3dPolylineVertex>(p));
    }
    m_vertices->reset(std::move(vertices));
  }
  return f->filerStatus();
}

Acad::ErrorStatus AcDb3dPolyline::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbCurve::dxfOutFields(f);
  f->writeString(100, L"AcDb3dPolyline");
  f->writeInt16(66, 1);
  f->writePoint3d(10, AcGePoint3d(0, 0, 0));
  // A closed cubic spline gives 8 | 1 | 4 = 13, followed by 6 in group 75.
  int flags = 8 | (m_closed ? 1 : 0);
  if (m_type != AcDb::k3dSimplePoly) flags |= 4;
  f->writeInt16(70, Adesk::Int16(flags));
  if (m_type == AcDb::k3dQuadSplinePoly) f->writeInt16(75, 5);
  if (m_type == AcDb::k3dCubicSplinePoly) f->writeInt16(75, 6);
  return f->filerStatus();
}

Acad::ErrorStatus AcDb3dPolyline::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbCurve::dxfInFields(f) != Acad::eOk || !f->atSubclassData(L"AcDb3dPolyline")) return f->filerStatus();
  int flags = 0, curve = 0;
  // The type depends on groups 70 and 75 together, so both are collected before it is worked out,
  // whatever their order.
  Acad::ErrorStatus es = readItems(f, [&](const resbuf& rb) {
    if (rb.restype == 70) flags = rb.resval.rint;
    if (rb.restype == 75) curve = rb.resval.rint;
  });
  m_closed = (flags & 1) != 0;
  // Flag 4 decides first: 70 = 8 means a simple polyline whatever group 75 says. With 70 = 12, a 5
  // in group 75 gives quadratic, and another or absent value gives cubic.
  m_type = !(flags & 4) ? AcDb::k3dSimplePoly : curve == 5 ? AcDb::k3dQuadSplinePoly : AcDb::k3dCubicSplinePoly;
  return es;
}
