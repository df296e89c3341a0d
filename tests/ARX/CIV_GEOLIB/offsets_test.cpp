/*
 * Checks two ways of making a parallel polyline, and two functions that find the point on a curve
 * at a given distance from a centre. TR_SimpleParallel takes one signed distance and extends
 * corners to a point, while TR_CreateParallelPoly moves the vertices and rounds each bend with an
 * arc. Both hand back a new polyline, which the tests take into a unique_ptr. The point functions
 * differ in how they choose between two crossings: by distance to a reference point, or by
 * position along the curve.
 */
#include "geolib_fixture.h"

namespace {

// The bulge of a quarter circle, tan(90° / 4), about 0.414; a join at a right-angled corner has
// this value.
const double kT8 = std::tan(M_PI / 8.0);

// ---- TR_SimpleParallel

TEST(SimpleParallel, BothSidesOfAPolyline) {
  auto source = Poly({{0, 0}, {10, 0}, {10, 10}});
  // The host's sign: a positive distance goes right of the direction of
  // travel; outer corners are extended to a point.
  const struct {
    // At distance 1 the sides move to y = -1 and x = 11, which meet at (11,-1); at -1 they move to
    // y = 1 and x = 9 and meet at (9,1).
    double distance;
    std::vector<V> expected;
  } cases[] = {
      {1.0, {{0, -1}, {11, -1}, {11, 10}}},
      {-1.0, {{0, 1}, {9, 1}, {9, 10}}},
      {0.0, {{0, 0}, {10, 0}, {10, 10}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    AcDbPolyline* out = nullptr;
    ASSERT_EQ(TR_SimpleParallel(source.get(), c.distance, &out), 0);
    std::unique_ptr<AcDbPolyline> owned(out);
    // Even distance 0 has to give a copy: the caller deletes the result, and the source has its
    // own owner.
    ASSERT_NE(out, source.get());
    ExpectVerts(out, c.expected);
  }
}

TEST(SimpleParallel, OffsetsOfLinesAndArcsComeOutAsPolylines) {
  struct Case {
    std::unique_ptr<AcDbCurve> source;
    double distance;
    int result;
    size_t vertices;
  };
  Case cases[] = {
      {std::make_unique<AcDbLine>(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)), 2.0, 0, 2},
      {std::make_unique<AcDbLine>(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)), 0.0, 0, 2},
      {std::make_unique<AcDbArc>(AcGePoint3d(0, 0, 0), 10.0, 0.0, M_PI / 2), 1.0, 0, 2},
      // A circle has no polyline form: the conversion's answer, no output.
      {std::make_unique<AcDbCircle>(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 5.0), 1.0, 2, 0},
      {std::make_unique<AcDbCircle>(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 5.0), 0.0, 2, 0},
  };
  // Taken by reference because a Case holds a unique_ptr and cannot be copied.
  for (Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.source->isA()->name() << " at " << c.distance);
    AcDbPolyline* out = nullptr;
    EXPECT_EQ(TR_SimpleParallel(c.source.get(), c.distance, &out), c.result);
    std::unique_ptr<AcDbPolyline> owned(out);
    if (c.vertices == 0) {
      EXPECT_EQ(out, nullptr);
      continue;
    }
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->isA(), AcDbPolyline::desc());
    EXPECT_EQ(out->numVerts(), c.vertices);
  }
}

TEST(SimpleParallel, ArcOffsetKeepsItsSweep) {
  AcDbArc arc(AcGePoint3d(0, 0, 0), 10.0, 0.0, M_PI / 2);
  AcDbPolyline* out = nullptr;
  ASSERT_EQ(TR_SimpleParallel(&arc, 1.0, &out), 0);
  std::unique_ptr<AcDbPolyline> owned(out);
  const std::vector<V> v = Verts(out);
  ASSERT_EQ(v.size(), 2u);
  // A bulge depends on the sweep alone, so the quarter arc keeps its value whatever the new
  // radius.
  EXPECT_NEAR(v[0].bulge, kT8, 1e-9);
  const double r = std::hypot(v[0].x, v[0].y);
  // Radius 9 or 11 would both pass: only the size of the shift is tested here, not its side.
  EXPECT_NEAR(std::fabs(r - 10.0), 1.0, 1e-9);
  EXPECT_NEAR(std::hypot(v[1].x, v[1].y), r, 1e-9);
}

