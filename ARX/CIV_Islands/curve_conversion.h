#pragma once
// Every curve a user may pick as road axis or edge (lightweight, 2D and 3D
// polylines, lines, arcs, civil alignments and feature lines) as a new
// lightweight polyline outside any drawing, owned by the caller.

#include "acad/dbentity.h"
#include "acad/dbpolyline.h"
#include "picked_curve.h"

// Those kinds, for the check at the pick.
constexpr unsigned kIslandCurveKinds = kPickLine | kPickArc | kPickLwPolyline | kPick2dPolyline | kPick3dPolyline |
                                       kPickAlignment | kPickFeatureLine;

// True with polyline set; false with polyline null. The entity is only read.
// Alignments and feature lines need the civil connection, held only during
// the call.
bool EntityToPolyline(AcDbEntity* entity, AcDbPolyline*& polyline);
