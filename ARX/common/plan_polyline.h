#pragma once
// A curve a user picks as a road axis, an edge or an island outline
// (lightweight, 2D and 3D polylines, lines, arcs, civil alignments and
// feature lines) as a new lightweight polyline in the plan, arcs kept as
// bulges. The plan is the world's: curves in their own plane (a mirrored arc
// or polyline, normal -Z) give their world twins, straight segments in a
// slanted plane their projection; arcs in a slanted plane are refused. Modules that use PlanPolylineOf link CIV_LIB: alignments and
// feature lines are read through its civil connection, held only during the call.

#include <memory>

#include "acad/dbentity.h"
#include "acad/dbpolyline.h"
#include "acad/gearrays.h"

// Null for other kinds of entity, and for a polyline a vertex of which
// cannot be read. The entity is only read.
std::unique_ptr<AcDbPolyline> PlanPolylineOf(const AcDbEntity* entity);

// The same for the drawing's own kinds only (no alignments or feature
// lines), for modules that do not link CIV_LIB. The polyline's elevation is
// the height of the curve's plane in the world.
std::unique_ptr<AcDbPolyline> PlanPolylineOfDrawing(const AcDbEntity* entity);

// True for a curve refused because it is not in plan (an arc, a circle or a
// polyline with arcs in a slanted plane), so that a command names that reason.
bool PlanPolylineRefusedAsNotInPlan(const AcDbEntity* entity);

// Where two curves cross in plan, as a user sees them from above, appended
// to points in order along a, each point on a at its height there. Curves
// at different heights (a polyline at an elevation, a circle built at 0)
// cross where their plans do; a's height is kept for the commands that go
// on along it. Every crossing, trimming and crossing test of a user's curve
// goes through here.
Acad::ErrorStatus PlanCrossings(const AcDbEntity* a, const AcDbEntity* b, AcDb::Intersect mode,
                                AcGePoint3dArray& points);
