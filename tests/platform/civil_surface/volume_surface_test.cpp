#include "civil/volume_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <set>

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

// Volumes the slow way: one constrained triangulation of both surfaces'
// points with every edge of both held, each of its triangles placed by its
// centroid.
struct Reference {
    VolumeStatistics volumes;
    double area = 0.0;
};

Reference referenceVolumes(const TinSurface& base, const TinSurface& comparison)
{
    std::vector<Point3> points;
    std::vector<Polyline> edges;
    for (const TinSurface* s : {&base, &comparison}) {
        const Mesh& m = s->mesh();
        points.insert(points.end(), m.vertices.begin(), m.vertices.end());
        for (const tin::Triangle& t : m.triangles)
            for (int k = 0; k < 3; ++k)
                edges.push_back({m.vertices[t[k]], m.vertices[t[(k + 1) % 3]]});
    }
    const Mesh refined = tin::triangulate(points, edges);
    Reference r;
    for (const tin::Triangle& t : refined.triangles) {
        const Point3 &p = refined.vertices[t[0]], &q = refined.vertices[t[1]], &w = refined.vertices[t[2]];
        const double cx = (p.x + q.x + w.x) / 3.0, cy = (p.y + q.y + w.y) / 3.0;
        const auto ta = base.triangleAt(cx, cy), tb = comparison.triangleAt(cx, cy);
        if (!ta || !tb)
            continue;
        // The plane of the triangle each surface has there, at a corner.
        const auto plane = [](const TinSurface& s, std::size_t k, const Point3& v) {
            const Mesh& m = s.mesh();
            const Point3 &a = m.vertices[m.triangles[k][0]], &b = m.vertices[m.triangles[k][1]],
                         &c = m.vertices[m.triangles[k][2]];
            const double det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
            const double wb = ((v.x - a.x) * (c.y - a.y) - (c.x - a.x) * (v.y - a.y)) / det;
            const double wc = ((b.x - a.x) * (v.y - a.y) - (v.x - a.x) * (b.y - a.y)) / det;
            return a.z + wb * (b.z - a.z) + wc * (c.z - a.z);
        };
        const auto d = [&](const Point3& v) { return plane(comparison, *tb, v) - plane(base, *ta, v); };
        const double dp = d(p), dq = d(q), dw = d(w);
        const double area = ((q.x - p.x) * (w.y - p.y) - (w.x - p.x) * (q.y - p.y)) / 2.0;
        r.area += area;
        // Integral of max(f, 0) of a linear f over a triangle with corner values.
        const auto positive = [area](double a, double b, double c) {
            std::array<double, 3> v{a, b, c};
            std::sort(v.begin(), v.end());
            if (v[0] >= 0.0)
                return area * (v[0] + v[1] + v[2]) / 3.0;
            if (v[2] <= 0.0)
                return 0.0;
            if (v[1] <= 0.0) // one corner above
                return area * v[2] * v[2] * v[2] / (3.0 * (v[2] - v[0]) * (v[2] - v[1]));
            // one corner below: the whole less the part under
            return area * (v[0] + v[1] + v[2]) / 3.0 - area * v[0] * v[0] * v[0] / (3.0 * (v[0] - v[1]) * (v[0] - v[2]));
        };
        r.volumes.fill += positive(dp, dq, dw);
        r.volumes.cut += positive(-dp, -dq, -dw);
    }
    r.volumes.net = r.volumes.fill - r.volumes.cut;
    return r;
}

// The difference surface is one mesh: every place once, each edge between
// at most two triangles that lie on either side of it, no slits (the Euler
// characteristic of a region with `holes` holes).
void expectOneMesh(const TinSurface& difference, int holes, const std::string& what)
{
    const Mesh& m = difference.mesh();
    std::set<std::pair<double, double>> places;
    for (const Point3& p : m.vertices)
        EXPECT_TRUE(places.insert({p.x, p.y}).second) << what << ": place twice " << p.x << " " << p.y;
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> directed;
    for (const tin::Triangle& t : m.triangles)
        for (int k = 0; k < 3; ++k) {
            const int uses = ++directed[std::pair{t[k], t[(k + 1) % 3]}];
            EXPECT_EQ(uses, 1) << what;
        }
    std::set<std::pair<std::uint32_t, std::uint32_t>> edges;
    for (const auto& [e, n] : directed)
        edges.insert(std::minmax(e.first, e.second));
    const long euler = static_cast<long>(m.vertices.size()) - static_cast<long>(edges.size()) +
                       static_cast<long>(m.triangles.size());
    EXPECT_EQ(euler, 1 - holes) << what;
}

