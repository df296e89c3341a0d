/*
 * Checks the plane geometry helpers on figures small enough to work out by hand: arcs from bulges,
 * offsets, intersections, tangents, arcs cut into chords, a factor by angle and a radius text.
 * Points come back through reference arguments, and the return value tells whether or which of
 * them hold a result. The cases also fix the conventions callers depend on: a bulge is the tangent
 * of a quarter of the sweep, positive when counter-clockwise, and a point not found is often
 * marked (0, 0, -1). The tests share no state and can run in any order.
 */
#include "plane_constructions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// Checks z too, by default against 0. A z of -1 in the calls below stands for a point that was not
// found.
void ExpectPoint(const AcGePoint3d& p, double x, double y, double z = 0.0, double tol = 1e-6)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

TEST(PlaneConstructions, HalfCircleCentreIsTheChordMiddle)
{
    AcGePoint3d c;
    // The radius carries the sign of the bulge. For chord 10 and bulge 1 it is 10 * (1 + 1) / (4 *
    // 1) = 5, and bulge -1 gives -5 about the same centre.
    EXPECT_NEAR(ArcCentreFromBulge({0, 0, 0}, {10, 0, 0}, 1.0, c), 5.0, 1e-12);
    ExpectPoint(c, 5, 0);
    EXPECT_NEAR(ArcCentreFromBulge({0, 0, 0}, {10, 0, 0}, -1.0, c), -5.0, 1e-12);
    ExpectPoint(c, 5, 0);
}

TEST(PlaneConstructions, ArcRecordsRunCounterClockwise)
{
    tarc arc;
    ArcFromBulge({10, 0, 0}, {0, 10, 0}, std::tan(kPi / 8), arc);  // ccw quarter about the origin
    EXPECT_NEAR(arc.x, 0, 1e-9);
    EXPECT_NEAR(arc.y, 0, 1e-9);
    EXPECT_NEAR(arc.radius, 10, 1e-9);
    EXPECT_NEAR(arc.start, 0, 1e-9);
    EXPECT_NEAR(arc.end, kPi / 2, 1e-9);
    EXPECT_EQ(arc.direction, 1.0);
    // Start and end keep their counter-clockwise order, 0 to a quarter turn; only the direction
    // tells that the travel is clockwise.
    ArcFromBulge({0, 10, 0}, {10, 0, 0}, -std::tan(kPi / 8), arc);  // the same arc the other way
    EXPECT_NEAR(arc.start, 0, 1e-9);
    EXPECT_NEAR(arc.end, kPi / 2, 1e-9);
    EXPECT_EQ(arc.direction, -1.0);
    // So small a bulge counts as straight. The record still holds the arc from before, so the
    // zeros must have been written by this call.
    ArcFromBulge({0, 0, 0}, {1, 1, 0}, 5e-7, arc);
    EXPECT_EQ(arc.radius, 0.0);
    EXPECT_EQ(arc.direction, 0.0);
}

TEST(PlaneConstructions, OffsetsMoveToTheRightOfTravel)
{
    AcGePoint3d q0, q1;
    EXPECT_TRUE(OffsetSegment({0, 0, 0}, {10, 0, 0}, 2, q0, q1));
    ExpectPoint(q0, 0, -2);
    ExpectPoint(q1, 10, -2);
    // Counter-clockwise half circle about (5, 0): right of travel is outwards.
    EXPECT_TRUE(OffsetArcSegment({0, 0, 0}, {10, 0, 0}, 1.0, 2, q0, q1));
    ExpectPoint(q0, -2, 0);
    ExpectPoint(q1, 12, 0);
    // Clockwise, the right of travel is towards the centre: radius 5 - 2 = 3 starts at x = 5 - 3 =
    // 2.
    EXPECT_TRUE(OffsetArcSegment({0, 0, 0}, {10, 0, 0}, -1.0, 2, q0, q1));
    ExpectPoint(q0, 2, 0);
    EXPECT_FALSE(OffsetArcSegment({0, 0, 0}, {10, 0, 0}, 1.0, -6, q0, q1));  // collapses inside r = 5
    // Radius 5 - 5 = 0 is still accepted; only a negative one is refused.
    EXPECT_TRUE(OffsetArcSegment({0, 0, 0}, {10, 0, 0}, 1.0, -5, q0, q1));
}

