#pragma once
// A curve a user drew, as the world sees it from above: lines, arcs and
// polylines of every kind as vertices in world coordinates, each with the
// bulge of the segment that starts there (positive counter-clockwise seen
// from +Z). Arcs and polylines keep their points in their own plane; one
// seen from below (normal -Z, what a mirror makes) runs the other way round
// in the world. The host's commands read a user's curve through this one
// place.

#include "acad/dbentity.h"
#include "acad/gearrays.h"
#include "acad/gepnt3d.h"
#include "acad/gevec3d.h"

#include <optional>
#include <string>
#include <vector>

namespace vantor::curves {

struct WorldVertex {
    AcGePoint3d point;  // world coordinates; z the height of the curve's plane there
    double bulge = 0.0;
};

struct WorldPath {
    std::vector<WorldVertex> vertices;
    bool closed = false;  // a closing segment runs from the last vertex to the first
};

// How far a curve's normal may lean off the vertical, as a part of its
// length, for its plane to count as level: rotations and other programs'
// round-off leave such normals, and an arc of 10 km radius tilted so lies
// within 1e-12 m of its circle seen from above.
constexpr double kLevelNormalTolerance = 1e-8;

// Whether a plane of this normal is level (seen from above or below).
bool isLevelNormal(const AcGeVector3d& normal);

// nullopt for other kinds of entity, a polyline without vertices, and an arc
// or bulge in a slanted plane (an ellipse from above, which no bulge holds).
// Spline-fit polylines give the points their curve runs through, straight
// (their frame vertices are no part of the curve). The plug-ins read a
// user's curve through this one place too.
std::optional<WorldPath> worldPathOf(const AcDbEntity* entity);

// True for an arc, a circle or a polyline with arcs whose plane is not
// level: seen from above its arcs are ellipses, so a reader of the plan
// refuses it as not in plan.
bool isNotInPlan(const AcDbEntity* entity);

// Why a line, arc or polyline of any kind gives no path, or one without
// length seen from above, for commands to name at the pick ("a polyline
// without vertices", "a spline-fit polyline that holds only its frame
// vertices ...", "a polyline of one vertex", "a vertical line ..."); null
// when it gives a path with length, when its arcs lie in a slanted plane
// (isNotInPlan says that) and for other kinds of entity.
const wchar_t* noPathReason(const AcDbEntity* entity);

// The points where two curves cross seen from above (lines, arcs, circles
// and polylines of every kind), each on a at its height there, appended in
// order along a: curves at different heights cross where a user sees them
// cross. eNotImplementedYet for a curve whose arcs lie in a slanted plane
// (ellipses from above), eNotApplicable for other kinds of entity.
Acad::ErrorStatus intersectInPlan(const AcDbEntity* a, const AcDbEntity* b, AcDb::Intersect mode,
                                  AcGePoint3dArray& points);

// The kind of entity as a command that refuses a pick names it: its DXF
// name ("SPLINE", "INSERT"), a 3D polyline as "3D POLYLINE" (it shares its
// DXF name with the 2D one), a proxy by the DXF name it was filed under.
std::wstring kindName(const AcDbEntity* entity);

// The reason given for such a curve, for commands to name.
inline constexpr const wchar_t* kNotInPlanReason =
    L"not in plan: its arcs lie in a slanted plane and would be ellipses seen from above";

}  // namespace vantor::curves
