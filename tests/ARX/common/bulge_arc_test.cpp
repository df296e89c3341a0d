/*
 * Checks the geometry of paths whose segments are lines or arcs, an arc being given by its bulge,
 * the tangent of a quarter of its sweep, positive for counter-clockwise. Single segments come
 * first: centre, length, points along them and the bulge of a part. The path tests then go from a
 * vertex list through Distances into Piece, which cuts out the window between two distances; for a
 * closed path Walk first appends the start vertex. Expected values come from plain geometry, many
 * of them on one line-and-quarter-circle path about 257.08 m long.
 */
#include "bulge_arc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

// 100 m straight along x, then a counter-clockwise quarter circle of radius
// 100 about (100, 100): 100 + 50 pi long.
std::vector<bulge::Vertex> LineThenArc()
{
    return {{0, 0, 0}, {100, 0, std::tan(kPi / 8)}, {200, 100, 0}};
}

double DistanceFrom(double x, double y, double cx, double cy) { return std::hypot(x - cx, y - cy); }

TEST(BulgeArc, CentreLiesOnTheSideTheBulgeNames)
{
    struct Case {
        double bulge;
        double radius;  // signed
        double cx, cy;
    };
    // Chord (0, 0) to (10, 0).
    const double minor = (0.25 + 1) * 5 / (2 * 0.5);
    // The radius is h (1 + b^2) / (2 b) with half chord h = 5, and takes the sign of the bulge.
    // Bulges 0.5 and 2 both give 6.25, so the centre's side alone tells them apart: y = 3.75 for
    // the first, -3.75 for the second.
    const Case cases[] = {
        {1.0, 5.0, 5.0, 0.0},
        {-1.0, -5.0, 5.0, 0.0},
        {0.5, minor, 5.0, std::sqrt(minor * minor - 25)},    // minor arc to the left: centre above
        {-0.5, -minor, 5.0, -std::sqrt(minor * minor - 25)},  // clockwise minor arc: centre below
        {2.0, (4 + 1) * 5 / 4.0, 5.0, -std::sqrt(6.25 * 6.25 - 25)},  // major arc: centre beyond the chord
    };
    for (const Case& c : cases) {
        AcGePoint2d centre;
        EXPECT_NEAR(bulge::ArcCentre({0, 0}, {10, 0}, c.bulge, centre), c.radius, 1e-12) << c.bulge;
        EXPECT_NEAR(centre.x, c.cx, 1e-12) << c.bulge;
        EXPECT_NEAR(centre.y, c.cy, 1e-12) << c.bulge;
    }
}

TEST(BulgeArc, PartBulgeOfTheWholeArcIsItsOwn)
{
    for (double b : {0.3, -0.7, 1.0, 2.5, -1.8}) {
        const AcGePoint2d start(2, 1), end(7, -3);
        // The last argument picks the part: false runs from the start to the given point, true
        // from the point to the end. With the point at the far end of either, the part is the
        // whole arc.
        EXPECT_NEAR(bulge::PartBulge(start, end, b, end, false), b, 1e-9) << b;
        EXPECT_NEAR(bulge::PartBulge(start, end, b, start, true), b, 1e-9) << b;
    }
}

TEST(BulgeArc, PartBulgeOfHalfAQuarterCircle)
{
    // Halfway round the quarter circle, at 45 degrees; either half sweeps pi / 4, hence tan(pi /
    // 16).
    const AcGePoint2d mid(100 + 100 * std::sin(kPi / 4), 100 - 100 * std::cos(kPi / 4));
    EXPECT_NEAR(bulge::PartBulge({100, 0}, {200, 100}, std::tan(kPi / 8), mid, false), std::tan(kPi / 16), 1e-12);
    EXPECT_NEAR(bulge::PartBulge({100, 0}, {200, 100}, std::tan(kPi / 8), mid, true), std::tan(kPi / 16), 1e-12);
}

// A part that is a half circle has r = h: rounding may put r^2 - h^2 below 0.
TEST(BulgeArc, HalfCirclePartGivesOneNeverNaN)
{
    for (int k = 0; k < 64; ++k) {
        const double a = k * 2 * kPi / 64 + 0.01;
        const double r = 7.3 + k;
        const AcGePoint2d c(3.1, -2.2);
        const AcGePoint2d start(c.x + r * std::cos(a), c.y + r * std::sin(a));
        const AcGePoint2d end(c.x + r * std::cos(a + 1.5 * kPi), c.y + r * std::sin(a + 1.5 * kPi));
        const AcGePoint2d half(c.x + r * std::cos(a + kPi), c.y + r * std::sin(a + kPi));
        // Three quarters of a circle, so b is about 2.414; the part from start to half sweeps pi
        // and must give 1. There the half chord equals the radius.
        const double b = std::tan(1.5 * kPi / 4);
        const double part = bulge::PartBulge(start, end, b, half, false);
        ASSERT_FALSE(std::isnan(part)) << k;
        EXPECT_NEAR(part, 1.0, 1e-6) << k;
        EXPECT_NEAR(bulge::PartBulge(end, start, -b, half, true), -1.0, 1e-6) << k;
        AcGePoint2d centre;
        ASSERT_FALSE(std::isnan(bulge::ArcCentre(start, half, 1.0, centre)));
        EXPECT_NEAR(centre.x, c.x, 1e-9) << k;
    }
}

