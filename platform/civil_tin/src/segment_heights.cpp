/*
 * Buckets polyline segments into a uniform plan grid held in two flat arrays, so that a height
 * query reads the segments of one cell. The constructor sizes the grid, then counts and fills its
 * cells; at() computes the query's cell and turns to scanAll() when that cell can't settle the
 * answer. Both lookups measure with interpolateAlong() and share its distance limit. The object
 * keeps a view of the lines and indices into them, so the polylines must outlive it unchanged.
 */
#include "civil_tin/segment_heights.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantor::civil::tin {

namespace {

// The limit is a distance of 1e-9, no more than the smallest pad_.
constexpr double kThrough = 1e-18; // squared plan distance within rounding

// Projects the point onto the segment and clamps to its ends: from (0,0,10) to (10,0,20), the
// point (4,3) gives t = 0.4, distance2 = 9 and height 14. A segment without plan length gives the
// height of a.
double interpolateAlong(const Point3& a, const Point3& b, double x, double y, double& distance2)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0.0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    const double px = a.x + t * dx - x, py = a.y + t * dy - y;
    distance2 = px * px + py * py;
    return a.z + t * (b.z - a.z);
}

struct Box {
    double minX, minY, maxX, maxY;
};

Box boxOf(const Point3& a, const Point3& b, double pad)
{
    return {std::min(a.x, b.x) - pad, std::min(a.y, b.y) - pad, std::max(a.x, b.x) + pad,
            std::max(a.y, b.y) + pad};
}

} // namespace