TEST(PlaneConstructions, SegmentCircleMasksTheRootsInTheSegment)
{
    struct Case {
        AcGePoint3d a, b;
        // Bit 1 stands for p1 and bit 2 for p2. 0 means that the line meets the circle but neither
        // root lies within the segment, -1 that the line misses it.
        int mask;
    };
    const Case cases[] = {
        {{-10, 0, 0}, {10, 0, 0}, 3},  // through both
        {{0, 0, 0}, {10, 0, 0}, 1},    // from the centre out: the root at +5
        {{-10, 0, 0}, {0, 0, 0}, 2},   // the root at -5
        {{-1, 0, 0}, {1, 0, 0}, 0},    // inside
        {{3, -10, 0}, {3, 10, 0}, 3},  // vertical
        {{-10, 7, 0}, {10, 7, 0}, -1}, // misses
        {{7, -10, 0}, {7, 10, 0}, -1}, // vertical, misses
    };
    for (const Case& c : cases) {
        // Start values unlike the (0, 0, -1) marker tell a point left alone from one set to "not
        // found".
        AcGePoint3d p1(9, 9, 9), p2(9, 9, 9);
        EXPECT_EQ(SegmentCircle({0, 0, 0}, 5, c.a, c.b, p1, p2), c.mask) << c.a.x << "," << c.a.y;
        if (c.mask < 0) {
            ExpectPoint(p1, 9, 9, 9);  // untouched
            continue;
        }
        if (c.mask & 1)
            EXPECT_NEAR(std::hypot(p1.x, p1.y), 5, 1e-9);
        else
            ExpectPoint(p1, 0, 0, -1);
        if (!(c.mask & 2))
            ExpectPoint(p2, 0, 0, -1);
    }
}

TEST(PlaneConstructions, CircleCircleTouchingCrossingAndApart)
{
    struct Case {
        double r1, r2, distance;
        // 1 for touching in one point, 3 for two crossings, -1 for none.
        int result;
    };
    // A gap of 1e-6 already counts as apart. At distance 1 the smaller circle lies wholly inside,
    // as 1 + 3 = 4 is less than 5.
    const Case cases[] = {
        {5, 3, 8, 1}, {3, 5, 8, 1}, {5, 3, 8.000001, -1}, {5, 3, 6, 3},
        {4, 4, 4, 3}, {5, 3, 1, -1}, {5, 3, 2, 1},  // inner touch: 2 + 3 = 5
    };
    for (const Case& c : cases) {
        AcGePoint3d p1, p2;
        const AcGePoint3d c1(1, 2, 0), c2(1 + c.distance, 2, 0);
        EXPECT_EQ(CircleCircle(c1, c2, c.r1, c.r2, p1, p2), c.result) << c.r1 << " " << c.r2 << " " << c.distance;
        if (c.result == 1) {
            // On the larger circle, towards the other centre.
            const AcGePoint3d& big = c.r1 >= c.r2 ? c1 : c2;
            const AcGePoint3d& other = c.r1 >= c.r2 ? c2 : c1;
            const double r = std::max(c.r1, c.r2);
            // Holds for outer and inner touch alike. With radii 3 and 5 at distance 8 the larger
            // centre is at x = 9 and the point at 9 - 5 = 4; with 5 and 3 at distance 2 it is at 1
            // + 5 = 6.
            const double dir = other.x >= big.x ? 1 : -1;
            ExpectPoint(p1, big.x + dir * r, 2);
            ExpectPoint(p2, 0, 0, -1);
        } else if (c.result == 3) {
            EXPECT_NEAR(std::hypot(p1.x - c1.x, p1.y - c1.y), c.r1, 1e-9);
            EXPECT_NEAR(std::hypot(p2.x - c2.x, p2.y - c2.y), c.r2, 1e-9);
        } else {
            ExpectPoint(p1, 0, 0, -1);
            ExpectPoint(p2, 0, 0, -1);
        }
    }
}

