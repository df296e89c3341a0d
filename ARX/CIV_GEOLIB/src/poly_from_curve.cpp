// Lightweight polylines from the picked edge kinds. Curves of a plane of their
// own (polylines, arcs) are read in the plan, in world coordinates, by the shared
// reading of users' curves; lines and 3D polylines are the world's already.
#include "TR_Geolib.h"
#include "plan_polyline.h"
#include "poly_builder.h"

#include <acad/db2dpolyline.h>
#include <acad/db3dpolyline.h>

#include <cwchar>
#include <memory>

namespace civ_geolib {
namespace {

AcDbPolyline* fromPolyline(const AcDbPolyline& source) {
  PolyBuilder out(source.numVerts());
  AcGePoint2d previous;
  for (unsigned int i = 0; i < source.numVerts(); ++i) {
    AcGePoint2d p;
    double bulge = 0.0;
    source.getPointAt(i, p);
    source.getBulgeAt(i, bulge);
    out.add(p, bulge, i > 0 && p.isEqualTo(previous));
    previous = p;
  }
  // The closing segment becomes a last vertex back at the start.
  if (source.isClosed() && source.numVerts() > 1) {
    AcGePoint2d first;
    source.getPointAt(0, first);
    out.add(first, 0.0, first.isEqualTo(previous));
  }
  return out.release();
}

AcDbPolyline* fromLine(const AcDbLine& line) {
  PolyBuilder out(2);
  out.add(xy(line.startPoint()), 0.0);
  out.add(xy(line.endPoint()), 0.0);
  return out.release();
}

// A vertex of an old-style polyline: by id inside a drawing, held by the
// polyline itself outside one.
template <class Vertex, class Poly>
Vertex* openVertex(const Poly& poly, AcDbObjectIterator& it, bool& opened) {
  opened = false;
  const AcDbObjectId id = it.objectId();
  if (!id.isNull()) {
    Vertex* v = nullptr;
    if (poly.openVertex(v, id, AcDb::kForRead) != Acad::eOk) return nullptr;
    opened = true;
    return v;
  }
  return Vertex::cast(it.entity());
}

template <class Vertex>
void closeVertex(Vertex* v, bool opened) {
  if (opened) v->close();
}

AcDbPolyline* from3dPolyline(const AcDb3dPolyline& source) {
  PolyBuilder out;
  std::unique_ptr<AcDbObjectIterator> it(source.vertexIterator());
  for (it->start(); !it->done(); it->step()) {
    bool opened = false;
    AcDb3dPolylineVertex* v = openVertex<AcDb3dPolylineVertex>(source, *it, opened);
    if (v == nullptr) continue;
    const AcGePoint3d p = v->position();
    closeVertex(v, opened);
    out.add(xy(p), 0.0);
  }
  if (source.isClosed() && out.count() > 1) {
    AcGePoint3d first;
    source.getStartPoint(first);
    out.add(xy(first), 0.0);
  }
  return out.release();
}

}  // namespace
}  // namespace civ_geolib

using namespace civ_geolib;

int TR_CreatePoly(AcDbEntity* entity, AcDbPolyline** polyline) {
  if (polyline == nullptr) return 1;
  *polyline = nullptr;
  if (entity == nullptr) return 1;
  // Exact classes only: a class derived from one of these is not converted.
  const AcRxClass* cls = entity->isA();
  AcDbPolyline* out = nullptr;
  if (cls == AcDbPolyline::desc() || cls == AcDbArc::desc() || cls == AcDb2dPolyline::desc()) {
    // Its closing segment made a last vertex and repeated points taken out.
    if (const std::unique_ptr<AcDbPolyline> plan = PlanPolylineOf(entity)) out = fromPolyline(*plan);
  } else if (cls == AcDbLine::desc())
    out = fromLine(*static_cast<AcDbLine*>(entity));
  else if (cls == AcDb3dPolyline::desc())
    out = from3dPolyline(*static_cast<AcDb3dPolyline*>(entity));
  else if (wcscmp(cls->name(), L"AeccDbAlignment") == 0)
    out = polylineFromAlignment(entity);
  else {
    acutPrintf(L"%s", static_cast<const wchar_t*>(TR_Msg(50, 40737)));
    return 2;
  }
  if (out == nullptr) return 3;
  *polyline = out;
  return 0;
}

int TR_Create2DPoly(void*, void*) { return 0; }

CString TR_Msg(int, int) { return CString(); }