TEST(SimpleParallel, NoOffsetCurveLeavesTheOutputAlone) {
  // Shrunk by its radius the circle collapses: the host gives no curve.
  AcDbCircle circle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 5.0);
  AcDbPolyline marker;
  // The output points at a local object, so it is not put into a unique_ptr as elsewhere; the
  // checks are that the address is still there after each failure.
  AcDbPolyline* out = &marker;
  EXPECT_EQ(TR_SimpleParallel(&circle, -5.0, &out), 1);
  EXPECT_EQ(out, &marker);
  EXPECT_EQ(TR_SimpleParallel(nullptr, 1.0, &out), 1);
  EXPECT_EQ(out, &marker);
}

// ---- TR_CreateParallelPoly

struct ParallelCase {
  const char* name;
  std::vector<V> source;
  double a, b;
  int c, d;
  std::vector<V> expected;
};

// A bend turns one vertex into two, joined by an arc about the source corner. Corner (10,0) moved
// right by 1 gives (10,-1) and (11,0). The bulge's sign follows the turn, positive for left and
// negative for right, whichever side the polyline is moved to. Without displacement both vertices
// fall on (10,0) and both are kept; a vertex with no turn stays single.
TEST(CreateParallelPoly, DisplacesVerticesWithRoundJoins) {
  const ParallelCase cases[] = {
      {"left turn displaced right", {{0, 0}, {10, 0}, {10, 10}}, 0, 1, -1, 1,
       {{0, -1}, {10, -1, kT8}, {11, 0}, {11, 10}}},
      {"left turn displaced left", {{0, 0}, {10, 0}, {10, 10}}, 0, 1, 1, 1,
       {{0, 1}, {10, 1, kT8}, {9, 0}, {9, 10}}},
      {"right turn displaced left", {{0, 0}, {10, 0}, {10, -10}}, 0, 1, 1, 1,
       {{0, 1}, {10, 1, -kT8}, {11, 0}, {11, -10}}},
      {"no displacement keeps a coincident bend vertex", {{0, 0}, {10, 0}, {10, 10}}, 0, 0, 1, 1,
       {{0, 0}, {10, 0, kT8}, {10, 0}, {10, 10}}},
      {"along against the direction", {{0, 0}, {10, 0}}, 2, 0, 1, 1, {{-2, 0}, {8, 0}}},
      {"along with the direction", {{0, 0}, {10, 0}}, 2, 0, 1, -1, {{2, 0}, {12, 0}}},
      {"straight through vertex has no join", {{0, 0}, {5, 0}, {10, 0}}, 0, 1, 1, 1, {{0, 1}, {5, 1}, {10, 1}}},
  };
  for (const ParallelCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto source = Poly(c.source);
    std::unique_ptr<AcDbPolyline> out(TR_CreateParallelPoly(source.get(), c.a, c.b, c.c, c.d));
    ASSERT_NE(out, nullptr);
    // The result is in no drawing, so the unique_ptr may delete it.
    EXPECT_TRUE(out->objectId().isNull());
    ExpectVerts(out.get(), c.expected);
  }
}

TEST(CreateParallelPoly, AClosedSourceGivesAClosedLocusWithAllItsBends) {
  auto source = Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
  // Four corners with two vertices each make eight, and the first of each pair carries the join's
  // bulge.
  std::unique_ptr<AcDbPolyline> out(TR_CreateParallelPoly(source.get(), 0, 1, 1, 1));
  ASSERT_NE(out, nullptr);
  EXPECT_TRUE(out->isClosed());
  // Moved left by 1 with a join at every corner, the first one's coming in
  // from the closing segment (0,10)-(0,0).
  ExpectVerts(out.get(), {{1, 0, kT8}, {0, 1}, {10, 1, kT8}, {9, 0}, {9, 10, kT8}, {10, 9}, {0, 9, kT8}, {1, 10}});
}

