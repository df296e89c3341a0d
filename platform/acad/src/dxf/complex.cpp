#include "complex.h"

#include <algorithm>

#include "acad/db2dpolyline.h"
#include "acad/db3dpolyline.h"

namespace vantor::dxf {
namespace {

bool has(const SubclassMarkers& markers, const wchar_t* name) { return markers.has(name); }

// Polyline flags: 8 a 3D polyline, 16 a polygon mesh, 64 a polyface mesh.
constexpr int k3dPolyline = 8, kMesh = 16, kPolyface = 64;
// Vertex flags: 32 a 3D polyline vertex, 64 a mesh vertex, 128 a polyface mesh vertex.
constexpr int k3dVertex = 32, kMeshVertex = 64, kFaceVertex = 128;

}  // namespace

bool SubclassMarkers::has(const wchar_t* name) const {
  return std::any_of(raw.begin(), raw.end(), [&](std::string_view v) { return codec.decodesTo(v, name); });
}

// The flags of a mesh or polyface stand above its marker: some writers mark a
// polyface AcDb3dPolyline.
AcRxClass* polylineClass(const SubclassMarkers& markers, int flags) {
  if (flags & (kMesh | kPolyface)) return nullptr;
  if (has(markers, L"AcDb3dPolyline")) return AcDb3dPolyline::desc();
  if (has(markers, L"AcDb2dPolyline")) return AcDb2dPolyline::desc();
  if (has(markers, L"AcDbPolyFaceMesh") || has(markers, L"AcDbPolygonMesh") || (flags & (kMesh | kPolyface)))
    return nullptr;
  return (flags & k3dPolyline) ? AcDb3dPolyline::desc() : AcDb2dPolyline::desc();
}

AcRxClass* vertexClass(const SubclassMarkers& markers, int flags, const AcDbObject* polyline) {
  if (flags & (kMeshVertex | kFaceVertex)) return nullptr;
  // Files before R13 may leave a 3D polyline's vertices without flag 32: the
  // polyline's own flag says what they are.
  if (markers.empty() && AcDb3dPolyline::cast(polyline)) return AcDb3dPolylineVertex::desc();
  if (has(markers, L"AcDb3dPolylineVertex")) return AcDb3dPolylineVertex::desc();
  if (has(markers, L"AcDb2dVertex")) return AcDb2dVertex::desc();
  if (has(markers, L"AcDbPolyFaceMeshVertex") || has(markers, L"AcDbPolygonMeshVertex") ||
      has(markers, L"AcDbFaceRecord") || (flags & (kMeshVertex | kFaceVertex)))
    return nullptr;
  return (flags & k3dVertex) ? AcDb3dPolylineVertex::desc() : AcDb2dVertex::desc();
}

}  // namespace vantor::dxf
