/*
 * Checks the old 2D and 3D polylines, whose vertices are objects of their own, owned by the
 * polyline. Most tests start from the curve built by twoDimensional(), either added to model space
 * and opened by id or kept outside a drawing in a unique_ptr. The vertices are walked by iterator,
 * and the curve is asked for lengths, points, offsets and crossings that can be worked out by
 * hand. An object in the drawing has to be closed before it is opened again for writing, and
 * erased ones open only on request.
 */
#include "../acad/db_fixture.h"
#include "acad/arx.h"
#include "acad/db2dpolyline.h"
#include "acad/db3dpolyline.h"
#include "acad/dbline.h"
#include "acad/dbpolyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

AcGePoint3dArray points(std::initializer_list<AcGePoint3d> pts) {
  AcGePoint3dArray a;
  for (const AcGePoint3d& p : pts) a.append(p);
  return a;
}

using OldPolylineTest = DbTest;

// A 2D polyline: straight, then a counter-clockwise half circle.
AcDb2dPolyline* twoDimensional() {
  // One bulge for each vertex, for the segment that starts there: the second bends (10, 0) to (10,
  // 10) into a half circle of radius 5. The last has no segment while the polyline is open.
  AcGeDoubleArray bulges;
  bulges.append(0.0);
  bulges.append(1.0);
  bulges.append(0.0);
  return new AcDb2dPolyline(AcDb::k2dSimplePoly, points({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}), 2.0, false, 0, 0,
                            &bulges);
}

