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
// The axis of a point's coordinate group (0 X, 1 Y, 2 Z; -1 none: 38, 39 and the
// codes of no point) and the code of its point's X.
inline int pointAxis(int code, int& x) {
  if (code >= 10 && code <= 37) {
    const int axis = code / 10 - 1;
    if (code % 10 == 9) return -1;
    x = code - 10 * axis;
    return axis;
  }
  if (code >= 110 && code <= 132) {
    if (code % 10 > 2) return -1;
    const int axis = code / 10 - 11;
    x = code - 10 * axis;
    return axis;
  }
  if (code == 210 || code == 220 || code == 230) {
    x = 210;
    return code / 10 - 21;
  }
  return -1;
}

// Whether each coordinate of the n groups stands right behind the one before it of its
// point (X, Y, Z), as nearly every file gives them.
template <class Code>
bool pointGroupsInOrder(size_t n, Code&& code) {
  for (size_t i = 0; i < n; ++i) {
    const int c = code(i);
    int x = 0;
    if (c >= 20 && pointAxis(c, x) > 0 && (i == 0 || code(i - 1) != c - 10)) return false;
  }
  return true;
}

// Indices of the n groups with each point's Y and Z moved right behind its X, as
// writers that file a point's coordinates apart give them (10, 11, 20, 21; 10, 40,
// 20); empty when every point is in order. A Y or Z that no X of its point stands
// before (or that its point has already) cannot be paired: `unpaired` gets its
// index, n otherwise.
std::vector<size_t> pointGroupOrder(size_t n, const std::function<int(size_t)>& code, size_t& unpaired);

std::vector<size_t> entityGroupOrder(size_t n, const std::function<int(size_t)>& code,
                                     const std::function<std::string_view(size_t)>& value, bool tail,
                                     bool mtext);

}  // namespace vantor::dxf