TEST(PlaneConstructions, AnglesOfVectorsAndSweeps)
{
    // Angles are counted counter-clockwise from +x without negative values, so straight down is
    // 1.5 pi and not -pi / 2. The null vector gives 0.
    EXPECT_NEAR(VectorAngle({0, -1, 0}), 1.5 * kPi, 1e-12);
    EXPECT_NEAR(VectorAngle({-1, -1, 0}), 1.25 * kPi, 1e-12);
    EXPECT_EQ(VectorAngle({0, 0, 0}), 0.0);
    // The flag picks the way round: true gives the counter-clockwise sweep as a positive angle,
    // false the clockwise one as a negative angle. From +x to +y that is pi / 2 or pi / 2 - 2 pi =
    // -1.5 pi.
    EXPECT_NEAR(AngleBetween({1, 0, 0}, {0, 1, 0}, true), kPi / 2, 1e-12);
    EXPECT_NEAR(AngleBetween({1, 0, 0}, {0, 1, 0}, false), -1.5 * kPi, 1e-12);
    EXPECT_NEAR(AngleBetween({0, 1, 0}, {1, 0, 0}, true), 1.5 * kPi, 1e-12);
    EXPECT_NEAR(AngleBetween({0, 1, 0}, {1, 0, 0}, false), -kPi / 2, 1e-12);
    // Equal directions give 0, not a full turn, whatever the lengths.
    EXPECT_EQ(AngleBetween({1, 0, 0}, {2, 0, 0}, false), 0.0);
}

TEST(PlaneConstructions, OuterTangentsOnTheChosenSide)
{
    AcGePoint3d t1, t2;
    // Side 1 is the right of the way from the first centre to the second, here y = -2, and side -1
    // the left.
    ASSERT_TRUE(OuterTangentPoints({0, 0, 0}, 2, {10, 0, 0}, 2, t1, t2, 1));
    ExpectPoint(t1, 0, -2);
    ExpectPoint(t2, 10, -2);
    ASSERT_TRUE(OuterTangentPoints({0, 0, 0}, 2, {10, 0, 0}, 2, t1, t2, -1));
    ExpectPoint(t1, 0, 2);
    // Unequal radii either way round: output 1 stays on circle 1, both touch.
    for (auto [r1, r2] : {std::pair{1.0, 3.0}, std::pair{3.0, 1.0}}) {
        ASSERT_TRUE(OuterTangentPoints({0, 0, 0}, r1, {10, 0, 0}, r2, t1, t2, 1));
        EXPECT_NEAR(std::hypot(t1.x, t1.y), r1, 1e-9);
        EXPECT_NEAR(std::hypot(t2.x - 10, t2.y), r2, 1e-9);
        EXPECT_LT(t1.y, 0);
        EXPECT_LT(t2.y, 0);
        // Circle 1 is centred on the origin, so t1 is also its radius vector, and a tangent must
        // be square to it.
        const AcGeVector3d along = t2 - t1;
        EXPECT_NEAR(along.x * t1.x + along.y * t1.y, 0, 1e-9);  // tangent at t1
    }
    EXPECT_FALSE(OuterTangentPoints({0, 0, 0}, 1, {1, 0, 0}, 3, t1, t2, 1));  // one inside the other
    // Side 0 names no side and is refused; t1 then holds the origin instead of the last loop's
    // point.
    EXPECT_FALSE(OuterTangentPoints({0, 0, 0}, 1, {10, 0, 0}, 1, t1, t2, 0));
    ExpectPoint(t1, 0, 0);
}

TEST(PlaneConstructions, TangentPointFromAPoint)
{
    AcGePoint3d t;
    ASSERT_TRUE(TangentPointFromPoint({10, 0, 0}, {0, 0, 0}, 5, t, 1));
    // x = r * r / d = 25 / 10 = 2.5 and y = sqrt(25 - 6.25) = 4.330127. Side 1 is the right when
    // looking from the point to the centre.
    ExpectPoint(t, 2.5, 4.330127);
    ASSERT_TRUE(TangentPointFromPoint({10, 0, 0}, {0, 0, 0}, 5, t, -1));
    ExpectPoint(t, 2.5, -4.330127);
    // No tangent exists from a point inside the circle: 3 is less than 5.
    EXPECT_FALSE(TangentPointFromPoint({3, 0, 0}, {0, 0, 0}, 5, t, 1));
    EXPECT_FALSE(TangentPointFromPoint({10, 0, 0}, {0, 0, 0}, 5, t, 2));
}

