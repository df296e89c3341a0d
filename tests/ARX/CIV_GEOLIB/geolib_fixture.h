// Shared helpers of the polyline library's tests: polylines from vertex
// lists, their vertices back for comparison, and a fresh working drawing.
#pragma once

#include <gtest/gtest.h>

#include "TR_Geolib.h"

#include "working_drawing.h"

#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

// The bulge belongs to the segment that leaves this vertex: the tangent of a quarter of its sweep,
// positive when counterclockwise. 0 is straight and 1 a half circle.
struct V {
  double x, y, bulge = 0.0;
};

inline std::ostream& operator<<(std::ostream& os, const V& v) {
  return os << "(" << v.x << "," << v.y << " b" << v.bulge << ")";
}

// The polyline is not added to a drawing, so the returned pointer owns it.
inline std::unique_ptr<AcDbPolyline> Poly(const std::vector<V>& vertices, bool closed = false) {
  auto poly = std::make_unique<AcDbPolyline>();
  for (const V& v : vertices) poly->addVertexAt(poly->numVerts(), AcGePoint2d(v.x, v.y), v.bulge);
  poly->setClosed(closed);
  return poly;
}

// A null polyline gives an empty list, so ExpectVerts reports a size mismatch instead of crashing.
inline std::vector<V> Verts(const AcDbPolyline* poly) {
  std::vector<V> out;
  if (poly == nullptr) return out;
  for (unsigned int i = 0; i < poly->numVerts(); ++i) {
    AcGePoint2d p;
    double b = 0.0;
    poly->getPointAt(i, p);
    poly->getBulgeAt(i, b);
    out.push_back({p.x, p.y, b});
  }
  return out;
}

// The size assertion keeps the loop within both lists, but it leaves only this helper; the calling
// test runs on.
inline void ExpectVerts(const AcDbPolyline* poly, const std::vector<V>& expected, double tol = 1e-9) {
  const std::vector<V> got = Verts(poly);
  ASSERT_EQ(got.size(), expected.size()) << ::testing::PrintToString(got);
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, expected[i].x, tol) << "vertex " << i;
    EXPECT_NEAR(got[i].y, expected[i].y, tol) << "vertex " << i;
    EXPECT_NEAR(got[i].bulge, expected[i].bulge, tol) << "bulge " << i;
  }
}

// As a macro it reports failures at the caller's line. The point is evaluated once, and z is not
// compared.
#define EXPECT_POINT_NEAR(actual, ex, ey, tol)  \
  do {                                          \
    const AcGePoint3d p_ = (actual);            \
    EXPECT_NEAR(p_.x, (ex), (tol));             \
    EXPECT_NEAR(p_.y, (ey), (tol));             \
  } while (0)

// A fresh drawing as the working database.
class DrawingTest : public vantor::test::WorkingDrawingTest {
protected:
  // Appends the entity to model space and closes it.
  AcDbObjectId Add(AcDbEntity* entity) {
    AcDbObjectId id;
    // The append goes to the working database and leaves the entity open, hence the close.
    EXPECT_EQ(TR_addToModelSpace(id, entity), Acad::eOk);
    entity->close();
    return id;
  }
};
