/*
 * Checks that TR_CreatePoly turns lightweight, 2D and 3D polylines, lines and arcs into a new open
 * lightweight polyline at elevation 0. Each parameter holds a function that builds the source, a
 * flag for putting it in the drawing first, and the vertices to expect; one test body runs them
 * all. A separate test covers a circle and null, where the output pointer has to be cleared.
 */
#include "geolib_fixture.h"

#include <acad/db2dpolyline.h>
#include <acad/db3dpolyline.h>

#include <functional>
#include <string>

namespace {

// Bulge of a quarter circle: the tangent of a quarter of 90 degrees.
const double kT8 = std::tan(M_PI / 8.0);

// Points and bulges are filled side by side, as the constructor matches them by index. The height
// goes in as the elevation, not as z of the points.
std::unique_ptr<AcDbEntity> Poly2d(const std::vector<V>& vertices, bool closed, double elevation = 0.0) {
  AcGePoint3dArray points;
  AcGeDoubleArray bulges;
  for (const V& v : vertices) {
    points.append(AcGePoint3d(v.x, v.y, 0.0));
    bulges.append(v.bulge);
  }
  return std::make_unique<AcDb2dPolyline>(AcDb::k2dSimplePoly, points, elevation, closed, 0.0, 0.0, &bulges);
}

std::unique_ptr<AcDbEntity> Poly3d(const std::vector<AcGePoint3d>& vertices, bool closed) {
  AcGePoint3dArray points;
  for (const auto& p : vertices) points.append(p);
  return std::make_unique<AcDb3dPolyline>(AcDb::k3dSimplePoly, points, closed);
}

struct ConversionCase {
  std::string name;
  // A function rather than an entity, so the source is built while the test runs, not when the
  // parameter list is set up.
  std::function<std::unique_ptr<AcDbEntity>()> make;
  bool inDrawing;  // appended to model space before the conversion
  std::vector<V> expected;
};

// GoogleTest finds this overload by argument type and prints the case name instead of the object's
// raw bytes.
void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

class CreatePoly : public DrawingTest, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(CreatePoly, ConvertsEachSourceKind) {
  const ConversionCase& c = GetParam();
  std::unique_ptr<AcDbEntity> owned = c.make();
  // Kept apart because release() below empties the owner, while the pointer is still needed for
  // the reopened entity.
  AcDbEntity* source = owned.get();
  AcDbObjectId id;
  if (c.inDrawing) {
    id = Add(owned.release());
    ASSERT_EQ(acdbOpenObject(source, id, AcDb::kForRead), Acad::eOk);
  }
  AcDbPolyline* out = nullptr;
  EXPECT_EQ(TR_CreatePoly(source, &out), 0);
  // Stops here on null, since the checks below dereference the result.
  ASSERT_NE(out, nullptr);
  std::unique_ptr<AcDbPolyline> result(out);
  ExpectVerts(out, c.expected);
  // Only vertices travel: a new open polyline outside any drawing.
  EXPECT_TRUE(out->objectId().isNull());
  EXPECT_FALSE(out->isClosed());
  EXPECT_EQ(out->elevation(), 0.0);
  // Only a source in the drawing was opened and needs closing; the other one is freed by its
  // owner.
  if (c.inDrawing) source->close();
}

INSTANTIATE_TEST_SUITE_P(
    Sources, CreatePoly,
    ::testing::Values(
        ConversionCase{"LwPolylineRepeatedVertexKeepsLastBulge",
                       [] {
                         // The two vertices at (10,0) become one with bulge 0.5, the bulge of the
                         // segment that really leaves that point.
                         return Poly({{0, 0}, {10, 0}, {10, 0, 0.5}, {10, 5}});
                       },
                       false, {{0, 0}, {10, 0, 0.5}, {10, 5}}},
        ConversionCase{"ClosedLwPolylineKeepsClosingSegment",
                       [] {
                         // The result is open, so the start is added again at the end; without it
                         // the bulge 0.5 of the closing segment would have no segment to bend.
                         auto p = Poly({{0, 0, 0}, {10, 0}, {10, 10, 0.5}}, true);
                         // Must not reach the result, whose elevation is expected to be 0.
                         p->setElevation(4.0);
                         return p;
                       },
                       false, {{0, 0}, {10, 0}, {10, 10, 0.5}, {0, 0}}},
        ConversionCase{"ClosedLwPolylineEndingAtItsStart",
                       [] {
                         // The last vertex already lies on the start, so it is not added twice:
                         // four vertices, not five.
                         return Poly({{0, 0}, {10, 0}, {10, 10}, {0, 0}}, true);
                       },
                       false, {{0, 0}, {10, 0}, {10, 10}, {0, 0}}},
        ConversionCase{"LineDropsElevation",
                       [] {
                         return std::make_unique<AcDbLine>(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 6, 9));
                       },
                       false, {{1, 2}, {4, 6}}},
        ConversionCase{"QuarterArc",
                       [] {
                         return std::make_unique<AcDbArc>(AcGePoint3d(0, 0, 0), 10.0, 0.0, M_PI / 2);
                       },
                       false, {{10, 0, kT8}, {0, 10}}},
        ConversionCase{"HalfArcOverZeroAngle",
                       [] {
                         // Runs from 270 over 0 to 90 degrees. The angle must be taken as 90 - 270
                         // + 360 = 180, which gives bulge tan(45 degrees) = 1.
                         return std::make_unique<AcDbArc>(AcGePoint3d(0, 0, 0), 10.0, 3 * M_PI / 2, M_PI / 2);
                       },
                       false, {{0, -10, 1.0}, {0, 10}}},
        ConversionCase{"ArcWithDownwardNormalRunsClockwise",
                       [] {
                         // With the normal pointing down, the arc's own x axis points to world -x.
                         // Angle 0 is therefore (-10,0) and 90 degrees (0,10), and seen from above
                         // the arc runs clockwise, hence the negative bulge.
                         return std::make_unique<AcDbArc>(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, -1), 10.0, 0.0,
                                                          M_PI / 2);
                       },
                       false, {{-10, 0, -kT8}, {0, 10}}},
        ConversionCase{"Polyline2dRepeatedVertex",
                       [] {
                         return Poly2d({{0, 0}, {5, 0}, {5, 0, 0.5}, {5, 5}}, false);
                       },
                       false, {{0, 0}, {5, 0, 0.5}, {5, 5}}},
        ConversionCase{"Polyline2dInDrawingClosed",
                       [] {
                         return Poly2d({{0, 0}, {5, 0, 1.0}, {5, 5}}, true, 2.0);
                       },
                       true, {{0, 0}, {5, 0, 1.0}, {5, 5}, {0, 0}}},
        ConversionCase{"Polyline3dKeepsRepeatsDropsZ",
                       [] {
                         // Unlike in the 2D kinds, equal neighbours stay here: both vertices at
                         // (5,0) are expected.
                         return Poly3d({{0, 0, 0}, {5, 0, 7}, {5, 0, 7}}, false);
                       },
                       false, {{0, 0}, {5, 0}, {5, 0}}},
        ConversionCase{"Polyline3dInDrawingClosed",
                       [] {
                         return Poly3d({{0, 0, 1}, {5, 0, 7}, {5, 5, 2}}, true);
                       },
                       true, {{0, 0}, {5, 0}, {5, 5}, {0, 0}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(DrawingTest, CreatePolyRefusesOtherKindsAndNull) {
  AcDbCircle circle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 5.0);
  // Only lends a non-null address to show that the pointer gets cleared; it lives on the stack and
  // must not be deleted through out.
  AcDbPolyline dummy;
  AcDbPolyline* out = &dummy;
  EXPECT_EQ(TR_CreatePoly(&circle, &out), 2);
  EXPECT_EQ(out, nullptr);
  out = &dummy;
  EXPECT_EQ(TR_CreatePoly(nullptr, &out), 1);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(TR_Create2DPoly(nullptr, nullptr), 0);
  EXPECT_TRUE(TR_Msg(50, 40737).IsEmpty());
}

}  // namespace
