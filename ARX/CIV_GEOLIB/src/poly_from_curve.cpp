// Lightweight polylines from the picked edge kinds. Curves of a plane of their
// own (polylines, arcs) are read in the plan, in world coordinates, by the shared
// reading of users' curves; lines and 3D polylines are the world's already.
#include "TR_Geolib.h"
#include "plan_polyline.h"
#include "poly_builder.h"

#include <acad/db2dpolyline.h>
#include <acad/db3dpolyline.h>
#include <acad/world_curve.h>

#include <cwchar>
#include <memory>
#include <optional>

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

// A 3D polyline's vertices in plan, repeats kept; a spline-fit one runs
// through its fit vertices, not its frame.
AcDbPolyline* from3dPolyline(const AcDbEntity& source) {
  const std::optional<vantor::curves::WorldPath> path = vantor::curves::worldPathOf(&source);
  if (!path) return nullptr;
  PolyBuilder out;
  for (const vantor::curves::WorldVertex& v : path->vertices) out.add(xy(v.point), 0.0);
  if (path->closed && out.count() > 1) out.add(xy(path->vertices.front().point), 0.0);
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
    out = from3dPolyline(*entity);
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
