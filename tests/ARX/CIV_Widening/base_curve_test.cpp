/*
 * Checks how EntityToPointList turns a drawing entity into a lightweight polyline. It returns 1
 * and a new polyline that the caller deletes, or 0 and a null pointer for an entity it does not
 * take.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "acad/db2dpolyline.h"
#include "acad/db3dpolyline.h"
#include "acad/dbarc.h"
#include "acad/dbline.h"
#include "base_curve.h"
#include "widening_test_support.h"

using namespace widening_test;

namespace {

class BaseCurve : public WideningDrawingTest {
protected:
    static double Degrees(double d) { return d * std::numbers::pi / 180.0; }

    static AcGePoint3dArray Points(std::initializer_list<AcGePoint3d> list)
    {
        AcGePoint3dArray a;
        for (const AcGePoint3d& p : list)
            a.append(p);
        return a;
    }
};

// A bulge is the tangent of a quarter of the arc's angle. From 350 to 10 degrees the arc sweeps 20
// degrees across zero, giving tan(5°); a half circle gives tan(45°) = 1. Zero vertices in a case
// means the entity is refused.
TEST_F(BaseCurve, CurveKinds)
{
    struct Case {
        const char* what;
        AcDbEntity* entity;
        int vertices;
        double firstBulge;
    } cases[] = {
        {"line", new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)), 2, 0.0},
        {"arc across 0", new AcDbArc(AcGePoint3d(0, 0, 0), 10, Degrees(350), Degrees(10)), 2, std::tan(Degrees(5))},
        {"half circle", new AcDbArc(AcGePoint3d(0, 0, 0), 10, 0, std::numbers::pi), 2, 1.0},
        {"simple 2D polyline", new AcDb2dPolyline(AcDb::k2dSimplePoly, Points({{0, 0, 0}, {5, 0, 0}, {5, 5, 0}})), 3,
         0.0},
        // As the host reads it: through its vertices, straight.
        {"spline-fit 2D polyline",
         new AcDb2dPolyline(AcDb::k2dCubicSplinePoly, Points({{0, 0, 0}, {5, 0, 0}, {5, 5, 0}})), 3, 0.0},
        {"3D polyline", new AcDb3dPolyline(AcDb::k3dSimplePoly, Points({{0, 0, 0}, {5, 0, 1}})), 0, 0.0},
    };
    for (const Case& c : cases) {
        const AcDbObjectId id = Add(c.entity);
        AcDbPolyline* p = nullptr;
        EXPECT_EQ(EntityToPointList(id, &p), c.vertices > 0 ? 1 : 0) << c.what;
        if (c.vertices == 0) {
            EXPECT_EQ(p, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(p, nullptr) << c.what;
        EXPECT_EQ(int(p->numVerts()), c.vertices) << c.what;
        EXPECT_NEAR(p->vertexData()[0].bulge, c.firstBulge, 1e-12) << c.what;
        delete p;
    }
}

TEST_F(BaseCurve, CivilBasesNeedTheCivilLayer)
{
    const AcDbObjectId road = AddRoad({vantor::civil::lineSpec(100), vantor::civil::arcSpec(200, 50)}, 0.0);
    AcDbPolyline* p = nullptr;
    ASSERT_EQ(EntityToPointList(road, &p), 1);
    EXPECT_EQ(p->numVerts(), 3u);
    // Vertex 1 is the joint of line and arc, so its bulge describes the arc: 50 / 200 is the angle
    // in radians. The sign depends on the turn and is left out.
    EXPECT_NEAR(std::fabs(p->vertexData()[1].bulge), std::tan(50.0 / 200 / 4), 1e-9);
    delete p;
    g_wideningCivilAvailable = 0;
    // p still holds the address deleted above, so the null check shows that a refused call clears
    // the pointer itself.
    EXPECT_EQ(EntityToPointList(road, &p), 0);
    EXPECT_EQ(p, nullptr);
}

}  // namespace
