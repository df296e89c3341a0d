/*
 * Checks the intersections of two curves under the four extension modes, the params reported on
 * each curve, self crossings, and the C style function for two segments. The main table pairs
 * lines, arcs, circles and polylines with the points expected per mode, and a double loop runs
 * each pair through all four. A helper reduces the results to points, so params are checked in a
 * test of their own. Extending may add points or leave the answer unchanged.
 */
#include "curve_fixtures.h"

#include "acad/geintersect.h"

using namespace vantor::geom;
using fixtures::expectPoints;
using fixtures::kPi;

namespace {

struct IntersectCase {
    const char* name;
    // The order matters: This extends a, Argument extends b, and the points are listed in order
    // along a.
    Curve a, b;
    // Expected points for the modes on both operands, extend this, extend argument, extend both.
    std::vector<AcGePoint3d> modes[4];
};

// Drops the params but keeps the order in which the intersections were returned.
std::vector<AcGePoint3d> pointsOf(const std::vector<Intersection>& xs)
{
    std::vector<AcGePoint3d> pts;
    for (const Intersection& x : xs)
        pts.push_back(x.point);
    return pts;
}

TEST(Intersect, EveryPairInEveryMode)
{
    // Stops at x = 4, so it meets the upright line at x = 5 only when it is extended itself.
    const Curve shortLine = Curve::line({0, 0, 0}, {4, 0, 0});
    const Curve crossing = Curve::line({5, -1, 0}, {5, 1, 0});
    const Curve above = Curve::line({5, 1, 0}, {5, 2, 0});
    // At y = 3 the circle of radius 5 has x = -4 and x = 4. Only x = 4 is on the quarter arc, so
    // the other point appears once the arc is extended.
    const Curve quarter = Curve::arc({0, 0, 0}, 5, 0, kPi / 2);
    const Curve chord = Curve::line({-10, 3, 0}, {10, 3, 0});
    const Curve zigzag = Curve::polyline({{0, 0}, {2, 2}, {4, 0}, {6, 2}}, {}, false);
    // A bulge of 1 from left to right passes below the axis. The upper half of the circle, where y
    // = 3 lies, is reached only by extending the polyline.
    const Curve halfCircle = Curve::polyline({{0, 0}, {10, 0}}, {1, 0}, false);
    const Curve wideChord = Curve::line({-10, 3, 0}, {20, 3, 0});
    // Runs from x = 2 to x = 8, wholly inside the circle, so it has to be extended to reach x = 1
    // and x = 9.
    const Curve highChord = Curve::line({2, -3, 0}, {8, -3, 0});
    // The half circle has its centre at x = 5 and radius 5. At a height of 3 the half chord is 4,
    // which gives x = 5 - 4 and x = 5 + 4.
    const double s = 5 - 4;
    // Rows with the same points in all modes show that extending adds nothing false or double. At
    // the shared vertex (5, 5) two segments of each polyline meet, yet one point is expected. An
    // upright line is a single point when seen from above, so its height range decides: the 3D
    // polyline has z = 5 at x = 5, which a line up to 8 reaches and one up to 4 does not.
    const IntersectCase cases[] = {
        {"line through a circle",
         Curve::line({0, 0, 0}, {10, 0, 0}),
         Curve::circle({5, 0, 0}, 5),
         {{{0, 0, 0}, {10, 0, 0}}, {{0, 0, 0}, {10, 0, 0}}, {{0, 0, 0}, {10, 0, 0}}, {{0, 0, 0}, {10, 0, 0}}}},
        {"line short of a line", shortLine, crossing, {{}, {{5, 0, 0}}, {}, {{5, 0, 0}}}},
        {"lines that meet only both extended", shortLine, above, {{}, {}, {}, {{5, 0, 0}}}},
        {"arc and line",
         quarter,
         chord,
         {{{4, 3, 0}}, {{4, 3, 0}, {-4, 3, 0}}, {{4, 3, 0}}, {{4, 3, 0}, {-4, 3, 0}}}},
        {"tangent line and circle",
         Curve::line({-10, 5, 0}, {10, 5, 0}),
         Curve::circle({0, 0, 0}, 5),
         {{{0, 5, 0}}, {{0, 5, 0}}, {{0, 5, 0}}, {{0, 5, 0}}}},
        {"zigzag polyline and line",
         zigzag,
         Curve::line({-1, 1, 0}, {7, 1, 0}),
         {{{1, 1, 0}, {3, 1, 0}, {5, 1, 0}},
          {{1, 1, 0}, {3, 1, 0}, {5, 1, 0}},
          {{1, 1, 0}, {3, 1, 0}, {5, 1, 0}},
          {{1, 1, 0}, {3, 1, 0}, {5, 1, 0}}}},
        {"zigzag and a short line inside",
         zigzag,
         Curve::line({2.5, 1, 0}, {3.5, 1, 0}),
         {{{3, 1, 0}}, {{3, 1, 0}}, {{1, 1, 0}, {3, 1, 0}, {5, 1, 0}}, {{1, 1, 0}, {3, 1, 0}, {5, 1, 0}}}},
        {"end arc of a polyline goes round its circle when extended",
         halfCircle,
         wideChord,
         {{}, {{s, 3, 0}, {9, 3, 0}}, {}, {{s, 3, 0}, {9, 3, 0}}}},
        {"polyline arc and a line short of it",
         halfCircle,
         highChord,
         {{}, {}, {{s, -3, 0}, {9, -3, 0}}, {{s, -3, 0}, {9, -3, 0}}}},
        {"closed polyline and circle at its corner",
         fixtures::square(),
         Curve::circle({10, 10, 0}, 2),
         {{{10, 8, 0}, {8, 10, 0}}, {{10, 8, 0}, {8, 10, 0}}, {{10, 8, 0}, {8, 10, 0}}, {{10, 8, 0}, {8, 10, 0}}}},
        {"hook arcs and a vertical line",
         fixtures::hook(),
         Curve::line({12.5, -10, 0}, {12.5, 20, 0}),
         {{{12.5, 5 - std::sqrt(18.75), 0}, {12.5, 5 + std::sqrt(18.75), 0}},
          {{12.5, 5 - std::sqrt(18.75), 0}, {12.5, 5 + std::sqrt(18.75), 0}},
          {{12.5, 5 - std::sqrt(18.75), 0}, {12.5, 5 + std::sqrt(18.75), 0}},
          {{12.5, 5 - std::sqrt(18.75), 0}, {12.5, 5 + std::sqrt(18.75), 0}}}},
        {"two polylines crossing at a shared vertex once",
         Curve::polyline({{0, 0}, {5, 5}, {10, 0}}, {}, false),
         Curve::polyline({{0, 5}, {5, 5}, {10, 10}}, {}, false),
         {{{5, 5, 0}}, {{5, 5, 0}}, {{5, 5, 0}}, {{5, 5, 0}}}},
        {"lines at different heights",
         Curve::line({0, 0, 0}, {10, 0, 0}),
         Curve::line({5, -5, 1}, {5, 5, 1}),
         {{}, {}, {}, {}}},
        {"an upright line meets a 3D polyline at its height",
         Curve::polyline3d({{0, 0, 0}, {10, 0, 10}}, false),
         Curve::line({5, 0, 0}, {5, 0, 8}),
         {{{5, 0, 5}}, {{5, 0, 5}}, {{5, 0, 5}}, {{5, 0, 5}}}},
        {"an upright line too short to reach",
         Curve::polyline3d({{0, 0, 0}, {10, 0, 10}}, false),
         Curve::line({5, 0, 0}, {5, 0, 4}),
         {{}, {}, {{5, 0, 5}}, {{5, 0, 5}}}},
        {"a 3D polyline meets a line in space",
         Curve::polyline3d({{0, 0, 0}, {10, 0, 10}}, false),
         Curve::line({5, -5, 5}, {5, 5, 5}),
         {{{5, 0, 5}}, {{5, 0, 5}}, {{5, 0, 5}}, {{5, 0, 5}}}},
    };
    // The order has to match the order of the points in modes, because m indexes both.
    const Extend modes[] = {Extend::None, Extend::This, Extend::Argument, Extend::Both};
    for (const IntersectCase& k : cases) {
        for (int m = 0; m < 4; ++m) {
            SCOPED_TRACE(testing::Message() << k.name << ", mode " << m);
            expectPoints(pointsOf(intersect(k.a, k.b, modes[m])), k.modes[m]);
        }
    }
}

TEST(Intersect, ParamsOnBothCurvesAndSwappedOperands)
{
    const std::vector<Intersection> xs = intersect(fixtures::square(), Curve::circle({10, 10, 0}, 2));
    ASSERT_EQ(xs.size(), 2u);
    // The circle cuts the second edge at (10, 8), 0.8 along it, and the third at (8, 10), 0.2
    // along it. Seen from the circle's centre these lie at 270 and 180 degrees, which are the
    // values of paramB.
    EXPECT_NEAR(xs[0].paramA, 1.8, 1e-12);
    EXPECT_NEAR(xs[1].paramA, 2.2, 1e-12);
    EXPECT_NEAR(xs[0].paramB, 1.5 * kPi, 1e-12);
    EXPECT_NEAR(xs[1].paramB, kPi, 1e-12);
    // Swapped, the order follows the circle.
    expectPoints(pointsOf(intersect(Curve::circle({10, 10, 0}, 2), fixtures::square())),
                 {{8, 10, 0}, {10, 8, 0}});
}

TEST(Intersect, SelfCrossings)
{
    // The first and third segments cross in the middle. Vertices where neighbouring segments join
    // are not crossings, and neither is the closing corner of the square.
    const Curve bow = Curve::polyline({{0, 0}, {10, 10}, {10, 0}, {0, 10}}, {}, false);
    expectPoints(pointsOf(selfIntersections(bow)), {{5, 5, 0}});
    EXPECT_TRUE(selfIntersections(fixtures::hook()).empty());
    EXPECT_TRUE(selfIntersections(fixtures::square()).empty());
}

}  // namespace

