/*
 * Checks what a curve answers about itself: conversions between distance, param and point,
 * derivatives, closest points and enclosed area. Expected values are worked out by hand for lines,
 * arcs, circles and fixture polylines, mostly in tables with one loop that puts the queries to
 * each row. A query that has no answer yields an empty result, so failure tests check for
 * emptiness and the others dereference directly. One test changes the global tolerance and has to
 * restore it for those that follow.
 */
#include "curve_fixtures.h"

#include "acad/gecurve.h"

#include <cmath>
#include <limits>

using namespace vantor::geom;
using fixtures::expectPoint;
using fixtures::kPi;

namespace {

struct AlongCase {
    double dist;
    double param;
    AcGePoint3d point;
    // Derivatives are taken by param, and each polyline segment spans a param range of 1: the line
    // of length 10 has speed 10, a half circle of radius 5 has speed 5 * pi.
    AcGeVector3d deriv;
    AcGeVector3d deriv2;
};

// Distances, params, points and parametric derivatives along straight and arc segments of both senses.
TEST(CurveQueries, BulgePolylineAlongTheCurve)
{
    const Curve c = fixtures::hook();
    EXPECT_NEAR(c.length(), 10 + 10 * kPi, 1e-12);
    EXPECT_EQ(c.endParam(), 3.0);
    // At an inner vertex the derivatives come from the segment that starts there: param 1.0 has
    // the arc's 5 * pi, not the line's 10. Param 3.0 has no next segment and uses the end of the
    // last arc. On arcs the second derivative points to the centre.
    const AlongCase cases[] = {
        {0.0, 0.0, {0, 0, 0}, {10, 0, 0}, {0, 0, 0}},
        {5.0, 0.5, {5, 0, 0}, {10, 0, 0}, {0, 0, 0}},
        {10.0, 1.0, {10, 0, 0}, {5 * kPi, 0, 0}, {0, 5 * kPi * kPi, 0}},
        {10 + 2.5 * kPi, 1.5, {15, 5, 0}, {0, 5 * kPi, 0}, {-5 * kPi * kPi, 0, 0}},
        {10 + 5 * kPi, 2.0, {10, 10, 0}, {0, -5 * kPi, 0}, {-5 * kPi * kPi, 0, 0}},
        {10 + 7.5 * kPi, 2.5, {5, 5, 0}, {-5 * kPi, 0, 0}, {0, 5 * kPi * kPi, 0}},
        {10 + 10 * kPi, 3.0, {0, 10, 0}, {0, 5 * kPi, 0}, {5 * kPi * kPi, 0, 0}},
    };
    for (const AlongCase& k : cases) {
        SCOPED_TRACE(k.param);
        expectPoint(*c.pointAtDist(k.dist), k.point);
        expectPoint(*c.pointAtParam(k.param), k.point);
        EXPECT_NEAR(*c.paramAtDist(k.dist), k.param, 1e-12);
        EXPECT_NEAR(*c.distAtParam(k.param), k.dist, 1e-12);
        EXPECT_NEAR(*c.distAtPoint(k.point), k.dist, 1e-9);
        EXPECT_NEAR(*c.paramAtPoint(k.point), k.param, 1e-9);
        EXPECT_NEAR((*c.firstDeriv(k.param) - k.deriv).length(), 0.0, 1e-9);
        EXPECT_NEAR((*c.secondDeriv(k.param) - k.deriv2).length(), 0.0, 1e-9);
    }
    EXPECT_FALSE(c.pointAtDist(-0.1));
    EXPECT_FALSE(c.pointAtDist(c.length() + 0.1));
    EXPECT_FALSE(c.pointAtParam(3.01));
}

TEST(CurveQueries, DistanceAtAPointOffTheCurveFails)
{
    const Curve c = fixtures::hook();
    // Under the default tolerance a gap of 0.001 is off the curve, in the plane or in height,
    // while 1e-12 still counts as on it.
    EXPECT_FALSE(c.distAtPoint({5, 0.001, 0}));
    EXPECT_FALSE(c.distAtPoint({5, 0, 0.001}));
    EXPECT_FALSE(c.paramAtPoint({15.001, 5, 0}));
    EXPECT_NEAR(*c.distAtPoint({5, 1e-12, 0}), 5.0, 1e-12);

    // The tolerance is global, so it is saved here and put back below. EXPECT carries on after a
    // failure, so a failed check does not skip the restore.
    const AcGeTol saved = AcGeContext::gTol;
    AcGeContext::gTol.setEqualPoint(0.01);
    EXPECT_NEAR(*c.distAtPoint({5, 0.001, 0}), 5.0, 1e-12);
    AcGeContext::gTol = saved;
}

// A distance or param that is no finite number (a dependant's sum over a
// base that ran to infinity) is off the curve: no point, no derivative.
TEST(CurveQueries, ParamsAndDistancesThatAreNoNumberAreOffTheCurve)
{
    const Curve c = fixtures::hook();
    // Comparisons with NaN are false, so a range check that only rejects values too small or too
    // large would let it through.
    for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(c.pointAtDist(bad)) << bad;
        EXPECT_FALSE(c.paramAtDist(bad)) << bad;
        EXPECT_FALSE(c.pointAtParam(bad)) << bad;
        EXPECT_FALSE(c.firstDeriv(bad)) << bad;
        EXPECT_FALSE(c.distAtParam(bad)) << bad;
    }
}

