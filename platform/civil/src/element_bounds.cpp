/*
 * Keeps a tree of boxes over a growing row of elements, so that a search can rule out whole runs
 * of them by distance. Level 0 holds one box for each element, made of its start point and length,
 * and a box at level n covers up to 2^n neighbours. Appending updates one box on every level, and
 * the bound of a box never exceeds the distance to an element in its run.
 */
#include "civil/element_bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantor::civil {

void ElementBounds::merge(Box& into, const Box& box)
{
    into.minX = std::min(into.minX, box.minX);
    into.minY = std::min(into.minY, box.minY);
    into.maxX = std::max(into.maxX, box.maxX);
    into.maxY = std::max(into.maxY, box.maxY);
    into.longest = std::max(into.longest, box.longest);
}

// An element of length L stays within L of its start, so the distance to the starts' box less the
// longest length is a bound. With x from 0 to 10, longest 3 and p level with the box at x = 14, it
// is just under 4 - 3 = 1; inside the box it is negative.
double ElementBounds::lowerBound(const Box& box, Point2 p)
{
    const double dx = std::max({box.minX - p.x, p.x - box.maxX, 0.0});
    const double dy = std::max({box.minY - p.y, p.y - box.maxY, 0.0});
    const double near = std::sqrt(dx * dx + dy * dy);
    // A few units of the last place below: an element's own distance,
    // rounded on its own, must never fall under its run's bound.
    return near - box.longest - 8 * std::numeric_limits<double>::epsilon() * (near + box.longest);
}

void ElementBounds::append(Point2 start, double length)
{
    // Stays false until clear(), since std::min and std::max can drop a NaN and leave no trace of
    // it in the merged boxes.
    finite_ = finite_ && std::isfinite(start.x) && std::isfinite(start.y) && std::isfinite(length);
    const Box box{start.x, start.y, start.x, start.y, length};
    if (levels_.empty())
        levels_.emplace_back();
    const std::size_t i = levels_[0].size();
    levels_[0].push_back(box);
    for (std::size_t level = 1; levels_[level - 1].size() > 1; ++level) {
        if (level == levels_.size()) {
            // A new top over the level below, which holds the new element already.
            std::vector<Box> top;
            const std::vector<Box>& below = levels_[level - 1];
            for (std::size_t k = 0; k < below.size(); k += 2) {
                top.push_back(below[k]);
                if (k + 1 < below.size())
                    merge(top.back(), below[k + 1]);
            }
            levels_.push_back(std::move(top));
            continue;
        }
        std::vector<Box>& boxes = levels_[level];
        // Element i lies in box i >> level: element 5 is in box 2 of level 1 and box 1 of level 2.
        // As elements arrive in order, k is at most one past the last box.
        const std::size_t k = i >> level;
        if (k == boxes.size())
            boxes.push_back(box);
        else
            merge(boxes[k], box);
    }
}

void ElementBounds::clear()
{
    levels_.clear();
    finite_ = true;
}

} // namespace vantor::civil
