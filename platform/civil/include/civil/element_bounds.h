#pragma once
// Boxes round the start points of runs of consecutive alignment elements
// (2, 4, 8, ... of them), grown as elements are appended: a search near a
// point rules out whole runs of a long alignment at once instead of looking
// at every element.

#include "civil/alignment_element.h"

#include <cstddef>
#include <limits>
#include <vector>

namespace vantor::civil {

class ElementBounds {
public:
    void append(Point2 start, double length);
    void clear();
    bool empty() const { return levels_.empty(); }
    // False once an element had a coordinate or length that is no finite number.
    bool finite() const { return finite_; }

    // The first element (lowest index) with the least value(i), where
    // value(i) is never below the element's distance from p to its start
    // less its length. Runs nearer p are looked at first, so that the
    // farther ones are mostly ruled out.
    template <class Value>
    std::size_t nearest(Point2 p, Value&& value) const
    {
        std::size_t best = 0;
        double least = std::numeric_limits<double>::infinity();
        if (!levels_.empty())
            visitNearest(levels_.size() - 1, 0, p, value, least, best);
        return best;
    }

    // leaf(i) in index order for the elements whose run may hold one with
    // (distance from p to its start) less its length at most limit.
    template <class Leaf>
    void within(Point2 p, double limit, Leaf&& leaf) const
    {
        if (!levels_.empty())
            visitWithin(levels_.size() - 1, 0, p, limit, leaf);
    }

private:
    struct Box {
        double minX, minY, maxX, maxY;
        double longest;
    };
    static void merge(Box& into, const Box& box);
    // Never more than the least (distance to a start less its length) of
    // the run, rounding included.
    static double lowerBound(const Box& box, Point2 p);

    template <class Value>
    void visitNearest(std::size_t level, std::size_t k, Point2 p, Value& value, double& least,
                      std::size_t& best) const
    {
        if (level == 0) {
            const double v = value(k);
            if (v < least || (v == least && k < best)) {
                least = v;
                best = k;
            }
            return;
        }
        const std::vector<Box>& below = levels_[level - 1];
        const std::size_t first = 2 * k;
        if (first + 1 >= below.size()) {
            visitNearest(level - 1, first, p, value, least, best);
            return;
        }
        double bound[2] = {lowerBound(below[first], p), lowerBound(below[first + 1], p)};
        const std::size_t order = bound[1] < bound[0] ? 1 : 0;
        for (std::size_t c : {order, 1 - order})
            if (bound[c] <= least)
                visitNearest(level - 1, first + c, p, value, least, best);
    }

    template <class Leaf>
    void visitWithin(std::size_t level, std::size_t k, Point2 p, double limit, Leaf& leaf) const
    {
        if (lowerBound(levels_[level][k], p) > limit)
            return;
        if (level == 0) {
            leaf(k);
            return;
        }
        const std::vector<Box>& below = levels_[level - 1];
        for (std::size_t c = 2 * k; c < 2 * k + 2 && c < below.size(); ++c)
            visitWithin(level - 1, c, p, limit, leaf);
    }

    // levels_[0] one box per element; levels_[L][k] the box of elements
    // k * 2^L up to (k + 1) * 2^L; the last level has one box.
    std::vector<std::vector<Box>> levels_;
    bool finite_ = true;
};

} // namespace vantor::civil