TEST(VolumeSurface, OverlaysOfAnyTwoSurfacesGiveTheVolumesOfTheirCommonRefinement)
{
    const auto lower = [](double x, double y) { return 10.0 + 0.3 * std::sin(x / 3.0) + 0.02 * y; };
    const auto upper = [](double x, double y) { return 10.2 + 0.4 * std::cos(y / 2.0) - 0.01 * x; };
    const auto random = [](double x0, double y0, double z(double, double)) {
        std::mt19937_64 gen(7);
        std::uniform_real_distribution<double> u(0.0, 20.0);
        std::vector<Point3> points;
        for (int i = 0; i < 300; ++i) {
            const double x = u(gen), y = u(gen);
            points.push_back({x0 + x, y0 + y, z(x, y)});
        }
        return surfaceFromPoints(points);
    };
    using Make = std::function<TinSurface(double, double)>;
    // Each surface is built at an offset; its elevations do not depend on it.
    const auto grid = [](double(z)(double, double), double x0, double y0, double x1, double y1, int nx, int ny) {
        return [=](double dx, double dy) {
            return surfaceFromFunction([&](double x, double y) { return z(x - dx, y - dy); }, dx + x0, dy + y0,
                                       dx + x1, dy + y1, nx, ny);
        };
    };
    static double (*const low)(double, double) = +lower;
    static double (*const up)(double, double) = +upper;
    struct Case {
        const char* what;
        Make base, comparison;
        int holes;
    };
    const Case cases[] = {
        {"grid and shifted grid", grid(low, 0, 0, 20, 20, 20, 20), grid(up, 0.37, 0.61, 20.37, 20.61, 17, 23), 0},
        // Corners on edges, edges on edges, co-circular cells in both.
        {"grid and half grid", grid(low, 0, 0, 20, 20, 10, 10), grid(up, 0, 0, 20, 20, 20, 20), 0},
        {"random and grid", [&](double dx, double dy) { return random(dx, dy, low); },
         grid(up, 1, 2, 19, 18, 9, 8), 0},
        {"identical", grid(low, 0, 0, 20, 20, 13, 11), grid(low, 0, 0, 20, 20, 13, 11), 0},
        {"hole in the base",
         [&](double dx, double dy) {
             TinSurface s = grid(low, 0, 0, 20, 20, 20, 20)(dx, dy);
             s.addBoundary({L"H", SurfaceBoundaryKind::Hide,
                            {{dx + 5.5, dy + 5.5, 0}, {dx + 12.25, dy + 6, 0}, {dx + 9, dy + 13, 0}}});
             return s;
         },
         [&](double dx, double dy) { return random(dx, dy, up); }, 1},
        // Each large triangle reaches both sides of a slot cut into the
        // comparison: parts that meet only outside the triangle. On the
        // national grid a crossing next to a corner of the slot rounds onto it.
        {"coarse grid across a slot",
         grid(low, 0, 0, 20, 20, 2, 2),
         [&](double dx, double dy) {
             TinSurface s = grid(up, 0, 0, 20, 20, 20, 20)(dx, dy);
             s.addBoundary({L"S", SurfaceBoundaryKind::Hide,
                            {{dx + 9.6, dy - 5, 0}, {dx + 10.4, dy - 5, 0}, {dx + 10.4, dy + 14, 0},
                             {dx + 9.6, dy + 14, 0}}});
             return s;
         },
         0},
        // Faces given, not triangulated here: every nearby pair is tried.
        {"random and given faces", [&](double dx, double dy) { return random(dx, dy, low); },
         [&](double dx, double dy) { return TinSurface::fromMesh(grid(up, 1, 2, 19, 18, 9, 8)(dx, dy).mesh()); }, 0},
        {"one triangle across a fan",
         [](double dx, double dy) {
             return surfaceFromPoints(std::vector<Point3>{{dx, dy, 1}, {dx + 10, dy, 2}, {dx, dy + 10, 3}});
         },
         [](double dx, double dy) {
             return surfaceFromPoints(
                 std::vector<Point3>{{dx + 10, dy + 10, 4}, {dx, dy + 10, 0}, {dx + 10, dy, 1}, {dx + 2, dy + 2, 2}});
         },
         0},
    };
    for (const Case& c : cases) {
        std::vector<VolumeStatistics> found;
        for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, std::pair{2500100.0, 5600200.0}}) {
            const std::string what = std::string(c.what) + (dx == 0.0 ? " near the origin" : " on the national grid");
            const TinSurface base = c.base(dx, dy), comparison = c.comparison(dx, dy);
            const TinVolumeSurface volume(base, comparison);
            const Reference expected = referenceVolumes(base, comparison);
            const VolumeStatistics& v = volume.volumes();
            const double scale = std::max(expected.volumes.fill + expected.volumes.cut, 1e-3);
            EXPECT_NEAR(v.fill, expected.volumes.fill, 1e-9 * scale) << what;
            EXPECT_NEAR(v.cut, expected.volumes.cut, 1e-9 * scale) << what;
            EXPECT_NEAR(v.net, expected.volumes.net, 1e-9 * scale) << what;
            EXPECT_NEAR(volume.difference().statistics().area2d, expected.area, 1e-9 * expected.area) << what;
            expectOneMesh(volume.difference(), c.holes, what);
            found.push_back(v);
        }
        // Where the drawing lies changes nothing but rounding.
        const double scale = std::max(found[0].fill + found[0].cut, 1e-3);
        EXPECT_NEAR(found[1].fill, found[0].fill, 1e-9 * scale) << c.what;
        EXPECT_NEAR(found[1].cut, found[0].cut, 1e-9 * scale) << c.what;
    }
}

} // namespace
} // namespace vantor::civil
