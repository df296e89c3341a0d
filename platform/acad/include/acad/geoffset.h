#pragma once

#include "acad/gecurve.h"

#include <vector>

namespace vantor::geom {

// Offset by a signed distance: positive to the right of the direction of travel (outwards for a
// counter-clockwise arc or circle). Corners are joined by extending the neighbouring segments
// (a round join only where they cannot meet); parts closer to the curve than the distance are cut
// away, so the result may be several curves, or none.
std::vector<Curve> offset(const Curve& c, double distance);

}  // namespace vantor::geom
