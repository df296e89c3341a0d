#include "civil/tin_surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace vantor::civil {
namespace {

double plane(double x, double y) { return 5.0 + 0.3 * x - 0.4 * y; }
double paraboloid(double x, double y) { return 0.05 * (x * x + y * y); }

TEST(TinSurface, AreasOfATiltedPlaneOverARectangle)
{
    const TinSurface s = surfaceFromFunction(plane, -3.0, 2.0, 17.0, 12.0, 13, 7);
    const SurfaceStatistics st = s.statistics();
    EXPECT_EQ(st.pointCount, 14u * 8u);
    EXPECT_EQ(st.triangleCount, 2u * 13u * 7u);
    const double area2d = 20.0 * 10.0;
    EXPECT_NEAR(st.area2d, area2d, 1e-9 * area2d);
    const double area3d = area2d * std::sqrt(1.0 + 0.3 * 0.3 + 0.4 * 0.4);
    EXPECT_NEAR(st.area3d, area3d, 1e-9 * area3d);
    EXPECT_DOUBLE_EQ(st.minElevation, plane(-3.0, 12.0));
    EXPECT_DOUBLE_EQ(st.maxElevation, plane(17.0, 2.0));
    const std::vector<double> triangles = s.triangleArray();
    ASSERT_EQ(triangles.size(), 9u * st.triangleCount);
    for (std::size_t i = 0; i < triangles.size(); i += 3)
        EXPECT_NEAR(triangles[i + 2], plane(triangles[i], triangles[i + 1]), 1e-12);
}

TEST(TinSurface, ElevationsWithinTheInterpolationBound)
{
    // Linear interpolation of f over triangles of diameter h errs by at most
    // h²/2 · max|f''|; for the convex paraboloid it never lies below f.
    const double spacing = 0.5, h = spacing * std::sqrt(2.0), bound = h * h / 2.0 * 0.1;
    const TinSurface flat = surfaceFromFunction(plane, 0, 0, 10, 10, 20, 20);
    const TinSurface bowl = surfaceFromFunction(paraboloid, 0, 0, 10, 10, 20, 20);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(0.0, 10.0);
    for (int i = 0; i < 500; ++i) {
        const double x = coordinate(random), y = coordinate(random);
        ASSERT_TRUE(flat.elevationAt(x, y));
        EXPECT_NEAR(*flat.elevationAt(x, y), plane(x, y), 1e-12);
        const double error = *bowl.elevationAt(x, y) - paraboloid(x, y);
        EXPECT_GE(error, -1e-12);
        EXPECT_LE(error, bound);
    }
    // Corners, edges and outside.
    EXPECT_NEAR(*bowl.elevationAt(10, 10), paraboloid(10, 10), 1e-12);
    EXPECT_NEAR(*bowl.elevationAt(0, 3.25), paraboloid(0, 3.25), bound);
    EXPECT_FALSE(bowl.elevationAt(10.001, 5));
    EXPECT_FALSE(bowl.elevationAt(std::nan(""), 5));
}

TEST(TinSurface, SegmentSamplesAtEveryEdgeCrossingInOrder)
{
    const TinSurface bowl = surfaceFromFunction(paraboloid, 0, 0, 10, 10, 10, 10);
    struct Case { double x1, y1, x2, y2; std::size_t samples; double firstX, lastX; };
    const Case cases[] = {
        // Inside from end to end: 9 grid lines, 10 cell diagonals, 2 ends.
        {0.1, 0.5, 9.9, 0.5, 21, 0.1, 9.9},
        // Backwards: ordered from the first point.
        {9.9, 0.5, 0.1, 0.5, 21, 9.9, 0.1},
        // Starts and ends outside: entry and exit on the border.
        {-5.0, 0.5, 15.0, 0.5, 21, 0.0, 10.0},
        // Along a grid line: the vertices.
        {0.0, 4.0, 10.0, 4.0, 11, 0.0, 10.0},
        // Misses.
        {-5.0, -1.0, 15.0, -1.0, 0, 0, 0},
        // A point.
        {3.3, 3.3, 3.3, 3.3, 1, 3.3, 3.3},
    };
    for (const Case& c : cases) {
        const std::vector<SurfaceSample> s = bowl.sampleSegment(c.x1, c.y1, c.x2, c.y2);
        ASSERT_EQ(s.size(), c.samples) << c.x1 << "," << c.y1 << " → " << c.x2 << "," << c.y2;
        if (s.empty())
            continue;
        EXPECT_NEAR(s.front().x, c.firstX, 1e-12);
        EXPECT_NEAR(s.back().x, c.lastX, 1e-12);
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (i > 0) {
                EXPECT_GT(s[i].distance, s[i - 1].distance);
            }
            EXPECT_NEAR(s[i].distance, std::hypot(s[i].x - c.x1, s[i].y - c.y1), 1e-9);
            EXPECT_NEAR(s[i].z, *bowl.elevationAt(s[i].x, s[i].y), 1e-12);
            EXPECT_LE(s[i].z - paraboloid(s[i].x, s[i].y), 0.1 * 1.0);
            EXPECT_GE(s[i].z - paraboloid(s[i].x, s[i].y), -1e-12);
        }
    }
}

