/*
 * Checks five curve helpers against small polylines whose offsets, clips and end points can be
 * worked out by hand. Each test builds its own input, calls one helper and reads back both the
 * return value and the out argument, because a failed call must also leave the caller's pointer
 * alone. Curves handed back through a raw pointer belong to the caller and go into a unique_ptr.
 * The offset test also runs under a changed global tolerance, which has to be intact after each
 * call, whether it succeeds or fails.
 */
#include "curve_operations.h"

#include "islands_test_support.h"

#include "acad/dbcircle.h"
#include "acad/dbline.h"
#include "acad/gecontext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace islands_test;
using CurveOperations = IslandDrawingTest;
constexpr double kPi = std::numbers::pi;

// A straight edge with a notch 1 m wide and 10 m deep on its left: offset 3 m
// to the right, the notch has no room and the offset falls into two pieces.
std::unique_ptr<AcDbPolyline> NotchedEdge()
{
    return Polyline({{0, 0, 0}, {50, 0, 0}, {50, 10, 0}, {51, 10, 0}, {51, 0, 0}, {100, 0, 0}});
}

// Sets a tolerance nobody uses, and checks it comes back.
class ToleranceWatch {
public:
    // The old tolerance is copied in the initializer list, before the body overwrites the global
    // one; the destructor puts it back, so later tests don't inherit these values even when an
    // ASSERT leaves the test early.
    ToleranceWatch() : saved_(AcGeContext::gTol)
    {
        AcGeContext::gTol.setEqualPoint(3e-7);
        AcGeContext::gTol.setEqualVector(4e-9);
    }
    ~ToleranceWatch() { AcGeContext::gTol = saved_; }
    void ExpectRestored() const
    {
        // Exact comparison is right here: the values are assigned and restored, not computed.
        EXPECT_EQ(AcGeContext::gTol.equalPoint(), 3e-7);
        EXPECT_EQ(AcGeContext::gTol.equalVector(), 4e-9);
    }

private:
    AcGeTol saved_;
};

TEST_F(CurveOperations, OffsetResultsAndTheToleranceRestoredOnEveryPath)
{
    ToleranceWatch watch;
    AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    AcDbCurve* curve = nullptr;
    ASSERT_EQ(OffsetCurve(&line, 2.0, curve), 1);
    watch.ExpectRestored();
    std::unique_ptr<AcDbCurve> right(curve);
    auto* moved = AcDbPolyline::cast(right.get());
    ASSERT_NE(moved, nullptr);
    // The line runs along +x and a positive offset goes to the right of travel, so 2.0 moves it to
    // y = -2.
    EXPECT_NEAR(moved->vertexData()[0].y, -2.0, 1e-12);

    // Below 1e-6 the conversion itself is the result.
    curve = nullptr;
    ASSERT_EQ(OffsetCurve(&line, 5e-7, curve), 1);
    watch.ExpectRestored();
    std::unique_ptr<AcDbCurve> same(curve);
    auto* converted = AcDbPolyline::cast(same.get());
    ASSERT_NE(converted, nullptr);
    // An offset of 5e-7 that was really applied would give y = -5e-7, so the exact comparison with
    // 0.0 shows that no offset took place.
    EXPECT_EQ(converted->vertexData()[0].y, 0.0);
    EXPECT_EQ(converted->vertexData()[1].x, 10.0);

    // Two pieces are no result; the out curve stays as it was.
    auto strip = NotchedEdge();
    AcDbVoidPtrArray pieces;
    // The host is asked directly first, so that the 0 expected below comes from the split and not
    // from an offset that failed for another reason. The returned pieces belong to this test and
    // are deleted.
    ASSERT_EQ(strip->getOffsetCurves(3.0, pieces), Acad::eOk);
    ASSERT_EQ(pieces.length(), 2) << "the fixture must split";
    for (void* p : pieces)
        delete static_cast<AcDbCurve*>(p);
    // A non-null marker shows whether the out pointer is written. It points at a stack object, so
    // it must not be deleted or put in a unique_ptr.
    AcDbCurve* untouched = &line;
    EXPECT_EQ(OffsetCurve(strip.get(), 3.0, untouched), 0);
    EXPECT_EQ(untouched, &line);
    watch.ExpectRestored();

    AcDbCircle* none = nullptr;
    EXPECT_EQ(OffsetCurve(none, 2.0, untouched), 0);
    watch.ExpectRestored();
}

