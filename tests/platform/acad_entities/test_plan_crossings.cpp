// Crossings of two curves seen from above, as the commands that intersect a
// user's curves ask for them: a polyline at an elevation and a circle built
// at 0 cross where their plans cross, each point on the first curve at its
// height; mirrored curves, sloped 3D polylines and extended ends alike, near
// the origin and at national-grid coordinates.

#include "acad/db3dpolyline.h"
#include "acad/dbarc.h"
#include "acad/dbcircle.h"
#include "acad/dbline.h"
#include "acad/dbpolyline.h"
#include "acad/world_curve.h"
#include "shifted_runs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using vantor::curves::intersectInPlan;

// Each row holds factories for its two curves rather than finished entities, so a run can build
// the same pair afresh at whatever offset it is handed. The offset is left out of the expected
// points, and their order counts: they are compared index by index with what the call returns.
struct Case {
    const char* name;
    std::function<std::unique_ptr<AcDbEntity>(const AcGeVector3d&)> a, b;
    AcDb::Intersect mode;
    std::vector<AcGePoint3d> expected;  // near the origin, on a at its height
};

// The bulge list may be shorter than the point list; vertices past its end get 0 and start
// straight segments. Only x and y of the offset are applied here, so the height comes from the
// elevation alone.
std::unique_ptr<AcDbEntity> Polyline(const std::vector<AcGePoint2d>& points, const std::vector<double>& bulges,
                                     double elevation, const AcGeVector3d& at, bool mirrored = false)
{
    auto p = std::make_unique<AcDbPolyline>();
    for (unsigned i = 0; i < points.size(); ++i) {
        // Seen from below (a mirror's normal -Z) x runs the other way and arcs turn the other way.
        const AcGePoint2d v = mirrored ? AcGePoint2d(-(points[i].x + at.x), points[i].y + at.y)
                                       : AcGePoint2d(points[i].x + at.x, points[i].y + at.y);
        // A bulge of 1 from (-10, 0) to (10, 0) is a half circle that dips to (0, -10). Mirrored,
        // the stored vertices are (10, 0) and (-10, 0) with bulge -1, which traces the same path
        // in world coordinates, so both forms share one expected crossing.
        p->addVertexAt(i, v, i < bulges.size() ? (mirrored ? -bulges[i] : bulges[i]) : 0.0);
    }
    // The elevation is measured along the normal, so with the normal at -Z an elevation of 2 puts
    // the curve at world height -2.
    if (mirrored)
        p->setNormal(-AcGeVector3d::kZAxis);
    p->setElevation(elevation);
    return p;
}

std::unique_ptr<AcDbEntity> Circle(double x, double y, double z, double r, const AcGeVector3d& at)
{
    return std::make_unique<AcDbCircle>(AcGePoint3d(x, y, z) + at, AcGeVector3d::kZAxis, r);
}

std::unique_ptr<AcDbEntity> Line(const AcGePoint3d& p, const AcGePoint3d& q, const AcGeVector3d& at)
{
    return std::make_unique<AcDbLine>(p + at, q + at);
}

