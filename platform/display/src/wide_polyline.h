// Polylines drawn with widths: each segment a filled band, as the host fills
// them. Straight segments in a row meet at mitred corners (open ends are
// square), an arc segment is a band of its own between its radii.
#pragma once

#include "acad/gepnt2d.h"

#include <vector>

namespace vantor::display::detail {

// A vertex in the polyline's plane, with the bulge and the widths of the
// segment that starts there.
struct WideVertex {
    AcGePoint2d point;
    double bulge = 0, startWidth = 0, endWidth = 0;
};

// What a polyline with widths draws, in its plane: a filled outline for each
// segment with a width, a line for each segment without one.
struct Band {
    std::vector<std::vector<AcGePoint2d>> fills;
    std::vector<std::vector<AcGePoint2d>> lines;
};
Band bandOf(const std::vector<WideVertex>& vertices, bool closed);

} // namespace vantor::display::detail
