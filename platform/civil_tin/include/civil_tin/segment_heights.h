// Elevations of points on polylines, found through a grid of the segments'
// plan boxes: a cut through a surface asks for one at every crossing it
// makes, and a scan of every segment for each grows with their product.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "civil_tin/triangulation.h"

namespace vantor::civil::tin {

class SegmentHeights {
public:
    explicit SegmentHeights(std::span<const Polyline> lines);

    // The elevation at (x, y) along the first segment (in the lines' order)
    // that passes through it within rounding, else along the nearest.
    double at(double x, double y) const;

private:
    struct Segment {
        std::uint32_t line, index;
    };
    double scanAll(double x, double y) const;

    std::span<const Polyline> lines_;
    double pad_ = 0.0, x0_ = 0.0, y0_ = 0.0, cell_ = 1.0;
    std::int64_t columns_ = 0, rows_ = 0;
    // Each cell's segments, in the lines' order: cellStart_[c] to cellStart_[c + 1].
    std::vector<std::uint32_t> cellStart_;
    std::vector<Segment> cells_;
};

} // namespace vantor::civil::tin