// ---- TR_GetPntOnPoly and TR_GetPntOnPolyS

struct PointCase {
  const char* name;
  double dx, dy;
  AcGePoint3d reference;
  int side;
  int result;
  AcGePoint3d expected;
};

// The values 3 and 4 give a distance of 5, so the crossings are (-5,0) and (5,0), and reference
// (4,1) is nearer the second. In the last row 20 reaches past the line's ends at 10; the closest
// point on the line is taken instead.
TEST(GetPntOnPoly, ChoosesByDistanceToTheReference) {
  AcDbLine line(AcGePoint3d(-10, 0, 0), AcGePoint3d(10, 0, 0));
  const AcGePoint3d centre(0, 0, 0);
  const PointCase cases[] = {
      {"dx >= 0 takes the farther", 3, 4, {4, 1, 0}, 0, 0, {-5, 0, 0}},
      {"dx < 0 takes the nearer", -3, 4, {4, 1, 0}, 0, 0, {5, 0, 0}},
      {"miss with dx 0 takes the closest point", 0, 0.0, {0, 0, 0}, 0, 0, {0, 0, 0}},
      {"miss with dx 0 off the line", 0, 20, {0, 0, 0}, 0, 0, {0, 0, 0}},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.name);
    AcGePoint3d out(99, 99, 99);
    EXPECT_EQ(TR_GetPntOnPoly(&line, centre, c.reference, c.dx, c.dy, out), c.result);
    EXPECT_POINT_NEAR(out, c.expected.x, c.expected.y, 1e-9);
  }
  AcGePoint3d out(99, 99, 99);
  // Also out of reach, but with a nonzero dx there is no fall back to the closest point: the call
  // fails and leaves the output alone.
  EXPECT_EQ(TR_GetPntOnPoly(&line, centre, centre, 20, 1, out), 1);
  EXPECT_POINT_NEAR(out, 99, 99, 0);
}

TEST(GetPntOnPolyS, ChoosesByPositionAlongTheCurve) {
  // Runs from right to left, so the crossing nearer the start is (5,0).
  AcDbLine line(AcGePoint3d(10, 0, 0), AcGePoint3d(-10, 0, 0));
  const AcGePoint3d centre(0, 0, 0);
  // The signs of side and dx work together. When they agree, the crossing nearer the end of the
  // line is taken, here (-2,0); when they differ, the one nearer the start, (2,0).
  const PointCase cases[] = {
      {"side -1, dx 2: nearer the start", 2, 0, {}, -1, 0, {2, 0, 0}},
      {"side 1, dx 2: nearer the end", 2, 0, {}, 1, 0, {-2, 0, 0}},
      {"side 0 counts as 1", 2, 0, {}, 0, 0, {-2, 0, 0}},
      {"side -1, dx -2: nearer the end", -2, 0, {}, -1, 0, {-2, 0, 0}},
      {"side 1, dx -2: nearer the start", -2, 0, {}, 1, 0, {2, 0, 0}},
      {"miss with dx 0 takes the closest point", 0, 30, {}, 1, 0, {0, 0, 0}},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.name);
    AcGePoint3d out(99, 99, 99);
    EXPECT_EQ(TR_GetPntOnPolyS(&line, centre, c.side, c.dx, c.dy, out), c.result);
    EXPECT_POINT_NEAR(out, c.expected.x, c.expected.y, 1e-9);
  }
  AcGePoint3d out(99, 99, 99);
  // A miss at distance 30 with a nonzero dx fails, as in the test above.
  EXPECT_EQ(TR_GetPntOnPolyS(&line, centre, 1, 30, 0, out), 1);
  EXPECT_POINT_NEAR(out, 99, 99, 0);
}

}  // namespace
