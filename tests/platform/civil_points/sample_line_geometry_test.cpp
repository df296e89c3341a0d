#include "civil/sample_line_geometry.h"
#include "civil/section_sources.h"
#include "civil/tin_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace vantor::civil;

namespace {

// Along +x from the origin: left of the alignment is +y.
AlignmentGeometry straightAlignment()
{
    AlignmentGeometry g;
    g.setStart({0, 0}, 0.0);
    g.appendLine(200);
    return g;
}

// A tangent, a left-turning arc and a right-turning spiral: sample lines on
// curves must still be normal to the alignment.
AlignmentGeometry curvedAlignment()
{
    AlignmentGeometry g;
    g.setStart({1000, 2000}, 0.4);
    g.setStartingStation(100);
    g.appendLine(60);
    g.appendArc(150, 120);
    g.appendSpiral(0, -200, 80);
    return g;
}

double planeZ(double x, double y) { return 100.0 + 0.02 * x - 0.05 * y; }

// A plane, sampled at both ends of a segment and at a few points between.
std::vector<Point3> samplePlane(Point2 a, Point2 b)
{
    std::vector<Point3> out;
    for (int i = 0; i <= 4; ++i) {
        const double t = i / 4.0;
        const double x = a.x + t * (b.x - a.x), y = a.y + t * (b.y - a.y);
        out.push_back({x, y, planeZ(x, y)});
    }
    return out;
}

// The plane over the box x in [0, 200], y in [-15, 15] only: a segment is
// clipped to the box and sampled at the clipped ends.
std::vector<Point3> sampleBox(Point2 a, Point2 b)
{
    double t0 = 0.0, t1 = 1.0;
    const double d[2] = {b.x - a.x, b.y - a.y};
    const double p[2] = {a.x, a.y};
    const double lo[2] = {0, -15}, hi[2] = {200, 15};
    for (int k = 0; k < 2; ++k) {
        if (d[k] == 0.0) {
            if (p[k] < lo[k] || p[k] > hi[k])
                return {};
            continue;
        }
        double u0 = (lo[k] - p[k]) / d[k], u1 = (hi[k] - p[k]) / d[k];
        if (u0 > u1)
            std::swap(u0, u1);
        t0 = std::max(t0, u0);
        t1 = std::min(t1, u1);
    }
    if (t0 > t1)
        return {};
    std::vector<Point3> out;
    for (double t : {t0, t1}) {
        const double x = a.x + t * (b.x - a.x), y = a.y + t * (b.y - a.y);
        out.push_back({x, y, planeZ(x, y)});
    }
    return out;
}

TEST(SampleLineGeometry, VerticesRunFromLeftThroughTheAlignmentToRight)
{
    struct Case {
        double station, left, right;
        std::vector<Point3> expected;
    };
    const Case cases[] = {
        {50, 10, 20, {{50, 10, 0}, {50, 0, 0}, {50, -20, 0}}},
        {0, 5, 5, {{0, 5, 0}, {0, 0, 0}, {0, -5, 0}}},
        {200, 0, 7, {{200, 0, 0}, {200, -7, 0}}}, // no left width: no repeated vertex
        {120, 3, 0, {{120, 3, 0}, {120, 0, 0}}},
        {200.5, 5, 5, {}},                          // beyond the end
        {50, -1, 5, {}},                            // negative width
    };
    const AlignmentGeometry g = straightAlignment();
    for (const Case& c : cases) {
        const auto v = sampleLineVertices(g, c.station, c.left, c.right);
        ASSERT_EQ(v.size(), c.expected.size()) << c.station;
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_NEAR(v[i].x, c.expected[i].x, 1e-12) << c.station;
            EXPECT_NEAR(v[i].y, c.expected[i].y, 1e-12) << c.station;
        }
    }
}

TEST(SampleLineGeometry, VerticesOnCurvesLieOnTheNormalAtTheStation)
{
    const AlignmentGeometry g = curvedAlignment();
    for (double station : {130.0, 200.0, 279.0, 300.0, 359.0}) {
        const auto v = sampleLineVertices(g, station, 12, 30);
        ASSERT_EQ(v.size(), 3u) << station;
        const double expectedOffsets[3] = {-12, 0, 30};
        for (int i = 0; i < 3; ++i) {
            double s = 0, o = 0;
            ASSERT_TRUE(g.stationOffset(v[i].x, v[i].y, s, o));
            EXPECT_NEAR(s, station, 1e-7) << station;
            EXPECT_NEAR(o, expectedOffsets[i], 1e-7) << station;
        }
        const auto ref = sampleLineReference(g, v);
        ASSERT_TRUE(ref);
        EXPECT_NEAR(ref->distance, 12, 1e-7);
        EXPECT_NEAR(ref->station, station, 1e-7);
        EXPECT_EQ(ref->direction, 1.0);
    }
}