#include "acad/geinters.h"

namespace {

TEST(Intersect, AdsFormOfTwoSegments)
{
    const struct {
        double a0[3], a1[3], b0[3], b1[3];
        // With 1 the point has to lie on both segments; with 0 they are taken as endless lines, so
        // the segment ending at x = 4 still gives (5, 0, 0).
        int teston;
        int rc;
        double x, y, z;
    } cases[] = {
        {{0, 0, 0}, {10, 0, 0}, {5, -5, 0}, {5, 5, 0}, 1, RTNORM, 5, 0, 0},
        {{0, 0, 0}, {4, 0, 0}, {5, -5, 0}, {5, 5, 0}, 1, RTNONE, 0, 0, 0},
        {{0, 0, 0}, {4, 0, 0}, {5, -5, 0}, {5, 5, 0}, 0, RTNORM, 5, 0, 0},
        {{0, 0, 0}, {4, 0, 0}, {0, 1, 0}, {4, 1, 0}, 0, RTNONE, 0, 0, 0},   // parallel
        {{0, 0, 0}, {4, 0, 0}, {2, -1, 1}, {2, 1, 1}, 0, RTNONE, 0, 0, 0},  // skew
        {{0, 0, 0}, {10, 0, 10}, {5, -5, 5}, {5, 5, 5}, 1, RTNORM, 5, 0, 5},
    };
    for (const auto& k : cases) {
        double r[3] = {-1, -1, -1};
        EXPECT_EQ(acdbInters(k.a0, k.a1, k.b0, k.b1, k.teston, r), k.rc);
        // The coordinates in a RTNONE row are fillers, so the point is compared only on success.
        if (k.rc == RTNORM) {
            EXPECT_NEAR(r[0], k.x, 1e-12);
            EXPECT_NEAR(r[1], k.y, 1e-12);
            EXPECT_NEAR(r[2], k.z, 1e-12);
        }
    }
}

}  // namespace
