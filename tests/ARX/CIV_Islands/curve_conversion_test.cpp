/*
 * Checks how EntityToPolyline turns drawing entities into lightweight polylines, and which inputs
 * it refuses. The tests pass their entity through Convert, which also checks that the returned
 * flag and the pointer agree and takes ownership of the new polyline. Entities that live in the
 * drawing are added first and then opened through Opened for the length of one conversion. The
 * tests with civil objects compare the number of model space entities before and after, because
 * nothing made on the way may stay in the drawing.
 */
#include "curve_conversion.h"

#include "islands_test_support.h"

#include "acad/db2dpolyline.h"
#include "acad/db3dpolyline.h"
#include "acad/dbarc.h"
#include "acad/dbcircle.h"
#include "acad/dbline.h"
#include "acad/hostsession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>
#include <numbers>

namespace {

using namespace islands_test;
using CurveConversion = IslandDrawingTest;
constexpr double kPi = std::numbers::pi;

std::unique_ptr<AcDbPolyline> Convert(AcDbEntity* entity)
{
    // The pointer starts with a value that is not null, so a refusal must set it to null itself.
    // If EntityToPolyline returned false and left it alone, the comparison below would fail.
    AcDbPolyline* out = reinterpret_cast<AcDbPolyline*>(0x1);
    const bool ok = EntityToPolyline(entity, out);
    EXPECT_EQ(ok, out != nullptr);
    return std::unique_ptr<AcDbPolyline>(out);
}

TEST_F(CurveConversion, LightweightPolylineIsCopied)
{
    auto source = Polyline({{0, 0, 0.5}, {10, 0, -0.25}, {10, 10, 0}}, true);
    source->setElevation(3.5);
    const auto copy = Convert(source.get());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), source.get());
    ASSERT_EQ(copy->numVerts(), 3u);
    // Exact comparison is right here, as a copy does no arithmetic on bulges or elevation.
    EXPECT_EQ(copy->vertexData()[0].bulge, 0.5);
    EXPECT_EQ(copy->vertexData()[1].bulge, -0.25);
    EXPECT_TRUE(copy->isClosed());
    EXPECT_EQ(copy->elevation(), 3.5);
}

TEST_F(CurveConversion, OldStylePolylinesInTheDrawing)
{
    AcGePoint3dArray points;
    points.append({0, 0, 0});
    points.append({10, 0, 0});
    points.append({10, 10, 0});
    AcGeDoubleArray bulges;
    bulges.append(0.0);
    bulges.append(0.4);
    bulges.append(0.0);
    // The polyline is closed, lies at elevation 2.0 and has an arc on its second segment; all
    // three must be found again in the result.
    const AcDbObjectId flat = Add(new AcDb2dPolyline(AcDb::k2dSimplePoly, points, 2.0, true, 0, 0, &bulges));
    AcGePoint3dArray raised;
    raised.append({0, 0, 1});
    raised.append({5, 5, 7});
    raised.append({9, 0, -3});
    const AcDbObjectId threeD = Add(new AcDb3dPolyline(AcDb::k3dSimplePoly, raised, false));

    const auto fromFlat = Convert(Opened(flat).get());
    ASSERT_TRUE(fromFlat);
    ASSERT_EQ(fromFlat->numVerts(), 3u);
    EXPECT_EQ(fromFlat->vertexData()[1].bulge, 0.4);
    EXPECT_EQ(fromFlat->elevation(), 2.0);
    EXPECT_TRUE(fromFlat->isClosed());

    const auto from3d = Convert(Opened(threeD).get());
    ASSERT_TRUE(from3d);
    ASSERT_EQ(from3d->numVerts(), 3u);
    // A lightweight polyline has one elevation for the whole shape, so the heights 1, 7 and -3 are
    // dropped and the result lies at 0.
    EXPECT_EQ(from3d->elevation(), 0.0);
    for (const auto& v : from3d->vertexData())
        EXPECT_EQ(v.bulge, 0.0);
    EXPECT_EQ(from3d->vertexData()[1].x, 5.0);
}