TEST_F(CurveOperations, ClipMakesANewPieceOrAppendsToAGivenOne)
{
    auto road = Polyline({{0, 0, 0}, {100, 0, std::tan(kPi / 8)}, {200, 100, 0}});
    AcDbPolyline* piece = nullptr;
    // The road is 100 m of line, then a quarter circle of radius 100. Going from station 150 back
    // to 50 reverses the piece: it starts 50 m into the arc, which is 0.5 radians, so the bulge is
    // tan(0.5 / 4) with its sign turned. Its vertices lie at stations 150, 100 and 50.
    ASSERT_TRUE(ClipCurveToWindow(150, 50, road.get(), piece));
    std::unique_ptr<AcDbPolyline> owned(piece);
    ASSERT_EQ(piece->numVerts(), 3u);
    EXPECT_NEAR(piece->vertexData()[0].bulge, -std::tan(0.5 / 4), 1e-12);
    EXPECT_NEAR(piece->vertexData()[2].x, 50, 1e-12);
    // The piece lies on the road, 100 m long.
    AcGePoint3d end;
    double length = 0;
    piece->getEndPoint(end);
    piece->getDistAtPoint(end, length);
    EXPECT_NEAR(length, 100, 1e-9);

    auto existing = Polyline({{-5, -5, 0.3}, {-1, -1, 0}});
    AcDbPolyline* given = existing.get();
    // The window reaches past both ends of the road, about 257 m long, and is cut to it. The
    // road's three vertices follow the two already there, giving five, and the old bulge of 0.3 is
    // kept.
    ASSERT_TRUE(ClipCurveToWindow(-50, 300, road.get(), given));
    EXPECT_EQ(given, existing.get());
    ASSERT_EQ(existing->numVerts(), 5u);
    EXPECT_EQ(existing->vertexData()[0].x, -5.0);
    EXPECT_EQ(existing->vertexData()[0].bulge, 0.3);
    EXPECT_EQ(existing->vertexData()[2].x, 0.0);
    EXPECT_NEAR(existing->vertexData()[4].x, 200, 1e-9);

    AcDbPolyline* nothing = nullptr;
    // A window 5e-7 wide gives no piece: a null pointer stays null, and a given polyline gets no
    // extra vertices.
    EXPECT_FALSE(ClipCurveToWindow(120, 120.0000005, road.get(), nothing));
    EXPECT_EQ(nothing, nullptr);
    EXPECT_FALSE(ClipCurveToWindow(120, 120.0000005, road.get(), given));
    EXPECT_EQ(existing->numVerts(), 5u);
}

TEST_F(CurveOperations, IntersectionsOfClippedOffsetPieces)
{
    auto along = Polyline({{0, 0, 0}, {100, 0, 0}});
    auto across = Polyline({{50, -50, 0}, {50, 50, 0}});
    struct Case {
        double aOffset, bOffset, x, y;
    };
    // Positive offsets lie right of travel: along moves to -y, across to +x.
    const Case cases[] = {{0, 0, 50, 0}, {5, 7, 57, -5}, {-5, 0, 50, 5}};
    for (const Case& c : cases) {
        AcGePoint3dArray points;
        ASSERT_TRUE(IntersectClippedOffsets(along.get(), 0, 100, c.aOffset, across.get(), 0, 100, c.bOffset, points));
        ASSERT_EQ(points.length(), 1);
        EXPECT_NEAR(points[0].x, c.x, 1e-9);
        EXPECT_NEAR(points[0].y, c.y, 1e-9);
    }
    // Pieces that do not meet, with a point already in the array.
    AcGePoint3dArray points;
    // Clipped to 40 m, along ends at x = 40 and cannot reach across at x = 50.
    EXPECT_FALSE(IntersectClippedOffsets(along.get(), 0, 40, 0, across.get(), 0, 100, 0, points));
    points.append(AcGePoint3d(1, 2, 3));
    // The result tells whether the array holds points, not whether this call added one: nothing is
    // found, yet the earlier point makes it true. A caller that reuses an array must compare
    // lengths.
    EXPECT_TRUE(IntersectClippedOffsets(along.get(), 0, 40, 0, across.get(), 0, 100, 0, points));
    EXPECT_EQ(points.length(), 1);
    // An empty window leaves no piece to intersect.
    AcGePoint3dArray none;
    EXPECT_FALSE(IntersectClippedOffsets(along.get(), 50, 50, 0, across.get(), 0, 100, 0, none));
}

TEST_F(CurveOperations, ReversalInPlace)
{
    auto closed = Polyline({{0, 0, 0.1}, {1, 0, 0.2}, {1, 1, 0.3}}, true);
    ASSERT_TRUE(ReversePolyline(closed.get()));
    const auto v = VerticesOf(*closed);
    ASSERT_EQ(v.size(), 3u);
    // The first vertex stays first and the others swap. The first segment is now the old closing
    // one from (1, 1) to (0, 0) run backwards, so vertex 0 takes its bulge of 0.3 with the sign
    // turned.
    EXPECT_EQ(v[0].x, 0);
    EXPECT_EQ(v[0].bulge, -0.3);
    EXPECT_EQ(v[1].y, 1);
    EXPECT_EQ(v[2].x, 1);
    EXPECT_EQ(v[2].y, 0);
    EXPECT_TRUE(closed->isClosed());
    EXPECT_FALSE(ReversePolyline(nullptr));
}

TEST_F(CurveOperations, ExtensionAlongTheEndDirections)
{
    struct Case {
        int mode;
        unsigned count;
        double firstX, lastX, lastY;
    };
    // Mode -1 extends the start, 1 the end and 2 both; 0 and 3 leave the polyline as it is. With 5
    // m the start moves from (0, 0) to (-5, 0) and the end from (10, 10) to (10, 15), each adding
    // one vertex.
    const Case cases[] = {{-1, 3, -5, 10, 10}, {1, 3, 0, 10, 15}, {2, 4, -5, 10, 15}, {0, 2, 0, 10, 10}, {3, 2, 0, 10, 10}};
    for (const Case& c : cases) {
        // Starts along +x, ends along +y (a counter-clockwise quarter circle).
        auto p = Polyline({{0, 0, std::tan(kPi / 8)}, {10, 10, 0}});
        ExtendPolylineEnds(p.get(), c.mode, 5);
        const auto v = VerticesOf(*p);
        ASSERT_EQ(v.size(), c.count) << c.mode;
        EXPECT_NEAR(v.front().x, c.firstX, 1e-9) << c.mode;
        EXPECT_NEAR(v.front().y, 0, 1e-9) << c.mode;
        EXPECT_NEAR(v.back().x, c.lastX, 1e-9) << c.mode;
        EXPECT_NEAR(v.back().y, c.lastY, 1e-9) << c.mode;
        EXPECT_EQ(v.back().bulge, 0.0);
    }
}

}  // namespace
