/*
 * Turns element lists into the polygon of their tangents and checks its vertices. Each test builds
 * a geometry in memory, copies it into element records and lets the library derive the vertices:
 * one for each end and one for each arc or spiral group between. The answer is the number of
 * vertices, 0 for an empty list and -1 when the tangents of a curve are parallel.
 */
#include "civ_lib.h"
#include "civil_fixture.h"
#include "element_lists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using vantor::civil::AlignmentGeometry;
constexpr double kPi = std::numbers::pi;

// Owns the records in both arrays. The arrays hold bare pointers and free nothing themselves, so
// the destructor deletes each record by its type.
struct Polygon {
    CPtrArray elements;
    CPtrArray vertices;
    ~Polygon()
    {
        deleteRecords<taxel>(elements);
        deleteRecords<tvert>(vertices);
    }
    int build(const AlignmentGeometry& g)
    {
        appendTaxels(g, elements);
        return kelua_c3d_ax2poly(&elements, &vertices);
    }
    const tvert& operator[](int i) const { return *static_cast<tvert*>(vertices.GetAt(i)); }
};

TEST(PiPolygon, LineArcLineGivesThePiOfTheArc)
{
    AlignmentGeometry g;
    g.setStart({0, 0}, 0);
    g.appendLine(100);
    g.appendArc(200, 200 * kPi / 2);  // quarter turn to the left
    g.appendLine(50);
    Polygon p;
    ASSERT_EQ(p.build(g), 3);
    EXPECT_EQ(p[0].vertexType, -1);
    EXPECT_EQ(p[1].vertexType, 0);
    EXPECT_EQ(p[2].vertexType, -1);
    EXPECT_NEAR(p[0].x, 0, 1e-9);
    EXPECT_NEAR(p[1].x, 300, 1e-6);  // tangents meet 200 beyond the arc's start
    EXPECT_NEAR(p[1].y, 0, 1e-6);
    EXPECT_NEAR(p[2].x, 300, 1e-6);
    // The arc ends at (300, 200) heading north, and the last line adds 50.
    EXPECT_NEAR(p[2].y, 250, 1e-6);
    EXPECT_DOUBLE_EQ(p[1].curveRadius, 200);
    EXPECT_EQ(p[1].spiralInLength, 0);
    EXPECT_EQ(p[1].inShare, 0);
    EXPECT_EQ(p[1].outShare, 0);
    EXPECT_EQ(p[1].largeAngle, 0.0);
}

TEST(PiPolygon, SpiralArcSpiralGroupGivesOneVertexWithBothSpirals)
{
    AlignmentGeometry g;
    g.setStart({10, 20}, 0.3);
    g.appendLine(80);
    g.appendSpiral(0, -150, 40);
    g.appendArc(-150, 60);
    g.appendSpiral(-150, 0, 30);
    g.appendLine(70);
    Polygon p;
    ASSERT_EQ(p.build(g), 3);
    const tvert& v = p[1];
    EXPECT_DOUBLE_EQ(v.spiralInLength, 40);
    EXPECT_DOUBLE_EQ(v.spiralOutLength, 30);
    // The vertex holds the radius without the sign of the turn; the right-hand arc was given as
    // -150.
    EXPECT_NEAR(v.curveRadius, 150, 1e-9);
    EXPECT_EQ(v.spiralInRadius, 0);
    EXPECT_EQ(v.spiralOutRadius, 0);
    // The PI lies on both tangents.
    const auto* first = static_cast<taxel*>(p.elements.GetAt(0));
    const auto* last = static_cast<taxel*>(p.elements.GetAt(4));
    // The cross product of a unit direction with the way to the vertex is the vertex's distance
    // from that tangent, so 0 means it lies on it.
    const double cross1 = std::cos(first->startDirection) * (v.y - first->startY) -
                          std::sin(first->startDirection) * (v.x - first->startX);
    const double cross2 = std::cos(last->endDirection) * (v.y - last->endY) -
                          std::sin(last->endDirection) * (v.x - last->endX);
    EXPECT_NEAR(cross1, 0, 1e-6);
    EXPECT_NEAR(cross2, 0, 1e-6);
}