// An edit erases vertices and adds new ones: the erased are no part of the
// shape. A vertex that cannot be read (held open for writing) leaves no shape
// at all rather than one with a corner missing.
TEST_F(CurveConversion, ErasedVerticesAreLeftOutAndAnUnreadableOneRefusesTheShape)
{
    AcGePoint3dArray points;
    // The y value grows with the square of x, so the three points do not lie on one line. The last
    // is (2500010, 5600100), which the checks below look for.
    for (double x : {0.0, 5.0, 10.0})
        points.append({2500000 + x, 5600000 + x * x, 0});
    const AcDbObjectId ids[] = {Add(new AcDb2dPolyline(AcDb::k2dSimplePoly, points, 0.0, false)),
                                Add(new AcDb3dPolyline(AcDb::k3dSimplePoly, points, false))};
    for (const AcDbObjectId id : ids) {
        std::vector<AcDbObjectId> vertices;
        {
            const auto polyline = Opened(id);
            // Both old-style classes have a vertex iterator but share no common call for it here,
            // so the cast decides which is asked. The iterator belongs to the caller, hence the
            // unique_ptr.
            std::unique_ptr<AcDbObjectIterator> it(AcDb2dPolyline::cast(polyline.get())
                                                       ? AcDb2dPolyline::cast(polyline.get())->vertexIterator()
                                                       : AcDb3dPolyline::cast(polyline.get())->vertexIterator());
            for (it->start(); !it->done(); it->step())
                vertices.push_back(it->objectId());
        }
        ASSERT_EQ(vertices.size(), 3u);
        AcDbEntity* vertex = nullptr;
        ASSERT_EQ(acdbOpenObject(vertex, vertices[1], AcDb::kForWrite), Acad::eOk);
        EXPECT_FALSE(Convert(Opened(id).get())) << "a vertex held open for writing";
        vertex->erase();
        // The vertex must be closed before the next conversion: until then it is still held for
        // writing and would refuse the shape again.
        vertex->close();
        const auto shape = Convert(Opened(id).get());
        ASSERT_TRUE(shape);
        ASSERT_EQ(shape->numVerts(), 2u);
        // With the middle vertex erased, index 1 is the former third point.
        EXPECT_EQ(shape->vertexData()[1].x, 2500010.0);
        EXPECT_EQ(shape->vertexData()[1].y, 5600100.0);
    }
}

TEST_F(CurveConversion, LinesAndArcs)
{
    AcDbLine line(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 6, 3));
    const auto fromLine = Convert(&line);
    ASSERT_TRUE(fromLine);
    ASSERT_EQ(fromLine->numVerts(), 2u);
    EXPECT_EQ(fromLine->vertexData()[1].x, 4.0);
    EXPECT_EQ(fromLine->vertexData()[0].bulge, 0.0);

    struct Case {
        double a0, a1;
        AcGeVector3d normal;
        AcGePoint3d centre;
        double bulge;
    };
    const AcGePoint3d near(5, 5, 0), grid(2500105, 5600205, 0);
    // A bulge is the tangent of a quarter of the arc's angle. From 350 to 10 degrees the arc
    // crosses zero and covers 20 degrees, which gives tan 5; half a circle gives tan 45, that is
    // 1; from 90 to 0 it covers 270 degrees, which gives tan 67.5. A clockwise arc has a negative
    // bulge.
    const Case cases[] = {
        {350 * kPi / 180, 10 * kPi / 180, AcGeVector3d::kZAxis, near, std::tan(5 * kPi / 180)},
        {0, kPi, AcGeVector3d::kZAxis, near, 1.0},
        {kPi / 2, 0, AcGeVector3d::kZAxis, near, std::tan(1.5 * kPi / 4)},  // three quarters counter-clockwise
        // Seen from below (a mirrored arc) it runs clockwise in the plan.
        {0, kPi / 2, -AcGeVector3d::kZAxis, near, -std::tan(kPi / 8)},
        {0, kPi / 2, -AcGeVector3d::kZAxis, grid, -std::tan(kPi / 8)},
        {350 * kPi / 180, 10 * kPi / 180, AcGeVector3d::kZAxis, grid, std::tan(5 * kPi / 180)},
    };
    for (const Case& c : cases) {
        AcDbArc arc(c.centre, c.normal, 10, c.a0, c.a1);
        const auto p = Convert(&arc);
        ASSERT_TRUE(p);
        ASSERT_EQ(p->numVerts(), 2u);
        EXPECT_NEAR(p->vertexData()[0].bulge, c.bulge, 1e-12);
        // The last vertex of an open polyline starts no segment, so its bulge is expected to be 0.
        EXPECT_EQ(p->vertexData()[1].bulge, 0.0);
        // The arc's own end points serve as the measure. They are points in the drawing's
        // coordinates, so they hold for the arcs with normal -Z as well.
        AcGePoint3d start, end;
        arc.getStartPoint(start);
        arc.getEndPoint(end);
        EXPECT_NEAR(p->vertexData()[0].x, start.x, 1e-6);
        EXPECT_NEAR(p->vertexData()[0].y, start.y, 1e-6);
        EXPECT_NEAR(p->vertexData()[1].x, end.x, 1e-6);
        EXPECT_NEAR(p->vertexData()[1].y, end.y, 1e-6);
    }
}

