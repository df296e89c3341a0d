/*
 * Runs triangulate and orientation on inputs whose answers can be worked out by hand, and checks
 * the resulting meshes. A mesh is a vertex list plus triangles that index into it; shape is judged
 * in plan, while z serves to show which input a vertex came from. Tests look at counts, signed
 * areas, edges and vertex order, since the order of the vertices is part of what is expected. The
 * last two tests repeat their checks at large coordinates, where rounding could change a decision
 * that is right near the origin.
 */
#include "civil_tin/triangulation.h"
#include "shifted_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace vantor::civil::tin {
namespace {

// Half the cross product of the edges p–q and p–r, ignoring z: positive for counter-clockwise
// corners, negative for clockwise and zero for collinear ones.
double signedArea(const Mesh& m, const Triangle& t)
{
    const Point3 &p = m.vertices[t[0]], &q = m.vertices[t[1]], &r = m.vertices[t[2]];
    return ((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2.0;
}

// Finds both ends by plan position, so the z of a probe point does not matter, then looks for them
// as neighbouring corners. Both directions are tried because two counter-clockwise neighbours walk
// their shared edge in opposite ways.
bool hasEdge(const Mesh& m, Point3 a, Point3 b)
{
    const auto at = [&](const Point3& p) {
        for (std::uint32_t i = 0; i < m.vertices.size(); ++i)
            if (std::abs(m.vertices[i].x - p.x) < 1e-9 && std::abs(m.vertices[i].y - p.y) < 1e-9)
                return i;
        // No triangle corner carries this index in a valid mesh, so a point that is not a vertex
        // makes the search end in false, even if both ends are missing.
        return std::numeric_limits<std::uint32_t>::max();
    };
    const std::uint32_t ia = at(a), ib = at(b);
    for (const Triangle& t : m.triangles)
        for (int k = 0; k < 3; ++k)
            if ((t[k] == ia && t[(k + 1) % 3] == ib) || (t[k] == ib && t[(k + 1) % 3] == ia))
                return true;
    return false;
}

TEST(Triangulation, GridGivesTwoTrianglesPerCellAllCounterClockwise)
{
    struct Case { int nx, ny; double spacing; };
    // The corners of a square cell lie on one circle, so either diagonal is a valid choice and the
    // test does not ask which was taken. A 7 by 3 grid has 32 points and must give 42 triangles.
    for (const Case c : {Case{1, 1, 1.0}, Case{7, 3, 2.5}, Case{40, 25, 0.1}}) {
        std::vector<Point3> points;
        for (int j = 0; j <= c.ny; ++j)
            for (int i = 0; i <= c.nx; ++i)
                points.push_back({i * c.spacing, j * c.spacing, double(i + j)});
        const Mesh m = triangulate(points);
        EXPECT_EQ(m.vertices.size(), points.size());
        ASSERT_EQ(m.triangles.size(), std::size_t(2 * c.nx * c.ny)) << c.nx << "x" << c.ny;
        double area = 0.0;
        for (const Triangle& t : m.triangles) {
            EXPECT_GT(signedArea(m, t), 0.0);
            area += signedArea(m, t);
        }
        // With every area positive, the sum shows a gap or an overlap that the count alone would
        // miss: 7 · 3 · 2.5² = 131.25. The tolerance is relative because the cases differ in size.
        EXPECT_NEAR(area, c.nx * c.ny * c.spacing * c.spacing, 1e-9 * area);
    }
}

TEST(Triangulation, BreaklineForcesAnEdgeDelaunayWouldNotTake)
{
    // A flat diamond: Delaunay takes the short diagonal B–D.
    const Point3 a{0, 0, 1}, b{5, -1, 2}, c{10, 0, 3}, d{5, 1, 4};
    const std::vector<Point3> points{a, b, c, d};
    const Mesh plain = triangulate(points);
    // The circle through a, b and c has its centre at (5, 12) and radius 13. Point d is only 11
    // from that centre, so the Delaunay rule forbids a–c and the breakline has to override it.
    ASSERT_EQ(plain.triangles.size(), 2u);
    EXPECT_TRUE(hasEdge(plain, b, d));
    EXPECT_FALSE(hasEdge(plain, a, c));

    const std::vector<Polyline> breaklines{{a, c}};
    const Mesh forced = triangulate(points, breaklines);
    ASSERT_EQ(forced.triangles.size(), 2u);
    EXPECT_TRUE(hasEdge(forced, a, c));
    EXPECT_FALSE(hasEdge(forced, b, d));
}

TEST(Triangulation, BreaklineVerticesJoinTheMeshAndCrossingsAreInterpolated)
{
    const std::vector<Point3> points{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    // Two breaklines crossing at (5, 5): one from z 2 to 4, the other flat at 8.
    const std::vector<Polyline> breaklines{{{1, 1, 2}, {9, 9, 4}}, {{1, 9, 8}, {9, 1, 8}}};
    const Mesh m = triangulate(points, breaklines);
    // Four points, four breakline vertices and one crossing, in that order: index 4 is the first
    // breakline vertex and index 8 the crossing.
    ASSERT_EQ(m.vertices.size(), 9u);
    EXPECT_EQ(m.vertices[4].x, 1.0);
    EXPECT_EQ(m.vertices[4].z, 2.0);
    const Point3& crossing = m.vertices[8];
    EXPECT_NEAR(crossing.x, 5.0, 1e-12);
    EXPECT_NEAR(crossing.y, 5.0, 1e-12);
    // Halfway from z 2 to 4 gives 3; the second breakline would have given 8.
    EXPECT_NEAR(crossing.z, 3.0, 1e-9); // along the first breakline
    // The crossing splits both breaklines, so the mesh holds their halves as edges rather than the
    // full lines.
    EXPECT_TRUE(hasEdge(m, {1, 1, 0}, crossing));
    EXPECT_TRUE(hasEdge(m, crossing, {9, 1, 0}));
}

TEST(Triangulation, DuplicatesKeptOnceTheFirstWins)
{
    // The last point equals the first although -0.0 and 0.0 differ in their bits, so comparing bit
    // patterns would keep it as a fourth vertex. The z values 1, 2 and 3 mark the points that must
    // survive, in input order.
    const std::vector<Point3> points{{0, 0, 1}, {4, 0, 2}, {0, 0, 9}, {0, 4, 3}, {4, 0, 7}, {-0.0, 0, 5}};
    const Mesh m = triangulate(points);
    ASSERT_EQ(m.vertices.size(), 3u);
    EXPECT_EQ(m.triangles.size(), 1u);
    EXPECT_EQ(m.vertices[0].z, 1.0);
    EXPECT_EQ(m.vertices[1].z, 2.0);
    EXPECT_EQ(m.vertices[2].z, 3.0);
    // A breakline vertex on an existing point does not replace it.
    const std::vector<Polyline> line{{{0, 0, 100}, {0, 4, 100}}};
    const Mesh withLine = triangulate(points, line);
    EXPECT_EQ(withLine.vertices.size(), 3u);
    EXPECT_EQ(withLine.vertices[0].z, 1.0);
}

TEST(Triangulation, DegenerateInputGivesNoTriangles)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The vertices field is the count expected to remain: finite points stay in the mesh even when
    // no triangle can be made from them.
    struct Case { const char* what; std::vector<Point3> points; std::size_t vertices; };
    const Case cases[] = {
        {"empty", {}, 0},
        {"two points", {{0, 0, 0}, {1, 1, 1}}, 2},
        {"collinear", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {5, 5, 5}, {3, 3, 3}}, 5},
        {"not finite left out", {{0, 0, 0}, {1, 0, 0}, {nan, 1, 0}, {0, std::numeric_limits<double>::infinity(), 0}}, 2},
    };
    for (const Case& c : cases) {
        const Mesh m = triangulate(c.points);
        EXPECT_EQ(m.vertices.size(), c.vertices) << c.what;
        EXPECT_TRUE(m.triangles.empty()) << c.what;
    }
}

TEST(Triangulation, OrientationIsExactNearTheOriginAndOnTheNationalGrid)
{
    // Points one unit in the last place off a line: plain arithmetic on
    // large coordinates cannot tell these apart, the answer must still agree
    // with the order of the three.
    for (const Point3 o : {Point3{0.5, 0.5, 0}, Point3{2500100.25, 5600200.5, 0}}) {
        const Point3 p{o.x, o.y, 0}, q{o.x + 12.0, o.y + 12.0, 0};
        // The offsets and starting coordinates are exact in binary, so the unmoved points lie
        // exactly on the line and 0 is the true answer, not a rounded one.
        const double mid = o.x + 24.0;
        struct Case { Point3 r; int turn; };
        const Case cases[] = {
            {{mid, o.y + 24.0, 0}, 0},
            {{mid, std::nextafter(o.y + 24.0, 1e300), 0}, 1},
            {{mid, std::nextafter(o.y + 24.0, -1e300), 0}, -1},
            {{o.x + 3.0, o.y + 3.0, 0}, 0},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(orientation(p, q, c.r), c.turn) << o.x << " " << c.r.y;
            // Swapping two points must flip the sign, while the rotation in the next check must
            // keep it. A result that depended on argument order could let neighbouring triangles
            // disagree about the same three points.
            EXPECT_EQ(orientation(q, p, c.r), -c.turn) << o.x << " " << c.r.y;
            EXPECT_EQ(orientation(c.r, p, q), c.turn) << o.x << " " << c.r.y;
        }
    }
}

TEST(Triangulation, SurveyedPointsGiveTheSameMeshAtSurveyCoordinates)
{
    // Points as a survey file gives them, to the millimetre: rows across an
    // axis running at 30 degrees, so that the outer rows lie on straight
    // hull edges in the file's decimals but not in binary once shifted to
    // the national grid. A point a rounding puts inside such an edge must not
    // give the mesh a sliver of no area.
    struct Case {
        const char* what;
        // The loop takes along as a number of steps and across as a number of rows, so 40 and 5
        // give 41 · 5 = 205 points.
        int along, across;
        double stepAlong, stepAcross;
    };
    const std::vector<Case> cases{{"formation rows every 5 m", 40, 5, 5.0, 6.25}, {"two long rows", 60, 2, 5.0, 15.0},
                                  {"dense grid", 25, 25, 1.0, 1.0}};
    vantor::test::ExpectTableSameWhenShifted<Case>(
        cases, [](const Case& c) { return std::string(c.what); },
        [](const Case& c, const AcGeVector3d& shift) {
            const double ax = std::cos(M_PI / 6), ay = std::sin(M_PI / 6);
            // Goes through text so that each coordinate is the double nearest to a three-decimal
            // figure, as if read from a file. Filing again after the shift removes the rounding
            // error of the addition.
            const auto filed = [](double v) {
                char text[64];
                std::snprintf(text, sizeof text, "%.3f", v);
                return std::strtod(text, nullptr);
            };
            std::vector<Point3> points;
            for (int i = 0; i <= c.along; ++i)
                for (int j = 0; j < c.across; ++j) {
                    const double s = i * c.stepAlong, o = j * c.stepAcross;
                    // Three decimals near the origin first, then shifted: the file's figures.
                    points.push_back({filed(shift.x + filed(1000.0 + s * ax + o * ay)),
                                      filed(shift.y + filed(2000.0 + s * ay - o * ax)), 100.0});
                }
            const Mesh m = triangulate(points);
            vantor::test::ShiftedResult r;
            double area = 0.0, cx = 0.0, cy = 0.0;
            for (const Triangle& t : m.triangles) {
                Point3 p[3];
                // Taking the shift off first keeps large coordinates out of the area-weighted
                // sums, where they would cost digits; it is added back to the centroid below.
                for (int k = 0; k < 3; ++k)
                    p[k] = {m.vertices[t[k]].x - shift.x, m.vertices[t[k]].y - shift.y, 0.0};
                const double a = ((p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y)) / 2;
                area += a;
                cx += a * (p[0].x + p[1].x + p[2].x) / 3;
                cy += a * (p[0].y + p[1].y + p[2].y) / 3;
            }
            // A sliver hardly changes the area or the centroid, but it does add to the triangle
            // count, which is what exposes it.
            r.counts = {static_cast<int>(m.vertices.size()), static_cast<int>(m.triangles.size())};
            r.add(AcGePoint3d(cx / area + shift.x, cy / area + shift.y, 0.0));
            r.radii = {area};
            return r;
        });
}

} // namespace
} // namespace vantor::civil::tin
