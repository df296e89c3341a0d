/*
 * Answers geometric questions about curve entities by building a view of the entity, a plane curve
 * with its frame, and asking that curve. World points pass through the view's plane() on the way
 * in and world() on the way out, while parameters and distances need no conversion. Operations
 * that yield new curves turn the resulting pieces into entities with makeEntity, and extending
 * writes the longer curve back with assign. No results are kept here between calls. Extents have a
 * shortcut that avoids building a view for flat lightweight polylines.
 */
#include "services.h"

#include "curve_view.h"
#include "../ent/filing.h"

#include "acad/geintersect.h"
#include "acad/geoffset.h"
#include "acad/geosnap.h"
#include "acad/dbpolyline.h"
#include "acad/world_curve.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace vantor::curves {

using geom::Curve;

namespace {

// The same code that answer() gives for a query without a result, so callers cannot tell the two
// cases apart.
constexpr Acad::ErrorStatus kNoGeometry = Acad::eInvalidInput;

// What a query found in the curve's plane, brought back to the world.
double toWorld(const View&, double value) { return value; }
// The overload is picked by the type a query returns: points and vectors go through the frame,
// plain numbers pass unchanged.
AcGePoint3d toWorld(const View& v, const AcGePoint3d& p) { return v.world(p); }
AcGeVector3d toWorld(const View& v, const AcGeVector3d& d) { return v.world(d); }

// Runs a query that may find nothing on the curve's view: eInvalidInput when it does.
template <class T, class Query>
Acad::ErrorStatus answer(const AcDbCurve* c, T& out, Query query)
{
    const ViewPtr v = viewOf(c);
    if (!v)
        return kNoGeometry;
    // The query returns an optional. The output is assigned after both checks, so a failure leaves
    // the caller's value as it was.
    const auto found = query(*v);
    if (!found)
        return Acad::eInvalidInput;
    out = toWorld(*v, *found);
    return Acad::eOk;
}

geom::Extend extendMode(AcDb::Intersect mode)
{
    // The mode's numeric value is the index, so this order must match the values of
    // AcDb::Intersect.
    static const geom::Extend modes[] = {geom::Extend::None, geom::Extend::This, geom::Extend::Argument,
                                         geom::Extend::Both};
    return modes[mode];
}

std::optional<AcGeVector3d> derivative(const View& v, double param, int order)
{
    // Order 1 selects the first derivative, any other value the second.
    return order == 1 ? v.curve.firstDeriv(param) : v.curve.secondDeriv(param);
}

}  // namespace

Adesk::Boolean isPeriodic(const AcDbCurve* c)
{
    const ViewPtr v = viewOf(c);
    // A curve without a view counts as not periodic, since there is no status to report it with.
    return v && v->curve.isPeriodic();
}

Acad::ErrorStatus getStartParam(const AcDbCurve* c, double& param)
{
    const ViewPtr v = viewOf(c);
    if (!v)
        return kNoGeometry;
    param = v->curve.startParam();
    return Acad::eOk;
}

Acad::ErrorStatus getEndParam(const AcDbCurve* c, double& param)
{
    const ViewPtr v = viewOf(c);
    if (!v)
        return kNoGeometry;
    param = v->curve.endParam();
    return Acad::eOk;
}

Acad::ErrorStatus getStartPoint(const AcDbCurve* c, AcGePoint3d& point)
{
    const ViewPtr v = viewOf(c);
    if (!v)
        return kNoGeometry;
    point = v->world(v->curve.startPoint());
    return Acad::eOk;
}

Acad::ErrorStatus getEndPoint(const AcDbCurve* c, AcGePoint3d& point)
{
    const ViewPtr v = viewOf(c);
    if (!v)
        return kNoGeometry;
    point = v->world(v->curve.endPoint());
    return Acad::eOk;
}

Acad::ErrorStatus getPointAtParam(const AcDbCurve* c, double param, AcGePoint3d& point)
{
    return answer(c, point, [&](const View& v) { return v.curve.pointAtParam(param); });
}

Acad::ErrorStatus getParamAtPoint(const AcDbCurve* c, const AcGePoint3d& point, double& param)
{
    return answer(c, param, [&](const View& v) { return v.curve.paramAtPoint(v.plane(point)); });
}

Acad::ErrorStatus getDistAtParam(const AcDbCurve* c, double param, double& dist)
{
    return answer(c, dist, [&](const View& v) { return v.curve.distAtParam(param); });
}

Acad::ErrorStatus getParamAtDist(const AcDbCurve* c, double dist, double& param)
{
    return answer(c, param, [&](const View& v) { return v.curve.paramAtDist(dist); });
}

Acad::ErrorStatus getDistAtPoint(const AcDbCurve* c, const AcGePoint3d& point, double& dist)
{
    return answer(c, dist, [&](const View& v) { return v.curve.distAtPoint(v.plane(point)); });
}