TEST_F(CurveConversion, OtherKindsAreRefused)
{
    AcDbCircle circle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 5);
    EXPECT_FALSE(Convert(&circle));
    // A null entity is an ordinary refusal with no polyline, not an error the caller has to
    // prevent.
    EXPECT_FALSE(Convert(nullptr));
}

TEST_F(CurveConversion, AlignmentWithSpiralsLeavesNothingBehind)
{
    using namespace vantor::civil;
    // The elements are 100 + 60 + 80 + 60 + 100 = 400 long, which the length of the polyline is
    // checked against below.
    const AcDbObjectId road = AddRoad({lineSpec(100), spiralSpec(0, 250, 60), arcSpec(250, 80),
                                       spiralSpec(250, 0, 60), lineSpec(100)});
    const int before = ModelSpaceCount();
    const auto p = Convert(Opened(road).get());
    ASSERT_TRUE(p);
    EXPECT_EQ(ModelSpaceCount(), before);
    EXPECT_GT(p->numVerts(), 5u);  // the spirals come as chains of arcs
    EXPECT_NEAR(p->vertexData()[0].x, 1000, 1e-9);
    EXPECT_NEAR(p->vertexData()[0].y, 2000, 1e-9);
    double length = 0;
    AcGePoint3d end;
    p->getEndPoint(end);
    p->getDistAtPoint(end, length);
    // The tolerance allows for the spirals, which are replaced by arcs and so are not met exactly.
    EXPECT_NEAR(length, 400, 0.05);
    // The connection was given back: a second conversion works the same.
    EXPECT_TRUE(Convert(Opened(road).get()));
}

TEST_F(CurveConversion, CivilObjectsWithoutAConnectionGiveNoPolyline)
{
    const AcDbObjectId road = AddRoad({vantor::civil::lineSpec(100)});
    const AcDbObjectId edge = AddFeatureLine({{0, 0, 1, 0}, {10, 0, 2, 0}});
    // Taking away the registered application is what makes the connection fail. It is put back at
    // the end so that later tests in the same process find it; the checks between are EXPECTs,
    // which do not leave the test before that.
    vantor::host::unregisterHostApplication(vantor::civil::kLandUiModuleName);
    const int before = ModelSpaceCount();
    EXPECT_FALSE(Convert(Opened(road).get()));
    EXPECT_FALSE(Convert(Opened(edge).get()));
    EXPECT_EQ(ModelSpaceCount(), before);
    vantor::host::registerHostApplication(vantor::civil::kLandUiModuleName);
}

TEST_F(CurveConversion, FeatureLinePointsWithTheirBulges)
{
    // A point is given as x, y, height and bulge. The heights 5, 6 and 7 differ, and as in the 3D
    // polyline they are dropped for an elevation of 0.
    const AcDbObjectId edge = AddFeatureLine({{0, 0, 5, 0.25}, {10, 0, 6, -0.5}, {20, 5, 7, 0}});
    const int before = ModelSpaceCount();
    const auto p = Convert(Opened(edge).get());
    ASSERT_TRUE(p);
    EXPECT_EQ(ModelSpaceCount(), before);
    ASSERT_EQ(p->numVerts(), 3u);
    EXPECT_EQ(p->vertexData()[0].bulge, 0.25);
    EXPECT_EQ(p->vertexData()[1].bulge, -0.5);
    EXPECT_EQ(p->vertexData()[2].x, 20.0);
    EXPECT_EQ(p->elevation(), 0.0);

    // One point is still converted, to a polyline with a single vertex, so a caller must not count
    // on there being a segment.
    const AcDbObjectId single = AddFeatureLine({{3, 4, 5, 0}});
    ASSERT_FALSE(single.isNull());
    const auto one = Convert(Opened(single).get());
    ASSERT_TRUE(one);
    EXPECT_EQ(one->numVerts(), 1u);

    const AcDbObjectId empty = AddFeatureLine({});
    // Makes sure the feature line without points really is in the drawing, so that the refusal
    // below comes from the conversion and not from a missing entity.
    ASSERT_FALSE(empty.isNull());
    EXPECT_FALSE(Convert(Opened(empty).get()));
}

}  // namespace
