#pragma once
// Arcs handed to an alignment between two points. The host's fixed arc is
// the minor arc of its radius between its points, which cannot tell a loop
// of 270 degrees from its short complement: an arc of more than half a turn
// goes in as equal pieces of at most a third of a turn, each a fixed arc
// starting where the one before ends (the host chains them by that point).

#include <vector>

#include "acad/gepnt2d.h"
#include "civil/aecc_alignments.h"
#include "reb/records.h"

namespace fixedarcs {

// The points the pieces of the arc from start to end run between: start,
// the joints, end; just start and end for an arc of half a turn or less.
// bulge: tan of a quarter of the arc's sweep, positive counter-clockwise;
// radius: the arc's (its sign is not read; 0 takes it from chord and bulge).
std::vector<AcGePoint2d> Joints(const AcGePoint2d& start, const AcGePoint2d& end, double radius, double bulge);

// The bulge of an arc of this length and signed radius (positive turning
// left); 0 for a radius of 0.
double BulgeOf(double length, double signedRadius);

// Adds the arc from start to end of the radius and bulge as fixed arcs. The
// piece that ends at end in *last (may be null). Fails at the first piece
// the host refuses; the pieces added before it stay.
HRESULT AddFixedArcs(IAeccAlignmentEntities* entities, const AcGePoint2d& start, const AcGePoint2d& end,
                     double radius, double bulge, IAeccAlignmentEntity** last);

// Joins each run of arcs that continue one another on one centre and radius
// and together turn more than half a turn, which no single fixed arc holds,
// into one element: an arc read back from the pieces AddFixedArcs drew is
// the arc it was. Shorter runs stay as they are.
void JoinSplitArcs(reb::ElementArray& elements);

}  // namespace fixedarcs
