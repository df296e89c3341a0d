#pragma once
// An edge entity of a slope hatching as a lightweight working polyline in the
// drawing's plane, arcs kept as bulges.

#include "acad/dbentity.h"
#include "acad/dbpolyline.h"

// *result is a new polyline outside any database (the caller deletes it) on
// true, null on false: polylines of all three kinds, lines, arcs, civil
// alignments and feature lines.
bool EntityToPolylines(AcDbEntity* entity, AcDbPolyline** result);
