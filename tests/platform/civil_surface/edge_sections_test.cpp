// Sections along the edge of a formation whose points a survey file gives to
// the millimetre: the first and last sample lines of a road lie on the
// formation's first and last row. At any bearing, near the origin and at
// national-grid coordinates, each section runs the whole width with the
// row's own points, and between them it follows the row.

#include "civil/sample_line_geometry.h"
#include "civil/section_sources.h"
#include "civil/tin_surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

namespace vantor::civil {
namespace {

// The formation across the road: a crowned carriageway and slopes up to the
// edge of the cut.
constexpr double kOffsets[] = {-20.0, -2.5, 0.0, 2.5, 20.0};
constexpr double kHeights[] = {102.0, 99.95, 100.0, 99.95, 102.0};

double Profile(double offset)
{
    for (std::size_t k = 1; k < std::size(kOffsets); ++k)
        if (offset <= kOffsets[k])
            return kHeights[k - 1] +
                   (kHeights[k] - kHeights[k - 1]) * (offset - kOffsets[k - 1]) / (kOffsets[k] - kOffsets[k - 1]);
    return kHeights[std::size(kHeights) - 1];
}

double Millimetres(double v) { return std::round(v * 1000.0) / 1000.0; }

TEST(EdgeSections, FollowTheFormationsOwnRowsAtAnyBearing)
{
    struct Place {
        const char* name;
        double x, y;
    };
    const Place places[] = {{"origin", 1000.0, 2000.0}, {"national grid", 32512345.678, 5609876.543}};
    for (const Place& place : places) {
        for (double gon : {0.0, 20.0, 45.0, 137.0, 333.0}) {
            SCOPED_TRACE(std::string(place.name) + ", " + std::to_string(gon) + " gon");
            AlignmentGeometry axis;
            axis.setStart({place.x, place.y}, std::numbers::pi / 2.0 - gon * std::numbers::pi / 200.0);
            axis.appendLine(100.0);
            std::vector<Point3> points;
            for (double station = 0.0; station <= 100.0; station += 10.0)
                for (std::size_t k = 0; k < std::size(kOffsets); ++k) {
                    StationLocation at;
                    ASSERT_TRUE(axis.pointLocation(station, kOffsets[k], at));
                    points.push_back({Millimetres(at.easting), Millimetres(at.northing), kHeights[k]});
                }
            const SegmentSampler sampler = samplerOf(std::make_shared<TinSurface>(surfaceFromPoints(points)));
            for (double station : {0.0, 50.0, 100.0}) {
                SCOPED_TRACE("station " + std::to_string(station));
                const std::vector<Point3> line = sampleLineVertices(axis, station, 20.0, 20.0);
                const auto reference = sampleLineReference(axis, line);
                ASSERT_TRUE(reference);
                const std::vector<SectionPoint> section = sampleSection(line, *reference, sampler);
                ASSERT_GE(section.size(), std::size(kOffsets));
                EXPECT_NEAR(section.front().offset, -20.0, 0.005);
                EXPECT_NEAR(section.back().offset, 20.0, 0.005);
                for (const SectionPoint& p : section)
                    EXPECT_NEAR(p.elevation, Profile(p.offset), 0.005) << "at offset " << p.offset;
                for (std::size_t k = 0; k < std::size(kOffsets); ++k)
                    EXPECT_TRUE(std::any_of(section.begin(), section.end(),
                                            [&](const SectionPoint& p) {
                                                return std::abs(p.offset - kOffsets[k]) <= 0.005 &&
                                                       std::abs(p.elevation - kHeights[k]) <= 0.005;
                                            }))
                        << "the formation's point at offset " << kOffsets[k] << " is missing";
            }
        }
    }
}

// A sample line shorter than the formation's rows ends between two of a row's
// points: on the first and last row its ends are still on the surface, at any
// bearing (rounding puts the row's points a few last places either side of
// the line), so the section runs the line's whole width.
TEST(EdgeSections, ALineOnTheFirstOrLastRowEndingBetweenItsPointsKeepsItsWidth)
{
    constexpr double kRow[] = {-15.0, -7.5, 0.0, 7.5, 15.0};
    const auto height = [](double offset) { return 100.0 + 0.04 * offset + 0.002 * offset * offset; };
    for (const double east : {100.0, 32500000.0})
        for (const double degrees : {0.0, 10.0, 30.0, 45.0, 60.0, 135.0, -28.6}) {
            SCOPED_TRACE(std::to_string(east) + ", " + std::to_string(degrees) + " degrees");
            AlignmentGeometry axis;
            axis.setStart({east, 5600000.0}, std::numbers::pi / 2.0 - degrees * std::numbers::pi / 180.0);
            axis.appendLine(40.0);
            std::vector<Point3> points;
            for (double station = 0.0; station <= 40.0; station += 10.0)
                for (const double offset : kRow) {
                    StationLocation at;
                    ASSERT_TRUE(axis.pointLocation(station, offset, at));
                    points.push_back({at.easting, at.northing, height(offset)});
                }
            const auto surface = std::make_shared<TinSurface>(surfaceFromPoints(points));
            const SegmentSampler sampler = samplerOf(surface);
            for (const double station : {0.0, 40.0}) {
                SCOPED_TRACE("station " + std::to_string(station));
                // A point of the edge between two of its points is on the surface.
                for (const double offset : {-12.0, -3.0, 5.0, 14.0}) {
                    StationLocation at;
                    ASSERT_TRUE(axis.pointLocation(station, offset, at));
                    const auto z = surface->elevationAt(at.easting, at.northing);
                    ASSERT_TRUE(z) << "offset " << offset;
                    EXPECT_NEAR(*z, height(offset), 0.05);
                }
                const std::vector<Point3> line = sampleLineVertices(axis, station, 10.0, 10.0);
                const auto reference = sampleLineReference(axis, line);
                ASSERT_TRUE(reference);
                const std::vector<SectionPoint> section = sampleSection(line, *reference, sampler);
                ASSERT_EQ(section.size(), 5u);
                const double offsets[] = {-10.0, -7.5, 0.0, 7.5, 10.0};
                for (std::size_t k = 0; k < section.size(); ++k) {
                    EXPECT_NEAR(section[k].offset, offsets[k], 1e-6);
                    // Linear between the row's points.
                    const double lo = k == 0 ? -15.0 : k == 4 ? 7.5 : offsets[k];
                    const double hi = k == 0 ? -7.5 : k == 4 ? 15.0 : offsets[k];
                    const double expected = lo == hi ? height(lo)
                                                     : height(lo) + (height(hi) - height(lo)) *
                                                                        (offsets[k] - lo) / (hi - lo);
                    EXPECT_NEAR(section[k].elevation, expected, 1e-6);
                }
            }
        }
}

// A line that runs a centimetre off the formation's edge is off the surface:
// its section is empty, not what the slivers along the edge would give.
TEST(EdgeSections, ALineBesideTheEdgeMissesTheSurface)
{
    AlignmentGeometry axis;
    axis.setStart({2500000.0, 5600000.0}, std::numbers::pi / 2.0 - 20.0 * std::numbers::pi / 200.0);
    axis.appendLine(100.0);
    std::vector<Point3> points;
    for (double station = 0.0; station <= 100.0; station += 10.0)
        for (std::size_t k = 0; k < std::size(kOffsets); ++k) {
            StationLocation at;
            ASSERT_TRUE(axis.pointLocation(station, kOffsets[k], at));
            points.push_back({Millimetres(at.easting), Millimetres(at.northing), kHeights[k]});
        }
    const TinSurface surface = surfaceFromPoints(points);
    StationLocation from, to;
    ASSERT_TRUE(axis.pointLocation(0.0, -20.0, from));
    ASSERT_TRUE(axis.pointLocation(0.0, 20.0, to));
    // Back along the road is off the formation.
    const double bx = -std::sin(from.bearing) * 0.01, by = -std::cos(from.bearing) * 0.01;
    EXPECT_TRUE(surface.sampleSegment(from.easting + bx, from.northing + by, to.easting + bx, to.northing + by).empty());
    EXPECT_FALSE(surface.elevationAt((from.easting + to.easting) / 2 + bx, (from.northing + to.northing) / 2 + by));
}

// A boundary drawn round a terrain surveyed in rows across a road's bend, its
// sides through the outer points and straight from corner to corner across
// the first and last rows, among the rows' points that rounding leaves a
// little either side of it. The bounded surface lies on the unbounded one:
// the cut adds no vertex in the slivers along those rows, and sections and
// elevations there are those without the boundary.
TEST(EdgeSections, ABoundaryAcrossTheFirstAndLastRowsKeepsTheirHeights)
{
    const auto ground = [](double x, double y) {
        return 450.0 + 0.02 * x - 0.01 * y + 0.3 * std::sin(x / 7.0) * std::cos(y / 5.0);
    };
    for (const auto& [east, north] : {std::pair{0.0, 0.0}, {2600000.0, 1200000.0}}) {
        SCOPED_TRACE(east);
        AlignmentGeometry axis;
        axis.setStart({east, north}, 0.0);
        axis.appendLine(20.0);
        axis.appendArc(60.0, 60.0);
        std::vector<Point3> points;
        std::vector<Point3> left, right;
        for (double station = 0.0; station <= 80.0; station += 5.0)
            for (double offset = -20.0; offset <= 20.0; offset += 2.5) {
                StationLocation at;
                ASSERT_TRUE(axis.pointLocation(station, offset, at));
                const Point3 p{Millimetres(at.easting), Millimetres(at.northing),
                               Millimetres(ground(at.easting - east, at.northing - north))};
                points.push_back(p);
                if (offset == -20.0)
                    left.push_back(p);
                if (offset == 20.0)
                    right.push_back(p);
            }
        SurfaceBoundary boundary{L"Rand", SurfaceBoundaryKind::Outer, left};
        boundary.outline.insert(boundary.outline.end(), right.rbegin(), right.rend());
        const auto plain = std::make_shared<TinSurface>(surfaceFromPoints(points));
        const auto bounded = std::make_shared<TinSurface>(surfaceFromPoints(points));
        bounded->addBoundary(boundary);

        EXPECT_EQ(bounded->statistics().cutPointCount, 0u);
        const Mesh& mesh = bounded->mesh();
        for (const tin::Triangle& t : mesh.triangles)
            for (std::uint32_t v : t) {
                const Point3& p = mesh.vertices[v];
                EXPECT_NEAR(plain->elevationAt(p.x, p.y).value_or(0.0), p.z, 1e-6) << p.x << ", " << p.y;
            }
        for (double station : {0.0, 40.0, 80.0}) {
            SCOPED_TRACE("station " + std::to_string(station));
            const std::vector<Point3> line = sampleLineVertices(axis, station, 20.0, 20.0);
            const auto reference = sampleLineReference(axis, line);
            ASSERT_TRUE(reference);
            const std::vector<SectionPoint> with = sampleSection(line, *reference, samplerOf(bounded));
            const std::vector<SectionPoint> without = sampleSection(line, *reference, samplerOf(plain));
            ASSERT_EQ(with.size(), without.size());
            for (std::size_t k = 0; k < with.size(); ++k) {
                EXPECT_NEAR(with[k].offset, without[k].offset, 1e-6);
                EXPECT_NEAR(with[k].elevation, without[k].elevation, 1e-6) << "offset " << with[k].offset;
            }
        }
        for (double station = 0.0; station <= 80.0; station += 0.7)
            for (double offset = -19.95; offset <= 20.0; offset += 0.35) {
                StationLocation at;
                ASSERT_TRUE(axis.pointLocation(station, offset, at));
                if (const auto with = bounded->elevationAt(at.easting, at.northing)) {
                    EXPECT_NEAR(*with, plain->elevationAt(at.easting, at.northing).value_or(0.0), 1e-9)
                        << station << " " << offset;
                }
            }
    }
}

} // namespace
} // namespace vantor::civil
