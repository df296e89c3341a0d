// Where curves meet or touch, and circles of a given radius on a curve or a
// circle through a point.
#include "TR_Geolib.h"
#include "nearest.h"
#include "plan_polyline.h"

#include <memory>

using namespace civ_geolib;

// Only crossings lying on both entities as drawn count, with neither extended. Among several, the
// one nearest the reference is taken; with none the result is 1 and point is left as it was.
int TR_Presecisce(AcDbEntity* first, AcDbEntity* second, const AcGePoint3d& reference, AcGePoint3d& point) {
  if (first == nullptr || second == nullptr) return 1;
  AcGePoint3dArray points;
  PlanCrossings(first, second, AcDb::kOnBothOperands, points);
  const std::optional<AcGePoint3d> best = nearestTo(points, reference);
  if (!best) return 1;
  point = *best;
  return 0;
}

// The polylines are tried as they are first. Only when they do not meet are the caller's own
// objects lengthened, and they keep the added vertices whether or not the second try succeeds.
int TR_PresecisceExtend(AcDbPolyline* first, AcDbPolyline* second, const AcGePoint3d& reference,
                        AcGePoint3d& point) {
  if (first == nullptr || second == nullptr) return 1;
  if (TR_Presecisce(first, second, reference, point) == 0) return 0;
  // The reference also decides which end of each polyline grows. A polyline that cannot be
  // extended still takes part in the second try at its old length.
  TR_PolyExtend(first, reference);
  TR_PolyExtend(second, reference);
  if (TR_Presecisce(first, second, reference, point) == 0) return 0;
  acutPrintf(L"%s", static_cast<const wchar_t*>(TR_Msg(50, 40736)));
  return 1;
}

namespace {

// The status is not passed on; callers go by whether the array holds a point. For a tangent snap,
// last is the point the tangent line starts from.
AcGePoint3dArray snapPoints(const AcDbEntity& entity, AcDb::OsnapMode mode, const AcGePoint3d& pick,
                            const AcGePoint3d& last) {
  AcGePoint3dArray points;
  AcDbIntArray geomIds;
  entity.getOsnapPoints(mode, 0, pick, last, AcGeMatrix3d::kIdentity, points, geomIds);
  return points;
}

}  // namespace

// When the host offers no near point the result is still 0 and point keeps the value it came in
// with.
int TR_FindClosesPnt(AcDbEntity* entity, const AcGePoint3d& given, AcGePoint3d& point) {
  if (entity == nullptr) return 1;
  if (const auto best = nearestTo(snapPoints(*entity, AcDb::kOsModeNear, given, given), given)) point = *best;
  return 0;
}

// From a point outside a circle there are two tangent points, and pick chooses between them; with
// no tangent point the result is 1.
int TR_TangentaNaKrog(AcDbEntity* entity, const AcGePoint3d& from, const AcGePoint3d& pick, AcGePoint3d& point) {
  if (entity == nullptr) return 1;
  const auto best = nearestTo(snapPoints(*entity, AcDb::kOsModeTan, pick, from), pick);
  if (!best) return 1;
  point = *best;
  return 0;
}

namespace {

// The one offset curve of `curve` at `distance`, or null.
std::unique_ptr<AcDbEntity> singleOffset(const AcDbCurve& curve, double distance) {
  // The host hands out heap curves that the caller must free. None or several give no single
  // answer, so whatever arrived is deleted; a lone curve passes to the smart pointer.
  AcDbVoidPtrArray curves;
  if (curve.getOffsetCurves(distance, curves) != Acad::eOk || curves.length() != 1) {
    deleteCurves(curves);
    return nullptr;
  }
  return std::unique_ptr<AcDbEntity>(static_cast<AcDbEntity*>(curves[0]));
}

// A circle of the radius through `through` whose centre lies on the offset
// curve, nearest to the reference.
int circleOnOffset(AcDbEntity& offset, const AcGePoint3d& through, const AcGePoint3d& reference, double radius,
                   AcDbCircle** circle) {
  // Every centre of a circle through the point lies at the radius from it, so crossing this helper
  // circle with the offset curve gives the possible centres. With the offset at y = 5, the point
  // (10, 2) and radius 5 they are (6, 5) and (14, 5), and the reference decides.
  AcDbCircle about(through, AcGeVector3d::kZAxis, radius);
  AcGePoint3d centre;
  if (TR_Presecisce(&offset, &about, reference, centre) != 0) return 1;
  *circle = new AcDbCircle(centre, AcGeVector3d::kZAxis, radius);
  return 0;
}

}  // namespace

// A circle touching the curve has its centre at the radius from it, hence on the offset curve.
// With side 1 or -1 the sign of the distance picks the side. After a failure the output circle is
// null.
int TR_KrogNaTanToc(AcDbCurve* curve, const AcGePoint3d& through, int side, const AcGePoint3d& reference,
                    double radius, AcDbCircle** circle) {
  if (circle == nullptr) return 1;
  *circle = nullptr;
  if (curve == nullptr) return 1;
  const std::unique_ptr<AcDbEntity> offset = singleOffset(*curve, side * radius);
  if (!offset) return 1;
  return circleOnOffset(*offset, through, reference, radius, circle);
}

int TR_KrogNaCirToc(AcDbCircle* given, const AcGePoint3d& through, int side, const AcGePoint3d& direction,
                    double radius, AcDbCircle** circle) {
  if (circle == nullptr) return 1;
  *circle = nullptr;
  if (given == nullptr) return 1;
  const double r = given->radius();
  // A positive offset enlarges a circle, so the centres lie on radius r + o. For r = 10 and radius
  // 30, side 1 gives 40, touching from outside; any other side gives o = 10 and 20 = 30 - 10, the
  // new circle enclosing the given one.
  const double o = side == 1 ? radius : radius - 2.0 * r;
  const std::unique_ptr<AcDbEntity> offset = singleOffset(*given, o);
  if (!offset) return 1;
  AcGeVector3d u = given->center() - direction;
  if (!u.isZeroLength()) u.normalize();
  // The reference lies across the given centre from direction. If direction is on the given
  // circle, it falls exactly on the circle of centres: with r = 10 and o = 30 it is 50 from
  // direction, 40 past the centre.
  return circleOnOffset(*offset, through, direction + (o + 2.0 * r) * u, radius, circle);
}

int TR_GetSideOfPoint(const AcGePoint3d& point, AcDbCurve* curve, int* side) {
  // Zero is also the answer for a point on the curve, so only the return value tells a failure
  // from that.
  if (side != nullptr) *side = 0;
  if (curve == nullptr || side == nullptr) return 1;
  AcGePoint3d c;
  if (curve->getClosestPointTo(point, c) != Acad::eOk) return 1;
  AcGeVector3d t;
  if (curve->getFirstDeriv(c, t) != Acad::eOk) return 1;
  // The z part of the cross product of the tangent and the vector from the closest point; only x
  // and y count. Tangent (1, 0) at (3, 0) and point (3, 2) give 2, which is left.
  const double x = t.x * (point.y - c.y) - (point.x - c.x) * t.y;
  *side = x > 0.0 ? 1 : (x < 0.0 ? -1 : 0);
  return 0;
}
