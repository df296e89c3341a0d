#pragma once
// Where a few entities stand in a block's order.

#include "acad/dbsymtb.h"

#include <vector>

namespace vantor::db {

// The place of each of the entities in the block's order (npos for one not
// in it). A few entities of a large block are found by one pass over its
// list: the block's map of every entity's place costs a survey drawing of a
// million entities a tenth of a second and its memory, and goes with the
// next undo.
std::vector<size_t> entityPositions(const AcDbBlockTableRecord& block, const std::vector<AcDbObjectId>& ids);

}  // namespace vantor::db
