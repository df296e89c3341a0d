#include "civil/volume_surface.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantor::civil {
namespace {

TEST(VolumeSurface, CrossingPlanesGiveTheAnalyticCutFillAndZeroLine)
{
    // Different grids and extents; the overlap is [0, 10] × [1, 9].
    // Difference comparison − base = x − 8: cut 32 · 8 where x < 8, fill 2 · 8.
    const TinSurface base = surfaceFromFunction([](double, double y) { return 2.0 + 0.1 * y; }, 0, 0, 10, 10, 7, 5);
    const TinSurface comparison =
        surfaceFromFunction([](double x, double y) { return 0.1 * y + x - 6.0; }, -2, 1, 12, 9, 6, 9);
    const TinVolumeSurface volume(base, comparison);
    EXPECT_NEAR(volume.volumes().cut, 256.0, 1e-9 * 256.0);
    EXPECT_NEAR(volume.volumes().fill, 16.0, 1e-9 * 256.0);
    EXPECT_NEAR(volume.volumes().net, -240.0, 1e-9 * 256.0);

    const SurfaceStatistics st = volume.difference().statistics();
    EXPECT_NEAR(st.area2d, 80.0, 1e-9);
    EXPECT_NEAR(st.minElevation, -8.0, 1e-9);
    EXPECT_NEAR(st.maxElevation, 2.0, 1e-9);
    EXPECT_NEAR(*volume.difference().elevationAt(3.7, 4.2), 3.7 - 8.0, 1e-9);
    EXPECT_FALSE(volume.difference().elevationAt(3.7, 0.5));
    const std::vector<double> triangles = volume.difference().triangleArray();
    for (std::size_t i = 0; i < triangles.size(); i += 3)
        EXPECT_NEAR(triangles[i + 2], triangles[i] - 8.0, 1e-9);

    double length = 0.0;
    for (const auto& piece : volume.zeroLine()) {
        for (const Point3& p : piece) {
            EXPECT_NEAR(p.x, 8.0, 1e-9);
            EXPECT_GE(p.y, 1.0 - 1e-9);
            EXPECT_LE(p.y, 9.0 + 1e-9);
        }
        length += std::abs(piece[1].y - piece[0].y);
    }
    EXPECT_NEAR(length, 8.0, 1e-9);
}

TEST(VolumeSurface, IdenticalOrDisjointSurfacesGiveZero)
{
    const auto bumpy = [](double x, double y) { return std::sin(x) * std::cos(y) + 0.1 * x; };
    const TinSurface a = surfaceFromFunction(bumpy, 0, 0, 6, 4, 12, 9);
    const TinVolumeSurface same(a, a);
    EXPECT_NEAR(same.volumes().cut, 0.0, 1e-12);
    EXPECT_NEAR(same.volumes().fill, 0.0, 1e-12);
    EXPECT_NEAR(same.difference().statistics().area2d, 24.0, 1e-9);

    const TinSurface far = surfaceFromFunction(bumpy, 100, 100, 106, 104, 3, 3);
    const TinVolumeSurface none(a, far);
    EXPECT_EQ(none.difference().statistics().triangleCount, 0u);
    EXPECT_EQ(none.volumes().cut, 0.0);
    EXPECT_EQ(none.volumes().fill, 0.0);
}

TEST(VolumeSurface, TrianglesCrossingZeroSplitTheirVolume)
{
    // One triangle of each, same outline; the difference is linear with one
    // corner above: its fill is the small tetrahedron-like part.
    const Mesh tri{{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, {{0, 1, 2}}};
    Mesh raised = tri;
    raised.vertices[0].z = 3.0;
    raised.vertices[1].z = -1.0;
    raised.vertices[2].z = -1.0;
    const TinVolumeSurface v(TinSurface::fromMesh(tri), TinSurface::fromMesh(raised));
    // d = 3 at the corner, −1 at the others: the positive part reaches 3/4 along
    // both edges: fill = area · 3³ / (3 · 4 · 4) = 8 · 27 / 48.
    const double fill = 8.0 * 27.0 / 48.0, net = 8.0 * (3.0 - 1.0 - 1.0) / 3.0;
    EXPECT_NEAR(v.volumes().fill, fill, 1e-12);
    EXPECT_NEAR(v.volumes().cut, fill - net, 1e-12);
    ASSERT_EQ(v.zeroLine().size(), 1u);
}

} // namespace
} // namespace vantor::civil
