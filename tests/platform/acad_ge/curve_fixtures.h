/*
 * Supplies the sample curves and the point comparisons, with their tolerance, that curve tests
 * share.
 */
#pragma once

#include "acad/gecurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace fixtures {

constexpr double kPi = 3.14159265358979323846;

// Straight (0,0)-(10,0), then a counter-clockwise half circle about (10,5) to (10,10), then a
// clockwise half circle about (5,10) to (0,10). Length 10 + 10 pi.
inline vantor::geom::Curve hook()
{
    // Each bulge belongs to the segment leaving its vertex, so the last one is idle on an open
    // curve. A bulge of 1 is a half circle, and its sign gives the turn.
    return vantor::geom::Curve::polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {0, 1, -1, 0}, false);
}

inline vantor::geom::Curve square(bool closed = true)
{
    return vantor::geom::Curve::polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}, closed);
}

inline void expectPoint(const AcGePoint3d& actual, const AcGePoint3d& expected, double tol = 1e-9)
{
    EXPECT_NEAR(actual.distanceTo(expected), 0.0, tol)
        << "got (" << actual.x << ", " << actual.y << ", " << actual.z << ") want (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

inline void expectPoints(const std::vector<AcGePoint3d>& actual, const std::vector<AcGePoint3d>& expected,
                         double tol = 1e-9)
{
    // A size mismatch leaves this helper but not the calling test, which runs on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        expectPoint(actual[i], expected[i], tol);
    }
}

}  // namespace fixtures
