#pragma once
// The records of a file's axis kept with the alignment the import drew from
// them, so that an export of the alignment unchanged gives them back record
// for record rather than as the drawing's own round-off.

#include "civil/aecc_interfaces.h"
#include "reb/records.h"

namespace civreb {

// Keeps the axis's records as read with the alignment, beside the geometry
// the alignment holds now (its start station and elements as the export
// reads them). Keeps nothing, and forgets what was kept, when the axis
// has no records that map onto its elements.
void KeepAxisAsRead(IAeccAlignment* alignment, const reb::thalign& axis, double station,
                    const reb::ElementArray& drawn);

// The records kept with the alignment while it still holds the geometry it
// held when they were kept: the same start station and elements, every
// value within a micrometre (or a nanoradian), far below the files'
// millimetre. Empty once anything was changed, and for an alignment
// without them.
std::vector<reb::MainPointRecord> AxisAsRead(IAeccAlignment* alignment, double station,
                                             const reb::ElementArray& drawn);

}  // namespace civreb