TEST(TinSurface, BoundariesClip)
{
    const auto square = [](double x0, double y0, double x1, double y1) {
        return std::vector<Point3>{{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    };
    struct Case {
        const char* what;
        std::vector<SurfaceBoundary> boundaries;
        double area;
        std::size_t points;
    };
    const Case cases[] = {
        {"outer", {{L"B", SurfaceBoundaryKind::Outer, square(0, 0, 5, 10)}}, 50.0, 121},
        {"hide", {{L"B", SurfaceBoundaryKind::Hide, square(2, 2, 4, 4)}}, 96.0, 121},
        {"hide then show",
         {{L"H", SurfaceBoundaryKind::Hide, square(2, 2, 6, 6)}, {L"S", SurfaceBoundaryKind::Show, square(3, 3, 5, 5)}},
         88.0, 121},
        // Points outside do not count; the cells across its edge go.
        {"data clip", {{L"B", SurfaceBoundaryKind::DataClip, square(-0.5, -0.5, 3.5, 10.5)}}, 30.0, 44},
        // Drawn through the outer points themselves: they stay.
        {"data clip on points", {{L"B", SurfaceBoundaryKind::DataClip, square(0, 0, 3, 10)}}, 30.0, 44},
    };
    for (const Case& c : cases) {
        TinSurface s = surfaceFromFunction(plane, 0, 0, 10, 10, 10, 10);
        for (const SurfaceBoundary& b : c.boundaries)
            s.addBoundary(b);
        const SurfaceStatistics st = s.statistics();
        EXPECT_NEAR(st.area2d, c.area, 1e-9) << c.what;
        EXPECT_EQ(st.pointCount, c.points) << c.what;
    }
    TinSurface s = surfaceFromFunction(plane, 0, 0, 10, 10, 10, 10);
    s.addBoundary({L"B", SurfaceBoundaryKind::Outer, square(0, 0, 5, 10)});
    EXPECT_TRUE(s.elevationAt(4.9, 5));
    EXPECT_FALSE(s.elevationAt(5.1, 5));
}

TEST(TinSurface, GivenFacesAreKeptAndBreaklinesDoNotCutThem)
{
    // Faces along the long diagonal A–C, which Delaunay would not choose.
    Mesh given{{{0, 0, 1}, {5, -1, 0}, {10, 0, 1}, {5, 1, 0}}, {{0, 1, 2}, {0, 3, 2}}};
    TinSurface s = TinSurface::fromMesh(given);
    ASSERT_EQ(s.mesh().triangles.size(), 2u);
    EXPECT_NEAR(*s.elevationAt(5, 0), 1.0, 1e-12); // on A–C
    EXPECT_NEAR(s.statistics().area2d, 10.0, 1e-12);

    // A breakline B–D joins the definition; the faces stay as given.
    s.addBreakline({{5, -1, 0}, {5, 1, 0}});
    EXPECT_EQ(s.breaklines().size(), 1u);
    EXPECT_EQ(s.mesh().triangles.size(), 2u);
    EXPECT_NEAR(*s.elevationAt(5, 0), 1.0, 1e-12);
    EXPECT_NEAR(s.statistics().area2d, 10.0, 1e-12);
    EXPECT_FALSE(s.elevationAt(9, 0.5));
}

} // namespace
} // namespace vantor::civil
