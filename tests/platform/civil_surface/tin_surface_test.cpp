#include "civil/tin_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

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

// A sample line along the last row of a formation's points: every point of
// the row is a sample with its own elevation, and between them the section
// follows the row, not a chord across its kinks. The row's points lie a few
// last places off the line wherever the row is not parallel to an axis.
TEST(TinSurface, SegmentAlongARowKeepsEveryVertexOfIt)
{
    const double offsets[] = {-7.868, -7.5, -7.005, 0.0, 7.005, 7.5, 7.868};
    const double heights[] = {101.0, 100.7, 101.0, 101.14, 101.0, 100.7, 101.0};
    const auto profile = [&](double offset) {
        for (std::size_t k = 1; k < std::size(offsets); ++k)
            if (offset <= offsets[k])
                return heights[k - 1] + (heights[k] - heights[k - 1]) * (offset - offsets[k - 1]) /
                                            (offsets[k] - offsets[k - 1]);
        return heights[std::size(heights) - 1];
    };
    struct Case { double x0, y0, ux, uy; };
    const Case cases[] = {
        {0.0, 0.0, 0.28, 0.96},
        {10.0, 20.0, 0.6, 0.8},
        {2500000.0, 5600000.0, 0.6, 0.8},
        {2534567.891, 5612345.678, 0.28, 0.96},
        {32512345.678, 5609876.543, 0.28, 0.96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x0) + " " + std::to_string(c.ux));
        // Two rows 10 m apart, offsets across the direction of travel.
        std::vector<Point3> points;
        for (int row = 0; row < 2; ++row)
            for (std::size_t k = 0; k < std::size(offsets); ++k)
                points.push_back({c.x0 + c.ux * 10.0 * row + c.uy * offsets[k],
                                  c.y0 + c.uy * 10.0 * row - c.ux * offsets[k], heights[k]});
        const TinSurface s = surfaceFromPoints(points);
        const auto at = [&](double offset) {
            return std::pair{c.x0 + c.ux * 10.0 + c.uy * offset, c.y0 + c.uy * 10.0 - c.ux * offset};
        };
        const auto [x1, y1] = at(-9.0);
        const auto [x2, y2] = at(9.0);
        const std::vector<SurfaceSample> samples = s.sampleSegment(x1, y1, x2, y2);
        for (std::size_t k = 0; k < std::size(offsets); ++k)
            EXPECT_TRUE(std::any_of(samples.begin(), samples.end(),
                                    [&](const SurfaceSample& q) {
                                        return std::abs(q.distance - 9.0 - offsets[k]) < 1e-6 &&
                                               std::abs(q.z - heights[k]) < 1e-9;
                                    }))
                << "offset " << offsets[k];
        for (const SurfaceSample& q : samples)
            EXPECT_NEAR(q.z, profile(q.distance - 9.0), 1e-6) << "at " << q.distance - 9.0;
    }
}

