#pragma once

#include "acad/gesegment.h"

#include <algorithm>
#include <vector>

namespace vantor::geom {

// Bounding-volume hierarchy over the segments of one curve: nearest-segment queries and
// overlapping pairs between two curves in n log n rather than n^2.
class SegmentTree {
public:
    explicit SegmentTree(const std::vector<Segment>& segs);

    struct Node {
        Box2 box;
        int left = -1, right = -1;  // children, or -1 for a leaf
        int begin = 0, count = 0;   // leaf: segments begin .. begin + count - 1
    };

    const std::vector<Node>& nodes() const { return mNodes; }
    bool empty() const { return mNodes.empty(); }

    // Calls visit(i, j) for every pair of segments of a and b whose boxes overlap within tol.
    template <class Visit>
    static void overlappingPairs(const SegmentTree& a, const SegmentTree& b, double tol, Visit&& visit);

    // Calls visit(i) for every segment whose box may hold a point nearer to p than the current
    // bound, nearest boxes first; visit returns the new squared bound.
    template <class Visit>
    void nearest(double x, double y, double boundSqrd, Visit&& visit) const;

private:
    std::vector<Node> mNodes;
    std::vector<Box2> mBoxes;  // one per segment
    int mRoot = 0;
};

template <class Visit>
void SegmentTree::overlappingPairs(const SegmentTree& a, const SegmentTree& b, double tol, Visit&& visit)
{
    if (a.empty() || b.empty())
        return;
    std::vector<std::pair<int, int>> stack{{a.mRoot, b.mRoot}};
    while (!stack.empty()) {
        const auto [ia, ib] = stack.back();
        stack.pop_back();
        const Node& na = a.mNodes[ia];
        const Node& nb = b.mNodes[ib];
        if (!na.box.overlaps(nb.box, tol))
            continue;
        const bool leafA = na.left < 0, leafB = nb.left < 0;
        if (leafA && leafB) {
            for (int i = na.begin; i < na.begin + na.count; ++i)
                for (int j = nb.begin; j < nb.begin + nb.count; ++j)
                    if (a.mBoxes[i].overlaps(b.mBoxes[j], tol))
                        visit(i, j);
            continue;
        }
        const double areaA = (na.box.maxX - na.box.minX) + (na.box.maxY - na.box.minY);
        const double areaB = (nb.box.maxX - nb.box.minX) + (nb.box.maxY - nb.box.minY);
        if (leafB || (!leafA && areaA >= areaB)) {
            stack.push_back({na.left, ib});
            stack.push_back({na.right, ib});
        } else {
            stack.push_back({ia, nb.left});
            stack.push_back({ia, nb.right});
        }
    }
}

template <class Visit>
void SegmentTree::nearest(double x, double y, double boundSqrd, Visit&& visit) const
{
    if (empty())
        return;
    std::vector<int> stack{mRoot};
    while (!stack.empty()) {
        const Node& n = mNodes[stack.back()];
        stack.pop_back();
        if (n.box.distanceSqrdTo(x, y) > boundSqrd)
            continue;
        if (n.left < 0) {
            for (int i = n.begin; i < n.begin + n.count; ++i)
                if (mBoxes[i].distanceSqrdTo(x, y) <= boundSqrd)
                    boundSqrd = visit(i);
            continue;
        }
        const double dl = mNodes[n.left].box.distanceSqrdTo(x, y);
        const double dr = mNodes[n.right].box.distanceSqrdTo(x, y);
        // The nearer child is visited first so the bound tightens early.
        if (dl <= dr) {
            stack.push_back(n.right);
            stack.push_back(n.left);
        } else {
            stack.push_back(n.left);
            stack.push_back(n.right);
        }
    }
}

}  // namespace vantor::geom
