#pragma once
// The order in which an entity's groups are read. Other writers put the common
// entity groups (layer, colour, linetype, ...) before the AcDbEntity marker or
// after the subclass data; the classes read them behind that marker.
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace vantor::dxf {

// Stands for an AcDbEntity marker the file left out.
constexpr size_t kMadeEntityMarker = size_t(-1);

// Indices of the entity's n groups (those before its extended data, each given by
// its code and value) in reading order; empty when the order as filed reads (files
// without markers, common groups in place). Common groups after the subclass data
// are taken only where the kind's own groups are known not to use their codes
// (tail); an embedded object (101) and what follows it stay in place; in a
// multi-line text 420-439 are its background's.
std::vector<size_t> entityGroupOrder(size_t n, const std::function<int(size_t)>& code,
                                     const std::function<std::string_view(size_t)>& value, bool tail,
                                     bool mtext);

}  // namespace vantor::dxf
