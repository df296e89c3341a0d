// The surfaces of a drawing database: TIN and TIN volume surfaces in model
// space, listed in model-space order.
#pragma once

#include "civil/tin_surface.h"

#include "acad/dbid.h"
#include "acad/world_curve.h"
#include "win/hresult.h"

#include <optional>
#include <string>
#include <vector>

class AcDbDatabase;

namespace vantor::civil {

std::vector<AcDbObjectId> surfacesOf(AcDbDatabase* db);
// Surface names are unique in the drawing (exact compare).
bool surfaceNameInUse(AcDbDatabase* db, const std::wstring& name, AcDbObjectId except = AcDbObjectId());
// The name, or the first of "name (1)", "name (2)", ... not in use.
std::wstring freeSurfaceName(AcDbDatabase* db, const std::wstring& name);

// Key of the surface styles dictionary in the named-objects dictionary.
inline constexpr const wchar_t* kSurfaceStylesDictionaryKey = L"AECC_SURFACE_STYLES";

// The drawing's surface styles (AeccDbSurfaceStyle) in order of creation. A
// drawing without any is given "Standard" first, as every drawing of the host
// has it.
std::vector<AcDbObjectId> surfaceStylesOf(AcDbDatabase* db);
// The style of that name (exact), or null.
AcDbObjectId surfaceStyleNamed(AcDbDatabase* db, const std::wstring& name);
// eInvalidInput for an empty name, eDuplicateRecordName for one in use.
Acad::ErrorStatus addSurfaceStyle(AcDbDatabase* db, const std::wstring& name, AcDbObjectId& styleId);

struct NewSurface {
    std::wstring name; // a taken name is made free (freeSurfaceName)
    std::wstring description;
    std::wstring style;
    std::wstring layer; // created when missing; empty: the current layer
};
// Appends a TIN surface with that definition to model space.
Acad::ErrorStatus addTinSurface(AcDbDatabase* db, const NewSurface& spec, TinSurface surface, AcDbObjectId& id);
// Appends the volume surface between two surfaces of the drawing.
Acad::ErrorStatus addTinVolumeSurface(AcDbDatabase* db, const NewSurface& spec, AcDbObjectId base,
                                      AcDbObjectId comparison, AcDbObjectId& id);

// The positions of the drawing's points that a point group includes, in
// number order.
std::vector<Point3> pointGroupPoints(AcDbObjectId group);

// Vertices of a line, lightweight polyline, 2D or 3D polyline (in world
// coordinates, elevations kept); none for other entities.
std::optional<Polyline> entityVertices(AcDbObjectId id);

// A surface's boundary or breakline refused because its curve is not in plan
// (arcs in a slanted plane); curves::kNotInPlanReason says why.
inline constexpr HRESULT E_CURVE_NOT_IN_PLAN = MAKE_HRESULT(1, 4, 0x0202);

// Whether a closed path encloses an area: three vertices or more, or two
// joined by an arc (a circle drawn as a polyline).
bool enclosesArea(const curves::WorldPath& path);
// The outline of a closed path in the plan (z 0), its arcs as chords of at
// most 2 degrees, so triangles stay off the inside of its curves.
Polyline planOutline(const curves::WorldPath& path);

} // namespace vantor::civil
