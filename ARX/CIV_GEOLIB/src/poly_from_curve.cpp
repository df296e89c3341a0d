// Lightweight polylines from the picked edge kinds.
#include "TR_Geolib.h"
#include "poly_builder.h"

#include <acad/db2dpolyline.h>
#include <acad/db3dpolyline.h>

#include <cmath>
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

// Seen from +z an arc whose normal points down runs clockwise, so its ends
// are taken in the world and the bulge turns negative.
AcDbPolyline* fromArc(const AcDbArc& arc) {
  const AcGeVector3d u0(std::cos(arc.startAngle()), std::sin(arc.startAngle()), 0.0);
  const AcGeVector3d u1(std::cos(arc.endAngle()), std::sin(arc.endAngle()), 0.0);
  const double sweep = u0.angleTo(u1, AcGeVector3d::kZAxis);
  double bulge = std::tan(sweep / 4.0);
  if (arc.normal().z < 0.0) bulge = -bulge;
  AcGePoint3d start, end;
  arc.getStartPoint(start);
  arc.getEndPoint(end);
  PolyBuilder out(2);
  out.add(xy(start), bulge);
  out.add(xy(end), 0.0);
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

AcDbPolyline* from2dPolyline(const AcDb2dPolyline& source) {
  PolyBuilder out;
  std::unique_ptr<AcDbObjectIterator> it(source.vertexIterator());
  bool any = false;
  AcGePoint3d previous, first;
  for (it->start(); !it->done(); it->step()) {
    bool opened = false;
    AcDb2dVertex* v = openVertex<AcDb2dVertex>(source, *it, opened);
    if (v == nullptr) continue;
    const AcGePoint3d p = v->position();
    const double bulge = v->bulge();
    closeVertex(v, opened);
    out.add(xy(p), bulge, any && p.isEqualTo(previous));
    if (!any) first = p;
    any = true;
    previous = p;
  }
  if (source.isClosed() && out.count() > 1) out.add(xy(first), 0.0, first.isEqualTo(previous));
  return out.release();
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
  if (cls == AcDbPolyline::desc())
    out = fromPolyline(*static_cast<AcDbPolyline*>(entity));
  else if (cls == AcDbLine::desc())
    out = fromLine(*static_cast<AcDbLine*>(entity));
  else if (cls == AcDbArc::desc())
    out = fromArc(*static_cast<AcDbArc*>(entity));
  else if (cls == AcDb2dPolyline::desc())
    out = from2dPolyline(*static_cast<AcDb2dPolyline*>(entity));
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
