/*
 * Checks the plan geometry under the widening outlines: cutting sections from a polyline, crossing
 * tangents of two circles, cleaning point lists, offsetting, and turning a bus stop into a
 * widening record. Points travel as AcGePoint3d with the bulge of the segment that follows in z,
 * not a height. Polylines handed back through an out parameter belong to the caller, so the tests
 * put them in a unique_ptr. Expected values are worked out by hand or from the circle's own
 * equations.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "outline_geometry.h"

namespace {

// The z of each point becomes the bulge of the segment starting there: 0 for a line, the tangent
// of a quarter of the sweep for an arc.
std::unique_ptr<AcDbPolyline> Polyline(std::initializer_list<AcGePoint3d> points)
{
    AcGePoint3dArray a;
    for (const AcGePoint3d& p : points)
        a.append(p);
    return std::unique_ptr<AcDbPolyline>(PolylineFromPoints(a));
}

TEST(OutlineGeometry, SectionOfAStraightPolyline)
{
    auto line = Polyline({{0, 0, 0}, {10, 0, 0}});
    // The distances are given as 7 and 2 on purpose: their order does not matter, only direction
    // decides whether the section runs from 2 to 7 or back from 7 to 2.
    for (double direction : {1.0, -1.0}) {
        AcGePoint3dArray points;
        ExtractPolylineSection(line.get(), 7, 2, direction, nullptr, &points);
        ASSERT_EQ(points.length(), 2);
        EXPECT_EQ(points[0], AcGePoint3d(direction > 0 ? 2 : 7, 0, 0));
        EXPECT_EQ(points[1], AcGePoint3d(direction > 0 ? 7 : 2, 0, 0));
    }
}

TEST(OutlineGeometry, SectionKeepsRadiusAndSweepOfCutArcs)
{
    // Radius 50 arc of 300 degrees counter-clockwise, then a line.
    const double sweep = 300.0 * std::numbers::pi / 180.0;
    const double r = 50.0;
    // The arc leaves the origin along +x about the centre (0, 50), so its start lies at -90
    // degrees and its end at 210, which is about (-43.30, 25).
    const AcGePoint3d end(r * std::cos(sweep - std::numbers::pi / 2), r + r * std::sin(sweep - std::numbers::pi / 2), 0);
    auto path = Polyline({{0, 0, std::tan(sweep / 4)}, {end.x, end.y, 0}, {end.x + 10, end.y, 0}});
    // The arc is 50 * 5.236 = 261.80 long. Cutting 10 off its start leaves 5.036 rad, more than
    // pi; 10 to 60 is 1 rad; the last case takes the final 20 of the arc, 0.4 rad, and 5 of the
    // line.
    struct Case {
        double d1, d2, sweep;
    } cases[] = {
        {10, r * sweep, sweep - 10 / r},           // beyond a half circle: the long way round
        {10, 60, 50 / r},                          // a short piece inside the arc
        {r * sweep - 20, r * sweep + 5, 20 / r},   // into the line after it
    };
    for (const Case& c : cases) {
        AcGePoint3dArray points;
        AcDbPolyline* out = nullptr;
        ExtractPolylineSection(path.get(), c.d1, c.d2, 1.0, &out, &points);
        // Owned before the first ASSERT, which returns from the test when it fails and would
        // otherwise leak the polyline.
        std::unique_ptr<AcDbPolyline> section(out);
        ASSERT_GE(points.length(), 2);
        EXPECT_NEAR(4 * std::atan(points[0].z), c.sweep, 1e-9) << c.d1 << " " << c.d2;
        double length = 0;
        // A polyline's parameter at a vertex is the vertex index, so the last index gives the
        // whole length.
        section->getDistAtParam(section->numVerts() - 1, length);
        EXPECT_NEAR(length, c.d2 - c.d1, 1e-6) << c.d1 << " " << c.d2;
    }
    // A section ending on a vertex ends with that vertex.
    AcGePoint3dArray points;
    // The end falls on the vertex between arc and line, so no piece of the line may follow, and
    // the last point carries bulge 0.
    ExtractPolylineSection(path.get(), 0, r * sweep, 1.0, nullptr, &points);
    ASSERT_EQ(points.length(), 2);
    EXPECT_NEAR(points[1].x, end.x, 1e-9);
    EXPECT_EQ(points[1].z, 0.0);
}

TEST(OutlineGeometry, CrossTangentsOfTwoCircles)
{
    AcGePoint3d t1a, t2a, t1b, t2b;
    // The centres are exactly 3 + 2 apart, so both tangents fall together and all four points are
    // the point of contact. One unit closer, the circles overlap and the result is 0.
    EXPECT_EQ(CircleCrossTangents({0, 0, 0}, 3, {5, 0, 0}, 2, &t1a, &t2a, &t1b, &t2b), 1);
    for (const AcGePoint3d& t : {t1a, t2a, t1b, t2b})
        EXPECT_TRUE(t.isEqualTo({3, 0, 0}));
    EXPECT_EQ(CircleCrossTangents({0, 0, 0}, 3, {4, 0, 0}, 2, &t1a, nullptr, nullptr, nullptr), 0);

    // With (1 + 1) / 4 = 0.5 the touching points lie 60 degrees off the line of centres: (0.5,
    // ±0.866) on the first circle and (3.5, ∓0.866) on the second.
    ASSERT_EQ(CircleCrossTangents({0, 0, 0}, 1, {4, 0, 0}, 1, &t1a, &t2a, &t1b, &t2b), 1);
    // Both tangents cross at the midpoint and touch each circle once.
    for (auto [a, b] : {std::pair{t1a, t2a}, std::pair{t1b, t2b}}) {
        EXPECT_NEAR(a.distanceTo({0, 0, 0}), 1, 1e-12);
        EXPECT_NEAR(b.distanceTo({4, 0, 0}), 1, 1e-12);
        EXPECT_NEAR((a.y + b.y) / 2, 0, 1e-12);
        EXPECT_NEAR((a.x + b.x) / 2, 2, 1e-12);
    }
    EXPECT_NE(t1a, t1b);
}

// Touching circles at survey coordinates: their centres are rounded to
// 3.7e-9 m there, yet the circles still touch and meet on the line of centres.
TEST(OutlineGeometry, CirclesTouchingAtSurveyCoordinatesTouch)
{
    const AcGePoint3d c1(32500102.951598383, 5600050.253335070, 0);
    const double r1 = 40, r2 = 40;
    // Steps of 10 degrees, shifted by 0.1 rad so that no direction is parallel to an axis and both
    // coordinates of c2 get rounded.
    for (int step = 0; step < 36; ++step) {
        const double a = step * std::numbers::pi / 18 + 0.1;
        const AcGePoint3d c2(c1.x + (r1 + r2) * std::cos(a), c1.y + (r1 + r2) * std::sin(a), 0);
        const AcGePoint3d mid(c1.x + r1 * std::cos(a), c1.y + r1 * std::sin(a), 0);
        AcGePoint3d t1a, t2a, t1b, t2b;
        ASSERT_EQ(CircleCrossTangents(c1, r1, c2, r2, &t1a, &t2a, &t1b, &t2b), 1) << a;
        // Taking a rounding gap of 4e-9 as real would turn the touching points by sqrt(2 * 4e-9 /
        // 80) = 1e-5 rad, or 0.4 mm at radius 40, far outside this limit.
        for (const AcGePoint3d& t : {t1a, t2a, t1b, t2b})
            EXPECT_LT(t.distanceTo(mid), 1e-6) << a;
    }
    // Overlapping by a tenth of a millimetre is still overlapping there.
    EXPECT_EQ(CircleCrossTangents(c1, r1, c1 + AcGeVector3d(r1 + r2 - 1e-4, 0, 0), r2, nullptr, nullptr, nullptr,
                                  nullptr),
              0);
}

TEST(OutlineGeometry, CleaningDropsCollinearAndRepeatedPoints)
{
    struct Case {
        std::vector<AcGePoint3d> in, out;
    } cases[] = {
        {{{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, {{0, 0, 0}, {10, 0, 0}}},
        {{{0, 0, 0}, {0, 5, 0}, {0, 10, 0}}, {{0, 0, 0}, {0, 10, 0}}},
        {{{0, 0, 0}, {5, 1, 0}, {10, 0, 0}}, {{0, 0, 0}, {5, 1, 0}, {10, 0, 0}}},
        // A point repeated beside an arc goes once; the arc's bulge stays.
        {{{0, 0, 0.2}, {0, 0, 0}, {10, 0, 0}}, {{0, 0, 0.2}, {10, 0, 0}}},
        {{{0, 0, 0}, {5, 0, 0.3}, {5, 0, 0.3}, {10, 0, 0}}, {{0, 0, 0}, {5, 0, 0.3}, {10, 0, 0}}},
        {{{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {1, 0, 0}}},
    };
    for (const Case& c : cases) {
        AcGePoint3dArray points;
        for (const AcGePoint3d& p : c.in)
            points.append(p);
        // The list is cleaned in place and the return value is the number of points removed, 1 for
        // three points reduced to two.
        EXPECT_EQ(CleanOutlinePoints(points), int(c.in.size() - c.out.size()));
        ASSERT_EQ(points.length(), int(c.out.size()));
        for (size_t i = 0; i < c.out.size(); ++i)
            EXPECT_EQ(points[int(i)], c.out[i]) << i;
    }
}

TEST(OutlineGeometry, OffsetReportsCornerRanges)
{
    // A left turn, so a positive distance lies on the outer side. There the offset runs 100 to
    // (100, -5), then 5 to (105, -5) and 5 to (105, 0), where the second leg's perpendicular meets
    // it: the range 100 to 110, held in x and y.
    auto corner = Polyline({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    struct Case {
        double distance;
        std::vector<AcGePoint3d> ranges;
    } cases[] = {
        {5.0, {{100, 110, 0}}},  // outside the turn: between the two perpendiculars at the corner
        {-5.0, {}},              // inside it the offset is cut short and has no such stretch
    };
    for (const Case& c : cases) {
        AcGePoint3dArray ranges;
        // A leftover entry shows that a successful call replaces the list, while the failing call
        // further down must leave it as it was.
        ranges.append(AcGePoint3d(1, 2, 0));
        AcDbPolyline* offset = nullptr;
        ASSERT_EQ(OffsetPolyline(corner.get(), c.distance, &offset, &ranges), 1);
        std::unique_ptr<AcDbPolyline> owned(offset);
        ASSERT_EQ(ranges.length(), int(c.ranges.size())) << c.distance;
        for (size_t i = 0; i < c.ranges.size(); ++i)
            EXPECT_TRUE(ranges[int(i)].isEqualTo(c.ranges[i])) << c.distance;
    }
    AcDbPolyline* none = nullptr;
    AcGePoint3dArray ranges;
    ranges.append(AcGePoint3d(1, 2, 0));
    EXPECT_EQ(OffsetPolyline(nullptr, 5, &none, &ranges), 0);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(ranges.length(), 1);
}

TEST(OutlineGeometry, BusStopAsWidening)
{
    // Only side, direction and station are set below, so the expected lengths and radii rest on
    // the sizes a new tbusstop starts with. Changing side or direction alone swaps the two lengths
    // and reverses the radii, 30, 20 becoming 20, 30 in the middle; changing both restores them.
    struct Case {
        int side, direction;
        double length1, length2;
        double r1, r2, r3, r4;
    } cases[] = {
        {1, 0, 22.506, 19.386, 40, 30, 20, 40},
        {-1, 1, 22.506, 19.386, 40, 30, 20, 40},
        {-1, 0, 19.386, 22.506, 40, 20, 30, 40},
        {1, 1, 19.386, 22.506, 40, 20, 30, 40},
    };
    for (const Case& c : cases) {
        tbusstop bus;
        bus.side = c.side;
        bus.direction = c.direction;
        bus.station = 120;
        twidening w;
        BusStopToWideningRecord(bus, w);
        // The expected lengths are written to three decimals, hence a tolerance of half the last
        // digit.
        EXPECT_NEAR(w.length1, c.length1, 5e-4);
        EXPECT_NEAR(w.length2, c.length2, 5e-4);
        EXPECT_NEAR(w.midLength, 6.750, 5e-4);
        EXPECT_EQ(w.r1, c.r1);
        EXPECT_EQ(w.r2, c.r2);
        EXPECT_EQ(w.r3, c.r3);
        EXPECT_EQ(w.r4, c.r4);
        EXPECT_EQ(w.type1, 3);
        EXPECT_EQ(w.type2, 3);
        EXPECT_EQ(w.offset, 3.0);
        EXPECT_EQ(w.station0, 120.0);
        EXPECT_EQ(w.speed, -1.0);
    }
}

}  // namespace
