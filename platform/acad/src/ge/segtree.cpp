#include "segtree.h"

#include <algorithm>
#include <numeric>

namespace vantor::geom {

namespace {
constexpr int kLeafSize = 4;
}

SegmentTree::SegmentTree(const std::vector<Segment>& segs)
{
    const int n = static_cast<int>(segs.size());
    if (n == 0)
        return;
    std::vector<Box2> boxes(n);
    std::vector<double> cx(n), cy(n);
    for (int i = 0; i < n; ++i) {
        boxes[i] = segs[i].box();
        cx[i] = 0.5 * (boxes[i].minX + boxes[i].maxX);
        cy[i] = 0.5 * (boxes[i].minY + boxes[i].maxY);
    }
    mOrder.resize(n);
    std::iota(mOrder.begin(), mOrder.end(), 0);
    mNodes.reserve(static_cast<size_t>(n) + 1);
    build(boxes, cx, cy, 0, n);
}

int SegmentTree::build(std::vector<Box2>& boxes, std::vector<double>& cx, std::vector<double>& cy, int begin,
                       int end)
{
    const int index = static_cast<int>(mNodes.size());
    mNodes.emplace_back();
    Box2 box, centres;
    for (int i = begin; i < end; ++i) {
        box.add(boxes[mOrder[i]]);
        centres.add(cx[mOrder[i]], cy[mOrder[i]]);
    }
    mNodes[index].box = box;
    if (end - begin <= kLeafSize) {
        mNodes[index].begin = begin;
        mNodes[index].count = end - begin;
        return index;
    }
    const bool alongX = centres.maxX - centres.minX >= centres.maxY - centres.minY;
    const int mid = begin + (end - begin) / 2;
    std::nth_element(mOrder.begin() + begin, mOrder.begin() + mid, mOrder.begin() + end,
                     [&](int a, int b) { return alongX ? cx[a] < cx[b] : cy[a] < cy[b]; });
    const int left = build(boxes, cx, cy, begin, mid);
    const int right = build(boxes, cx, cy, mid, end);
    mNodes[index].left = left;
    mNodes[index].right = right;
    return index;
}

}  // namespace vantor::geom