TEST(SampleLineGeometry, ReferenceOfDrawnLines)
{
    struct Case {
        const char* what;
        std::vector<Point3> vertices;
        double distance, station, offset, direction;
    };
    const Case cases[] = {
        {"right to left", {{40, -8, 0}, {40, 12, 0}}, 8, 40, 0, -1},
        {"kinked, crossing in its second segment", {{10, 20, 0}, {13, 4, 0}, {13, -6, 0}}, std::hypot(3, 16) + 4, 13, 0, 1},
        {"vertex on the alignment", {{70, 6, 0}, {70, 0, 0}, {70, -6, 0}}, 6, 70, 0, 1},
        {"entirely right", {{90, -5, 0}, {90, -25, 0}}, 0, 90, 5, 1},
        {"entirely left, drawn towards it", {{90, 25, 0}, {90, 5, 0}}, 20, 90, -5, 1},
    };
    const AlignmentGeometry g = straightAlignment();
    for (const Case& c : cases) {
        const auto ref = sampleLineReference(g, c.vertices);
        ASSERT_TRUE(ref) << c.what;
        EXPECT_NEAR(ref->distance, c.distance, 1e-9) << c.what;
        EXPECT_NEAR(ref->station, c.station, 1e-9) << c.what;
        EXPECT_NEAR(ref->offset, c.offset, 1e-9) << c.what;
        EXPECT_EQ(ref->direction, c.direction) << c.what;
    }
    EXPECT_FALSE(sampleLineReference(g, {{-50, 5, 0}, {-50, -5, 0}})); // before the start
}

TEST(SampleLineGeometry, SectionAcrossAPlaneIsThePlane)
{
    const AlignmentGeometry g = curvedAlignment();
    for (double station : {150.0, 240.0, 330.0}) {
        for (bool reversed : {false, true}) {
            auto v = sampleLineVertices(g, station, 25, 15);
            if (reversed)
                std::reverse(v.begin(), v.end());
            const auto ref = sampleLineReference(g, v);
            ASSERT_TRUE(ref);
            const auto section = sampleSection(v, *ref, samplePlane);
            // Two segments of five samples, the shared vertex once.
            ASSERT_EQ(section.size(), 9u);
            EXPECT_NEAR(section.front().offset, -25, 1e-7);
            EXPECT_NEAR(section.back().offset, 15, 1e-7);
            for (size_t i = 0; i < section.size(); ++i) {
                if (i > 0) {
                    EXPECT_LT(section[i - 1].offset, section[i].offset);
                }
                StationLocation at;
                ASSERT_TRUE(g.pointLocation(station, section[i].offset, at));
                EXPECT_NEAR(section[i].elevation, planeZ(at.easting, at.northing), 1e-7)
                    << station << " " << section[i].offset;
            }
        }
    }
}

TEST(SampleLineGeometry, SectionEndsWhereTheSurfaceEnds)
{
    const AlignmentGeometry g = straightAlignment();
    struct Case {
        double station, left, right;
        double first, last;
        size_t count;
    };
    const Case cases[] = {
        {100, 40, 40, -15, 15, 3}, // wider than the surface on both sides
        {100, 10, 40, -10, 15, 3}, // on the right only
        {100, 0, 40, 0, 15, 2},    // a line right of the alignment only
    };
    for (const Case& c : cases) {
        const auto v = sampleLineVertices(g, c.station, c.left, c.right);
        const auto section = sampleSection(v, *sampleLineReference(g, v), sampleBox);
        ASSERT_EQ(section.size(), c.count) << c.left << " " << c.right;
        EXPECT_NEAR(section.front().offset, c.first, 1e-12);
        EXPECT_NEAR(section.back().offset, c.last, 1e-12);
        EXPECT_NEAR(section.back().elevation, planeZ(c.station, -c.last), 1e-12);
    }
    // A line beside the surface has no section.
    const std::vector<Point3> beside{{100, 20, 0}, {100, 40, 0}};
    EXPECT_TRUE(sampleSection(beside, *sampleLineReference(g, beside), sampleBox).empty());
}

} // namespace

namespace {

// The same through a triangulated surface: a tilted plane over
// x in [0, 200], y in [-15, 15] on a grid; linear interpolation is exact on a plane.
TEST(SampleLineGeometry, SectionOfATriangulatedPlaneEndsAtItsEdge)
{
    auto surface = std::make_shared<const TinSurface>(surfaceFromFunction(planeZ, 0, -15, 200, 15, 20, 6));
    const SegmentSampler sampler = samplerOf(surface);
    const AlignmentGeometry g = straightAlignment();
    struct Case {
        double station, left, right;
        double first, last;
    };
    const Case cases[] = {
        {100, 40, 40, -15, 15}, // wider than the surface on both sides
        {55, 8, 40, -8, 15},    // on the right only
        {37, 0, 10, 0, 10},     // inside, on the right only
    };
    for (const Case& c : cases) {
        const auto v = sampleLineVertices(g, c.station, c.left, c.right);
        const auto section = sampleSection(v, *sampleLineReference(g, v), sampler);
        ASSERT_GE(section.size(), 2u) << c.station;
        EXPECT_NEAR(section.front().offset, c.first, 1e-9) << c.station;
        EXPECT_NEAR(section.back().offset, c.last, 1e-9) << c.station;
        for (size_t i = 0; i < section.size(); ++i) {
            // Offsets right of the alignment run to -y.
            EXPECT_NEAR(section[i].elevation, planeZ(c.station, -section[i].offset), 1e-9);
            if (i > 0) {
                EXPECT_LT(section[i - 1].offset, section[i].offset);
            }
        }
    }
}

} // namespace
