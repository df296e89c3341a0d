#include "civil/alignment_geometry.h"
#include "civil/fresnel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>

using namespace vantor::civil;

namespace {

constexpr double kPi = std::numbers::pi;

// Symmetric spiral-arc-spiral between two tangents, laid out from the
// textbook tangent length Ts = (R + p) tan(D/2) + k: the chain must end on the
// second tangent, in its direction.
TEST(AlignmentGeometry, SpiralArcSpiralMeetsTheSecondTangent)
{
    struct Case {
        double radius; // signed: negative turns right
        double spiral;
        double deflection;
    };
    const Case cases[] = {{300, 80, 0.9}, {-250, 100, 1.4}, {1000, 150, 0.35}, {-80, 40, 2.6}};
    for (const Case& c : cases) {
        const double r = std::fabs(c.radius);
        const double side = c.radius > 0 ? 1.0 : -1.0;
        const double spiralAngle = c.spiral / (2 * r);
        const ClothoidPoint end = clothoidLocal(std::sqrt(r * c.spiral), c.spiral);
        const double p = end.y - r * (1 - std::cos(spiralAngle));
        const double k = end.x - r * std::sin(spiralAngle);
        const double ts = (r + p) * std::tan(c.deflection / 2) + k;

        const double d0 = 0.3;
        AlignmentGeometry g;
        g.setStart({500, 700}, d0);
        g.appendLine(50);
        g.appendSpiral(0, c.radius, c.spiral);
        g.appendArc(c.radius, r * (c.deflection - 2 * spiralAngle));
        g.appendSpiral(c.radius, 0, c.spiral);

        const Point2 ts1 = g.elements()[1].start();
        const Point2 pi{ts1.x + ts * std::cos(d0), ts1.y + ts * std::sin(d0)};
        const double d1 = d0 + side * c.deflection;
        const ElementPose last = g.elements().back().endPose();
        EXPECT_NEAR(last.point.x, pi.x + ts * std::cos(d1), 1e-9) << c.radius;
        EXPECT_NEAR(last.point.y, pi.y + ts * std::sin(d1), 1e-9) << c.radius;
        EXPECT_NEAR(last.direction, d1, 1e-9) << c.radius;
        EXPECT_NEAR(last.curvature, 0.0, 1e-15) << c.radius;
        // Joints: no jump in position, direction or curvature across element ends
        // (over the probe the heading turns by the mean curvature times its width).
        for (size_t i = 1; i < g.elements().size(); ++i) {
            const double at = g.distanceAtElement(i);
            const ElementPose before = g.poseAtDistance(at - 1e-7);
            const ElementPose after = g.poseAtDistance(at + 1e-7);
            EXPECT_NEAR(std::hypot(after.point.x - before.point.x, after.point.y - before.point.y),
                        2e-7, 1e-9);
            EXPECT_NEAR(after.direction - before.direction,
                        (after.curvature + before.curvature) / 2 * 2e-7, 1e-12);
            EXPECT_NEAR(after.curvature, before.curvature, 1e-8);
        }
    }
}

AlignmentGeometry mixedAlignment()
{
    AlignmentGeometry g;
    g.setStart({2000, 5000}, 1.1);
    g.setStartingStation(1000);
    g.appendLine(120);
    g.appendSpiral(0, 300, 70);     // entering
    g.appendArc(300, 150);
    g.appendSpiral(300, 150, 60);   // compound, sharpening
    g.appendArc(150, 90);
    g.appendSpiral(150, 0, 80);     // leaving
    g.appendLine(40);
    g.appendSpiral(0, -200, 60);    // entering to the right
    g.appendArc(-200, 100);
    g.appendSpiral(-200, 0, 60);
    g.appendLine(75);
    return g;
}

// Points at stations a step apart from first and at each offset go to
// their place and back to their station and offset; how many were checked.
int CheckRoundTrips(const AlignmentGeometry& g, double first, double step, std::initializer_list<double> offsets)
{
    int checked = 0;
    for (double station = first; station <= g.endingStation(); station += step) {
        for (double offset : offsets) {
            StationLocation loc;
            EXPECT_TRUE(g.pointLocation(station, offset, loc));
            double s = 0.0;
            double o = 0.0;
            EXPECT_TRUE(g.stationOffset(loc.easting, loc.northing, s, o)) << station << " " << offset;
            EXPECT_NEAR(s, station, 1e-6) << offset;
            EXPECT_NEAR(o, offset, 1e-6) << station;
            ++checked;
        }
    }
    return checked;
}

TEST(AlignmentGeometry, PointLocationAndStationOffsetAreInverse)
{
    const AlignmentGeometry g = mixedAlignment();
    EXPECT_GT(CheckRoundTrips(g, g.startingStation(), 3.7, {-25.0, -1.5, 0.0, 0.8, 40.0}), 500);
}

// A serpentine of short elements whose legs run 30 m apart: the element
// nearest a point may lie hundreds of elements away in the list from the
// one nearest before it, and a search that skips runs of elements must
// still find it, near the origin as at national-grid coordinates, and again
// after the geometry was cleared and built anew.
TEST(AlignmentGeometry, StationOffsetFindsTheNearestOfManyShortElements)
{
    for (const Point2 start : {Point2{500, 700}, Point2{32500000.0, 5600000.0}}) {
        SCOPED_TRACE(start.x);
        AlignmentGeometry g;
        const auto build = [&] {
            g.setStart(start, 0.2);
            for (int leg = 0; leg < 12; ++leg) {
                for (int i = 0; i < 200; ++i)
                    g.appendLine(1.0);
                g.appendArc(leg % 2 == 0 ? 15.0 : -15.0, 15.0 * kPi);
            }
        };
        build();
        g.clear();
        build();
        ASSERT_EQ(g.elements().size(), 12u * 201u);
        EXPECT_GT(CheckRoundTrips(g, 0.5, 7.3, {-12.0, -0.4, 0.0, 3.0, 12.0}), 2000);
    }
}

TEST(AlignmentGeometry, BearingIsClockwiseFromNorthAndOffsetsPositiveToTheRight)
{
    struct Case {
        double direction; // counter-clockwise from east
        double bearing;
        double eastOfOffset5, northOfOffset5;
    };
    const Case cases[] = {{kPi / 2, 0.0, 5, 0},
                          {0.0, kPi / 2, 0, -5},
                          {-kPi / 2, kPi, -5, 0},
                          {kPi, 3 * kPi / 2, 0, 5}};
    for (const Case& c : cases) {
        AlignmentGeometry g;
        g.setStart({100, 200}, c.direction);
        g.appendLine(10);
        StationLocation loc;
        ASSERT_TRUE(g.pointLocation(0.0, 5.0, loc));
        EXPECT_NEAR(loc.bearing, c.bearing, 1e-12);
        EXPECT_NEAR(loc.easting - 100, c.eastOfOffset5, 1e-12);
        EXPECT_NEAR(loc.northing - 200, c.northOfOffset5, 1e-12);
    }
}

TEST(AlignmentGeometry, RefusesStationsAndPointsBeyondItsEnds)
{
    const AlignmentGeometry g = mixedAlignment();
    StationLocation loc;
    EXPECT_FALSE(g.pointLocation(g.startingStation() - 0.01, 0, loc));
    EXPECT_FALSE(g.pointLocation(g.endingStation() + 0.01, 0, loc));
    EXPECT_TRUE(g.pointLocation(g.endingStation(), 0, loc));

    double s = 0, o = 0;
    StationLocation before;
    ASSERT_TRUE(g.pointLocation(g.startingStation(), 0, before));
    const double back = directionFromBearing(before.bearing) + kPi;
    EXPECT_FALSE(g.stationOffset(before.easting + 5 * std::cos(back),
                                 before.northing + 5 * std::sin(back), s, o));
    EXPECT_FALSE(AlignmentGeometry().pointLocation(0, 0, loc));
}

} // namespace
