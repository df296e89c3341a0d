#include "segtree.h"


namespace vantor::geom {

namespace {
constexpr int kLeafSize = 4;
}

// Segments of a curve follow each other in space, so runs of neighbours make tight boxes:
// leaves hold consecutive segments and each level pairs consecutive nodes. Building is linear.
SegmentTree::SegmentTree(const std::vector<Segment>& segs)
{
    const int n = static_cast<int>(segs.size());
    if (n == 0)
        return;
    mBoxes.reserve(n);
    for (const Segment& s : segs)
        mBoxes.push_back(s.box());
    mNodes.reserve(static_cast<size_t>(n) + 2);
    std::vector<int> level;
    for (int begin = 0; begin < n; begin += kLeafSize) {
        Node leaf;
        leaf.begin = begin;
        leaf.count = std::min(kLeafSize, n - begin);
        for (int i = begin; i < begin + leaf.count; ++i)
            leaf.box.add(mBoxes[i]);
        level.push_back(static_cast<int>(mNodes.size()));
        mNodes.push_back(leaf);
    }
    while (level.size() > 1) {
        std::vector<int> up;
        up.reserve(level.size() / 2 + 1);
        for (size_t i = 0; i < level.size(); i += 2) {
            if (i + 1 == level.size()) {
                up.push_back(level[i]);
                continue;
            }
            Node parent;
            parent.left = level[i];
            parent.right = level[i + 1];
            parent.box = mNodes[parent.left].box;
            parent.box.add(mNodes[parent.right].box);
            up.push_back(static_cast<int>(mNodes.size()));
            mNodes.push_back(parent);
        }
        level.swap(up);
    }
    mRoot = level[0];
}

}  // namespace vantor::geom