TEST(PlaneConstructions, CircleTangentToTwoLines)
{
    // Along x through the origin; the second line is x = 10 upwards: the
    // circle of radius 10 touching both at (0, 0) and (10, 10).
    struct Case {
        AcGePoint3d p2, p3;
        // Side -1 wants the centre left of the first line, 1 right of it, 2 takes either, and
        // other values give 0. Result 2 means that the touching point lies between p2 and p3, 1
        // before p2, 3 beyond p3, 0 no circle.
        int side, result;
    };
    const Case cases[] = {
        {{10, -5, 0}, {10, 20, 0}, 2, 2},
        {{10, -5, 0}, {10, 20, 0}, -1, 2},  // the centre (0, 10) lies left of +x
        {{10, -5, 0}, {10, 20, 0}, 1, 0},
        {{10, 12, 0}, {10, 20, 0}, 2, 1},   // T before p2
        {{10, -5, 0}, {10, 5, 0}, 2, 3},    // T beyond p3
        {{0, 5, 0}, {10, 5, 0}, 2, 0},      // parallel
        {{10, -5, 0}, {10, 20, 0}, 3, 0},
    };
    for (const Case& c : cases) {
        AcGePoint3d centre, touch;
        double radius = -1;
        EXPECT_EQ(TangentCircleAtPoint({0, 0, 0}, {1, 0, 0}, c.p2, c.p3, c.side, centre, radius, touch), c.result)
            << c.p2.y << " side " << c.side;
        // The circle is filled in also for results 1 and 3, where the point lies on the second
        // line but outside p2 to p3.
        if (c.result > 0) {
            ExpectPoint(centre, 0, 10);
            EXPECT_NEAR(radius, 10, 1e-9);
            ExpectPoint(touch, 10, 10);
        }
    }
    AcGePoint3d centre, touch;
    // Not 0 at the start, so that the check below shows the failing call resetting it.
    double radius = 7;
    EXPECT_EQ(TangentCircleAtPoint({0, 0, 0}, {1, 0, 0}, {0, 5, 0}, {10, 5, 0}, 2, centre, radius, touch), 0);
    ExpectPoint(centre, 0, 0, -1);
    EXPECT_EQ(radius, 0.0);
}

TEST(PlaneConstructions, ArcToPointsKeepsChordsWithinTolerance)
{
    const double b = std::tan(kPi / 8);
    AcGePoint3dArray points;
    ArcToPoints({10, 0, 0}, {0, 10, 0}, b, 0.01, points);
    // A chord over angle w strays 10 * (1 - cos(w / 2)) from the arc. Within 0.01 that allows w =
    // 0.0894, and (pi / 2) / 0.0894 = 17.6 is rounded up to 18.
    ASSERT_EQ(points.length(), 19);  // 18 chords
    ExpectPoint(points[0], 10, 0);
    ExpectPoint(points[18], 0, 10);
    for (const AcGePoint3d& p : points)
        EXPECT_NEAR(std::hypot(p.x, p.y), 10, 1e-9);
    // Clockwise the other way: points still run from p0 to p1.
    AcGePoint3dArray back;
    ArcToPoints({0, 10, 0}, {10, 0, 0}, -b, 0.01, back);
    ASSERT_EQ(back.length(), 19);
    ExpectPoint(back[0], 0, 10);
    ExpectPoint(back[18], 10, 0);
    // A sweep that fits one chord, and a straight segment.
    AcGePoint3dArray few;
    // The sweep of 0.05 is below the 0.0894 allowed for one chord, so only the two ends are given.
    ArcToPoints({0, 10, 0}, {10 * std::sin(0.05), 10 * std::cos(0.05), 0}, -std::tan(0.05 / 4), 0.01, few);
    // Points are appended to what the array holds: two from the arc, then two from the straight
    // segment, which starts at entry 2.
    ArcToPoints({1, 1, 0}, {2, 2, 0}, 0.0, 0.01, few);
    ASSERT_EQ(few.length(), 4);
    ExpectPoint(few[0], 0, 10);
    ExpectPoint(few[2], 1, 1);
}

TEST(PlaneConstructions, ShapeFactorOverTheCrossingAngle)
{
    // Angles are in gon, 100 to the right angle. The value peaks there at 2.5, both limits 80 and
    // 120 still count, and just outside them it is 0.
    const std::pair<double, double> cases[] = {{79.9, 0},  {80, 1.5},  {90, 2.0}, {100, 2.5},
                                               {110, 2.0}, {120, 1.5}, {120.1, 0}};
    for (auto [gon, distance] : cases)
        EXPECT_NEAR(ShapeFactor(gon), distance, 1e-12) << gon;
}

TEST(PlaneConstructions, RadiusTextPlusTwoAndAHalf)
{
    // The leading number is read and what follows it dropped: "12.5m" gives 12.5 + 2.5 = 15,
    // written without unit or decimals. Text without a number counts as 0.
    EXPECT_EQ(RadiusTextPlus2_5(L"10"), L"12.5");
    EXPECT_EQ(RadiusTextPlus2_5(L"12.5m"), L"15");
    EXPECT_EQ(RadiusTextPlus2_5(L"abc"), L"2.5");
}

}  // namespace
