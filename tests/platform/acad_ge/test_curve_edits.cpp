/*
 * Checks cutting curves at parameters and lengthening them to a point or parameter, on the shared
 * fixtures and on plain lines, arcs and circles. Polyline parameters count vertices, with the
 * fraction placing a point inside a segment, while arcs and circles use angles. Each edit returns
 * new curves, or an empty result where it is refused.
 */
#include "curve_fixtures.h"

#include "acad/gecurve.h"

using namespace vantor::geom;
using fixtures::expectPoint;
using fixtures::expectPoints;
using fixtures::kPi;

namespace {

// Vertices and bulges are listed per piece, with one bulge for each vertex; the last is 0 because
// no segment leaves it.
struct SplitCase {
    const char* name;
    Curve curve;
    std::vector<double> params;
    std::vector<std::vector<AcGePoint3d>> vertices;
    std::vector<std::vector<double>> bulges;
};

TEST(CurveEdits, SplitAtParams)
{
    // Cutting a half circle in the middle leaves two quarter circles, and the bulge is the tangent
    // of a quarter of the swept angle: tan(90 / 4 degrees) = tan(pi / 8).
    const double q = std::tan(kPi / 8);
    // Parameters may come unsorted. The closed square cut at 3 and 1 gives one piece from vertex 1
    // to 3 and one from 3 over the seam at vertex 0 to 1, so two cuts make two pieces. Cuts at the
    // ends of an open curve add none.
    const SplitCase cases[] = {
        {"at a vertex and inside a line",
         fixtures::hook(),
         {2.0, 0.5},
         {{{0, 0, 0}, {5, 0, 0}}, {{5, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {{10, 10, 0}, {0, 10, 0}}},
         {{0, 0}, {0, 1, 0}, {-1, 0}}},
        {"inside an arc",
         fixtures::hook(),
         {1.5},
         {{{0, 0, 0}, {10, 0, 0}, {15, 5, 0}}, {{15, 5, 0}, {10, 10, 0}, {0, 10, 0}}},
         {{0, q, 0}, {q, -1, 0}}},
        {"closed square through its seam",
         fixtures::square(),
         {3.0, 1.0},
         {{{10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {{0, 10, 0}, {0, 0, 0}, {10, 0, 0}}},
         {{0, 0, 0}, {0, 0, 0}}},
        {"at the ends only", fixtures::hook(), {0.0, 3.0}, {fixtures::hook().vertices()}, {{0, 1, -1, 0}}},
    };
    for (const SplitCase& k : cases) {
        SCOPED_TRACE(k.name);
        const std::vector<Curve> pieces = k.curve.split(k.params);
        ASSERT_EQ(pieces.size(), k.vertices.size());
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_FALSE(pieces[i].isClosed());
            expectPoints(pieces[i].vertices(), k.vertices[i]);
            const std::vector<double> b = pieces[i].bulges();
            ASSERT_EQ(b.size(), k.bulges[i].size());
            for (size_t j = 0; j < b.size(); ++j)
                EXPECT_NEAR(b[j], k.bulges[i][j], 1e-12);
        }
    }
    // The hook ends at parameter 3, so 3.5 lies outside it and nothing is returned.
    EXPECT_TRUE(fixtures::hook().split({3.5}).empty());

    const std::vector<Curve> halves = Curve::circle({0, 0, 0}, 1).split({kPi, 0.0});
    ASSERT_EQ(halves.size(), 2u);
    EXPECT_EQ(halves[0].kind(), CurveKind::Arc);
    EXPECT_NEAR(halves[0].startParam(), 0.0, 1e-15);
    EXPECT_NEAR(halves[0].endParam(), kPi, 1e-15);
    EXPECT_NEAR(halves[1].startParam(), kPi, 1e-15);
    EXPECT_NEAR(halves[1].endParam(), 2 * kPi, 1e-15);
}

TEST(CurveEdits, ExtendToAPointOnTheContinuation)
{
    const Curve line = Curve::line({0, 0, 0}, {10, 0, 0});
    expectPoint(line.extendTo(false, {15, 0, 0})->endPoint(), {15, 0, 0});
    expectPoint(line.extendTo(true, {-5, 0, 0})->startPoint(), {-5, 0, 0});
    EXPECT_DOUBLE_EQ(line.extendTo(true, {-5, 0, 0})->length(), 15.0);
    EXPECT_FALSE(line.extendTo(false, {5, 0, 0}));   // already on the line
    EXPECT_FALSE(line.extendTo(false, {15, 1, 0}));  // off its continuation
    EXPECT_FALSE(line.extendTo(true, {15, 0, 0}));   // beyond the other end

    const Curve arc = Curve::arc({0, 0, 0}, 5, 0, kPi / 2);
    const auto longer = arc.extendTo(false, {-5, 0, 0});
    ASSERT_TRUE(longer);
    EXPECT_NEAR(longer->endParam(), kPi, 1e-12);
    // The point is 4 from the centre and so not on the arc's circle of radius 5.
    EXPECT_FALSE(arc.extendTo(false, {-4, 0, 0}));

    // The last, clockwise arc of the hook goes on clockwise to the top of its circle.
    const auto hook = fixtures::hook().extendTo(false, {5, 15, 0});
    ASSERT_TRUE(hook);
    expectPoint(hook->endPoint(), {5, 15, 0});
    // From (10, 10) clockwise about (5, 10) to the top is three quarters of a turn, -1.5 pi, where
    // the arc had swept -pi before. At radius 5 that is 7.5 pi long; with the 5 pi of the first
    // arc and the straight 10 it gives the length below.
    EXPECT_NEAR(hook->bulges()[2], std::tan(-1.5 * kPi / 4), 1e-12);
    EXPECT_NEAR(hook->length(), 10 + 12.5 * kPi, 1e-9);

    // The point lies straight on from the last side, but a closed curve has no end to extend. Left
    // open, the square accepts -0.5 and grows backwards by half its first side, 5 units.
    EXPECT_FALSE(fixtures::square().extendTo(false, {0, -5, 0}));
    expectPoint(fixtures::square(false).extendToParam(-0.5)->startPoint(), {-5, 0, 0});
}

}  // namespace
