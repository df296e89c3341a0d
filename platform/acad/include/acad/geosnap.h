#pragma once

#include "acad/gecurve.h"

#include <vector>

namespace vantor::geom {

enum class SnapMode { End, Mid, Center, Quadrant, Perpendicular, Tangent, Near, Intersection };

// Snap points of one curve: pick is the cursor point, last the point the user came from.
std::vector<AcGePoint3d> snapPoints(const Curve& c, SnapMode mode, const AcGePoint3d& pick,
                                    const AcGePoint3d& last);

}  // namespace vantor::geom
