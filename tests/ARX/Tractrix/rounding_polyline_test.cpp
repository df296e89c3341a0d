// The rounding as a polyline, and the arc-segment arithmetic the hatch of a
// corner cuts, turns and joins its boundary with.

#include <memory>

#include "rounding_test_support.h"

namespace {

using namespace tractrix_test;
using I = RoundingInternals;

// The counts must match before the loop, which indexes both lists; a failed assert leaves this
// helper but not the calling test. Bulges are compared along with the points, so an arc bending
// the wrong way fails even when its ends are right.
void ExpectVertices(const AcDbPolyline* p, const std::vector<V>& expected, double tolerance = 1e-12)
{
    const auto got = VerticesOf(p);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, expected[i].x, tolerance) << "vertex " << i;
        EXPECT_NEAR(got[i].y, expected[i].y, tolerance) << "vertex " << i;
        EXPECT_NEAR(got[i].bulge, expected[i].bulge, tolerance) << "bulge " << i;
    }
}

TEST(RoundingPolyline, ArcsTurnTowardTheInnerSideOfTheCorner)
{
    struct Case {
        int side, dir;
        double sign;
    };
    // A bulge is the tangent of a quarter of the arc's sweep, so a quarter turn of pi/2 gives
    // tan(pi/8), about 0.4142.
    const double b = std::tan(kPi / 2 / 4);
    // The expected sign is minus side times dir: side 1 with dir -1 gives a counter-clockwise arc
    // (+), and flipping either value alone flips the arc.
    for (const Case c : {Case{1, -1, 1}, Case{1, 1, -1}, Case{-1, -1, -1}, Case{-1, 1, 1}}) {
        SCOPED_TRACE(std::to_string(c.side) + " " + std::to_string(c.dir));
        keluaZaokrozitev1 r(1);
        r.m_inputSide = c.side;
        r.m_inputDir = c.dir;
        r.m_points[0] = Pt(-12, 0);
        r.m_points[1] = Pt(0, 12);
        r.m_angles[0] = kPi / 2;
        AcDbPolyline* p = nullptr;
        I::createPoly(r, p);
        std::unique_ptr<AcDbPolyline> owned(p);
        // The bulge belongs to the vertex its arc starts from, so the closing vertex carries 0.
        ExpectVertices(p, {{-12, 0, c.sign * b}, {0, 12, 0}});
    }
}

TEST(RoundingPolyline, NoPointsNoPolyline)
{
    keluaZaokrozitev r;
    // The pointer is not null on entry, so the null checked below can come only from createPoly
    // writing its argument.
    AcDbPolyline* p = reinterpret_cast<AcDbPolyline*>(&r);  // anything but null
    I::createPoly(r, p);
    EXPECT_EQ(p, nullptr);
}