Acad::ErrorStatus getPointAtDist(const AcDbCurve* c, double dist, AcGePoint3d& point)
{
    return answer(c, point, [&](const View& v) { return v.curve.pointAtDist(dist); });
}

Acad::ErrorStatus getDeriv(const AcDbCurve* c, double param, int order, AcGeVector3d& deriv)
{
    return answer(c, deriv, [&](const View& v) { return derivative(v, param, order); });
}

Acad::ErrorStatus getDerivAtPoint(const AcDbCurve* c, const AcGePoint3d& point, int order, AcGeVector3d& deriv)
{
    // Goes through the parameter: when none is found for the point, the empty result becomes
    // eInvalidInput in answer().
    return answer(c, deriv, [&](const View& v) {
        const auto t = v.curve.paramAtPoint(v.plane(point));
        return t ? derivative(v, *t, order) : std::nullopt;
    });
}

Acad::ErrorStatus getClosestPointTo(const AcDbCurve* c, const AcGePoint3d& given, const AcGeVector3d* direction,
                                    AcGePoint3d& onCurve, bool extend)
{
    const ViewPtr v = viewOf(c);
    if (!v)
        return kNoGeometry;
    // In the view's frame z runs along the normal. For a plane-bound curve starting at z = 2 and a
    // point given at z = 7, a direction along the normal sets z to 2 and keeps x and y.
    AcGePoint3d p = v->plane(given);
    // Seen along the plane's normal, the nearest point is that of the point dropped into the plane.
    if (direction && v->planeBound && direction->isParallelTo(v->normal))
        p.z = v->curve.startPoint().z;
    onCurve = v->world(v->curve.closestPointTo(p, extend).point);
    return Acad::eOk;
}

Acad::ErrorStatus getArea(const AcDbCurve* c, double& area)
{
    const ViewPtr v = viewOf(c);
    if (!v)
        return kNoGeometry;
    area = v->curve.area();
    return Acad::eOk;
}

namespace {

// Shared end of both getSplitCurves overloads. The pieces become entities modelled on the source
// curve, and the array holds plain pointers, so the caller becomes their owner.
Acad::ErrorStatus splitAt(const AcDbCurve* c, const View& v, const std::vector<double>& params,
                          AcDbVoidPtrArray& out)
{
    const std::vector<Curve> pieces = v.curve.split(params);
    // No pieces means the parameters did not split the curve, and nothing has been appended.
    if (pieces.empty())
        return Acad::eInvalidInput;
    for (const Curve& piece : pieces)
        if (AcDbCurve* e = makeEntity(piece, v, c))
            out.append(e);
    return Acad::eOk;
}

}  // namespace

Acad::ErrorStatus getSplitCurves(const AcDbCurve* c, const AcGeDoubleArray& params, AcDbVoidPtrArray& out)
{
    const ViewPtr v = viewOf(c);
    if (!v)
        return kNoGeometry;
    return splitAt(c, *v, std::vector<double>(params.begin(), params.end()), out);
}

Acad::ErrorStatus getSplitCurves(const AcDbCurve* c, const AcGePoint3dArray& points, AcDbVoidPtrArray& out)
{
    const ViewPtr v = viewOf(c);
    if (!v)
        return kNoGeometry;
    // Points are all turned into parameters before the split, so one point without a parameter
    // fails the call with the output array untouched.
    std::vector<double> params;
    for (const AcGePoint3d& p : points) {
        const auto t = v->curve.paramAtPoint(v->plane(p));
        if (!t)
            return Acad::eInvalidInput;
        params.push_back(*t);
    }
    return splitAt(c, *v, params, out);
}

Acad::ErrorStatus extend(AcDbCurve* c, double newParam)
{
    const ViewPtr v = viewOf(c);
    if (!v)
        return kNoGeometry;
    // A closed curve has no free end to lengthen.
    if (v->curve.isClosed())
        return Acad::eNotApplicable;
    const auto longer = v->curve.extendToParam(newParam);
    if (!longer)
        return Acad::eInvalidInput;
    // Written back with the view the curve was read through, because the new curve's coordinates
    // are relative to that frame.
    return assign(c, *longer, *v);
}

Acad::ErrorStatus extend(AcDbCurve* c, bool atStart, const AcGePoint3d& toPoint)
{
    const ViewPtr v = viewOf(c);
    if (!v)
        return kNoGeometry;
    if (v->curve.isClosed())
        return Acad::eNotApplicable;
    // The target point must be in the view's frame like the curve; atStart chooses the end that
    // moves.
    const auto longer = v->curve.extendTo(atStart, v->plane(toPoint));
    if (!longer)
        return Acad::eInvalidInput;
    return assign(c, *longer, *v);
}

