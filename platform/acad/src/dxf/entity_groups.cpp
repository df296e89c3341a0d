/*
 * Brings scattered point coordinates together in two passes: the first gives each Y and Z to the
 * latest point with its X code, the second lists the groups point by point.
 */
#include "entity_groups.h"

#include <algorithm>

namespace vantor::dxf {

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
    // In 10, 20, 20 the second 20 finds its place taken, so unpaired becomes 2.
    if (latest == open.end() || points[latest->second].at[axes[i]] != none) {
      unpaired = i;
      return {};
    }
    Point& p = points[latest->second];
    p.at[axes[i]] = i;
    // A Z belongs behind its Y, or behind X when no Y has come.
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
    // Points were stored in the order of their X groups, so next keeps step: codes 10, 11, 20, 21
    // give 0, 2, 1, 3.
    for (size_t at : points[next++].at)
      if (at != none) order.push_back(at);
  }
  return order;
}

}  // namespace vantor::dxf