TEST(RoundingPolyline, DirectionsCountCounterClockwiseFromX)
{
    keluaZaokrozitev r;
    struct Case {
        double x, y, angle;
    };
    // The results do not share one range: (-1,-1) gives 225 degrees, not -135, yet straight down
    // gives -90, not 270. The zero vector has no direction and yields 0.
    const Case cases[] = {{1, 0, 0},           {0, 1, kPi / 2},         {-1, 0, kPi},
                          {-1, -1, 5 * kPi / 4}, {1, -1, 7 * kPi / 4}, {0, -1, -kPi / 2},
                          {0, 0, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(I::getAngle(r, AcGeVector3d(c.x, c.y, 0)), c.angle, 1e-15) << c.x << "," << c.y;
}

TEST(RoundingPolyline, CentreAndSignedRadiusOfAnArcSegment)
{
    keluaZaokrozitev r;
    struct Case {
        const char* name;
        AcGePoint3d a, b;
        double bulge, radius;
        AcGePoint3d centre;
    };
    // The radius is chord * (1 + b*b) / (4 * b) and takes the sign of the bulge: chord 10 with
    // bulge 1 gives 10 * 2 / 4 = 5. Beyond a half circle (bulge above 1) the centre changes to the
    // other side of the chord, which the three-quarter cases cover.
    const Case cases[] = {
        {"half circle", Pt(0, 0), Pt(10, 0), 1.0, 5, Pt(5, 0)},
        {"half circle clockwise", Pt(0, 0), Pt(10, 0), -1.0, -5, Pt(5, 0)},
        {"quarter circle", Pt(10, 0), Pt(0, 10), std::tan(kPi / 8), 10, Pt(0, 0)},
        {"three quarters", Pt(10, 0), Pt(0, -10), std::tan(3 * kPi / 8), 10, Pt(0, 0)},
        {"three quarters clockwise", Pt(0, -10), Pt(10, 0), -std::tan(3 * kPi / 8), -10, Pt(0, 0)},
    };
    for (const Case& c : cases) {
        AcGePoint3d centre;
        EXPECT_NEAR(I::getArcCenterRadius(r, c.a, c.b, c.bulge, centre), c.radius, 1e-12) << c.name;
        ExpectNear(centre, c.centre, 1e-12, c.name);
    }
}

TEST(RoundingPolyline, EitherHalfOfAQuarterCircle)
{
    keluaZaokrozitev r;
    const AcGePoint3d middle(10 * std::cos(kPi / 4), 10 * std::sin(kPi / 4), 0);
    // Part 0 is the piece before the cutting point and part 1 the piece after it; cut in the
    // middle, both sweep pi/4 and so have bulge tan(pi/16).
    for (int part : {0, 1})
        EXPECT_NEAR(I::getArcSubDivisionBulge(r, Pt(10, 0), Pt(0, 10), std::tan(kPi / 8), middle, part),
                    std::tan(kPi / 16), 1e-15)
            << part;
    // Clockwise, cut a quarter of the way: the parts keep the sign.
    const AcGePoint3d quarter(10 * std::cos(kPi / 8), -10 * std::sin(kPi / 8), 0);
    // The cut lies 22.5 degrees into the 90, so the first piece sweeps pi/8 and the second 3*pi/8.
    // The angles add up to the whole, the bulges do not.
    EXPECT_NEAR(I::getArcSubDivisionBulge(r, Pt(10, 0), Pt(0, -10), -std::tan(kPi / 8), quarter, 0),
                -std::tan(kPi / 32), 1e-15);
    EXPECT_NEAR(I::getArcSubDivisionBulge(r, Pt(10, 0), Pt(0, -10), -std::tan(kPi / 8), quarter, 1),
                -std::tan(3 * kPi / 32), 1e-15);
}

TEST(RoundingPolyline, PiecesBetweenTwoDistances)
{
    keluaZaokrozitev r;
    const auto straight = Polyline({{0, 0, 0}, {40, 0, 0}});
    // A line, a half circle below the axis (centre (15, 0)), a line.
    const auto mixed = Polyline({{0, 0, 0}, {10, 0, 1}, {20, 0, 0}, {30, 0, 0}});
    // A quarter of the circle of radius 5, which is half the length of the arc. Distance 10 +
    // halfArc is therefore the lowest point (15, -5), and the arc ends at 10 + 5*pi.
    const double halfArc = 2.5 * kPi;
    const double b8 = std::tan(kPi / 8);
    struct Case {
        const char* name;
        AcDbPolyline* source;
        double from, to;
        std::vector<V> piece;
    };
    // When from is greater than to, the piece runs backwards: the vertices change order, the
    // bulges change sign, and each moves to the vertex where its arc now starts. An arc cut
    // partway gets the bulge of the sweep that is left, so half of the half circle has tan(pi/8)
    // instead of 1.
    const Case cases[] = {
        {"backwards on a line", straight.get(), 30, 10, {{30, 0, 0}, {10, 0, 0}}},
        {"clamped to the ends", straight.get(), -5, 50, {{0, 0, 0}, {40, 0, 0}}},
        {"forward into an arc", mixed.get(), 5, 10 + halfArc, {{5, 0, 0}, {10, 0, b8}, {15, -5, 0}}},
        {"backward out of an arc", mixed.get(), 10 + halfArc, 5, {{15, -5, -b8}, {10, 0, 0}, {5, 0, 0}}},
        {"backward across a whole arc", mixed.get(), 15 + 5 * kPi, 5, {{25, 0, 0}, {20, 0, -1}, {10, 0, 0}, {5, 0, 0}}},
        {"within one arc", mixed.get(), 10 + halfArc, 10 + 3 * halfArc / 2,
         {{15, -5, std::tan(kPi / 16)}, {15 + 5 * std::cos(kPi / 4), -5 * std::sin(kPi / 4), 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null target makes getPolylineSegment create the polyline, which then belongs to the
        // caller.
        AcDbPolyline* out = nullptr;
        ASSERT_TRUE(I::getPolylineSegment(r, c.from, c.to, c.source, out));
        std::unique_ptr<AcDbPolyline> owned(out);
        ExpectVertices(out, c.piece, 1e-9);
    }
}

TEST(RoundingPolyline, PiecesAreAppendedAndEmptyOnesRefused)
{
    keluaZaokrozitev r;
    const auto straight = Polyline({{0, 0, 0}, {40, 0, 0}});
    // The target already has a vertex with a bulge; both must survive the append, although that
    // bulge now bends the segment leading to the first new vertex.
    auto out = Polyline({{-5, 5, 0.5}});
    AcDbPolyline* target = out.get();
    ASSERT_TRUE(I::getPolylineSegment(r, 30, 10, straight.get(), target));
    ASSERT_EQ(target, out.get());
    ExpectVertices(target, {{-5, 5, 0.5}, {30, 0, 0}, {10, 0, 0}});

    // A length of 0.0000005 already counts as empty. A refused piece must add no vertex to the
    // target.
    EXPECT_FALSE(I::getPolylineSegment(r, 10, 10.0000005, straight.get(), target));
    EXPECT_FALSE(I::getPolylineSegment(r, 50, 60, straight.get(), target));  // both clamped to the end
    EXPECT_EQ(target->numVerts(), 3u);
    AcDbPolyline* none = nullptr;
    EXPECT_FALSE(I::getPolylineSegment(r, 0, 10, nullptr, none));
    // With a null target a refusal leaves it null, so there is no empty polyline for the caller to
    // free.
    EXPECT_FALSE(I::getPolylineSegment(r, 10, 10.0000005, straight.get(), none));
    EXPECT_EQ(none, nullptr);
}

TEST(RoundingPolyline, ReversingTurnsOrderAndBulges)
{
    keluaZaokrozitev r;
    struct Case {
        bool closed;
        std::vector<V> reversed;
    };
    const std::vector<V> path = {{0, 0, 0.1}, {10, 0, 0.2}, {10, 10, 0.3}};
    // The 0.3 on the last vertex belongs to the closing segment. Reversed and closed, the path
    // keeps its first vertex, and that segment now runs from (0,0) to (10,10) with -0.3. Reversed
    // and open, the path starts at the old end, and -0.3 rides along unused on the last vertex.
    const Case cases[] = {
        {false, {{10, 10, -0.2}, {10, 0, -0.1}, {0, 0, -0.3}}},
        {true, {{0, 0, -0.3}, {10, 10, -0.2}, {10, 0, -0.1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closed ? "closed" : "open");
        auto owned = Polyline(path, c.closed);
        AcDbPolyline* p = owned.get();
        ASSERT_TRUE(I::getReversedPolyline(r, p));
        ExpectVertices(p, c.reversed);
        EXPECT_EQ(p->isClosed(), c.closed);
        // Reversing twice must give back the path exactly, including the bulge that an open
        // polyline does not draw.
        ASSERT_TRUE(I::getReversedPolyline(r, p));
        ExpectVertices(p, path);
    }
    AcDbPolyline* none = nullptr;
    EXPECT_FALSE(I::getReversedPolyline(r, none));
}

TEST(RoundingPolyline, JoiningAppendsTheSourceFromAVertexOn)
{
    keluaZaokrozitev r;
    auto target = Polyline({{0, 0, 0.25}});
    auto source = Polyline({{1, 1, 0.1}, {2, 2, 0.2}, {3, 3, 0}});
    AcDbPolyline* t = target.get();
    AcDbPolyline* s = source.get();
    // Starting at vertex 1 leaves out (1,1), as a caller needs when the two pieces meet in a
    // common point. The target's 0.25 stays and now bends the joint to (2,2).
    I::setPoints(r, t, s, 1);
    ExpectVertices(t, {{0, 0, 0.25}, {2, 2, 0.2}, {3, 3, 0}});
}

}  // namespace