struct ClosestCase {
    AcGePoint3d from;
    bool extend;
    AcGePoint3d expected;
};

TEST(CurveQueries, ClosestPointWithAndWithoutExtension)
{
    const Curve c = fixtures::hook();
    // Distance from (-3, 13) to the last arc's centre (5, 10). The offset (-8, 3) scaled to the
    // radius 5 gives the expected (5 - 40 / r, 10 + 15 / r).
    const double r = std::sqrt(73.0);
    const ClosestCase cases[] = {
        {{5, -3, 0}, false, {5, 0, 0}},
        {{20, 5, 0}, false, {15, 5, 0}},
        {{5, 7, 0}, false, {5, 5, 0}},
        {{5, 7, 4}, false, {5, 5, 0}},
        {{-5, 0, 0}, false, {0, 0, 0}},
        {{-5, 1, 0}, true, {-5, 0, 0}},
        // Past the end the last arc continues on its circle.
        {{-3, 13, 0}, false, {0, 10, 0}},
        {{-3, 13, 0}, true, {5 - 40 / r, 10 + 15 / r, 0}},
        // Inside the curve's span an extension changes nothing.
        {{20, 5, 0}, true, {15, 5, 0}},
    };
    for (const ClosestCase& k : cases) {
        SCOPED_TRACE(testing::Message() << k.from.x << "," << k.from.y << " extend " << k.extend);
        expectPoint(c.closestPointTo(k.from, k.extend).point, k.expected);
    }
    // Lines extend both ways, arcs round their circle; closed curves never.
    expectPoint(Curve::line({0, 0, 0}, {1, 0, 0}).closestPointTo({5, 2, 0}, true).point, {5, 0, 0});
    // The point (0, -2) is on the full circle but outside the quarter arc, so only the extension
    // reaches it.
    expectPoint(Curve::arc({0, 0, 0}, 2, 0, kPi / 2).closestPointTo({0, -5, 0}, true).point, {0, -2, 0});
    expectPoint(fixtures::square().closestPointTo({-1, 5, 0}, true).point, {0, 5, 0});
}

