#pragma once

#include "acad/gesegment.h"

#include <vector>

namespace vantor::geom {

// The fractions of a segment that count: [lo, hi] for a line (infinite when extended);
// an extended arc counts on its whole circle.
struct SegRange {
    double lo = 0.0, hi = 1.0;
    bool wholeCircle = false;
};

struct SegHit {
    double fa, fb;
    AcGePoint3d point;
};

// Where two segments meet within their ranges, at the same height, within tol.
void intersectSegments(const Segment& a, const SegRange& ra, const Segment& b, const SegRange& rb, double tol,
                       std::vector<SegHit>& hits);

}  // namespace vantor::geom
