/*
 * Checks the snap points a curve offers in each mode, first on a polyline with two half circles,
 * then on a full circle and a self-crossing polyline. Candidates found on an arc's full circle
 * count only if they lie on the arc itself.
 */
#include "curve_fixtures.h"

#include "acad/geosnap.h"

using namespace vantor::geom;
using fixtures::expectPoints;

namespace {

struct SnapCase {
    SnapMode mode;
    // Near works from pick, Perpendicular and Tangent from last; the other modes get default
    // points.
    AcGePoint3d pick, last;
    std::vector<AcGePoint3d> expected;
};

TEST(Snap, PointsOfABulgePolyline)
{
    const Curve hook = fixtures::hook();
    // From (5, -3) to the first arc's centre (10, 5) is (5, 8), of length sqrt(89). The foot
    // beyond the centre is on the arc, the nearer one is not.
    const double k = 5 / std::sqrt(89.0);
    // From (20, 5) the centre is 10 away, twice the radius, so the tangent points lie 2.5 towards
    // it and sqrt(25 - 6.25) to either side.
    const double h = std::sqrt(18.75);
    // The point (10, 10) is a quadrant of both arcs but is expected once.
    const SnapCase cases[] = {
        {SnapMode::End, {}, {}, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}},
        {SnapMode::Mid, {}, {}, {{5, 0, 0}, {15, 5, 0}, {5, 5, 0}}},
        {SnapMode::Center, {}, {}, {{10, 5, 0}, {5, 10, 0}}},
        {SnapMode::Quadrant, {}, {}, {{15, 5, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}, {5, 5, 0}}},
        {SnapMode::Perpendicular, {}, {5, -3, 0}, {{5, 0, 0}, {10 + 5 * k, 5 + 8 * k, 0}, {5, 5, 0}}},
        {SnapMode::Tangent, {}, {20, 5, 0}, {{12.5, 5 + h, 0}, {12.5, 5 - h, 0}, {5, 5, 0}}},
        {SnapMode::Near, {5, -3, 0}, {}, {{5, 0, 0}}},
        {SnapMode::Near, {20, 6, 0}, {}, {{10 + 50 / std::sqrt(101.0), 5 + 5 / std::sqrt(101.0), 0}}},
    };
    for (const SnapCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        expectPoints(snapPoints(hook, c.mode, c.pick, c.last), c.expected);
    }
}

TEST(Snap, CirclesAndSelfIntersections)
{
    const Curve circle = Curve::circle({0, 0, 0}, 2);
    EXPECT_TRUE(snapPoints(circle, SnapMode::End, {}, {}).empty());
    expectPoints(snapPoints(circle, SnapMode::Center, {}, {}), {{0, 0, 0}});
    expectPoints(snapPoints(circle, SnapMode::Quadrant, {}, {}), {{2, 0, 0}, {0, 2, 0}, {-2, 0, 0}, {0, -2, 0}});
    expectPoints(snapPoints(circle, SnapMode::Tangent, {}, {4, 0, 0}),
                 {{1, std::sqrt(3.0), 0}, {1, -std::sqrt(3.0), 0}});
    // From inside there is no tangent.
    EXPECT_TRUE(snapPoints(circle, SnapMode::Tangent, {}, {1, 0, 0}).empty());
    // A full circle keeps both feet, the near one and the one opposite.
    expectPoints(snapPoints(circle, SnapMode::Perpendicular, {}, {0, 5, 0}), {{0, 2, 0}, {0, -2, 0}});

    const Curve bow = Curve::polyline({{0, 0}, {10, 10}, {10, 0}, {0, 10}}, {}, false);
    expectPoints(snapPoints(bow, SnapMode::Intersection, {}, {}), {{5, 5, 0}});
}

}  // namespace