TEST_F(OldPolylineTest, TwoDimensionalVerticesByIdInTheDrawing) {
  const AcDbObjectId id = addToModelSpace(twoDimensional());
  AcDb2dPolyline* pl = nullptr;
  ASSERT_EQ(acdbOpenObject(pl, id, AcDb::kForRead), Acad::eOk);
  // As the converters walk it: iterator, open each vertex by id.
  std::unique_ptr<AcDbObjectIterator> it(pl->vertexIterator());
  std::vector<AcGePoint3d> pos;
  std::vector<double> bulges;
  for (it->start(); !it->done(); it->step()) {
    AcDb2dVertex* v = nullptr;
    ASSERT_EQ(pl->openVertex(v, it->objectId(), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(v->ownerId(), id);
    // The polyline is asked for the position because it brings in its elevation: the vertex given
    // as (10, 0, 0) comes out at z = 2.
    pos.push_back(pl->vertexPosition(*v));
    bulges.push_back(v->bulge());
    v->close();
  }
  ASSERT_EQ(pos.size(), 3u);
  EXPECT_TRUE(pos[1].isEqualTo({10, 0, 2}));
  EXPECT_EQ(bulges, (std::vector<double>{0, 1, 0}));

  double len = 0;
  AcGePoint3d end;
  ASSERT_EQ(pl->getEndPoint(end), Acad::eOk);
  ASSERT_EQ(pl->getDistAtPoint(end, len), Acad::eOk);
  // The straight 10 and half of a circle of radius 5, about 25.708.
  EXPECT_NEAR(len, 10 + 5 * kPi, 1e-9);
  AcGePoint3d mid;
  ASSERT_EQ(pl->getPointAtParam(1.5, mid), Acad::eOk);
  // Parameter 1.5 is the middle of the second segment. Its centre is (10, 5), and
  // counter-clockwise from (10, 0) the halfway point is (15, 5).
  EXPECT_TRUE(mid.isEqualTo({15, 5, 2}));
  // The open for reading has to end here, or the open for writing below would be refused.
  pl->close();

  // Moved: the vertices, reached through their own ids, move with it.
  ASSERT_EQ(acdbOpenObject(pl, id, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(pl->transformBy(AcGeMatrix3d::translation({1, 1, 1})), Acad::eOk);
  ASSERT_EQ(pl->getPointAtParam(1.5, mid), Acad::eOk);
  EXPECT_TRUE(mid.isEqualTo({16, 6, 3}));
  pl->close();
}

// The vertices are erased and unerased with their polyline.
TEST_F(OldPolylineTest, VerticesFollowThePolylinesErase) {
  const AcDbObjectId id = addToModelSpace(twoDimensional());
  // Opens the polyline even when it is erased, so the same check serves both states. The vertices
  // are asked through their ids and need not be opened.
  auto vertexStates = [&] {
    AcDb2dPolyline* pl = nullptr;
    EXPECT_EQ(acdbOpenObject(pl, id, AcDb::kForRead, true), Acad::eOk);
    std::unique_ptr<AcDbObjectIterator> it(pl->vertexIterator());
    std::vector<bool> erased;
    for (it->start(); !it->done(); it->step()) erased.push_back(it->objectId().isErased());
    pl->close();
    return erased;
  };
  AcDbObject* pl = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(pl, id, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(pl->erase(), Acad::eOk);
  pl->close();
  EXPECT_EQ(vertexStates(), std::vector<bool>(3, true));
  ASSERT_EQ(acdbOpenAcDbObject(pl, id, AcDb::kForWrite, true), Acad::eOk);
  ASSERT_EQ(pl->erase(false), Acad::eOk);
  pl->close();
  EXPECT_EQ(vertexStates(), std::vector<bool>(3, false));
}

TEST_F(OldPolylineTest, TwoDimensionalOffsetAndSpline) {
  std::unique_ptr<AcDb2dPolyline> pl(twoDimensional());
  AcDbVoidPtrArray out;
  ASSERT_EQ(pl->getOffsetCurves(1.0, out), Acad::eOk);
  ASSERT_EQ(out.length(), 1);
  // The offset curves come back as plain pointers that the caller owns. The half circle leaves the
  // line tangentially, so the offset needs no extra vertex at the join and keeps three.
  std::unique_ptr<AcDbPolyline> offset(AcDbPolyline::cast(static_cast<AcDbObject*>(out[0])));
  ASSERT_NE(offset, nullptr);
  EXPECT_EQ(offset->numVerts(), 3u);
  EXPECT_DOUBLE_EQ(offset->elevation(), 2.0);

  // Spline frame vertices are no part of the curve.
  auto* ctl = new AcDb2dVertex(AcGePoint3d(50, 50, 0));
  // A control vertex counts in numVerts, which becomes 4, but adds no segment: the end parameter
  // stays at 2 for the three vertices on the curve.
  ctl->setVertexType(AcDb::k2dSplineCtlVertex);
  ASSERT_EQ(pl->appendVertex(ctl), Acad::eOk);
  pl->setPolyType(AcDb::k2dCubicSplinePoly);
  double end = 0;
  ASSERT_EQ(pl->getEndParam(end), Acad::eOk);
  EXPECT_EQ(end, 2.0);
  EXPECT_EQ(pl->numVerts(), 4);
}

// A copy (COPY, undo, a drawing into another) keeps the pattern running on across vertices.
TEST_F(OldPolylineTest, CopyKeepsLinetypeGeneration) {
  std::unique_ptr<AcDb2dPolyline> pl(twoDimensional());
  ASSERT_EQ(pl->setLinetypeGenerationOn(), Acad::eOk);
  std::unique_ptr<AcDb2dPolyline> copy(AcDb2dPolyline::cast(pl->clone()));
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->isLinetypeGenerationOn());
  EXPECT_EQ(copy->numVerts(), 3);
}

TEST_F(OldPolylineTest, ThreeDimensionalInSpace) {
  auto* pl = new AcDb3dPolyline(AcDb::k3dSimplePoly, points({{0, 0, 0}, {3, 0, 4}, {3, 12, 4}}));
  const AcDbObjectId id = addToModelSpace(pl);
  AcDb3dPolyline* p3 = nullptr;
  ASSERT_EQ(acdbOpenObject(p3, id, AcDb::kForRead), Acad::eOk);
  std::unique_ptr<AcDbObjectIterator> it(p3->vertexIterator());
  int count = 0;
  for (it->start(); !it->done(); it->step()) {
    AcDb3dPolylineVertex* v = nullptr;
    ASSERT_EQ(acdbOpenObject(v, it->objectId(), AcDb::kForRead), Acad::eOk);
    ++count;
    v->close();
  }
  EXPECT_EQ(count, 3);
  double dist = 0;
  ASSERT_EQ(p3->getDistAtParam(2.0, dist), Acad::eOk);
  // The segments are 5 long (3 and 4 at right angles) and 12 long. Distance 10 thus lies 5 into
  // the second one, at (3, 5, 4).
  EXPECT_DOUBLE_EQ(dist, 17.0);
  AcGePoint3d p;
  ASSERT_EQ(p3->getPointAtDist(10, p), Acad::eOk);
  EXPECT_TRUE(p.isEqualTo({3, 5, 4}));
  // Meets a line in space, not one that only crosses it seen from above.
  AcDbLine through(AcGePoint3d(3, 6, 0), AcGePoint3d(3, 6, 8));
  // Seen from above this line crosses the polyline at (3, 6), but it runs at z = 9 and the
  // polyline there at z = 4.
  AcDbLine above(AcGePoint3d(0, 6, 9), AcGePoint3d(6, 6, 9));
  AcGePoint3dArray pts;
  ASSERT_EQ(p3->intersectWith(&through, AcDb::kOnBothOperands, pts), Acad::eOk);
  ASSERT_EQ(pts.length(), 1);
  EXPECT_TRUE(pts[0].isEqualTo({3, 6, 4}));
  ASSERT_EQ(p3->intersectWith(&above, AcDb::kOnBothOperands, pts), Acad::eOk);
  // The array still holds the point from the first call. Finding no crossing is not an error and
  // adds nothing, so the length stays 1.
  EXPECT_EQ(pts.length(), 1);
  p3->close();
}

}  // namespace

namespace {

TEST_F(OldPolylineTest, ConvertedIntoALightweightPolyline) {
  std::unique_ptr<AcDb2dPolyline> old(twoDimensional());
  old->makeClosed();
  // convertFrom takes the entity pointer by reference and could change it, so it gets a variable
  // of its own; the unique_ptr goes on owning the polyline.
  AcDbEntity* source = old.get();
  AcDbPolyline pl;
  ASSERT_EQ(pl.convertFrom(source, Adesk::kFalse), Acad::eOk);
  ASSERT_EQ(pl.numVerts(), 3u);
  EXPECT_TRUE(pl.isClosed());
  EXPECT_DOUBLE_EQ(pl.elevation(), 2.0);
  double bulge = 0;
  pl.getBulgeAt(1, bulge);
  EXPECT_DOUBLE_EQ(bulge, 1.0);
  EXPECT_EQ(source, old.get());  // the 2D polyline stays as it was

  old->setPolyType(AcDb::k2dCubicSplinePoly);
  // Once marked as a spline curve, the same polyline is refused, although its vertices have not
  // changed.
  EXPECT_EQ(pl.convertFrom(source, Adesk::kFalse), Acad::eIllegalEntityType);
}

}  // namespace