// A flat arc of a long curve: the centre lies a thousand kilometres away.
TEST(BulgeArc, FlatArcPiecesKeepTheirBulge)
{
    const double sweep = 1e-7;
    const double r = 1e6;
    const AcGePoint2d p0(0, 0);
    // About 0.1 m along x but only 5e-9 m along y, so little of the curve is left in the
    // coordinates.
    const AcGePoint2d p1(r * std::sin(sweep), r - r * std::cos(sweep));
    const double b = std::tan(sweep / 4);
    const double length = bulge::SegmentLength(p0, p1, b);
    EXPECT_NEAR(length, r * sweep, 1e-9);
    const AcGePoint2d mid = bulge::PointAlong(p0, p1, b, length / 2);
    EXPECT_NEAR(bulge::PartBulge(p0, p1, b, mid, false), std::tan(sweep / 8), 1e-15);
    // SubBulge is given distances, not a rounded point, and is held to a tolerance a thousand
    // times tighter.
    EXPECT_NEAR(bulge::SubBulge(p0, p1, b, 0, length / 2), std::tan(sweep / 8), 1e-18);
}

TEST(BulgeArc, LengthsAndPointsAlongSegments)
{
    EXPECT_DOUBLE_EQ(bulge::SegmentLength({0, 0}, {3, 4}, 0), 5.0);
    EXPECT_NEAR(bulge::SegmentLength({100, 0}, {200, 100}, std::tan(kPi / 8)), 50 * kPi, 1e-9);
    const AcGePoint2d top = bulge::PointAlong({1, 0}, {-1, 0}, 1.0, kPi / 2);
    EXPECT_NEAR(top.x, 0.0, 1e-12);
    EXPECT_NEAR(top.y, 1.0, 1e-12);
    const AcGePoint2d bottom = bulge::PointAlong({1, 0}, {-1, 0}, -1.0, kPi / 2);
    EXPECT_NEAR(bottom.y, -1.0, 1e-12);
}

TEST(BulgeArc, PieceOfAWindowBeyondBothEndsIsTheWholePath)
{
    const auto walk = LineThenArc();
    const auto piece = bulge::Piece(walk, bulge::Distances(walk), -50, 300);
    ASSERT_EQ(piece.size(), 3u);
    EXPECT_NEAR(piece[0].x, 0, 1e-12);
    EXPECT_NEAR(piece[1].x, 100, 1e-12);
    EXPECT_NEAR(piece[1].bulge, std::tan(kPi / 8), 1e-12);
    EXPECT_NEAR(piece[2].x, 200, 1e-9);
    EXPECT_NEAR(piece[2].y, 100, 1e-9);
    EXPECT_EQ(piece[2].bulge, 0.0);
}

TEST(BulgeArc, WindowsNarrowerThanTheToleranceGiveNothing)
{
    const auto walk = LineThenArc();
    const auto d = bulge::Distances(walk);
    EXPECT_TRUE(bulge::Piece(walk, d, 120, 120.0000005).empty());
    EXPECT_TRUE(bulge::Piece(walk, d, 400, 500).empty());  // both clamp to the end
}

TEST(BulgeArc, BackwardPieceRunsAgainstThePathWithNegatedBulges)
{
    const auto walk = LineThenArc();
    const auto piece = bulge::Piece(walk, bulge::Distances(walk), 150, 50);
    ASSERT_EQ(piece.size(), 3u);
    // 50 m into the arc: half a radian round (100, 100).
    EXPECT_NEAR(piece[0].x, 100 + 100 * std::sin(0.5), 1e-9);
    EXPECT_NEAR(piece[0].y, 100 - 100 * std::cos(0.5), 1e-9);
    // The arc piece now starts at 150 and sweeps 0.5 back to the joint, so its bulge sits on the
    // piece's first vertex and is negative.
    EXPECT_NEAR(piece[0].bulge, -std::tan(0.5 / 4), 1e-12);
    EXPECT_NEAR(piece[1].x, 100, 1e-12);
    EXPECT_EQ(piece[1].bulge, 0.0);
    EXPECT_NEAR(piece[2].x, 50, 1e-12);
    EXPECT_NEAR(piece[2].y, 0, 1e-12);
}

