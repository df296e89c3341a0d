/*
 * Checks four polyline operations: cutting out a part, extending an end, reversing and joining.
 * The tests build their input with Poly, call the function and compare vertices and bulges with
 * ExpectVerts. Result code 0 is success, the other codes are refusals. Cutting, reversing and
 * joining hand a polyline back through a pointer argument, which the tests put under a unique_ptr,
 * while TR_PolyExtend changes the polyline it is given.
 */
#include "geolib_fixture.h"

namespace {

// A bulge is the tangent of a quarter of the arc's angle, so this is the bulge of a quarter
// circle, about 0.414.
const double kT8 = std::tan(M_PI / 8.0);
// Sine and cosine of 45 degrees, for points on the unit half circle.
const double kH = std::sqrt(0.5);

// ---- TR_ShortenPolyline

struct ShortenCase {
  const char* name;
  std::vector<V> source;
  // Distances along the polyline, with arcs measured by arc length; the cases also pass them
  // reversed, negative and beyond the end.
  double from, to;
  int result;
  // Compared only when result is 0.
  std::vector<V> expected;
  bool closed = false;
};

TEST(ShortenPolyline, CutsThePartBetweenTwoDistances) {
  const std::vector<V> straight{{0, 0}, {10, 0}, {20, 0}};
  // A half circle below the chord (0,0)-(2,0), length pi.
  const std::vector<V> half{{0, 0, 1.0}, {2, 0}};
  const std::vector<V> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  // The half circle has centre (1,0) and radius 1: distance pi/4 lies at 225 degrees, hence (1 -
  // kH, -kH), and 3*pi/4 at 315 degrees. The quarter circle between them needs bulge kT8, not the
  // source's 1.0. On the closed square the closing segment begins at 30, so 32 falls on (0,8).
  const ShortenCase cases[] = {
      {"inner part", straight, 5, 15, 0, {{5, 0}, {10, 0}, {15, 0}}},
      {"reverse order", straight, 15, 5, 0, {{5, 0}, {10, 0}, {15, 0}}},
      {"equal distances give 0.001", straight, 5, 5, 0, {{5, 0}, {5.001, 0}}},
      {"end clamped to the length", straight, 5, 25, 0, {{5, 0}, {10, 0}, {20, 0}}},
      {"negative start raised to 0", straight, -5, 5, 0, {{0, 0}, {5, 0}}},
      {"cut at a vertex", straight, 10, 20, 0, {{10, 0}, {20, 0}}},
      {"start at the end", straight, 20, 25, 2, {}},
      {"start beyond the end", straight, 25, 30, 2, {}},
      {"both ends in one arc", half, M_PI / 4, 3 * M_PI / 4, 0, {{1 - kH, -kH, kT8}, {1 + kH, -kH}}},
      {"start in an arc, end in a line", {{0, 0, 1.0}, {2, 0}, {12, 0}}, M_PI / 2, M_PI + 5, 0,
       {{1, -1, kT8}, {2, 0}, {7, 0}}},
      {"start in a line, end in an arc", {{-10, 0}, {0, 0, 1.0}, {2, 0}}, 5, 10 + M_PI / 2, 0,
       {{-5, 0}, {0, 0, kT8}, {1, -1}}},
      // A closed polyline goes on over its closing segment, 40 round.
      {"closed: on the closing segment", square, 32, 38, 0, {{0, 8}, {0, 2}}, true},
      {"closed: across the last vertex", square, 25, 35, 0, {{5, 10}, {0, 10}, {0, 5}}, true},
      {"closed: end clamped to the way round", square, 35, 45, 0, {{0, 5}, {0, 0}}, true},
  };
  for (const ShortenCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto source = Poly(c.source, c.closed);
    // A non-null start value gives the nullptr check below its force: a refusal that left the
    // argument untouched would show.
    AcDbPolyline* out = reinterpret_cast<AcDbPolyline*>(source.get());  // must be cleared
    EXPECT_EQ(TR_ShortenPolyline(source.get(), c.from, c.to, &out), c.result);
    std::unique_ptr<AcDbPolyline> owned(out);
    if (c.result != 0) {
      EXPECT_EQ(out, nullptr);
      continue;
    }
    ExpectVerts(out, c.expected, 1e-9);
  }
  AcDbPolyline* out = nullptr;
  // A null source has its own code, apart from the 2 for a start at or beyond the end.
  EXPECT_EQ(TR_ShortenPolyline(nullptr, 0, 1, &out), 1);
}

// ---- TR_PolyExtend

TEST(PolyExtend, AddsAStraightPieceAtTheNearerEnd) {
  const struct {
    const char* name;
    std::vector<V> source;
    // Only picks the end to extend. The new vertex lies 10000 from that end along its tangent,
    // however far off or to the side the point is.
    AcGePoint3d point;
    std::vector<V> expected;
  } cases[] = {
      {"near the start", {{0, 0}, {10, 0}}, {1, 5, 0}, {{-10000, 0}, {0, 0}, {10, 0}}},
      {"near the end", {{0, 0}, {10, 0}}, {9, 5, 0}, {{0, 0}, {10, 0}, {10010, 0}}},
      {"point far beyond the end", {{0, 0}, {10, 0}}, {50000, 0, 0}, {{0, 0}, {10, 0}, {10010, 0}}},
      // The half circle ends heading +y; the bulge left on the last vertex goes.
      {"along the end tangent of an arc", {{0, 0}, {10, 0, 1.0}, {12, 0, 0.7}}, {12, 1, 0},
       {{0, 0}, {10, 0, 1.0}, {12, 0}, {12, 10000}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto poly = Poly(c.source);
    EXPECT_EQ(TR_PolyExtend(poly.get(), c.point), 0);
    ExpectVerts(poly.get(), c.expected, 1e-6);
  }
  // Coinciding vertices give no direction to extend in, so the call is refused and adds no vertex.
  auto zero = Poly({{3, 3}, {3, 3}});
  EXPECT_EQ(TR_PolyExtend(zero.get(), AcGePoint3d(0, 0, 0)), 1);
  EXPECT_EQ(zero->numVerts(), 2u);
  EXPECT_EQ(TR_PolyExtend(nullptr, AcGePoint3d(0, 0, 0)), 1);
}

// ---- TR_ChangePolylineDirection

TEST(ChangePolylineDirection, ReversesVerticesAndNegatesBulges) {
  // Released because the function may put another polyline in the pointer; ownership is taken up
  // again after the call.
  AcDbPolyline* poly = Poly({{0, 0, 0.5}, {10, 0, 0}, {10, 10, 0.3}}).release();
  EXPECT_EQ(TR_ChangePolylineDirection(&poly), 0);
  std::unique_ptr<AcDbPolyline> owned(poly);
  // A bulge belongs to the segment that starts at its vertex. Reversed, the 0.5 of (0,0)-(10,0)
  // therefore moves to (10,0) as -0.5, and the 0.3 on the open end, which had no segment,
  // disappears.
  ExpectVerts(poly, {{10, 10, 0}, {10, 0, -0.5}, {0, 0, 0}});
}

TEST(ChangePolylineDirection, RefusesWhatItCannotReplace) {
  AcDbPolyline* none = nullptr;
  EXPECT_EQ(TR_ChangePolylineDirection(&none), 1);
  auto single = Poly({{1, 1}});
  AcDbPolyline* p = single.get();
  EXPECT_EQ(TR_ChangePolylineDirection(&p), 1);
  // The unique_ptr still owns the polyline, so a refusal must leave the pointer as it was.
  EXPECT_EQ(p, single.get());
}

TEST_F(DrawingTest, ChangePolylineDirectionLeavesAPolylineOfTheDrawing) {
  const AcDbObjectId id = Add(Poly({{0, 0}, {10, 0}}).release());
  AcDbPolyline* poly = nullptr;
  ASSERT_EQ(acdbOpenObject(poly, id, AcDb::kForWrite), Acad::eOk);
  AcDbPolyline* p = poly;
  // Refused with 2 although it is open for write: belonging to the drawing is what counts.
  EXPECT_EQ(TR_ChangePolylineDirection(&p), 2);
  EXPECT_EQ(p, poly);
  ExpectVerts(poly, {{0, 0}, {10, 0}});
  EXPECT_EQ(poly->close(), Acad::eOk);
}

// ---- TR_JoinPolylines

TEST(JoinPolylines, AppendsTheSecondToACopyOfTheFirst) {
  // Where both meet, the shared vertex appears once and carries the bulge of the second polyline,
  // since the next segment is that one's: (10,0) ends up with 1.0.
  const struct {
    const char* name;
    std::vector<V> first, second;
    std::vector<V> expected;
  } cases[] = {
      {"continuing at the end", {{0, 0}, {10, 0}}, {{10, 0, 1.0}, {20, 0}}, {{0, 0}, {10, 0, 1.0}, {20, 0}}},
      {"a gap becomes a straight piece", {{0, 0}, {10, 0}}, {{15, 0, 0.5}, {20, 5}},
       {{0, 0}, {10, 0}, {15, 0, 0.5}, {20, 5}}},
      {"repeated vertices of the second collapse", {{0, 0}, {10, 0}}, {{12, 0}, {12, 0, 0.2}, {14, 0}},
       {{0, 0}, {10, 0}, {12, 0, 0.2}, {14, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto first = Poly(c.first);
    auto second = Poly(c.second);
    AcDbPolyline* out = nullptr;
    EXPECT_EQ(TR_JoinPolylines(first.get(), second.get(), &out), 0);
    std::unique_ptr<AcDbPolyline> owned(out);
    ExpectVerts(out, c.expected);
    // The result is a copy, so the first input keeps its vertices.
    ExpectVerts(first.get(), c.first);
  }
  // Any convertible first curve will do.
  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  auto second = Poly({{10, 0}, {10, 10}});
  AcDbPolyline* out = nullptr;
  EXPECT_EQ(TR_JoinPolylines(&line, second.get(), &out), 0);
  std::unique_ptr<AcDbPolyline> owned(out);
  ExpectVerts(out, {{0, 0}, {10, 0}, {10, 10}});
}

TEST(JoinPolylines, ReportsAFirstCurveThatDoesNotConvert) {
  AcDbCircle circle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 5.0);
  auto second = Poly({{10, 0}, {10, 10}});
  AcDbPolyline* out = nullptr;
  // An unsuitable first curve gives 2, a null on either side 1.
  EXPECT_EQ(TR_JoinPolylines(&circle, second.get(), &out), 2);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(TR_JoinPolylines(nullptr, second.get(), &out), 1);
  EXPECT_EQ(out, nullptr);
  auto first = Poly({{0, 0}, {10, 0}});
  EXPECT_EQ(TR_JoinPolylines(first.get(), nullptr, &out), 1);
  EXPECT_EQ(out, nullptr);
}

}  // namespace
