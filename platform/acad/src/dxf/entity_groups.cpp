#include "entity_groups.h"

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

std::vector<size_t> entityGroupOrder(const std::vector<std::pair<int, std::string_view>>& groups, bool mtext) {
  const size_t n = groups.size(), none = size_t(-1);
  size_t entity = none, firstMarker = none;
  for (size_t i = 0; i < n; ++i)
    if (groups[i].first == 100) {
      if (firstMarker == none) firstMarker = i;
      if (groups[i].second == "AcDbEntity") {
        entity = i;
        break;
      }
    }
  if (firstMarker == none) return {};
  std::vector<size_t> head, headCommon, section, tailCommon, rest;
  size_t i = 0;
  for (const size_t headEnd = entity != none ? entity : firstMarker; i < headEnd; ++i)
    (commonGroup(groups[i].first) ? headCommon : head).push_back(i);
  if (entity != none)
    for (++i; i < n && groups[i].first != 100; ++i) section.push_back(i);
  bool embedded = false;
  for (; i < n; ++i) {
    const int code = groups[i].first;
    embedded = embedded || code == 101;
    const bool background = mtext && ((code >= 420 && code <= 439));
    (!embedded && !background && commonGroup(code) ? tailCommon : rest).push_back(i);
  }
  if (entity != none && headCommon.empty() && tailCommon.empty()) return {};
  std::vector<size_t> order = std::move(head);
  order.push_back(entity != none ? entity : kMadeEntityMarker);
  for (const auto* part : {&headCommon, &section, &tailCommon, &rest}) order.insert(order.end(), part->begin(), part->end());
  return order;
}

}  // namespace vantor::dxf