TEST(BulgeArc, WindowInsideOneArcKeepsCentreAndRadius)
{
    const auto walk = LineThenArc();
    for (auto [d0, d1] : {std::pair{120.0, 200.0}, std::pair{200.0, 120.0}}) {
        const auto piece = bulge::Piece(walk, bulge::Distances(walk), d0, d1);
        ASSERT_EQ(piece.size(), 2u);
        for (const auto& v : piece)
            EXPECT_NEAR(DistanceFrom(v.x, v.y, 100, 100), 100, 1e-9);
        AcGePoint2d centre;
        const double r = bulge::ArcCentre({piece[0].x, piece[0].y}, {piece[1].x, piece[1].y}, piece[0].bulge, centre);
        EXPECT_NEAR(std::fabs(r), 100, 1e-9);
        EXPECT_NEAR(centre.x, 100, 1e-9);
        EXPECT_NEAR(centre.y, 100, 1e-9);
        // 80 m on radius 100 is 0.8 radians, and the order of the window's ends gives the sign.
        EXPECT_NEAR(piece[0].bulge, (d1 > d0 ? 1 : -1) * std::tan(0.8 / 4), 1e-12);
    }
}

TEST(BulgeArc, PieceOverTheJointCutsBothSegments)
{
    const auto walk = LineThenArc();
    const auto piece = bulge::Piece(walk, bulge::Distances(walk), 60, 130);
    ASSERT_EQ(piece.size(), 3u);
    EXPECT_NEAR(piece[0].x, 60, 1e-12);
    EXPECT_EQ(piece[0].bulge, 0.0);
    EXPECT_NEAR(piece[1].x, 100, 1e-12);
    // 40 m of line stay before the joint and 30 m of arc after it, 0.3 radians; the bulge has to
    // be worked out anew for the shortened arc.
    EXPECT_NEAR(piece[1].bulge, std::tan(0.3 / 4), 1e-12);
    EXPECT_NEAR(DistanceFrom(piece[2].x, piece[2].y, 100, 100), 100, 1e-9);
}

TEST(BulgeArc, ClosedPathWalksItsClosingSegment)
{
    const std::vector<bulge::Vertex> square{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    const auto walk = bulge::Walk(square, true);
    // Four corners and the first once more, so the closing side is an ordinary segment from 30 to
    // 40; the window 35 to 40 is its lower half.
    ASSERT_EQ(walk.size(), 5u);
    const auto d = bulge::Distances(walk);
    EXPECT_DOUBLE_EQ(d.back(), 40.0);
    const auto piece = bulge::Piece(walk, d, 35, 40);
    ASSERT_EQ(piece.size(), 2u);
    EXPECT_NEAR(piece[0].y, 5, 1e-12);
    EXPECT_NEAR(piece[1].y, 0, 1e-12);
}

TEST(BulgeArc, ReversalKeepsAClosedPathsFirstVertex)
{
    const std::vector<bulge::Vertex> closed{{0, 0, 0.1}, {1, 0, 0.2}, {1, 1, 0.3}};  // A, B, C
    // A bulge belongs to the segment after its vertex, so reversing shifts the bulges by one
    // vertex against the points as well as negating them: C to A had 0.3, A to C gets -0.3.
    const auto r = bulge::Reversed(closed, true);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].x, 0);  // A, its closing segment reversed
    EXPECT_EQ(r[0].bulge, -0.3);
    EXPECT_EQ(r[1].y, 1);  // C
    EXPECT_EQ(r[1].bulge, -0.2);
    EXPECT_EQ(r[2].x, 1);  // B
    EXPECT_EQ(r[2].y, 0);
    EXPECT_EQ(r[2].bulge, -0.1);

    const std::vector<bulge::Vertex> open{{0, 0, 0.5}, {1, 0, -0.25}, {2, 0, 0}};
    const auto o = bulge::Reversed(open, false);
    EXPECT_EQ(o[0].x, 2);
    EXPECT_EQ(o[0].bulge, 0.25);
    EXPECT_EQ(o[1].x, 1);
    EXPECT_EQ(o[1].bulge, -0.5);
    EXPECT_EQ(o[2].x, 0);
    // The last vertex of an open path starts no segment; the comparison holds for -0.0 as well.
    EXPECT_EQ(o[2].bulge, 0.0);
}

}  // namespace
