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

// The groups every entity may carry, wherever its writer put them.
inline bool commonEntityGroup(int code) {
  switch (code) {
    case 6: case 8: case 48: case 60: case 62: case 67: case 284: case 347: case 348:
    case 370: case 380: case 390: case 410: case 420: case 430: case 440:
      return true;
    default:
      return false;
  }
}

// Indices of the entity's n groups (those before its extended data, each given by
// its code and value) in reading order; empty when the order as filed reads (files
// without markers, common groups in place). Common groups after the subclass data
// are taken only where the kind's own groups are known not to use their codes
// (tail); an embedded object (101) and what follows it stay in place; in a
// multi-line text 420-439 are its background's.
template <class Code, class Value>
std::vector<size_t> entityGroupOrder(size_t n, Code&& code, Value&& value, bool tail, bool mtext) {
  constexpr size_t none = size_t(-1);
  size_t entity = none, firstMarker = none;
  for (size_t i = 0; i < n && entity == none; ++i)
    if (code(i) == 100) {
      if (firstMarker == none) firstMarker = i;
      if (value(i) == "AcDbEntity") entity = i;
    }
  if (firstMarker == none) return {};
  // Where each group goes: before the marker (head), behind it, or on in place.
  auto moves = [&](size_t i, bool embedded) {
    const int c = code(i);
    return !embedded && commonEntityGroup(c) && !(mtext && c >= 420 && c <= 439);
  };
  const size_t headEnd = entity != none ? entity : firstMarker;
  size_t sectionEnd = headEnd + (entity != none ? 1 : 0);
  while (entity != none && sectionEnd < n && code(sectionEnd) != 100) ++sectionEnd;
  bool misplaced = entity == none, embedded = false;
  for (size_t i = 0; i < n && !misplaced; ++i) {
    embedded = embedded || code(i) == 101;
    misplaced = (i < headEnd || (tail && i >= sectionEnd)) && moves(i, embedded);
  }
  if (!misplaced) return {};
  std::vector<size_t> order, headCommon, tailCommon, rest;
  for (size_t i = 0; i < headEnd; ++i) (moves(i, false) ? headCommon : order).push_back(i);
  order.push_back(entity != none ? entity : kMadeEntityMarker);
  order.insert(order.end(), headCommon.begin(), headCommon.end());
  for (size_t i = headEnd + (entity != none ? 1 : 0); i < sectionEnd; ++i) order.push_back(i);
  embedded = false;
  for (size_t i = sectionEnd; i < n; ++i) {
    embedded = embedded || code(i) == 101;
    (tail && moves(i, embedded) ? tailCommon : rest).push_back(i);
  }
  order.insert(order.end(), tailCommon.begin(), tailCommon.end());
  order.insert(order.end(), rest.begin(), rest.end());
  return order;
}


}  // namespace vantor::dxf