TEST(CurveQueries, LinesArcsAndCirclesUseTheirOwnParams)
{
    const Curve line = Curve::line({0, 0, 0}, {3, 4, 0});
    // A line's param is the distance from its start, which also makes its first derivative a unit
    // vector.
    EXPECT_DOUBLE_EQ(line.endParam(), 5.0);
    expectPoint(*line.pointAtParam(2.5), {1.5, 2, 0});
    EXPECT_NEAR((*line.firstDeriv(1.0) - AcGeVector3d(0.6, 0.8, 0)).length(), 0.0, 1e-15);

    // From 270 degrees through 0 to 90 degrees.
    const Curve arc = Curve::arc({0, 0, 0}, 2, 1.5 * kPi, 0.5 * kPi);
    EXPECT_DOUBLE_EQ(arc.startParam(), 1.5 * kPi);
    // The end angle is below the start angle, so it is raised by a full turn, from 0.5 * pi to 2.5
    // * pi, and params grow along the arc.
    EXPECT_DOUBLE_EQ(arc.endParam(), 2.5 * kPi);
    expectPoint(*arc.pointAtParam(2 * kPi), {2, 0, 0});
    // A param one turn away is accepted: pi / 4 stands for 2.25 * pi. For pi no whole turn lands
    // on the arc, so it fails.
    expectPoint(*arc.pointAtParam(kPi / 4), {std::sqrt(2.0), std::sqrt(2.0), 0});
    EXPECT_FALSE(arc.pointAtParam(kPi));
    EXPECT_NEAR((*arc.firstDeriv(2 * kPi) - AcGeVector3d(0, 2, 0)).length(), 0.0, 1e-12);
    EXPECT_NEAR((*arc.secondDeriv(2 * kPi) - AcGeVector3d(-2, 0, 0)).length(), 0.0, 1e-12);
    EXPECT_NEAR(*arc.distAtParam(2.5 * kPi), 2 * kPi, 1e-12);

    const Curve circle = Curve::circle({1, 1, 2}, 3);
    EXPECT_TRUE(circle.isClosed());
    expectPoint(*circle.pointAtParam(kPi / 2), {1, 4, 2});
    EXPECT_NEAR(*circle.distAtParam(kPi), 3 * kPi, 1e-12);
    // The circle starts and ends at this point, and the start distance is the answer.
    EXPECT_NEAR(*circle.distAtPoint({4, 1, 2}), 0.0, 1e-12);

    // The segments measure 5 and 12, so distance 10 is 5 into the second one, at param 1 + 5 / 12.
    const Curve poly3d = Curve::polyline3d({{0, 0, 0}, {3, 0, 4}, {3, 12, 4}}, false);
    EXPECT_DOUBLE_EQ(poly3d.length(), 17.0);
    expectPoint(*poly3d.pointAtDist(10), {3, 5, 4});
    EXPECT_NEAR(*poly3d.paramAtDist(10), 1 + 5.0 / 12.0, 1e-15);
    expectPoint(poly3d.closestPointTo({0, 0, 5}).point, {2.4, 0, 3.2});
}

TEST(CurveQueries, ClosedCurveStartsAtDistanceZero)
{
    const Curve sq = fixtures::square();
    EXPECT_DOUBLE_EQ(sq.length(), 40.0);
    EXPECT_DOUBLE_EQ(*sq.distAtPoint({0, 0, 0}), 0.0);
    EXPECT_DOUBLE_EQ(*sq.distAtPoint({0, 5, 0}), 35.0);
    expectPoint(*sq.pointAtParam(4.0), {0, 0, 0});
}

struct AreaCase {
    const char* name;
    Curve curve;
    double area;
};

TEST(CurveQueries, AreaWithBulges)
{
    // A bulge is the tangent of a quarter of the arc's sweep: 90 degrees gives tan(pi / 8), a half
    // circle gives 1.
    const double quarter = std::tan(kPi / 8);
    // The area is positive for either direction of travel. An open curve is closed by a straight
    // line between its ends, so the half circle arc of radius 2 encloses 2 * pi.
    const AreaCase cases[] = {
        {"square", fixtures::square(), 100.0},
        {"half circle out", Curve::polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {0, 1, 0, 0}, true),
         100 + 12.5 * kPi},
        {"half circle in", Curve::polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {0, -1, 0, 0}, true),
         100 - 12.5 * kPi},
        {"clockwise, half circle out", Curve::polyline({{0, 10}, {10, 10}, {10, 0}, {0, 0}}, {0, -1, 0, 0}, true),
         100 + 12.5 * kPi},
        {"quarter arc out", Curve::polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {0, 0, quarter, 0}, true),
         100 + 25 * (kPi / 2 - 1)},
        {"open taken as closed", fixtures::square(false), 100.0},
        {"two half circles", Curve::polyline({{0, 0}, {10, 0}}, {1, 1}, true), 25 * kPi},
        {"circle", Curve::circle({5, 5, 0}, 3), 9 * kPi},
        {"half circle arc", Curve::arc({0, 0, 0}, 2, 0, kPi), 2 * kPi},
        {"line", Curve::line({0, 0, 0}, {5, 5, 0}), 0.0},
    };
    for (const AreaCase& k : cases)
        EXPECT_NEAR(k.curve.area(), k.area, 1e-9) << k.name;
}

}  // namespace
