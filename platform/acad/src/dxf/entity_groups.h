#pragma once
// The order in which an entity's groups are read. Other writers put the common
// entity groups (layer, colour, linetype, ...) before the AcDbEntity marker or
// after the subclass data; the classes read them behind that marker.
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace vantor::dxf {

// Stands for an AcDbEntity marker the file left out.
constexpr size_t kMadeEntityMarker = size_t(-1);

// Indices into groups (the entity's groups before its extended data) in reading
// order; empty when the order as filed reads (files without markers, common groups
// in place). An embedded object (101) and what follows it are left in place; in a
// multi-line text 420-439 are its background's groups.
std::vector<size_t> entityGroupOrder(const std::vector<std::pair<int, std::string_view>>& groups, bool mtext);

}  // namespace vantor::dxf