SegmentHeights::SegmentHeights(std::span<const Polyline> lines) : lines_(lines)
{
    std::size_t segments = 0;
    Box all{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
            -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (const Polyline& line : lines)
        for (std::size_t i = 1; i < line.size(); ++i) {
            const Box b = boxOf(line[i - 1], line[i], 0.0);
            // An infinite side makes the sum infinite or NaN, so one test covers all four.
            if (!std::isfinite(b.minX + b.minY + b.maxX + b.maxY))
                continue;
            ++segments;
            all = {std::min(all.minX, b.minX), std::min(all.minY, b.minY), std::max(all.maxX, b.maxX),
                   std::max(all.maxY, b.maxY)};
        }
    // cellStart_ stays empty, which at() takes as the sign to scan.
    if (segments == 0)
        return;
    // Far above what rounding moves a point at these coordinates.
    pad_ = std::max(1e-9, 1e-12 * std::max({std::abs(all.minX), std::abs(all.minY), std::abs(all.maxX),
                                             std::abs(all.maxY)}));
    x0_ = all.minX - pad_;
    y0_ = all.minY - pad_;
    const double width = all.maxX - all.minX + 2 * pad_, height = all.maxY - all.minY + 2 * pad_;
    // About one cell a segment; coarser while long slanted segments would
    // fill too many cells.
    cell_ = std::max({width, height}) / std::max(1.0, std::sqrt(static_cast<double>(segments)));
    const auto count = [this](double length) {
        return static_cast<std::int64_t>(std::floor(length / cell_)) + 1;
    };
    // Clamped: a box's side may round a hair beyond the whole extent.
    const auto columnOf = [this](double x) {
        return std::clamp(static_cast<std::int64_t>(std::floor((x - x0_) / cell_)), std::int64_t{0},
                          columns_ - 1);
    };
    // Reads rows_ and cell_ when called, so it follows each doubling below; the counts must be set
    // first, as clamp needs an upper bound of at least 0.
    const auto rowOf = [this](double y) {
        return std::clamp(static_cast<std::int64_t>(std::floor((y - y0_) / cell_)), std::int64_t{0},
                          rows_ - 1);
    };
    for (;;) {
        columns_ = count(width);
        rows_ = count(height);
        std::uint64_t entries = 0;
        for (const Polyline& line : lines)
            for (std::size_t i = 1; i < line.size(); ++i) {
                const Box b = boxOf(line[i - 1], line[i], pad_);
                if (std::isfinite(b.minX + b.minY + b.maxX + b.maxY))
                    entries += static_cast<std::uint64_t>(columnOf(b.maxX) - columnOf(b.minX) + 1) *
                               static_cast<std::uint64_t>(rowOf(b.maxY) - rowOf(b.minY) + 1);
            }
        // 100 segments may take 2624 entries. Doubling ends at the latest when one cell holds the
        // whole extent.
        if (entries <= 16 * segments + 1024 || (columns_ == 1 && rows_ == 1))
            break;
        cell_ *= 2.0;
    }
    // Counted, then filled: two passes over the segments, no list per cell.
    cellStart_.assign(static_cast<std::size_t>(columns_ * rows_) + 1, 0);
    // Both passes use this walk, so counts and fills agree, and its order lets at() find the first
    // line first.
    const auto visit = [&](auto&& f) {
        for (std::uint32_t l = 0; l < lines.size(); ++l)
            for (std::uint32_t i = 1; i < lines[l].size(); ++i) {
                const Box b = boxOf(lines[l][i - 1], lines[l][i], pad_);
                if (!std::isfinite(b.minX + b.minY + b.maxX + b.maxY))
                    continue;
                for (std::int64_t r = rowOf(b.minY); r <= rowOf(b.maxY); ++r)
                    for (std::int64_t c = columnOf(b.minX); c <= columnOf(b.maxX); ++c)
                        f(static_cast<std::size_t>(r * columns_ + c), Segment{l, i});
            }
    };
    // Counts go one slot up so that the sums become starts: cells with 2, 0 and 3 segments give 0,
    // 2, 2, 5.
    visit([&](std::size_t c, Segment) { ++cellStart_[c + 1]; });
    for (std::size_t c = 1; c < cellStart_.size(); ++c)
        cellStart_[c] += cellStart_[c - 1];
    cells_.resize(cellStart_.back());
    // A separate write position for each cell leaves cellStart_ intact.
    std::vector<std::uint32_t> next(cellStart_.begin(), cellStart_.end() - 1);
    visit([&](std::size_t c, Segment s) { cells_[next[c]++] = s; });
}

double SegmentHeights::scanAll(double x, double y) const
{
    double best = std::numeric_limits<double>::infinity(), z = 0.0;
    for (const Polyline& line : lines_)
        for (std::size_t i = 1; i < line.size(); ++i) {
            double d = 0.0;
            const double zi = interpolateAlong(line[i - 1], line[i], x, y, d);
            if (d <= kThrough)
                return zi;
            // Strictly less, so the earlier of two equally near segments wins; without segments
            // the result is 0.
            if (d < best) {
                best = d;
                z = zi;
            }
        }
    return z;
}

double SegmentHeights::at(double x, double y) const
{
    // Kept as doubles until the range test, which a NaN fails too, because converting such values
    // to integers is undefined.
    const double column = std::floor((x - x0_) / cell_), row = std::floor((y - y0_) / cell_);
    if (cellStart_.empty() || !(column >= 0 && row >= 0 && column < columns_ && row < rows_))
        return scanAll(x, y);
    const std::size_t cell = static_cast<std::size_t>(row) * columns_ + static_cast<std::size_t>(column);
    // A cell lists every segment whose padded box meets it, in the lines'
    // order: the first through the point is among them, and so is the
    // nearest when it lies within the pad.
    double best = std::numeric_limits<double>::infinity(), z = 0.0;
    for (std::uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
        const Segment s = cells_[k];
        double d = 0.0;
        const double zi = interpolateAlong(lines_[s.line][s.index - 1], lines_[s.line][s.index], x, y, d);
        if (d <= kThrough)
            return zi;
        if (d < best) {
            best = d;
            z = zi;
        }
    }
    // Unlisted segments lie farther than pad_, so a nearer best is the overall nearest; an empty
    // cell leaves best infinite and scans.
    return best <= pad_ * pad_ ? z : scanAll(x, y);
}

} // namespace vantor::civil::tin