// Without an arc the group's radius is the one where the spirals meet; a
// radius of 0 would ask the host for a spiral-arc-spiral it cannot build.
TEST(PiPolygon, SpiralsWithoutArcTakeTheRadiusAtTheirCommonEnd)
{
    struct Case {
        double outer, inner, length;
    };
    // The outer radius is 0 where the spiral meets a straight. The last case starts at 600 to show
    // that the outer radii are kept as well.
    for (const Case c : {Case{0, 200, 50}, Case{0, -120, 35}, Case{600, 250, 40}}) {
        AlignmentGeometry g;
        g.setStart({0, 0}, 0.2);
        g.appendLine(60);
        g.appendSpiral(c.outer, c.inner, c.length);
        g.appendSpiral(c.inner, c.outer, c.length);
        g.appendLine(60);
        Polygon p;
        ASSERT_EQ(p.build(g), 3) << c.inner;
        EXPECT_NEAR(p[1].curveRadius, std::fabs(c.inner), 1e-9);
        EXPECT_DOUBLE_EQ(p[1].spiralInLength, c.length);
        EXPECT_DOUBLE_EQ(p[1].spiralOutLength, c.length);
        EXPECT_NEAR(p[1].spiralInRadius, std::fabs(c.outer), 1e-9);
        EXPECT_NEAR(p[1].spiralOutRadius, std::fabs(c.outer), 1e-9);
    }
}

TEST(PiPolygon, ArcsThatTouchShareTheirCommonSide)
{
    AlignmentGeometry g;
    g.setStart({0, 0}, 0);
    g.appendLine(50);
    g.appendArc(100, 60);
    g.appendArc(-120, 80);
    g.appendLine(50);
    Polygon p;
    ASSERT_EQ(p.build(g), 4);
    // The tangent lengths are 100 tan(0.3) = 30.9 and 120 tan(1/3) = 41.6. Together they fill the
    // side between the two vertices, so the two shares add up to 1.
    EXPECT_NEAR(p[1].outShare + p[2].inShare, 1.0, 1e-9);
    EXPECT_GT(p[1].outShare, 0);
    EXPECT_GT(p[2].inShare, 0);
    EXPECT_EQ(p[1].inShare, 0);  // the first side is not used up
    EXPECT_EQ(p[2].outShare, 0);
}

TEST(PiPolygon, ParallelTangentsAreReportedNotPlacedAtTheOrigin)
{
    AlignmentGeometry g;
    g.setStart({500, 500}, 0);
    g.appendLine(50);
    // After a half turn the tangents run at 0 and pi and never meet, so there is no vertex to
    // compute.
    g.appendArc(30, 30 * kPi);  // half circle
    g.appendLine(50);
    Polygon p;
    auto* stale = new tvert;
    // Once in the array the record belongs to the call, which deletes it even when it answers -1;
    // the test must not free it again.
    p.vertices.Add(stale);  // old records are deleted in any case
    EXPECT_EQ(p.build(g), -1);
    EXPECT_EQ(p.vertices.GetSize(), 0);
}

TEST(PiPolygon, NoElementsNoVertices)
{
    CPtrArray elements, vertices;
    // An empty list is no error, but old vertices still have to go.
    vertices.Add(new tvert);
    EXPECT_EQ(kelua_c3d_ax2poly(&elements, &vertices), 0);
    EXPECT_EQ(vertices.GetSize(), 0);
}

TEST(PiPolygon, LargeTurnIsFlagged)
{
    AlignmentGeometry g;
    g.setStart({0, 0}, 0);
    g.appendLine(200);
    // Past a half turn the tangents meet behind the arc: 50 tan(108 degrees) is about -153.9,
    // which is x = 46.1 on the first line. The flag marks such a vertex, as the quarter turn above
    // leaves it at 0.
    g.appendArc(50, 50 * 1.2 * kPi);  // 216 degrees
    g.appendLine(200);
    Polygon p;
    ASSERT_EQ(p.build(g), 3);
    EXPECT_EQ(p[1].largeAngle, 1.0);
}

}  // namespace