Acad::ErrorStatus getOffsetCurves(const AcDbCurve* c, const AcGeVector3d* normal, double dist, AcDbVoidPtrArray& out)
{
    // Not const, because a straight curve may need a second view in the plane the caller's normal
    // asks for.
    ViewPtr v = viewOf(c);
    if (!v)
        return kNoGeometry;
    // A null normal means the curve's own. An opposite normal swaps the sides, so a distance of 2
    // becomes -2 in the unchanged view.
    if (normal && !normal->isCodirectionalTo(v->normal)) {
        // A straight curve offsets in any plane through it; a bent one only in its own.
        if (normal->isParallelTo(v->normal))
            dist = -dist;
        else if (!(v = viewOf(c, normal)))
            return Acad::eInvalidInput;
    }
    const std::vector<Curve> parts = geom::offset(v->curve, dist);
    if (parts.empty())
        return Acad::eInvalidInput;
    // Built with the view the offset was computed in, which may be the replacement and not the
    // curve's first one.
    for (const Curve& part : parts)
        if (AcDbCurve* e = makeEntity(part, *v, c))
            out.append(e);
    return Acad::eOk;
}

Acad::ErrorStatus reverseCurve(AcDbCurve* c) { return reverseEntity(c); }

Acad::ErrorStatus intersectWith(const AcDbCurve* c, const AcDbEntity* other, AcDb::Intersect mode,
                                AcGePoint3dArray& points)
{
    if (!other)
        return Acad::eNullEntityPointer;
    ViewPtr a = viewOf(c);
    ViewPtr b = viewOf(other);
    if (!a || !b)
        return Acad::eNotApplicable;
    // Both in one plane frame: this curve's unless only the other one is bound to its plane.
    if (!a->normal.isEqualTo(b->normal)) {
        // For a line and an arc, the line is viewed again with the arc's normal, whichever of them
        // is the argument. When neither is bound, the other curve follows this one.
        if (!b->planeBound)
            b = viewOf(other, &a->normal);
        else if (!a->planeBound)
            a = viewOf(c, &b->normal);
        else
            return Acad::eNotImplementedYet;  // arcs of two different planes
        if (!a || !b)
            return Acad::eNotImplementedYet;
    }
    // Both curves now share a normal, so this curve's view can bring the points back. They are
    // added to what the array already holds.
    for (const geom::Intersection& x : geom::intersect(a->curve, b->curve, extendMode(mode)))
        points.append(a->world(x.point));
    return Acad::eOk;
}

Acad::ErrorStatus intersectInPlan(const AcDbEntity* a, const AcDbEntity* b, AcDb::Intersect mode,
                                  AcGePoint3dArray& points)
{
    if (!a || !b)
        return Acad::eNullEntityPointer;
    // Both curves are viewed along the world's Z axis, whatever their own planes, so that they can
    // cross in plan while lying at different heights.
    const ViewPtr va = viewAlong(a, AcGeVector3d::kZAxis);
    const ViewPtr vb = viewAlong(b, AcGeVector3d::kZAxis);
    // Tells two failures apart: eNotApplicable when an entity has no view at all,
    // eNotImplementedYet when both have one but not along Z.
    if (!va || !vb)
        return viewOf(a) && viewOf(b) ? Acad::eNotImplementedYet : Acad::eNotApplicable;
    // Points return through the first entity's view, so swapping the entities is not a neutral
    // change.
    for (const geom::Intersection& x : geom::intersectSeenAlongZ(va->curve, vb->curve, extendMode(mode)))
        points.append(va->world(x.point));
    return Acad::eOk;
}

Acad::ErrorStatus getOsnapPoints(const AcDbCurve* c, AcDb::OsnapMode mode, const AcGePoint3d& pick,
                                 const AcGePoint3d& last, AcGePoint3dArray& points)
{
    const ViewPtr v = viewOf(c);
    if (!v)
        return kNoGeometry;
    geom::SnapMode snap;
    // Switches on the raw number. Modes not listed succeed without points, so snap is set on every
    // path that reaches the call below.
    switch (static_cast<int>(mode)) {
    case 1: snap = geom::SnapMode::End; break;
    case 2: snap = geom::SnapMode::Mid; break;
    case 3: snap = geom::SnapMode::Center; break;
    case 5: snap = geom::SnapMode::Quadrant; break;
    case 6: snap = geom::SnapMode::Intersection; break;
    case 8: snap = geom::SnapMode::Perpendicular; break;
    case 9: snap = geom::SnapMode::Tangent; break;
    case 10: snap = geom::SnapMode::Near; break;
    default: return Acad::eOk;  // no points of that kind on a curve
    }
    for (const AcGePoint3d& p : geom::snapPoints(v->curve, snap, v->plane(pick), v->plane(last)))
        points.append(v->world(p));
    return Acad::eOk;
}

