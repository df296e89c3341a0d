#pragma once
// The island's main element from its outline (polyline, alignment or feature
// line, kept in place while its kind stays), and the stored island loaded
// back into the pages for an edit or a silent rebuild.

#include "acad/dbid.h"
#include "acad/gearrays.h"
#include "island_pages.h"
#include "island_record.h"

// Writes the outline (z of each point: the bulge of the segment starting
// there) as the main element in the record's kind, replacing the element of
// oldHandle (null or "0": a new island). Returns &result with the element's
// id when the outline is in the drawing; null with result null when nothing
// was written (old element missing, unopenable, of a foreign kind or without
// its civil object; a name already in use; no civil connection), so the
// caller keeps the old island.
AcDbObjectId* WriteIslandOutline(AcDbObjectId& result, const AcGePoint3dArray& outline, const tisland& record,
                                 const wchar_t* oldHandle);

// Copies the record into the four pages and recreates their curves from the
// stored handles (each extended by 200 m at both ends).
void LoadRecordIntoPages(const tisland& record, CPropertySheetIslands& sheet);

// AL of a type-3 island placed by the drop island: the side of its outline
// that leaves the nose (the arc of the island's nose radius nearest its edge
// B, wherever the outline starts), one or two pieces up to the tail's
// rounding, with their bulges (the last vertex's 0), extended by 200 m at
// both ends; an outline without such a nose gives its first three vertices.
// Null when the entity gives no polyline. firstVertex (when given) gets AL's
// first vertex, where the nose ends.
IslandCurve LaneEdgeOfReferenceIsland(AcDbEntity* island, AcGePoint3d* firstVertex = nullptr);