TEST(TinSurface, BoundariesClip)
{
    const auto square = [](double x0, double y0, double x1, double y1) {
        return std::vector<Point3>{{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    };
    // The point count keeps every vertex; the other figures are those of
    // the triangles shown, whatever the boundaries hide (here the plane's
    // highest and lowest points too).
    struct Case {
        const char* what;
        std::vector<SurfaceBoundary> boundaries;
        double area;
        std::size_t points;
        double x0, y0, x1, y1;
        double low, high;
    };
    const Case cases[] = {
        {"outer", {{L"B", SurfaceBoundaryKind::Outer, square(0, 0, 5, 10)}}, 50.0, 121, 0, 0, 5, 10, 1.0, 6.5},
        {"outer inside", {{L"B", SurfaceBoundaryKind::Outer, square(2, 2, 5, 8)}}, 18.0, 121, 2, 2, 5, 8, 2.4, 5.7},
        {"hide", {{L"B", SurfaceBoundaryKind::Hide, square(2, 2, 4, 4)}}, 96.0, 121, 0, 0, 10, 10, 1.0, 8.0},
        {"hide then show",
         {{L"H", SurfaceBoundaryKind::Hide, square(2, 2, 6, 6)}, {L"S", SurfaceBoundaryKind::Show, square(3, 3, 5, 5)}},
         88.0, 121, 0, 0, 10, 10, 1.0, 8.0},
        {"hide a corner", {{L"B", SurfaceBoundaryKind::Hide, square(6.5, -1, 11, 3.5)}}, 100.0 - 3.5 * 3.5, 136, 0, 0,
         10, 10, 1.0, 6.95},
        // Points outside do not count; the cells across its edge go.
        {"data clip", {{L"B", SurfaceBoundaryKind::DataClip, square(-0.5, -0.5, 3.5, 10.5)}}, 30.0, 44, 0, 0, 3, 10, 1.0,
         5.9},
        // Drawn through the outer points themselves: they stay.
        {"data clip on points", {{L"B", SurfaceBoundaryKind::DataClip, square(0, 0, 3, 10)}}, 30.0, 44, 0, 0, 3, 10, 1.0, 5.9},
        {"outer round nothing", {{L"B", SurfaceBoundaryKind::Outer, square(20, 20, 30, 30)}}, 0.0, 121, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TinSurface s = surfaceFromFunction(plane, 0, 0, 10, 10, 10, 10);
        for (const SurfaceBoundary& b : c.boundaries)
            s.addBoundary(b);
        const SurfaceStatistics st = s.statistics();
        EXPECT_NEAR(st.area2d, c.area, 1e-9) << c.what;
        EXPECT_EQ(st.pointCount, c.points) << c.what;
        EXPECT_EQ(st.triangleCount == 0, c.area == 0.0) << c.what;
        EXPECT_EQ(st.minX, c.x0) << c.what;
        EXPECT_EQ(st.minY, c.y0) << c.what;
        EXPECT_EQ(st.maxX, c.x1) << c.what;
        EXPECT_EQ(st.maxY, c.y1) << c.what;
        EXPECT_NEAR(st.minElevation, c.low, 1e-12) << c.what;
        EXPECT_NEAR(st.maxElevation, c.high, 1e-12) << c.what;
    }
    TinSurface s = surfaceFromFunction(plane, 0, 0, 10, 10, 10, 10);
    s.addBoundary({L"B", SurfaceBoundaryKind::Outer, square(0, 0, 5, 10)});
    EXPECT_TRUE(s.elevationAt(4.9, 5));
    EXPECT_FALSE(s.elevationAt(5.1, 5));
}

// Outlines with notches, on a grid and on scattered points, near the origin
// and at national-grid coordinates: what is left is the polygon (or the
// surface without it), and every point keeps its elevation. A point within a
// millimetre of the outline is on it, as a survey reads it: the polygon then
// runs through that point.
TEST(TinSurface, ConcaveOutlinesLeaveNothingInTheirNotches)
{
    using Outline = std::vector<std::pair<double, double>>;
    struct Case {
        const char* what;
        SurfaceBoundaryKind kind;
        Outline outline;
    };
    const Case cases[] = {
        {"L through grid points", SurfaceBoundaryKind::Outer, {{1, 1}, {9, 1}, {9, 4}, {4, 4}, {4, 9}, {1, 9}}},
        {"L off the grid", SurfaceBoundaryKind::Outer,
         {{1.13, 1.27}, {9.31, 1.05}, {9.2, 4.33}, {4.41, 4.07}, {4.2, 9.3}, {1.05, 8.8}}},
        {"comb of narrow notches", SurfaceBoundaryKind::Outer,
         {{0.2, 0.2}, {9.8, 0.2}, {9.8, 9.8}, {8, 9.8}, {8, 3}, {7.7, 3}, {7.7, 9.8}, {4.3, 9.8}, {4.3, 2.2},
          {4.1, 2.2}, {4.1, 9.8}, {0.2, 9.8}}},
        {"notch of one vertex inside a triangle", SurfaceBoundaryKind::Outer,
         {{0.5, 0.5}, {9.5, 0.5}, {9.5, 9.5}, {5.1, 9.5}, {5.13, 1.37}, {4.9, 9.5}, {0.5, 9.5}}},
        {"arrow along cell diagonals", SurfaceBoundaryKind::Outer, {{0, 0}, {10, 0}, {5, 5}, {10, 10}, {0, 10}}},
        {"hidden notched area", SurfaceBoundaryKind::Hide, {{2, 2}, {8, 2}, {5.3, 4.9}, {8, 8}, {2, 8}}},
    };
    const auto perimeter = [](const Outline& o) {
        double length = 0.0;
        for (std::size_t i = 0; i < o.size(); ++i)
            length += std::hypot(o[(i + 1) % o.size()].first - o[i].first, o[(i + 1) % o.size()].second - o[i].second);
        return length;
    };
    const auto polygonArea = [](const Outline& o) {
        double twice = 0.0;
        for (std::size_t i = 0; i < o.size(); ++i) {
            const auto &[x0, y0] = o[i];
            const auto &[x1, y1] = o[(i + 1) % o.size()];
            twice += x0 * y1 - x1 * y0;
        }
        return std::abs(twice) / 2.0;
    };
    // Inside, and farther than `margin` from every edge (else undecided).
    const auto classify = [](const Outline& o, double x, double y, double margin) -> std::optional<bool> {
        bool inside = false;
        for (std::size_t i = 0; i < o.size(); ++i) {
            const auto &[ax, ay] = o[i];
            const auto &[bx, by] = o[(i + 1) % o.size()];
            const double ex = bx - ax, ey = by - ay;
            const double t = std::clamp(((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey), 0.0, 1.0);
            if (std::hypot(ax + t * ex - x, ay + t * ey - y) < margin)
                return std::nullopt;
            if ((ay > y) != (by > y) && x < ax + (y - ay) * ex / ey)
                inside = !inside;
        }
        return inside;
    };
    const Point3 origins[] = {{0, 0, 0}, {4500000.25, 5600000.75, 0}};
    for (const Case& c : cases)
        for (const Point3& origin : origins)
            for (const bool scattered : {false, true}) {
                SCOPED_TRACE(std::string(c.what) + (scattered ? ", scattered" : ", grid") +
                             (origin.x != 0 ? ", far" : ""));
                const auto z = [&](double x, double y) { return plane(x - origin.x, y - origin.y); };
                std::vector<Point3> points;
                if (scattered) {
                    std::mt19937 random(3);
                    std::uniform_real_distribution<double> at(0.0, 10.0);
                    for (int i = 0; i < 600; ++i) {
                        const double x = origin.x + at(random), y = origin.y + at(random);
                        points.push_back({x, y, z(x, y)});
                    }
                    for (double corner : {0.0, 1.0})
                        for (double other : {0.0, 1.0})
                            points.push_back({origin.x + 10 * corner, origin.y + 10 * other,
                                              z(origin.x + 10 * corner, origin.y + 10 * other)});
                } else {
                    for (int j = 0; j <= 40; ++j)
                        for (int i = 0; i <= 40; ++i)
                            points.push_back({origin.x + i * 0.25, origin.y + j * 0.25,
                                              z(origin.x + i * 0.25, origin.y + j * 0.25)});
                }
                TinSurface s = surfaceFromPoints(points);
                SurfaceBoundary boundary{L"B", c.kind, {}};
                for (const auto& [x, y] : c.outline)
                    boundary.outline.push_back({origin.x + x, origin.y + y, 0});
                s.addBoundary(boundary);

                const double area = c.kind == SurfaceBoundaryKind::Hide ? 100.0 - polygonArea(c.outline)
                                                                         : polygonArea(c.outline);
                // A boundary passes through a data point within survey rounding of
                // it, so only where one lies that near may the area differ more.
                const bool grazed = std::any_of(points.begin(), points.end(), [&](const Point3& p) {
                    return !classify(c.outline, p.x - origin.x, p.y - origin.y, 1e-3) &&
                           classify(c.outline, p.x - origin.x, p.y - origin.y, 1e-9);
                });
                EXPECT_NEAR(s.statistics().area2d, area, grazed ? 1e-3 * perimeter(c.outline) : 1e-6);
                std::mt19937 random(11);
                std::uniform_real_distribution<double> at(-0.5, 10.5);
                int decided = 0;
                for (int i = 0; i < 4000; ++i) {
                    const double x = at(random), y = at(random);
                    std::optional<bool> inside = classify(c.outline, x, y, 1e-3);
                    if (!inside || x < 0 || x > 10 || y < 0 || y > 10)
                        continue;
                    ++decided;
                    const bool shown = c.kind == SurfaceBoundaryKind::Hide ? !*inside : *inside;
                    const std::optional<double> found = s.elevationAt(origin.x + x, origin.y + y);
                    ASSERT_EQ(found.has_value(), shown) << x << ", " << y;
                    if (found) {
                        EXPECT_NEAR(*found, plane(x, y), 1e-6) << x << ", " << y;
                    }
                }
                EXPECT_GT(decided, 3000);
            }
}

// Given faces may repeat a plan position (a wall: one point at its foot, one
// at its top). Cutting them must still join every piece to its own corners.
TEST(TinSurface, CutThroughGivenFacesThatRepeatAPosition)
{
    Mesh given{{{0, 0, 0}, {5, 0, 0}, {5, 10, 0}, {0, 10, 0}, {5, 0, 10}, {10, 0, 10}, {10, 10, 10}, {5, 10, 10}},
               {{0, 1, 2}, {0, 2, 3}, {4, 5, 6}, {4, 6, 7}}};
    TinSurface s = TinSurface::fromMesh(given);
    s.addBoundary({L"B", SurfaceBoundaryKind::Outer, {{1, 1, 0}, {9, 1, 0}, {9, 9, 0}, {1, 9, 0}}});
    const Mesh& m = s.mesh();
    double area = 0.0;
    for (const tin::Triangle& t : m.triangles) {
        const Point3 &p = m.vertices[t[0]], &q = m.vertices[t[1]], &r = m.vertices[t[2]];
        const double twice = (q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y);
        EXPECT_GT(twice, 0.0);
        area += twice / 2.0;
        for (const Point3* v : {&p, &q, &r}) {
            EXPECT_TRUE(v->x >= 1 - 1e-9 && v->x <= 9 + 1e-9 && v->y >= 1 - 1e-9 && v->y <= 9 + 1e-9)
                << v->x << ", " << v->y;
        }
    }
    EXPECT_NEAR(area, 64.0, 1e-9);
    for (const auto& [x, y] : {std::pair{2.0, 2.0}, {4.5, 8.5}, {1.5, 5.0}})
        EXPECT_NEAR(s.elevationAt(x, y).value_or(-1), 0.0, 1e-9) << x << ", " << y;
    EXPECT_FALSE(s.elevationAt(0.5, 5));
    EXPECT_FALSE(s.elevationAt(9.5, 5));
}

TEST(TinSurface, GivenFacesAreKeptAsGiven)
{
    // Faces along the long diagonal A–C, which Delaunay would not choose.
    Mesh given{{{0, 0, 1}, {5, -1, 0}, {10, 0, 1}, {5, 1, 0}}, {{0, 1, 2}, {0, 3, 2}}};
    const TinSurface s = TinSurface::fromMesh(given);
    ASSERT_EQ(s.mesh().triangles.size(), 2u);
    EXPECT_NEAR(*s.elevationAt(5, 0), 1.0, 1e-12); // on A–C
    EXPECT_NEAR(s.statistics().area2d, 10.0, 1e-12);
    EXPECT_FALSE(s.elevationAt(9, 0.5));
}

// A breakline splits the given faces it crosses: no edge crosses it, and on
// it the surface has the breakline's heights (at its vertices and where it
// crosses the faces' edges, and linearly between); the plan area stays.
TEST(TinSurface, BreaklinesSplitTheGivenFacesTheyCross)
{
    // P and Q at the ends, the edge A–B across the middle of P–Q.
    const Point3 p{3000, 5000, 105}, q{3020, 5000, 105}, a{3010, 5002, 101}, b{3010, 4998, 101};
    struct Case {
        const char* what;
        Polyline breakline;
    };
    const Case cases[] = {
        {"ridge through the faces' own points", {p, q}},
        // Starts inside a face, bends inside another, leaves the surface.
        {"ditch", {{3005, 4999.5, 98}, {3012, 5000.5, 97}, {3030, 5000, 95}}},
    };
    for (const double shift : {0.0, 2500000.0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (shift > 0 ? " at survey coordinates" : ""));
            const auto moved = [&](Point3 v) { return Point3{v.x + shift, v.y + 5600000.0 * (shift > 0), v.z}; };
            TinSurface s = TinSurface::fromMesh(Mesh{{moved(p), moved(b), moved(a), moved(q)}, {{0, 1, 2}, {1, 3, 2}}});
            ASSERT_NEAR(*s.elevationAt(moved(p).x + 10, moved(p).y), 101.0, 1e-9);
            Polyline line;
            for (const Point3& v : c.breakline)
                line.push_back(moved(v));
            s.addBreakline(line);
            const Mesh& m = s.mesh();
            EXPECT_NEAR(s.statistics().area2d, 40.0, 1e-6);
            for (std::size_t i = 1; i < line.size(); ++i) {
                const Point3 &from = line[i - 1], &to = line[i];
                // Sides clear of rounding: the crossings made lie on the line
                // only to the last places of their coordinates.
                const auto side = [](const Point3& s0, const Point3& s1, const Point3& r) {
                    const double d = ((s1.x - s0.x) * (r.y - s0.y) - (s1.y - s0.y) * (r.x - s0.x)) /
                                     std::hypot(s1.x - s0.x, s1.y - s0.y);
                    return d > 1e-6 ? 1 : d < -1e-6 ? -1 : 0;
                };
                for (const tin::Triangle& t : m.triangles)
                    for (int e = 0; e < 3; ++e) {
                        const Point3 &u = m.vertices[t[e]], &v = m.vertices[t[(e + 1) % 3]];
                        const bool crosses = side(u, v, from) * side(u, v, to) < 0 &&
                                             side(from, to, u) * side(from, to, v) < 0;
                        EXPECT_FALSE(crosses) << "edge " << u.x << "," << u.y << " – " << v.x << "," << v.y;
                    }
                for (int k = 0; k <= 50; ++k) {
                    const double f = k / 50.0;
                    const double x = from.x + f * (to.x - from.x), y = from.y + f * (to.y - from.y);
                    if (const auto z = s.elevationAt(x, y))
                        EXPECT_NEAR(*z, from.z + f * (to.z - from.z), 1e-6) << "at " << x << "," << y;
                }
            }
        }
    }
}

} // namespace
// A road's corridor: rows of points across a long narrow strip, its outline
// cutting through the outer triangles. Wherever the strip lies and however it
// turns (it fills little of its bounding box at 45 degrees), the surface is
// the outline's area and gives the plane's heights inside it, none outside.
TEST(TinSurface, BoundaryAlongANarrowStripAtAnyBearing)
{
    struct Case {
        const char* name;
        double east, north, degrees;
    };
    const Case cases[] = {
        {"along x near the origin", 0, 0, 0},
        {"at 45 degrees near the origin", 0, 0, 45},
        {"at 45 degrees at national grid", 32500000, 5600000, 45},
        {"at 135 degrees at national grid", 32500000, 5600000, 135},
        {"at 30 degrees at national grid", 32500000, 5600000, 30},
    };
    constexpr int rows = 400, across = 9;
    const auto height = [](double along, double offset) { return 100.0 + 0.01 * along + 0.05 * offset; };
    for (const Case& c : cases) {
        const double a = c.degrees * std::acos(-1.0) / 180.0, cs = std::cos(a), sn = std::sin(a);
        const auto place = [&](double along, double offset) {
            return Point3{c.east + along * cs - offset * sn, c.north + along * sn + offset * cs, height(along, offset)};
        };
        std::vector<Point3> points;
        for (int r = 0; r < rows; ++r)
            for (int k = 0; k < across; ++k)
                points.push_back(place(r, -2.0 + 0.5 * k));
        TinSurface s = surfaceFromPoints(points);
        SurfaceBoundary outline{L"Corridor", SurfaceBoundaryKind::Outer, {}};
        // Between the outer two points of each row, 10 m in from the ends.
        for (int r = 10; r < rows - 10; ++r)
            outline.outline.push_back(place(r + 0.3, -1.7));
        for (int r = rows - 11; r >= 10; --r)
            outline.outline.push_back(place(r + 0.3, 1.7));
        s.addBoundary(outline);
        const double area = (rows - 21) * 3.4;
        EXPECT_NEAR(s.statistics().area2d, area, 1e-6 * area) << c.name;
        for (double along : {10.5, 100.25, 201.0, 388.2})
            for (double offset : {-1.6, -0.3, 0.0, 1.1, 1.6}) {
                const Point3 p = place(along, offset);
                const std::optional<double> z = s.elevationAt(p.x, p.y);
                ASSERT_TRUE(z.has_value()) << c.name << " " << along << " " << offset;
                EXPECT_NEAR(*z, p.z, 1e-6) << c.name << " " << along << " " << offset;
            }
        for (const auto& [along, offset] : {std::pair{5.0, 0.0}, {200.0, 1.9}, {200.0, -1.8}, {395.0, 0.0}}) {
            const Point3 p = place(along, offset);
            EXPECT_FALSE(s.elevationAt(p.x, p.y).has_value()) << c.name << " " << along << " " << offset;
        }
    }
}

TEST(TinSurface, LongSliversAreFoundWithoutAGridOfTheirLength)
{
    // A point file's one far-off point makes a triangle a billion metres
    // long and one metre wide; a few slivers also at the national grid.
    struct Case {
        const char* name;
        std::vector<Point3> points;
    };
    const Case cases[] = {
        {"one sliver", {{1111111111.0, 0.0, 200.0}, {1052.0, 1.0, 1201.0}, {2.0, 1.0, 1201.0}}},
        {"slivers at national grid",
         {{32500000.0, 5600000.0, 10.0},
          {32500000.0 + 4e8, 5600000.5, 20.0},
          {32500001.0, 5600001.0, 30.0},
          {32500002.0, 5600000.2, 40.0}}},
    };
    for (const Case& c : cases) {
        const TinSurface s = surfaceFromPoints(c.points);
        ASSERT_GT(s.statistics().triangleCount, 0u) << c.name;
        for (const Point3& p : c.points) {
            const std::optional<double> z = s.elevationAt(p.x, p.y);
            ASSERT_TRUE(z.has_value()) << c.name;
            EXPECT_NEAR(*z, p.z, 1e-6) << c.name;
        }
    }
}

} // namespace vantor::civil
