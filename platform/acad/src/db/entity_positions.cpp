/*
 * Finds where given entities stand in a block's order, choosing between the block's own position
 * map and a single pass over its list.
 */
#include "entity_positions.h"

#include <algorithm>
#include <utility>

namespace vantor::db {

std::vector<size_t> entityPositions(const AcDbBlockTableRecord& block, const std::vector<AcDbObjectId>& ids) {
  std::vector<size_t> at(ids.size(), size_t(-1));
  const std::vector<AcDbObjectId>& list = block.entityIds();
  // Ten ids use the map for up to 640 entities and the pass from 641. Empty input must end here,
  // as wanted.front() below needs an element.
  if (ids.empty() || ids.size() * 64 >= list.size()) {
    for (size_t i = 0; i < ids.size(); ++i) at[i] = block.entityPositionInternal(ids[i]);
    return at;
  }
  std::vector<std::pair<const AcDbStub*, size_t>> wanted;
  wanted.reserve(ids.size());
  for (size_t i = 0; i < ids.size(); ++i) wanted.emplace_back(ids[i].stub(), i);
  std::sort(wanted.begin(), wanted.end());
  const AcDbStub* const lowest = wanted.front().first;
  const AcDbStub* const highest = wanted.back().first;
  for (size_t p = 0; p < list.size(); ++p) {
    const AcDbStub* const s = list[p].stub();
    if (s < lowest || s > highest) continue;
    // Index 0 sorts first among equal stubs, so an id asked for twice gets both answers.
    for (auto it = std::lower_bound(wanted.begin(), wanted.end(), std::pair(s, size_t(0)));
         it != wanted.end() && it->first == s; ++it)
      if (at[it->second] == size_t(-1)) at[it->second] = p;  // the first place, as the block's map keeps
  }
  return at;
}

}  // namespace vantor::db
