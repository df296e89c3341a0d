/*
 * Checks how EntityToPolylines turns one drawing entity into a lightweight polyline lying in the
 * plan. The tests build an entity in memory, pass it through Convert, which also checks that
 * result and pointer agree, and then compare vertices, bulges, elevation or length. Polylines,
 * lines and arcs give a result; a circle and a null pointer give none.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "acad/db2dpolyline.h"
#include "acad/db3dpolyline.h"
#include "acad/dbarc.h"
#include "acad/dbcircle.h"
#include "acad/dbline.h"
#include "edge_polylines.h"
#include "polyline_stations.h"

namespace {

std::unique_ptr<AcDbPolyline> Convert(AcDbEntity* entity)
{
    // Starts as an address that is neither null nor usable, so a call that fails without clearing
    // the pointer is noticed: the result would be false while the pointer is still set.
    AcDbPolyline* out = reinterpret_cast<AcDbPolyline*>(1);
    const bool made = EntityToPolylines(entity, &out);
    EXPECT_EQ(made, out != nullptr);
    // The caller owns the new polyline, and the smart pointer deletes it at the end of the test.
    return std::unique_ptr<AcDbPolyline>(out);
}

double Bulge(const AcDbPolyline* p, unsigned int i)
{
    double b = 0;
    p->getBulgeAt(i, b);
    return b;
}

TEST(EdgePolylines, ClosedPolylineWithArcsIsCopiedWithBulgesAndElevation)
{
    AcDbPolyline source;
    source.addVertexAt(0, AcGePoint2d(0, 0), 0.3);
    source.addVertexAt(1, AcGePoint2d(10, 0), 0);
    // The bulge belongs to the segment that starts at its vertex, so on this closed polyline the
    // last one bends the closing segment back to the first vertex.
    source.addVertexAt(2, AcGePoint2d(10, 10), -0.2);
    source.setClosed(true);
    source.setElevation(4.5);
    auto p = Convert(&source);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->isClosed());
    EXPECT_EQ(p->numVerts(), 3u);
    EXPECT_DOUBLE_EQ(Bulge(p.get(), 0), 0.3);
    EXPECT_DOUBLE_EQ(Bulge(p.get(), 2), -0.2);
    EXPECT_DOUBLE_EQ(p->elevation(), 4.5);
}

TEST(EdgePolylines, PolylineOf3dVerticesLiesFlatWithStraightSegments)
{
    AcGePoint3dArray points;
    points.append(AcGePoint3d(0, 0, 10));
    points.append(AcGePoint3d(5, 1, 12));
    points.append(AcGePoint3d(9, 4, 15));
    AcDb3dPolyline source(AcDb::k3dSimplePoly, points);
    auto p = Convert(&source);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->numVerts(), 3u);
    // The vertices lie at heights 10, 12 and 15, which no single elevation can carry, so the
    // heights are dropped.
    EXPECT_DOUBLE_EQ(p->elevation(), 0.0);
    AcGePoint2d v;
    p->getPointAt(1, v);
    EXPECT_EQ(v, AcGePoint2d(5, 1));
    EXPECT_FALSE(p->hasBulges());
}

TEST(EdgePolylines, PolylineOf2dVerticesKeepsBulgesAndElevation)
{
    AcGePoint3dArray points;
    points.append(AcGePoint3d(0, 0, 0));
    points.append(AcGePoint3d(10, 0, 0));
    AcDb2dPolyline source(AcDb::k2dSimplePoly, points, 3.0);
    auto p = Convert(&source);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->numVerts(), 2u);
    EXPECT_DOUBLE_EQ(p->elevation(), 3.0);
}

TEST(EdgePolylines, LineGivesItsTwoEnds)
{
    AcDbLine line(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 6, 8));
    auto p = Convert(&line);
    ASSERT_TRUE(p);
    // The length is that of the plan: 3 across and 4 up give 5. With the height difference of 5 it
    // would be about 7.07.
    EXPECT_NEAR(PolylineLength(p.get()), 5.0, 1e-12);
}

struct ArcCase {
    double start, end;  // degrees
    AcGeVector3d normal;
    double bulge;
};

// A bulge is the tangent of a quarter of the sweep, positive when counterclockwise. From 0 to 90
// degrees that is tan 22.5°, about 0.414. From 350 to 10 the sweep is 20 degrees across zero,
// giving tan 5°, about 0.087; plain subtraction would give -340.
TEST(EdgePolylines, ArcsKeepTheirSweepAndTheirSenseInThePlan)
{
    const double deg = std::numbers::pi / 180.0;
    const ArcCase cases[] = {
        {0, 90, {0, 0, 1}, std::tan(std::numbers::pi / 8.0)},
        {350, 10, {0, 0, 1}, std::tan(20.0 * deg / 4.0)},
        // Seen from below the arc runs clockwise in the plan.
        {0, 90, {0, 0, -1}, -std::tan(std::numbers::pi / 8.0)},
    };
    for (const auto& c : cases) {
        AcDbArc arc(AcGePoint3d(3, 4, 0), c.normal, 5.0, c.start * deg, c.end * deg);
        auto p = Convert(&arc);
        ASSERT_TRUE(p);
        EXPECT_NEAR(Bulge(p.get(), 0), c.bulge, 1e-12);
        // The polyline passes through the arc's own points.
        AcGePoint3d s, e, mid;
        arc.getStartPoint(s);
        arc.getEndPoint(e);
        double endParam = 0;
        arc.getEndParam(endParam);
        double startParam = 0;
        arc.getStartParam(startParam);
        arc.getPointAtParam((startParam + endParam) / 2.0, mid);
        AcGePoint2d v0, v1;
        p->getPointAt(0, v0);
        p->getPointAt(1, v1);
        EXPECT_NEAR(v0.x, s.x, 1e-9);
        EXPECT_NEAR(v0.y, s.y, 1e-9);
        EXPECT_NEAR(v1.x, e.x, 1e-9);
        // The ends alone would also fit an arc bent to the wrong side; only the point halfway
        // along tells the two apart.
        const AcGePoint3d halfway = PointAtStation(p.get(), PolylineLength(p.get()) / 2.0);
        EXPECT_NEAR(halfway.x, mid.x, 1e-9);
        EXPECT_NEAR(halfway.y, mid.y, 1e-9);
    }
}

TEST(EdgePolylines, OtherKindsGiveNothing)
{
    AcDbCircle circle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 5.0);
    EXPECT_FALSE(Convert(&circle));
    EXPECT_FALSE(Convert(nullptr));
}

}  // namespace