Acad::ErrorStatus transformBy(AcDbCurve* c, const AcGeMatrix3d& xform) {
  // Checked before the entity is touched, so an infinite or NaN entry cannot reach its
  // coordinates.
  if (!vantor::db::allFinite(xform)) return Acad::eInvalidInput;
  return transformEntity(c, xform);
}

namespace {

// A lightweight polyline in the world's plane answers from its own vertices
// and bulges: a save asks every entity for its extents, and a curve view built
// (and kept) for each of them was half the save's time and most of its memory.
bool planPolylineExtents(const AcDbCurve* c, AcDbExtents& extents)
{
    const AcDbPolyline* pl = AcDbPolyline::cast(c);
    // A false return sends getGeomExtents on to the general view. The empty check also protects
    // the reads of data[0] below.
    if (!pl || pl->vertexData().empty())
        return false;
    const AcGeVector3d normal = pl->normal();
    // Exact comparison on purpose: with a normal straight up, the polyline's x and y are the
    // world's. A downward or tilted normal takes the general way, as does NaN.
    if (normal.x != 0.0 || normal.y != 0.0 || !(normal.z > 0.0))
        return false;
    const auto& data = pl->vertexData();
    const double z = pl->elevation();
    double low[2] = {data[0].x, data[0].y}, high[2] = {data[0].x, data[0].y};
    auto add = [&](double x, double y) {
        low[0] = std::min(low[0], x);
        low[1] = std::min(low[1], y);
        high[0] = std::max(high[0], x);
        high[1] = std::max(high[1], y);
    };
    for (const auto& v : data)
        add(v.x, v.y);
    // An arc's box is its ends' box widened by the circle's points straight
    // left, right, below and above its centre that lie on the arc: those on
    // the bulge's side of the chord. No angles: a save asks this of millions.
    auto arc = [&](size_t i, size_t j) {
        // The bulge stored at a segment's first vertex shapes the arc to the next one.
        const double px = data[i].x, py = data[i].y, qx = data[j].x, qy = data[j].y, b = data[i].bulge;
        // A zero bulge is a straight segment and would divide by zero below; coinciding ends leave
        // no chord to build an arc on.
        if (b == 0.0 || (px == qx && py == qy))
            return;
        const double dx = qx - px, dy = qy - py;
        // Signed distance from chord to centre, in chord lengths. From (0,0) to (2,0) with bulge
        // 0.5 it is 0.75 / 2 = 0.375, so the centre is (1, 0.75) and the radius 2 * 1.25 / 2 =
        // 1.25. The lowest point, (1, -0.5), lies right of the chord: the cross product -1 times
        // 0.5 is negative, so it widens the box. The other three fail the test.
        const double offset = (1.0 - b * b) / (4.0 * b);
        const double cx = (px + qx) / 2.0 - offset * dy, cy = (py + qy) / 2.0 + offset * dx;
        const double r = std::sqrt(dx * dx + dy * dy) * (1.0 + b * b) / (4.0 * std::abs(b));
        for (const auto& [ex, ey] : {std::pair{cx + r, cy}, std::pair{cx - r, cy}, std::pair{cx, cy + r},
                                    std::pair{cx, cy - r}})
            if ((dx * (ey - py) - dy * (ex - px)) * b < 0.0)
                add(ex, ey);
    };
    const size_t n = data.size();
    for (size_t i = 0; i + 1 < n; ++i)
        arc(i, i + 1);
    // The last vertex's bulge matters just for a closed polyline, where it shapes the segment back
    // to the first.
    if (pl->isClosed() && n >= 2)
        arc(n - 1, 0);
    extents = AcDbExtents(AcGePoint3d(low[0], low[1], z), AcGePoint3d(high[0], high[1], z));
    return true;
}

}  // namespace

Acad::ErrorStatus getGeomExtents(const AcDbCurve* c, AcDbExtents& extents)
{
    if (planPolylineExtents(c, extents))
        return Acad::eOk;
    const ViewPtr v = viewOf(c);
    if (!v)
        return kNoGeometry;
    // Starts from empty extents so that the caller's earlier contents do not widen the result.
    extents = AcDbExtents();
    // Takes the eight corners of each segment's box, flat in x and y and spanning its end heights,
    // into the world. In a tilted plane the result encloses the curve but can be larger than its
    // tightest box.
    for (const geom::Segment& s : v->curve.segments()) {
        const geom::Box2 box = s.box();
        for (double x : {box.minX, box.maxX})
            for (double y : {box.minY, box.maxY})
                for (double z : {s.start.z, s.end.z})
                    extents.addPoint(v->world(AcGePoint3d(x, y, z)));
    }
    // Without segments the loop adds nothing, so the start point stands in for the shape.
    if (v->curve.numSegments() == 0)
        extents.addPoint(v->world(v->curve.startPoint()));
    return Acad::eOk;
}

}  // namespace vantor::curves
