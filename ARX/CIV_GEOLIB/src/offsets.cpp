// Offset copies of curves and points of a curve at a distance from a centre.
#include "TR_Geolib.h"
#include "nearest.h"
#include "plan_polyline.h"
#include "poly_builder.h"

#include <cmath>
#include <memory>
#include <optional>

using namespace civ_geolib;

int TR_SimpleParallel(AcDbCurve* source, double distance, AcDbPolyline** polyline) {
  if (source == nullptr || polyline == nullptr) return 1;
  if (distance == 0.0) return TR_CreatePoly(source, polyline);
  AcDbVoidPtrArray curves;
  if (source->getOffsetCurves(distance, curves) != Acad::eOk || curves.length() != 1) {
    deleteCurves(curves);
    return 1;
  }
  std::unique_ptr<AcDbEntity> offset(static_cast<AcDbEntity*>(curves[0]));
  if (offset->isA() == AcDbPolyline::desc()) {
    *polyline = static_cast<AcDbPolyline*>(offset.release());
    return 0;
  }
  // The offset of a line or an arc is a line or an arc: the caller gets it
  // as a polyline like every other result.
  AcDbPolyline* converted = nullptr;
  const int result = TR_CreatePoly(offset.get(), &converted);
  if (result == 0) *polyline = converted;
  return result;
}

namespace {

// The unit direction at a param, none where the host finds no curve there.
// Taken by param, not by point: at a vertex a point belongs to both of its
// segments, and which one the host picks may change with the last digit.
std::optional<AcGeVector3d> unitDeriv(const AcDbCurve& curve, double param) {
  AcGeVector3d t;
  if (curve.getFirstDeriv(param, t) != Acad::eOk) return std::nullopt;
  return t.isZeroLength() ? t : t.normal();
}

}  // namespace

AcDbPolyline* TR_CreateParallelPoly(AcDbPolyline* source, double a, double b, int c, int d) {
  if (source == nullptr) return nullptr;
  const unsigned int n = source->numVerts();
  // A closed source has a bend at every vertex, and its locus closes too.
  const bool closed = source->isClosed() && n >= 2;
  auto out = std::make_unique<AcDbPolyline>(n > 0 ? 2 * n : 0);
  unsigned int k = 0;
  auto moved = [&](const AcGePoint3d& p, const AcGeVector3d& t) { return p + b * c * t.perpVector() - a * d * t; };
  for (unsigned int i = 0; i < n; ++i) {
    AcGePoint3d p;
    double bulge = 0.0;
    source->getPointAt(i, p);
    source->getBulgeAt(i, bulge);
    // Without a direction at a vertex the locus would run through the unmoved vertex.
    // Leaving the vertex: the start of its segment (the end of the last one for the last vertex).
    const std::optional<AcGeVector3d> at = unitDeriv(*source, static_cast<double>(i));
    if (!at) return nullptr;
    const AcGeVector3d t = *at;
    if (closed || (i > 0 && i + 1 < n)) {
      // Arriving: the end of the segment before (of the closing one at the first vertex).
      const std::optional<AcGeVector3d> incoming = unitDeriv(*source, (i == 0 ? n : i) - 1e-9);
      if (!incoming) return nullptr;
      const AcGeVector3d tin = *incoming;
      if (!tin.isEqualTo(t)) {
        // A bend: an arc round the vertex joins the two displaced points and
        // turns the way the polyline turns there.
        double e = t.angleTo(tin, AcGeVector3d::kZAxis);
        double sigma = -1.0;
        if (e > M_PI) {
          e = 2.0 * M_PI - e;
          sigma = 1.0;
        }
        out->addVertexAt(i + k, xy(moved(p, tin)), sigma * std::tan(e / 4.0), -1.0, -1.0, 0);
        ++k;
      }
    }
    out->addVertexAt(i + k, xy(moved(p, t)), bulge, -1.0, -1.0, 0);
  }
  out->setClosed(closed);
  return out.release();
}

namespace {

// The curve's crossings with the circle of radius sqrt(dx^2 + dy^2) about the centre.
bool circleCrossings(AcDbCurve& curve, const AcGePoint3d& centre, double dx, double dy, AcGePoint3dArray& points) {
  AcDbCircle circle(centre, AcGeVector3d::kZAxis, std::sqrt(dx * dx + dy * dy));
  return PlanCrossings(&curve, &circle, AcDb::kOnBothOperands, points) == Acad::eOk;
}

// Without crossings only dx = 0 has an answer: the curve's point nearest the centre.
int noCrossing(AcDbCurve& curve, const AcGePoint3d& centre, double dx, AcGePoint3d& point) {
  if (dx != 0.0) return 1;
  AcGePoint3d closest;
  if (curve.getClosestPointTo(centre, closest) != Acad::eOk) return 1;
  point = closest;
  return 0;
}

}  // namespace

int TR_GetPntOnPoly(AcDbCurve* curve, const AcGePoint3d& centre, const AcGePoint3d& reference, double dx, double dy,
                    AcGePoint3d& point) {
  if (curve == nullptr) return 1;
  AcGePoint3dArray points;
  circleCrossings(*curve, centre, dx, dy, points);
  if (points.isEmpty()) return noCrossing(*curve, centre, dx, point);
  if (dx < 0.0) {
    point = *nearestTo(points, reference);
    return 0;
  }
  double best = 0.0;
  AcGePoint3d chosen = points[0];
  for (int i = 0; i < points.length(); ++i) {
    const double dist = points[i].distanceTo(reference);
    if (dist > best) {
      best = dist;
      chosen = points[i];
    }
  }
  point = chosen;
  return 0;
}

int TR_GetPntOnPolyS(AcDbCurve* curve, const AcGePoint3d& centre, int side, double dx, double dy,
                     AcGePoint3d& point) {
  if (curve == nullptr) return 1;
  AcGePoint3dArray points;
  circleCrossings(*curve, centre, dx, dy, points);
  if (points.isEmpty()) return noCrossing(*curve, centre, dx, point);
  const bool largest = (dx >= 0.0) == (side >= 0);
  double best = largest ? 0.0 : 1e20;
  AcGePoint3d chosen = points[0];
  for (int i = 0; i < points.length(); ++i) {
    AcGePoint3d onCurve;
    double s = 0.0;
    // A crossing the host cannot place along the curve fails the search: passing over it
    // would hand back the other crossing as if it were the one asked for.
    if (curve->getClosestPointTo(points[i], onCurve) != Acad::eOk || curve->getDistAtPoint(onCurve, s) != Acad::eOk)
      return 1;
    if (largest ? s > best : s < best) {
      best = s;
      chosen = points[i];
    }
  }
  point = chosen;
  return 0;
}