// Points come in order along the first curve: the polyline meets the circle at x = -5 and then 5,
// while the circle asked first starts at angle 0 and gives 5 before -5. Heights come from the
// first curve too: the sloped line rises 20 over 20 units of x, so at x = 5 it is 15 high, and the
// other line's 3 plays no part. The last two rows use the same curves and differ just in the mode.
const Case kCases[] = {
    {"a polyline at 2 and a circle at 0",
     [](const AcGeVector3d& at) { return Polyline({{-20, 0}, {20, 0}}, {}, 2.0, at); },
     [](const AcGeVector3d& at) { return Circle(0, 0, 0, 5, at); },
     AcDb::kOnBothOperands,
     {{-5, 0, 2}, {5, 0, 2}}},
    {"the circle asked first gives its own height",
     [](const AcGeVector3d& at) { return Circle(0, 0, 0, 5, at); },
     [](const AcGeVector3d& at) { return Polyline({{-20, 0}, {20, 0}}, {}, 350.5, at); },
     AcDb::kOnBothOperands,
     {{5, 0, 0}, {-5, 0, 0}}},
    {"a bulged polyline at -2 and a line at 0",
     [](const AcGeVector3d& at) { return Polyline({{-10, 0}, {10, 0}}, {1.0}, -2.0, at); },
     [](const AcGeVector3d& at) { return Line({0, -20, 0}, {0, 20, 0}, at); },
     AcDb::kOnBothOperands,
     {{0, -10, -2}}},
    {"a mirrored polyline at 2 (its plane at -2) and a circle at 0",
     [](const AcGeVector3d& at) { return Polyline({{-20, 0}, {20, 0}}, {}, 2.0, at, true); },
     [](const AcGeVector3d& at) { return Circle(0, 0, 0, 5, at); },
     AcDb::kOnBothOperands,
     {{-5, 0, -2}, {5, 0, -2}}},
    {"a mirrored bulged polyline and a line",
     [](const AcGeVector3d& at) { return Polyline({{-10, 0}, {10, 0}}, {1.0}, 2.0, at, true); },
     [](const AcGeVector3d& at) { return Line({0, -20, 0}, {0, 20, 0}, at); },
     AcDb::kOnBothOperands,
     {{0, -10, -2}}},
    {"a sloped line crosses a level one where their plans do",
     [](const AcGeVector3d& at) { return Line({-10, 0, 0}, {10, 0, 20}, at); },
     [](const AcGeVector3d& at) { return Line({5, -5, 3}, {5, 5, 3}, at); },
     AcDb::kOnBothOperands,
     {{5, 0, 15}}},
    {"extended, a short polyline at 2 reaches a line at 0",
     [](const AcGeVector3d& at) { return Polyline({{-10, 0}, {-5, 0}}, {}, 2.0, at); },
     [](const AcGeVector3d& at) { return Line({0, -20, 0}, {0, 20, 0}, at); },
     AcDb::kExtendThis,
     {{0, 0, 2}}},
    {"not extended, it does not",
     [](const AcGeVector3d& at) { return Polyline({{-10, 0}, {-5, 0}}, {}, 2.0, at); },
     [](const AcGeVector3d& at) { return Line({0, -20, 0}, {0, 20, 0}, at); },
     AcDb::kOnBothOperands,
     {}},
};

TEST(PlanCrossings, CurvesAtDifferentHeightsCrossWhereTheirPlansCross)
{
    for (const Case& c : kCases) {
        // The offset is the sole input that changes between runs. Both entities and the result
        // array are built inside, so nothing carries over from one run to the next.
        const auto run = [&](const AcGeVector3d& at) {
            vantor::test::ShiftedResult r;
            const std::unique_ptr<AcDbEntity> a = c.a(at), b = c.b(at);
            AcGePoint3dArray points;
            r.code = intersectInPlan(a.get(), b.get(), c.mode, points);
            for (const AcGePoint3d& p : points)
                r.add(p);
            return r;
        };
        // The run at zero offset is held against the table; the shifted check further down then
        // needs no expected points of its own.
        const vantor::test::ShiftedResult near = run(AcGeVector3d());
        EXPECT_EQ(near.code, Acad::eOk) << c.name;
        // The loop below indexes both lists by the expected count, so a differing count has to end
        // the test here. A row without expected points still demands eOk: finding no crossing is a
        // result, not an error.
        ASSERT_EQ(near.points.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_LT(near.points[i].distanceTo(c.expected[i]), 1e-9) << c.name << " point " << i;
        vantor::test::ExpectSameWhenShifted(c.name, run);
    }
}

TEST(PlanCrossings, ArcsInASlantedPlaneAreRefusedAndOtherEntitiesAreNone)
{
    // The normal has unit length (0.36 + 0.64 = 1) and leans about 37 degrees from vertical, so
    // seen from above this arc is part of an ellipse. It is refused whether it is passed first or
    // second.
    AcDbArc slanted(AcGePoint3d(0, 0, 0), AcGeVector3d(0.6, 0, 0.8), 5.0, 0.0, 3.0);
    AcDbLine line(AcGePoint3d(-20, 0, 0), AcGePoint3d(20, 0, 0));
    AcGePoint3dArray points;
    EXPECT_EQ(intersectInPlan(&slanted, &line, AcDb::kOnBothOperands, points), Acad::eNotImplementedYet);
    EXPECT_EQ(intersectInPlan(&line, &slanted, AcDb::kOnBothOperands, points), Acad::eNotImplementedYet);
    EXPECT_EQ(intersectInPlan(&line, nullptr, AcDb::kOnBothOperands, points), Acad::eNullEntityPointer);
    // The three refused calls share one array, so this shows that none of them left a point
    // behind. It also lets the count at the end stand for the last call alone.
    EXPECT_TRUE(points.isEmpty());
    // A circle a hair off level is level.
    AcDbCircle tilted(AcGePoint3d(0, 0, 7), AcGeVector3d(1e-10, 0, 1), 5.0);
    EXPECT_EQ(intersectInPlan(&line, &tilted, AcDb::kOnBothOperands, points), Acad::eOk);
    // The line runs along the x axis through the circle's centre in plan, so it meets the radius
    // of 5 at x = -5 and x = 5, although the circle lies 7 higher.
    EXPECT_EQ(points.length(), 2);
}

}  // namespace
