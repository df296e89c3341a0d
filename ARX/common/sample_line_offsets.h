#pragma once
// Offsets of section points along their sample line: the distance along the
// line from where it meets its alignment, left negative (a line that stops
// short of the alignment: from its point nearest the alignment's, which has
// its own offset). Measured across the
// alignment instead, a point of a line that reaches past a tight curve's
// centre would take the offset of the curve's far side.

#include "civil/aecc_interfaces.h"

#include <cstddef>
#include <utility>
#include <vector>

class SampleLineOffsets {
public:
    // Plan vertices in the line's order; (x, y) the alignment's point at the
    // line's station and bearing its direction there (clockwise from north).
    SampleLineOffsets(std::vector<std::pair<double, double>> vertices, double x, double y, double bearing);
    // Without the alignment's point: the line's middle vertex stands for it
    // (a line at a station runs left end, alignment point, right end), and
    // the line runs from left to right.
    explicit SampleLineOffsets(std::vector<std::pair<double, double>> vertices);

    // False for a line of no length: it has no offsets.
    bool valid() const { return valid_; }
    // The offset of a plan point on the line (the point is taken to the
    // line's nearest point first).
    double at(double x, double y) const;
    double ofVertex(std::size_t index) const;
    const std::vector<std::pair<double, double>>& vertices() const { return vertices_; }

private:
    // Distance along the line of the line's point nearest to (x, y), and the
    // segment it lies on.
    double along(double x, double y, std::size_t* segment = nullptr) const;

    std::vector<std::pair<double, double>> vertices_;
    std::vector<double> along_;  // at each vertex
    double reference_ = 0.0;     // along the line, where it meets the alignment
    double referenceOffset_ = 0.0;  // there; not 0 for a line that stops short of it
    double direction_ = 1.0;     // +1 when the line runs from left to right
    bool valid_ = false;
};

// The offsets of a sample line of the alignment, read through automation;
// invalid when the line has no vertices.
SampleLineOffsets OffsetsAlong(IAeccAlignment* alignment, IAeccSampleLine* line);
