#include "entity_groups.h"

#include <algorithm>

namespace vantor::dxf {
namespace {

bool commonGroup(int code) {
  switch (code) {
    case 6: case 8: case 48: case 60: case 62: case 67: case 284: case 347: case 348:
    case 370: case 380: case 390: case 410: case 420: case 430: case 440:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::vector<size_t> pointGroupOrder(size_t n, const std::function<int(size_t)>& code, size_t& unpaired) {
  constexpr size_t none = size_t(-1);
  unpaired = n;
  struct Point {
    size_t at[3] = {none, none, none};
  };
  std::vector<Point> points;
  std::vector<std::pair<int, size_t>> open;  // the X code of each point met, its latest point
  std::vector<int> axes(n);
  bool moved = false;
  for (size_t i = 0; i < n; ++i) {
    int x = 0;
    axes[i] = pointAxis(code(i), x);
    if (axes[i] < 0) continue;
    auto latest = std::find_if(open.begin(), open.end(), [x](const auto& p) { return p.first == x; });
    if (axes[i] == 0) {
      points.emplace_back();
      points.back().at[0] = i;
      if (latest == open.end()) open.emplace_back(x, points.size() - 1);
      else latest->second = points.size() - 1;
      continue;
    }
    if (latest == open.end() || points[latest->second].at[axes[i]] != none) {
      unpaired = i;
      return {};
    }
    Point& p = points[latest->second];
    p.at[axes[i]] = i;
    const size_t before = p.at[axes[i] - 1] != none ? p.at[axes[i] - 1] : p.at[0];
    moved = moved || i != before + 1;
  }
  if (!moved) return {};
  std::vector<size_t> order;
  order.reserve(n);
  size_t next = 0;
  for (size_t i = 0; i < n; ++i) {
    if (axes[i] > 0) continue;
    if (axes[i] < 0) {
      order.push_back(i);
      continue;
    }
    for (size_t at : points[next++].at)
      if (at != none) order.push_back(at);
  }
  return order;
}

std::vector<size_t> entityGroupOrder(size_t n, const std::function<int(size_t)>& code,
                                     const std::function<std::string_view(size_t)>& value, bool tail,
                                     bool mtext) {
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
    return !embedded && commonGroup(c) && !(mtext && c >= 420 && c <= 439);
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
