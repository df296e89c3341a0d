/*
 * Checks three geometry helpers against values worked out by hand: the nearest point in a
 * direction, the extreme point along a curve, and the bulge of a piece of an arc. The two searches
 * return a distance, hand the point back through a reference and return -1 when they find none.
 * They differ in the point they then leave: the first gives the origin, the second a point with z
 * -1.
 */
#include "island_points.h"

#include "islands_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace islands_test;

AcGePoint3dArray Points(std::initializer_list<AcGePoint3d> list)
{
    AcGePoint3dArray points;
    for (const AcGePoint3d& p : list)
        points.append(p);
    return points;
}

TEST(IslandPoints, NearestPointAheadOfTheOrigin)
{
    struct Case {
        AcGeVector3d direction;
        double distance;
        AcGePoint3d chosen;
    };
    // The nearer point 4 stands after 10, so list order cannot explain the result. Points must lie
    // on the ray itself: direction (1, 1) finds none, although (4, 0) and (0, 7) are both partly
    // that way.
    const AcGePoint3dArray points = Points({{10, 0, 0}, {4, 0, 0}, {-2, 0, 0}, {0, 7, 0}, {6, 0, 0}});
    const Case cases[] = {
        {{1, 0, 0}, 4, {4, 0, 0}},
        {{-1, 0, 0}, 2, {-2, 0, 0}},
        {{0, 1, 0}, 7, {0, 7, 0}},
        {{0, 0, 0}, 2, {-2, 0, 0}},  // no direction: the nearest of all
        {{0, -1, 0}, -1, {0, 0, 0}}, // nothing ahead
        {{1, 1, 0}, -1, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Starts at a point that is no result, so a miss is seen to write the origin itself.
        AcGePoint3d chosen(9, 9, 9);
        EXPECT_NEAR(NearestPointInDirection({0, 0, 0}, points, c.direction, chosen), c.distance, 1e-12)
            << c.direction.x << "," << c.direction.y;
        EXPECT_EQ(chosen, c.chosen);
    }
    AcGePoint3d chosen;
    // The origin itself counts whatever the direction; equally near: the first.
    EXPECT_EQ(NearestPointInDirection({1, 1, 0}, Points({{3, 1, 0}, {1, 1, 0}}), {0, -1, 0}, chosen), 0.0);
    EXPECT_EQ(chosen, AcGePoint3d(1, 1, 0));
    EXPECT_EQ(NearestPointInDirection({0, 0, 0}, Points({{0, 3, 0}, {3, 0, 0}}), {0, 0, 0}, chosen), 3.0);
    EXPECT_EQ(chosen, AcGePoint3d(0, 3, 0));
    EXPECT_EQ(NearestPointInDirection({0, 0, 0}, AcGePoint3dArray(), {1, 0, 0}, chosen), -1.0);
    EXPECT_EQ(chosen, AcGePoint3d(0, 0, 0));
}

TEST(IslandPoints, ExtremePointAlongACurve)
{
    auto road = Polyline({{0, 0, 0}, {100, 0, 0}});
    // Off the curve, (70, 3) counts at its closest point (70, 0).
    const AcGePoint3dArray points = Points({{40, 0, 0}, {70, 3, 0}, {10, 0, 0}, {60, 0, 0}});
    struct Case {
        int mode;
        double distance;
        AcGePoint3d chosen;
    };
    // Distances run from the curve's start. Mode 1 takes the farthest point, 70, and -1 the first
    // one met, 10. Modes 0 and 5 give 40, the first point of the list.
    const Case cases[] = {{1, 70, {70, 0, 0}}, {-1, 10, {10, 0, 0}}, {0, 40, {40, 0, 0}}, {5, 40, {40, 0, 0}}};
    for (const Case& c : cases) {
        AcGePoint3d chosen;
        EXPECT_NEAR(ExtremePointAlongCurve(points, road.get(), chosen, c.mode), c.distance, 1e-9) << c.mode;
        EXPECT_NEAR(chosen.distanceTo(c.chosen), 0, 1e-9) << c.mode;
    }
    AcGePoint3d none;
    EXPECT_EQ(ExtremePointAlongCurve(AcGePoint3dArray(), road.get(), none, 1), -1.0);
    EXPECT_EQ(none, AcGePoint3d(0, 0, -1));
}

TEST(IslandPoints, ArcBulgeOfPiecesOfAnArc)
{
    const double pi = std::numbers::pi;
    // Counter-clockwise quarter circle of radius 10 about the origin.
    const AcGePoint3d start(10, 0, 0), end(0, 10, 0), mid(10 * std::cos(pi / 4), 10 * std::sin(pi / 4), 0);
    // A bulge is the tangent of a quarter of the arc's angle, so 90 degrees gives tan(pi / 8).
    const double b = std::tan(pi / 8);
    EXPECT_NEAR(ArcBulge(start, end, b, end, 0), b, 1e-12);
    // The last argument picks the piece: 0 from the start to the point, 1 from the point to the
    // end. Here both are 45 degrees.
    EXPECT_NEAR(ArcBulge(start, end, b, mid, 0), std::tan(pi / 16), 1e-12);
    EXPECT_NEAR(ArcBulge(start, end, b, mid, 1), std::tan(pi / 16), 1e-12);
    // Run backwards the arc is clockwise, and the bulge keeps its negative sign.
    EXPECT_NEAR(ArcBulge(end, start, -b, mid, 1), -std::tan(pi / 16), 1e-12);
    // Three quarters round: the half-circle part gives 1, the rest more than pi.
    const AcGePoint3d far(0, -10, 0), half(-10, 0, 0);
    const double b3 = std::tan(3 * pi / 8);
    EXPECT_NEAR(ArcBulge(start, far, b3, half, 0), 1.0, 1e-9);
    EXPECT_NEAR(ArcBulge(start, far, b3, end, 1), 1.0, 1e-9);
    // This point lies at 225 degrees, past the half circle, so the bulge is above 1: tan(5 pi /
    // 16) is about 1.497.
    EXPECT_NEAR(ArcBulge(start, far, b3, {-10 * std::cos(pi / 4), 10 * std::sin(pi / 4) * -1, 0}, 0),
                std::tan(5 * pi / 16), 1e-9);
}

}  // namespace
