/*
 * Checks the planar geometry under the hatching: reversing and restarting polylines, intersecting
 * segments with polylines, circles and each other, the inside test, and angle and bulge
 * arithmetic. Poly builds an input from vertices, and Samples with SameShape compare two curves by
 * points at equal stations, so a differing vertex count doesn't matter. The last test runs the
 * same queries by a full walk and through a PolylineSegmentIndex and demands identical hits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "hatch_geometry.h"
#include "polyline_stations.h"

namespace {

// The bulge is the tangent of a quarter of the arc's sweep, for the segment leaving this vertex: 0
// is straight, 1 a counterclockwise half circle, and a negative value runs clockwise.
struct V {
    double x, y, bulge;
};

std::unique_ptr<AcDbPolyline> Poly(const std::vector<V>& vertices, bool closed = false)
{
    auto p = std::make_unique<AcDbPolyline>();
    for (const V& v : vertices)
        p->addVertexAt(p->numVerts(), AcGePoint2d(v.x, v.y), v.bulge);
    p->setClosed(closed);
    return p;
}

// Points along the polyline every 0.25 of its length, to compare shapes.
std::vector<AcGePoint3d> Samples(const AcDbPolyline* p)
{
    // Gives 41 points, both ends included. The station is scaled by the polyline's own length, so
    // i = 20 is halfway along whatever the length is.
    std::vector<AcGePoint3d> out;
    const double length = PolylineLength(p);
    for (int i = 0; i <= 40; ++i)
        out.push_back(PointAtStation(p, length * i / 40.0));
    return out;
}

// Takes b by value because a reversed comparison flips it in place. Both lists must be equally
// long, which holds for two results of Samples.
bool SameShape(const std::vector<AcGePoint3d>& a, std::vector<AcGePoint3d> b, bool reversed)
{
    if (reversed)
        std::reverse(b.begin(), b.end());
    for (size_t i = 0; i < a.size(); ++i)
        if (std::hypot(a[i].x - b[i].x, a[i].y - b[i].y) > 1e-6)
            return false;
    return true;
}

TEST(HatchGeometry, ReversingAnOpenPolylineKeepsTheArcShape)
{
    auto p = Poly({{0, 0, 0}, {10, 0, 0.5}, {20, 0, 0}});
    const auto before = Samples(p.get());
    ASSERT_EQ(ReversePolyline(p.get()), 1);
    // The arc lay on the second segment, from (10,0) to (20,0), with bulge 0.5. After reversal it
    // is the first segment, from (20,0) to (10,0), and since it is run the other way its sign
    // flips to -0.5.
    double b = 0;
    p->getBulgeAt(0, b);
    EXPECT_DOUBLE_EQ(b, -0.5);
    EXPECT_TRUE(SameShape(before, Samples(p.get()), true));
    EXPECT_EQ(ReversePolyline(nullptr), 0);
}

TEST(HatchGeometry, ReversedCopyOfAClosedPolylineStaysClosedAndKeepsItsStart)
{
    auto p = Poly({{0, 0, 0}, {10, 0, 1.0}, {10, 10, 0}, {0, 10, 0}}, true);
    AcDbPolyline* copy = nullptr;
    ASSERT_EQ(ReversedPolylineCopy(p.get(), &copy), 1);
    // The copy is handed over to the caller, so it goes straight into a unique_ptr and is freed
    // even if a later check fails.
    std::unique_ptr<AcDbPolyline> owned(copy);
    EXPECT_TRUE(owned->isClosed());
    AcGePoint3d first;
    owned->getPointAt(0, first);
    EXPECT_EQ(first, AcGePoint3d(0, 0, 0));
    EXPECT_NEAR(PolylineLength(owned.get()), PolylineLength(p.get()), 1e-9);
}

TEST(HatchGeometry, RestartInsideAnArcSplitsItIntoTwoArcsOfTheSameCurve)
{
    // A closed polyline whose second segment is a half circle.
    auto p = Poly({{0, 0, 0}, {10, 0, 1.0}, {10, 10, 0}, {0, 10, 0}}, true);
    const double length = PolylineLength(p.get());
    // The first side is 10 long and the half circle of radius 5 is 5 pi long, so this station is
    // the middle of the arc, at (15, 5).
    const AcGePoint3d onArc = PointAtStation(p.get(), 10.0 + 5.0 * std::numbers::pi / 2.0);
    RestartClosedPolyline(p.get(), onArc);
    // Four vertices plus the one put in at the split. The unchanged length below shows that the
    // two new arcs together still cover the old one.
    EXPECT_EQ(p->numVerts(), 5u);
    AcGePoint3d first;
    p->getPointAt(0, first);
    EXPECT_NEAR(first.x, onArc.x, 1e-9);
    EXPECT_NEAR(first.y, onArc.y, 1e-9);
    EXPECT_NEAR(PolylineLength(p.get()), length, 1e-9);
    // Back on the old start, the curve is the original one.
    RestartClosedPolyline(p.get(), AcGePoint3d(0, 0, 0));
    auto original = Poly({{0, 0, 0}, {10, 0, 1.0}, {10, 10, 0}, {0, 10, 0}}, true);
    // Compares by station, so the check holds whether or not the vertex from the split is still in
    // the polyline.
    EXPECT_TRUE(SameShape(Samples(original.get()), Samples(p.get()), false));
}

TEST(HatchGeometry, RestartAtTheFirstVertexChangesNothing)
{
    auto p = Poly({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, true);
    RestartClosedPolyline(p.get(), AcGePoint3d(0, 0, 0));
    AcGePoint3d first;
    p->getPointAt(0, first);
    EXPECT_EQ(first, AcGePoint3d(0, 0, 0));
    EXPECT_EQ(p->numVerts(), 3u);
}

TEST(HatchGeometry, SegmentEndingOnAVertexGivesItOnce)
{
    auto p = Poly({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    HatchPointList hits;
    // The query ends exactly on (10, 0), which is the end of the first segment and the start of
    // the second. Both could report it, so a result of 1 shows that the repeat is dropped.
    EXPECT_EQ(IntersectSegmentWithPolyline(AcGePoint3d(5, -5, 0), AcGePoint3d(10, 0, 0), p.get(), hits, true, 1e-6),
              1);
    EXPECT_NEAR(hits[0].x, 10.0, 1e-9);
}

TEST(HatchGeometry, SegmentAcrossAnArcFindsOnlyThePointsWithinItsSweep)
{
    // Upper half circle of radius 5 about (5, 0), run clockwise from (0,0) to (10,0).
    auto p = Poly({{0, 0, -1.0}, {10, 0, 0}});
    HatchPointList hits;
    // The line x = 5 meets the full circle at (5, 5) and (5, -5), but the arc covers the upper
    // half, so one hit is left.
    EXPECT_EQ(IntersectSegmentWithPolyline(AcGePoint3d(5, -10, 0), AcGePoint3d(5, 10, 0), p.get(), hits, true, 1e-6),
              1);
    EXPECT_NEAR(hits[0].y, 5.0, 1e-9);
    // The list is kept when not cleared.
    EXPECT_EQ(IntersectSegmentWithPolyline(AcGePoint3d(-1, 3, 0), AcGePoint3d(11, 3, 0), p.get(), hits, false, 1e-6),
              3);
}

TEST(HatchGeometry, NearestPointInDirection)
{
    HatchPointList points;
    points.append(AcGePoint3d(-1, 0, 0));
    points.append(AcGePoint3d(3, 0, 0));
    points.append(AcGePoint3d(2, 0, 0));
    AcGePoint3d out;
    double d = 0;
    // Along +x the point at -1 lies behind the origin and drops out although it is the closest,
    // and 2 beats 3.
    EXPECT_TRUE(NearestPointInDirection(AcGePoint3d(0, 0, 0), points, AcGeVector3d(1, 0, 0), out, d));
    EXPECT_EQ(out, AcGePoint3d(2, 0, 0));
    // A zero direction switches the filter off, so the point at -1 wins with distance 1.
    EXPECT_TRUE(NearestPointInDirection(AcGePoint3d(0, 0, 0), points, AcGeVector3d(0, 0, 0), out, d));
    EXPECT_EQ(out, AcGePoint3d(-1, 0, 0));
    // Nothing lies towards +y. On failure the outputs are overwritten with NoPoint() and -1, so a
    // caller can't go on with the values of the previous call.
    EXPECT_FALSE(NearestPointInDirection(AcGePoint3d(0, 0, 0), points, AcGeVector3d(0, 1, 0), out, d));
    EXPECT_EQ(out, NoPoint());
    EXPECT_DOUBLE_EQ(d, -1.0);
    EXPECT_FALSE(NearestPointInDirection(AcGePoint3d(0, 0, 0), HatchPointList(), AcGeVector3d(1, 0, 0), out, d));
}

TEST(HatchGeometry, InsideTestDoesNotCountAPointOnTheBoundary)
{
    auto square = Poly({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
    const AcGeVector3d diagonal(1, 1, 0);
    // From the centre the diagonal leaves through the corner (10, 10), where two sides meet, so
    // that corner must not count as two crossings.
    EXPECT_TRUE(IsPointInsidePolyline(AcGePoint3d(5, 5, 0), diagonal, square.get()));
    EXPECT_FALSE(IsPointInsidePolyline(AcGePoint3d(15, 5, 0), diagonal, square.get()));
    // From the bottom edge the ray into the square counts as inside, away from it outside.
    EXPECT_TRUE(IsPointInsidePolyline(AcGePoint3d(5, 0, 0), AcGeVector3d(0, 1, 0), square.get()));
    // The start point itself is on the boundary and is not counted. Downwards nothing else is met,
    // while the upward ray above still crosses the top side at (5, 10).
    EXPECT_FALSE(IsPointInsidePolyline(AcGePoint3d(5, 0, 0), AcGeVector3d(0, -1, 0), square.get()));
}

// One segment a-b against another c-d. The result is 1 when they share a point, 0 when linesOnly
// is set and only their extended lines meet, and -1 when there is no point to give.
struct SegmentCase {
    AcGePoint3d a, b, c, d;
    bool linesOnly;
    int result;
    AcGePoint3d hit;
};

TEST(HatchGeometry, IntersectSegments2d)
{
    const std::vector<SegmentCase> cases = {
        {{0, 0, 0}, {10, 10, 0}, {0, 10, 0}, {10, 0, 0}, false, 1, {5, 5, 0}},     // crossing
        {{0, 0, 0}, {1, 1, 0}, {0, 10, 0}, {10, 0, 0}, false, -1, NoPoint()},      // short of it
        {{0, 0, 0}, {1, 1, 0}, {0, 10, 0}, {10, 0, 0}, true, 0, {5, 5, 0}},        // the lines meet
        {{5, -5, 0}, {5, 5, 0}, {0, 2, 0}, {10, 2, 0}, false, 1, {5, 2, 0}},       // one vertical
        {{1, 0, 0}, {1, 4, 0}, {1, 2, 0}, {1, 9, 0}, false, 1, {1, 2, 0}},         // both vertical, overlap
        {{0, 0, 0}, {4, 0, 0}, {2, 0, 0}, {9, 0, 0}, false, 1, {2, 0, 0}},         // collinear overlap
        {{0, 0, 0}, {4, 0, 0}, {0, 1, 0}, {4, 1, 0}, false, -1, NoPoint()},        // parallel
    };
    // Cases two and three use the same input: y = x and y = 10 - x meet at (5, 5), beyond the end
    // (1, 1), so linesOnly decides between -1 and 0. For the two overlaps a single point of the
    // common stretch is returned, such as (1, 2) for 1 to 4 against 2 to 9.
    for (const auto& c : cases) {
        AcGePoint3d hit;
        EXPECT_EQ(IntersectSegments2d(c.a, c.b, c.c, c.d, hit, c.linesOnly, 1e-6), c.result);
        EXPECT_NEAR(hit.x, c.hit.x, 1e-9);
        EXPECT_NEAR(hit.y, c.hit.y, 1e-9);
        EXPECT_NEAR(hit.z, c.hit.z, 1e-9);
    }
}

TEST(HatchGeometry, SegmentWithCircleSetsABitPerRootWithinTheSegment)
{
    AcGePoint3d h1, h2;
    // At y = 3 a circle of radius 5 is met at x = -4 and x = 4. Both lie within the segment, so
    // bits 1 and 2 add up to 3. The check on h1 takes the absolute value and so leaves open which
    // root comes first.
    EXPECT_EQ(IntersectSegmentWithCircle(AcGePoint3d(0, 0, 0), 5, AcGePoint3d(-10, 3, 0), AcGePoint3d(10, 3, 0), h1,
                                         h2, 1e-6),
              3);
    EXPECT_NEAR(std::fabs(h1.x), 4.0, 1e-9);
    // This segment starts inside the circle at x = 0, so the root at -4 falls away, its output is
    // NoPoint(), and bit 1 alone remains.
    EXPECT_EQ(IntersectSegmentWithCircle(AcGePoint3d(0, 0, 0), 5, AcGePoint3d(0, 3, 0), AcGePoint3d(10, 3, 0), h1, h2,
                                         1e-6),
              1);
    EXPECT_NEAR(h1.x, 4.0, 1e-9);
    EXPECT_EQ(h2, NoPoint());
    EXPECT_EQ(IntersectSegmentWithCircle(AcGePoint3d(0, 0, 0), 5, AcGePoint3d(-10, 6, 0), AcGePoint3d(10, 6, 0), h1,
                                         h2, 1e-6),
              -1);
}

TEST(HatchGeometry, AnglesAndBulges)
{
    EXPECT_NEAR(DirectionAngle(AcGeVector3d(0, -1, 0)), 1.5 * std::numbers::pi, 1e-12);
    EXPECT_NEAR(DirectionAngle(AcGeVector3d(-1, 0, 0)), std::numbers::pi, 1e-12);
    // From 90 degrees to 0 degrees, the flag set gives the counterclockwise way of 270 degrees;
    // unset, it gives the short way with its sign, -90 degrees.
    EXPECT_NEAR(SweepAngle(AcGeVector3d(0, 1, 0), AcGeVector3d(1, 0, 0), true), 1.5 * std::numbers::pi, 1e-12);
    EXPECT_NEAR(SweepAngle(AcGeVector3d(0, 1, 0), AcGeVector3d(1, 0, 0), false), -0.5 * std::numbers::pi, 1e-12);
    AcGePoint3d centre;
    // Bulge -1 over a chord of 10 is a half circle, so the centre is the chord's midpoint and the
    // radius 5. The returned radius carries the sign of the bulge.
    EXPECT_NEAR(ArcCentreFromBulge(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), -1.0, centre), -5.0, 1e-12);
    EXPECT_NEAR(centre.x, 5.0, 1e-12);
    EXPECT_NEAR(centre.y, 0.0, 1e-12);
    // Half of a half circle is a quarter circle.
    EXPECT_NEAR(PartialArcBulge(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 1.0, AcGePoint3d(5, -5, 0), 1),
                std::tan(std::numbers::pi / 8.0), 1e-12);
    // Counterclockwise from (0,0) to (10,0) the arc passes below the chord. The point (5, 5) is on
    // the same circle but on the other half, so the radius alone must not decide.
    EXPECT_TRUE(IsPointOnArc(AcGePoint3d(5, -5, 0), AcGePoint3d(5, 0, 0), AcGePoint3d(0, 0, 0),
                             AcGePoint3d(10, 0, 0), 1, 1e-6));
    EXPECT_FALSE(IsPointOnArc(AcGePoint3d(5, 5, 0), AcGePoint3d(5, 0, 0), AcGePoint3d(0, 0, 0),
                              AcGePoint3d(10, 0, 0), 1, 1e-6));
}

}  // namespace

// The indexed query must give exactly the hits of the full walk, in the same
// order, also for queries grazing vertices, running along pieces, nearly
// level or plumb, and far longer than the polyline.
TEST(HatchGeometry, IndexedSegmentQueryGivesTheHitsOfTheFullWalk)
{
    std::vector<V> wavy;
    for (int i = 0; i <= 400; ++i) {
        const double x = 5000000.0 + i * 2.5;
        // A bulge of -1.6 sweeps more than a half circle, so such an arc reaches out beyond the
        // ends of its chord. An index that boxed the vertices alone would miss hits there.
        const double bulge = i % 7 == 3 ? 0.4 : (i % 11 == 5 ? -1.6 : 0.0);
        wavy.push_back({x, 300000.0 + 3.0 * std::sin(x / 7.0) + (i % 50 == 0 ? 40.0 : 0.0), bulge});
    }
    wavy.push_back({5000500.0, 300000.0, 0.0});  // a level run
    wavy.push_back({5000500.0, 300050.0, 0.0});  // a plumb run
    const auto open = Poly(wavy);
    const auto closed = Poly(wavy, true);
    // The first segment has length zero, and the bulge of 0.5 follows it, so both query forms have
    // to cope with a degenerate piece.
    const auto tiny = Poly({{0, 0, 0}, {0, 0, 0.5}, {1, 0, 0}});
    for (const AcDbPolyline* p : {open.get(), closed.get(), tiny.get()}) {
        const PolylineSegmentIndex index(p);
        const auto& v = p->vertexData();
        std::vector<std::pair<AcGePoint3d, AcGePoint3d>> queries;
        for (size_t i = 0; i < v.size(); i += 3) {
            const AcGePoint3d at(v[i].x, v[i].y, 0.0);
            // The tilt of 1e-7 depends on the reach: over 1 unit it moves the end by 1e-7, below
            // the tolerance of 1e-6, but over 1e9 units by 100.
            for (double angle : {0.0, 1e-7, 0.3, std::numbers::pi / 2.0, std::numbers::pi / 2.0 + 1e-7, 2.0}) {
                for (double reach : {1.0, 100000.0, 1e9}) {
                    const AcGeVector3d d(std::cos(angle), std::sin(angle), 0.0);
                    queries.emplace_back(at - reach * d, at + reach * d);
                    // Starts beside the vertex instead of passing through it, so these queries
                    // cross the pieces nearby at less regular places than the symmetric ones.
                    queries.emplace_back(at + AcGeVector3d(0.4, 0.3, 0.0), at + reach * d);
                }
            }
        }
        queries.emplace_back(AcGePoint3d(5000490.0, 300000.0, 0.0), AcGePoint3d(5000510.0, 300000.0, 0.0));
        // Covers the whole plumb piece from y = 300000 to 300050 and runs 10 past both ends, so it
        // is collinear with that piece.
        queries.emplace_back(AcGePoint3d(5000500.0, 299990.0, 0.0), AcGePoint3d(5000500.0, 300060.0, 0.0));
        for (const auto& [a, b] : queries) {
            HatchPointList walked, indexed;
            IntersectSegmentWithPolyline(a, b, p, walked, true, 1e-6);
            IntersectSegmentWithPolyline(a, b, index, indexed, true, 1e-6);
            ASSERT_EQ(walked.length(), indexed.length()) << a.x << "," << a.y << " -> " << b.x << "," << b.y;
            // Compares with == and no tolerance: the index may choose which segments are tried,
            // but has to leave the arithmetic and the order of hits alone. The length assertion
            // above keeps the indexing in range.
            for (int i = 0; i < walked.length(); ++i)
                ASSERT_TRUE(walked[i].x == indexed[i].x && walked[i].y == indexed[i].y);
        }
    }
}
