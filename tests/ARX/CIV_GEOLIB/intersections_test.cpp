/*
 * Checks the functions that work out points and circles from curves: crossings, closest points,
 * tangent points, circles of a given radius that touch a curve, and the side a point lies on. The
 * entities stay outside any drawing, owned by the test. The functions return 0 for a result and 1
 * for none, and hand the result back through an output argument. Where the geometry has two
 * answers, a reference point chooses between them. Outputs are often preset to an impossible
 * value, which shows whether a failed call wrote to them.
 */
#include "geolib_fixture.h"

#include <acad/hostsession.h>

namespace {

// ---- TR_Presecisce

TEST(Presecisce, TakesTheCrossingNearestTheReference) {
  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  // The circle cuts the line at (0,0) and (10,0). Reference (9,1) is about 1.4 from the second and
  // 9.1 from the first, so it picks (10,0).
  AcDbCircle circle(AcGePoint3d(5, 0, 0), AcGeVector3d::kZAxis, 5.0);
  AcDbLine apart(AcGePoint3d(0, 3, 0), AcGePoint3d(10, 3, 0));
  AcDbLine beyond(AcGePoint3d(12, -5, 0), AcGePoint3d(12, 5, 0));  // meets only the extension
  const struct {
    const char* name;
    AcDbEntity* first;
    AcDbEntity* second;
    AcGePoint3d reference;
    int result;
    AcGePoint3d expected;
  } cases[] = {
      {"near the end", &line, &circle, {9, 1, 0}, 0, {10, 0, 0}},
      {"near the start", &line, &circle, {1, 1, 0}, 0, {0, 0, 0}},
      {"parallel lines", &line, &apart, {0, 0, 0}, 1, {99, 99, 0}},
      {"no extension", &line, &beyond, {0, 0, 0}, 1, {99, 99, 0}},
      {"null entity", &line, nullptr, {0, 0, 0}, 1, {99, 99, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A failed call has to leave this value in place, so the failing rows expect 99 again.
    AcGePoint3d out(99, 99, 0);
    EXPECT_EQ(TR_Presecisce(c.first, c.second, c.reference, out), c.result);
    EXPECT_POINT_NEAR(out, c.expected.x, c.expected.y, 1e-9);
  }
}

// ---- TR_PresecisceExtend

TEST(PresecisceExtend, LengthensBothWhenTheyDoNotMeet) {
  auto a = Poly({{0, 0}, {10, 0}});
  auto b = Poly({{20, 5}, {20, 15}});
  AcGePoint3d out;
  // Each polyline gets a new vertex 10000 beyond its end nearer the reference (15,0): the first
  // after (10,0), the second before (20,5), where 5 - 10000 = -9995. The old ends remain as
  // vertices, and the crossing is found at (20,0).
  EXPECT_EQ(TR_PresecisceExtend(a.get(), b.get(), AcGePoint3d(15, 0, 0), out), 0);
  EXPECT_POINT_NEAR(out, 20, 0, 1e-9);
  ExpectVerts(a.get(), {{0, 0}, {10, 0}, {10010, 0}});
  ExpectVerts(b.get(), {{20, -9995}, {20, 5}, {20, 15}});
}

TEST(PresecisceExtend, MeetingPolylinesStayAsTheyAre) {
  auto a = Poly({{0, 0}, {10, 0}});
  auto b = Poly({{5, -5}, {5, 5}});
  AcGePoint3d out;
  // The crossing (5,0) exists without lengthening, so no vertex may be added.
  EXPECT_EQ(TR_PresecisceExtend(a.get(), b.get(), AcGePoint3d(0, 0, 0), out), 0);
  EXPECT_POINT_NEAR(out, 5, 0, 1e-9);
  EXPECT_EQ(a->numVerts(), 2u);
  EXPECT_EQ(b->numVerts(), 2u);
}

TEST(PresecisceExtend, ParallelPolylinesStayLengthened) {
  auto a = Poly({{0, 0}, {10, 0}});
  auto b = Poly({{0, 5}, {10, 5}});
  vantor::host::clearTranscript();
  AcGePoint3d out(99, 99, 0);
  // Both are lengthened at the end nearer (12,2) and still do not meet. The added vertices are not
  // taken back on failure, so a caller must be ready for changed input even when the result is 1.
  EXPECT_EQ(TR_PresecisceExtend(a.get(), b.get(), AcGePoint3d(12, 2, 0), out), 1);
  EXPECT_POINT_NEAR(out, 99, 99, 0);
  ExpectVerts(a.get(), {{0, 0}, {10, 0}, {10010, 0}});
  ExpectVerts(b.get(), {{0, 5}, {10, 5}, {10010, 5}});
  EXPECT_EQ(vantor::host::transcript(), L"");
  EXPECT_EQ(TR_PresecisceExtend(a.get(), nullptr, AcGePoint3d(), out), 1);
}

// ---- TR_FindClosesPnt and TR_TangentaNaKrog

TEST(FindClosesPnt, PutsThePointOntoTheEntity) {
  // The answer stays within the entity: (-4,2) goes to the line's start (0,0) and not to (-4,0) on
  // its extension.
  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  AcDbArc arc(AcGePoint3d(0, 0, 0), 5.0, 0.0, M_PI);
  const struct {
    AcDbEntity* entity;
    AcGePoint3d given, expected;
  } cases[] = {
      {&line, {3, 7, 0}, {3, 0, 0}},
      {&line, {-4, 2, 0}, {0, 0, 0}},
      {&arc, {0, 10, 0}, {0, 5, 0}},
  };
  for (const auto& c : cases) {
    AcGePoint3d out;
    EXPECT_EQ(TR_FindClosesPnt(c.entity, c.given, out), 0);
    EXPECT_POINT_NEAR(out, c.expected.x, c.expected.y, 1e-9);
  }
  AcGePoint3d out;
  EXPECT_EQ(TR_FindClosesPnt(nullptr, AcGePoint3d(), out), 1);
}

TEST(TangentaNaKrog, TakesTheTangentPointNearestThePick) {
  AcDbCircle circle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 5.0);
  // From a point 10 away, the tangent points of a radius 5 circle lie at x = 25 / 10 = 2.5, so y
  // is the root of 25 - 6.25, about 4.33. The pick's side of the x axis decides the sign.
  const double y = std::sqrt(25.0 - 6.25);
  AcGePoint3d out;
  EXPECT_EQ(TR_TangentaNaKrog(&circle, AcGePoint3d(10, 0, 0), AcGePoint3d(3, 5, 0), out), 0);
  EXPECT_POINT_NEAR(out, 2.5, y, 1e-9);
  EXPECT_EQ(TR_TangentaNaKrog(&circle, AcGePoint3d(10, 0, 0), AcGePoint3d(3, -5, 0), out), 0);
  EXPECT_POINT_NEAR(out, 2.5, -y, 1e-9);
  // From inside the circle there is no tangent.
  EXPECT_EQ(TR_TangentaNaKrog(&circle, AcGePoint3d(1, 0, 0), AcGePoint3d(3, 5, 0), out), 1);
  EXPECT_EQ(TR_TangentaNaKrog(nullptr, AcGePoint3d(), AcGePoint3d(), out), 1);
}

// ---- Tangent circles

void ExpectCircle(const AcDbCircle* circle, double x, double y, double r) {
  ASSERT_NE(circle, nullptr);
  EXPECT_POINT_NEAR(circle->center(), x, y, 1e-9);
  EXPECT_NEAR(circle->radius(), r, 1e-12);
  EXPECT_TRUE(circle->normal().isEqualTo(AcGeVector3d::kZAxis));
  EXPECT_TRUE(circle->objectId().isNull());
}

TEST(KrogNaTanToc, CircleOnACurveThroughAPoint) {
  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(20, 0, 0));
  // The centre must be 2 from the line and 2 from the point. For (10,3) and a centre above the
  // line it lies at y = 2, 1 below the point, so it is the root of 4 - 1 to either side of x = 10.
  // On the other side y = -2 is 5 away from the point, more than the radius, and there is no
  // circle.
  const double d = std::sqrt(3.0);
  const struct {
    const char* name;
    AcGePoint3d through;
    int side;
    AcGePoint3d reference;
    int result;
    double x, y;
  } cases[] = {
      // A negative offset is left of the line (the host's sign), above it here.
      {"left, reference ahead", {10, 3, 0}, -1, {12, 0, 0}, 0, 10 + d, 2},
      {"left, reference behind", {10, 3, 0}, -1, {8, 0, 0}, 0, 10 - d, 2},
      {"right, below the line", {10, -1, 0}, 1, {0, 0, 0}, 0, 10 - d, -2},
      {"point too far from the curve", {10, 3, 0}, 1, {12, 0, 0}, 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AcDbCircle marker;
    // Starting from a non-null pointer shows that a failed call sets the output to null itself.
    AcDbCircle* out = &marker;
    EXPECT_EQ(TR_KrogNaTanToc(&line, c.through, c.side, c.reference, 2.0, &out), c.result);
    std::unique_ptr<AcDbCircle> owned(out);
    if (c.result != 0) {
      EXPECT_EQ(out, nullptr);
      continue;
    }
    ExpectCircle(out, c.x, c.y, 2.0);
    // It touches the line and passes through the point.
    EXPECT_NEAR(out->center().distanceTo(c.through), 2.0, 1e-9);
  }
}

TEST(KrogNaCirToc, CircleOnACircleThroughAPoint) {
  AcDbCircle given(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 5.0);
  // Touching from outside puts the centre 5 + 2 = 7 from the origin, and from inside 5 - 2 = 3. It
  // is also 2 from the given point. For (8,0) subtracting the two circle equations gives 16x = 49
  // + 64 - 4 = 109; for (4,0) it gives 8x = 9 + 16 - 4 = 21. The direction point picks the sign of
  // y.
  const double x1 = 109.0 / 16.0, y1 = std::sqrt(49.0 - x1 * x1);
  const double x2 = 21.0 / 8.0, y2 = std::sqrt(9.0 - x2 * x2);
  const struct {
    const char* name;
    AcGePoint3d through;
    int side;
    AcGePoint3d direction;
    int result;
    double x, y;
  } cases[] = {
      {"outside, touching from without", {8, 0, 0}, 1, {8, 10, 0}, 0, x1, y1},
      {"outside, the other candidate", {8, 0, 0}, 1, {8, -10, 0}, 0, x1, -y1},
      {"inside, touching from within", {4, 0, 0}, -1, {0, -10, 0}, 0, x2, -y2},
      {"too far to reach", {20, 0, 0}, 1, {0, 10, 0}, 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AcDbCircle* out = nullptr;
    EXPECT_EQ(TR_KrogNaCirToc(&given, c.through, c.side, c.direction, 2.0, &out), c.result);
    std::unique_ptr<AcDbCircle> owned(out);
    if (c.result != 0) {
      EXPECT_EQ(out, nullptr);
      continue;
    }
    ExpectCircle(out, c.x, c.y, 2.0);
    const double centreDistance = out->center().distanceTo(given.center());
    EXPECT_NEAR(centreDistance, c.side == 1 ? 7.0 : 3.0, 1e-9);
  }
}

// ---- TR_GetSideOfPoint

TEST(GetSideOfPoint, LeftRightOrOn) {
  // Here 1 is left of the direction of travel and -1 right, the reverse of the offset sign used
  // above. West is the same segment run backwards, so its signs flip.
  AcDbLine east(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  AcDbLine west(AcGePoint3d(10, 0, 0), AcGePoint3d(0, 0, 0));
  // Bulge 1 makes a half circle about (10,5) that reaches x = 15. (12,5) is right of the chord but
  // inside the arc, so it counts as left; (20,5) is beyond the arc and counts as right.
  auto bend = Poly({{0, 0}, {10, 0, 1.0}, {10, 10}});
  const struct {
    AcDbCurve* curve;
    AcGePoint3d point;
    int side;
  } cases[] = {
      {&east, {5, 1, 0}, 1},  {&east, {5, -1, 0}, -1}, {&east, {5, 0, 0}, 0},
      {&west, {5, 1, 0}, -1}, {&west, {5, -1, 0}, 1},
      // The half circle from (10,0) to (10,10) bulges to the right (x > 10).
      {bend.get(), {12, 5, 0}, 1}, {bend.get(), {20, 5, 0}, -1},
  };
  for (const auto& c : cases) {
    int side = 7;
    EXPECT_EQ(TR_GetSideOfPoint(c.point, c.curve, &side), 0);
    EXPECT_EQ(side, c.side) << c.point.x << "," << c.point.y;
  }
  int side = 7;
  // Without a curve the call fails, yet it still overwrites the preset 7 with 0.
  EXPECT_EQ(TR_GetSideOfPoint(AcGePoint3d(), nullptr, &side), 1);
  EXPECT_EQ(side, 0);
}

}  // namespace
