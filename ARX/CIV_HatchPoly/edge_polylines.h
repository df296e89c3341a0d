#pragma once
// An edge entity of a slope hatching as a lightweight working polyline in the
// drawing's plane, arcs kept as bulges.

#include "acad/dbentity.h"
#include "acad/dbpolyline.h"
#include "picked_curve.h"

// *result is a new polyline outside any database (the caller deletes it) on
// true, null on false: polylines of all three kinds, lines, arcs, civil
// alignments and feature lines.
bool EntityToPolylines(AcDbEntity* entity, AcDbPolyline** result);

// Those kinds, for the check at the pick.
constexpr unsigned kEdgeCurveKinds = kPickLine | kPickArc | kPickLwPolyline | kPick2dPolyline | kPick3dPolyline |
                                     kPickAlignment | kPickFeatureLine;
