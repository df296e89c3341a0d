/*
 * Translates between drawing entities and the shared curve geometry. viewOf sorts an entity by
 * type and builds a View, a curve in the plane frame of a normal plus the matrices to and from the
 * world; viewAlong re-expresses such a view in the frame of another, parallel normal. makeEntity
 * and assign go the other way and write a curve into a new or an existing entity. A curve has to
 * stay paired with the frame it was computed in, because its coordinates mean nothing without it.
 * transformEntity and reverseEntity edit the entity through its own setters and stop at the first
 * error status.
 */
#include "curve_view.h"

#include "acad/db2dpolyline.h"
#include "acad/db3dpolyline.h"
#include "acad/dbarc.h"
#include "acad/dbcircle.h"
#include "acad/dbline.h"
#include "acad/dbpolyline.h"

#include "vertex_list.h"

#include "acad/world_curve.h"

#include <cmath>
#include <vector>

namespace vantor::curves {

using geom::Curve;
using geom::CurveKind;

namespace {

// The frame is a pure rotation about the world origin, so its transpose is its inverse. With no
// shift in it, the z of a plane point is the plane's distance from the origin along the normal,
// which is what a polyline calls its elevation.
View frameOf(const AcGeVector3d& normal)
{
    View v;
    v.normal = normal.normal();
    v.toWorld = AcGeMatrix3d::planeToWorld(v.normal);
    v.toPlane = v.toWorld.transpose();
    return v;
}

// A null wanted means the caller has no preference and any plane will do. Both normals are brought
// to unit length first, so only their direction counts; opposite normals are different here, and
// viewAlong deals with that case.
bool sameNormal(const AcGeVector3d* wanted, const AcGeVector3d& own)
{
    return !wanted || wanted->normal().isEqualTo(own.normal());
}

// Polylines are asked many questions in a row: the geometry built for the first stays with the
// entity until it changes, so a query costs what the geometry's own search costs.
ViewPtr polylineView(const AcDbPolyline& pl)
{
    if (ViewPtr cached = pl.cachedViewInternal())
        return cached;
    const auto& data = pl.vertexData();
    // An empty polyline has no geometry to show. It returns before anything is stored, so the next
    // query looks at the vertices again.
    if (data.empty())
        return nullptr;
    std::vector<AcGePoint2d> pts;
    std::vector<double> bulges;
    pts.reserve(data.size());
    bulges.reserve(data.size());
    for (const auto& d : data) {
        pts.emplace_back(d.x, d.y);
        // The bulge of a vertex belongs to the segment that leaves it, so both arrays must keep
        // the same order and length.
        bulges.push_back(d.bulge);
    }
    View v = frameOf(pl.normal());
    v.curve = Curve::polyline(pts, bulges, pl.isClosed(), pl.elevation());
    auto view = std::make_shared<const View>(std::move(v));
    // The view is stored through a const entity and shared as const. Later callers get this same
    // object, and one who still holds it keeps it alive after the entity lets go of it.
    pl.setCachedViewInternal(view);
    return view;
}

// Built anew on each call, unlike polylineView. The z of the vertices is left out: the height of
// the curve comes from the elevation of the polyline.
ViewPtr polyline2dView(const AcDb2dPolyline& pl)
{
    const auto& list = pl.vertices();
    std::vector<AcGePoint2d> pts;
    std::vector<double> bulges;
    for (const size_t i : list.live()) {
        const AcDb2dVertex& v = list.at(i);
        if (v.vertexType() == AcDb::k2dSplineCtlVertex)
            continue;  // the curve runs through the fit vertices only
        pts.emplace_back(v.position().x, v.position().y);
        bulges.push_back(v.bulge());
    }
    if (pts.empty())
        return nullptr;
    View v = frameOf(pl.normal());
    v.curve = Curve::polyline(pts, bulges, pl.isClosed(), pl.elevation());
    return std::make_shared<const View>(std::move(v));
}

// The vertices are world points, so they can be laid into the frame of whatever normal is asked
// for; without one the world Z axis serves.
ViewPtr polyline3dView(const AcDb3dPolyline& pl, const AcGeVector3d* normal)
{
    const auto& list = pl.vertices();
    View v = frameOf(normal ? *normal : AcGeVector3d::kZAxis);
    std::vector<AcGePoint3d> pts;
    // In a simple polyline every live vertex counts. In a fitted one the control vertices are left
    // out, since they shape the curve without lying on its path.
    for (const size_t i : list.live())
        if (pl.polyType() == AcDb::k3dSimplePoly || list.at(i).vertexType() != AcDb::k3dControlVertex)
            pts.push_back(v.plane(list.at(i).position()));
    if (pts.empty())
        return nullptr;
    v.curve = Curve::polyline3d(pts, pl.isClosed());
    // Straight segments in space look right from any frame, so this view is not tied to its plane.
    v.planeBound = false;
    return std::make_shared<const View>(std::move(v));
}

}  // namespace

ViewPtr viewOf(const AcDbEntity* entity, const AcGeVector3d* normal)
{
    if (!entity)
        return nullptr;
    // The casts return null for a foreign type, so the chain falls through to the matching branch,
    // or to the null at the end.
    if (const AcDbLine* line = AcDbLine::cast(entity)) {
        // A line has no plane of its own to respect, so the wanted normal replaces the one stored
        // in the entity.
        View v = frameOf(normal ? *normal : line->normal());
        v.curve = Curve::line(v.plane(line->startPoint()), v.plane(line->endPoint()));
        v.planeBound = false;
        return std::make_shared<const View>(std::move(v));
    }
    if (const AcDbArc* arc = AcDbArc::cast(entity)) {
        // Arc angles are measured in the plane of the arc's own normal and would be wrong in
        // another frame, so a different normal is refused rather than converted.
        if (!sameNormal(normal, arc->normal()))
            return nullptr;
        View v = frameOf(arc->normal());
        v.curve = Curve::arc(v.plane(arc->center()), arc->radius(), arc->startAngle(), arc->endAngle());
        return std::make_shared<const View>(std::move(v));
    }
    if (const AcDbCircle* circle = AcDbCircle::cast(entity)) {
        if (!sameNormal(normal, circle->normal()))
            return nullptr;
        View v = frameOf(circle->normal());
        v.curve = Curve::circle(v.plane(circle->center()), circle->radius());
        return std::make_shared<const View>(std::move(v));
    }
    if (const AcDbPolyline* pl = AcDbPolyline::cast(entity)) {
        if (!sameNormal(normal, pl->normal()))
            return nullptr;
        return polylineView(*pl);
    }
    if (const AcDb2dPolyline* pl = AcDb2dPolyline::cast(entity)) {
        if (!sameNormal(normal, pl->normal()))
            return nullptr;
        return polyline2dView(*pl);
    }
    if (const AcDb3dPolyline* pl = AcDb3dPolyline::cast(entity))
        return polyline3dView(*pl, normal);
    return nullptr;
}

ViewPtr viewAlong(const AcDbEntity* entity, const AcGeVector3d& normal)
{
    // Straight geometry, and plane-bound geometry whose normal already matches, is answered here.
    // What remains below is plane-bound geometry with another normal, or an entity without any
    // view.
    if (ViewPtr same = viewOf(entity, &normal))
        return same;
    const ViewPtr own = viewOf(entity);
    const AcGeVector3d n = normal.normal();
    // Both normals have unit length, so the length of their cross product is the sine of the angle
    // between them. It is near zero at 0 and at 180 degrees, which lets planes seen from behind
    // pass as well.
    if (!own || own->normal.crossProduct(n).length() > kLevelNormalTolerance)
        return nullptr;
    // Into the frame of n: seen from the other side, arcs turn the other way.
    View v = frameOf(n);
    // Applied from right to left: from the entity's own plane to the world, then into the plane of
    // n.
    const AcGeMatrix3d into = v.toPlane * own->toWorld;
    // The entity's own Z axis points down in the new frame when the two normals are opposed.
    const bool turned = (into * AcGeVector3d::kZAxis).z < 0.0;
    const geom::CurveKind kind = own->curve.kind();
    std::vector<geom::Segment> segments;
    for (const geom::Segment& s : own->curve.segments()) {
        if (!s.isArc) {
            segments.push_back(geom::Segment::line(into * s.start, into * s.end));
            continue;
        }
        // An arc segment keeps its centre in two dimensions, so the height is borrowed from its
        // start point before the centre is moved.
        const AcGePoint3d centre = into * AcGePoint3d(s.center.x, s.center.y, s.start.z);
        const AcGePoint3d start = into * s.start;
        // The X axes of the two frames may differ, so the start angle is measured again from the
        // moved points instead of being carried over. Example: an arc about +Z from 0 degrees with
        // a sweep of 90, seen along -Z, starts at 180 degrees with a sweep of -90.
        geom::Segment arc = geom::Segment::arc(AcGePoint2d(centre.x, centre.y), s.radius,
                                               std::atan2(start.y - centre.y, start.x - centre.x),
                                               turned ? -s.sweep : s.sweep, centre.z);
        // An arc or circle of its own runs counter-clockwise.
        if (turned && (kind == CurveKind::Arc || kind == CurveKind::Circle))
            arc = arc.reversed();
        // In the example above, a separate arc is turned round to start at 90 degrees with a sweep
        // of 90. Arcs inside a polyline keep their direction, otherwise the end of one segment
        // would no longer meet the start of the next.
        segments.push_back(arc);
    }
    v.curve = Curve::fromSegments(kind, std::move(segments), own->curve.isClosed());
    return std::make_shared<const View>(std::move(v));
}

namespace {

// Null layer and linetype ids are skipped, so the new entity keeps what its constructor gave it.
void copyProperties(AcDbEntity* to, const AcDbEntity* like)
{
    if (!like)
        return;
    if (!like->layerId().isNull())
        to->setLayer(like->layerId());
    to->setColor(like->color());
    if (!like->linetypeId().isNull())
        to->setLinetype(like->linetypeId());
}

}  // namespace

// The result is a raw pointer to an entity in no database; the caller has to add it to one or
// delete it. It is null for a curve of an unknown kind or without segments.
AcDbCurve* makeEntity(const Curve& curve, const View& frame, const AcDbEntity* like)
{
    // A polyline may have no segments, for instance with a single vertex, and still be a valid
    // entity, so it is let through.
    if (curve.numSegments() == 0 && curve.kind() != CurveKind::Polyline)
        return nullptr;
    AcDbCurve* made = nullptr;
    switch (curve.kind()) {
    case CurveKind::Line: {
        auto* line = new AcDbLine(frame.world(curve.startPoint()), frame.world(curve.endPoint()));
        line->setNormal(frame.normal);
        made = line;
        break;
    }
    case CurveKind::Arc:
    case CurveKind::Circle: {
        // A separate arc or circle consists of one segment, which holds all its data.
        const geom::Segment& s = curve.segments()[0];
        const AcGePoint3d centre = frame.world(AcGePoint3d(s.center.x, s.center.y, s.start.z));
        if (curve.kind() == CurveKind::Circle)
            made = new AcDbCircle(centre, frame.normal, s.radius);
        else
            made = new AcDbArc(centre, frame.normal, s.radius, s.startAngle, s.startAngle + s.sweep);
        break;
    }
    case CurveKind::Polyline: {
        const std::vector<AcGePoint3d> v = curve.vertices();
        const std::vector<double> b = curve.bulges();
        auto* pl = new AcDbPolyline(static_cast<unsigned>(v.size()));
        for (size_t i = 0; i < v.size(); ++i)
            pl->addVertexAt(static_cast<unsigned>(i), AcGePoint2d(v[i].x, v[i].y), b[i]);
        pl->setClosed(curve.isClosed());
        pl->setNormal(frame.normal);
        // The vertices of a flat polyline share one z in the plane frame, so the first one gives
        // the elevation; with no vertices it is zero.
        pl->setElevation(v.empty() ? 0.0 : v[0].z);
        made = pl;
        break;
    }
    // This entity stores world points and no plane, so the normal of the frame is used only to
    // bring the vertices back.
    case CurveKind::Polyline3d: {
        AcGePoint3dArray pts;
        for (const AcGePoint3d& p : curve.vertices())
            pts.append(frame.world(p));
        made = new AcDb3dPolyline(AcDb::k3dSimplePoly, pts, curve.isClosed());
        break;
    }
    default:
        return nullptr;
    }
    copyProperties(made, like);
    return made;
}

// Only the shape is written; normal, elevation and closedness stay as they are, so frame has to be
// the entity's own plane wherever points are stored in plane coordinates. An error part of the way
// leaves the earlier changes in place.
Acad::ErrorStatus assign(AcDbCurve* entity, const Curve& curve, const View& frame)
{
    if (AcDbLine* line = AcDbLine::cast(entity)) {
        Acad::ErrorStatus es = line->setStartPoint(frame.world(curve.startPoint()));
        return es == Acad::eOk ? line->setEndPoint(frame.world(curve.endPoint())) : es;
    }
    if (AcDbArc* arc = AcDbArc::cast(entity)) {
        // The curve must hold at least one segment. The entity wants two angles where the geometry
        // has a start and a sweep: 30 degrees with a sweep of 60 ends at 90.
        const geom::Segment& s = curve.segments()[0];
        Acad::ErrorStatus es = arc->setCenter(frame.world(AcGePoint3d(s.center.x, s.center.y, s.start.z)));
        if (es == Acad::eOk)
            es = arc->setRadius(s.radius);
        if (es == Acad::eOk)
            es = arc->setStartAngle(s.startAngle);
        if (es == Acad::eOk)
            es = arc->setEndAngle(s.startAngle + s.sweep);
        return es;
    }
    if (AcDbPolyline* pl = AcDbPolyline::cast(entity)) {
        const std::vector<AcGePoint3d> v = curve.vertices();
        const std::vector<double> b = curve.bulges();
        // A different number of vertices means emptying the polyline and filling it again. With
        // the same number the vertices are edited in place, which keeps their widths.
        if (v.size() != pl->numVerts()) {
            Acad::ErrorStatus es = pl->reset(false, 0);
            for (size_t i = 0; es == Acad::eOk && i < v.size(); ++i)
                es = pl->addVertexAt(static_cast<unsigned>(i), AcGePoint2d(v[i].x, v[i].y), b[i]);
            return es;
        }
        for (size_t i = 0; i < v.size(); ++i) {
            Acad::ErrorStatus es = pl->setPointAt(static_cast<unsigned>(i), AcGePoint2d(v[i].x, v[i].y));
            if (es == Acad::eOk)
                es = pl->setBulgeAt(static_cast<unsigned>(i), b[i]);
            if (es != Acad::eOk)
                return es;
        }
        return Acad::eOk;
    }
    if (AcDb2dPolyline* pl = AcDb2dPolyline::cast(entity)) {
        const std::vector<AcGePoint3d> v = curve.vertices();
        const std::vector<double> b = curve.bulges();
        auto& list = pl->vertices();
        const std::vector<size_t> live = list.live();
        // The vertices are entities of their own, so none are added or removed here. The new curve
        // must match the live ones one to one, and a fitted polyline is refused because its curve
        // does not run through its vertices one for one.
        if (pl->polyType() != AcDb::k2dSimplePoly || v.size() != live.size())
            return Acad::eNotApplicable;
        for (size_t i = 0; i < v.size(); ++i) {
            const Acad::ErrorStatus es = list.modify(live[i], [&](AcDb2dVertex& vx) {
                // The stored z is kept because the view took the height from the elevation, not
                // from the vertex.
                const Acad::ErrorStatus e = vx.setPosition(AcGePoint3d(v[i].x, v[i].y, vx.position().z));
                return e == Acad::eOk ? vx.setBulge(b[i]) : e;
            });
            if (es != Acad::eOk)
                return es;
        }
        return Acad::eOk;
    }
    if (AcDb3dPolyline* pl = AcDb3dPolyline::cast(entity)) {
        const std::vector<AcGePoint3d> v = curve.vertices();
        auto& list = pl->vertices();
        const std::vector<size_t> live = list.live();
        if (pl->polyType() != AcDb::k3dSimplePoly || v.size() != live.size())
            return Acad::eNotApplicable;
        for (size_t i = 0; i < v.size(); ++i) {
            const Acad::ErrorStatus es =
                list.modify(live[i], [&](AcDb3dPolylineVertex& vx) { return vx.setPosition(frame.world(v[i])); });
            if (es != Acad::eOk)
                return es;
        }
        return Acad::eOk;
    }
    return Acad::eNotApplicable;
}

namespace {

// Angle of a world point about a centre in the plane of normal.
double planeAngle(const AcGePoint3d& p, const AcGePoint3d& centre, const AcGeVector3d& normal)
{
    // The difference of two points is a direction, so only the rotation matters. The angle comes
    // out between -pi and pi.
    const AcGeVector3d d = AcGeMatrix3d::worldToPlane(normal) * (p - centre);
    return std::atan2(d.y, d.x);
}

}  // namespace

Acad::ErrorStatus transformEntity(AcDbCurve* entity, const AcGeMatrix3d& xform)
{
    // A negative determinant means that the transform swaps left and right, which turns
    // counter-clockwise arcs into clockwise ones.
    const bool mirrored = xform.det() < 0.0;
    // Lines and 3D polylines come before the check for uniform scale, since straight segments stay
    // straight under uneven scaling too.
    if (AcDbLine* line = AcDbLine::cast(entity)) {
        Acad::ErrorStatus es = line->setStartPoint(xform * line->startPoint());
        if (es == Acad::eOk)
            es = line->setEndPoint(xform * line->endPoint());
        if (es == Acad::eOk)
            es = line->setNormal((xform * line->normal()).normal());
        return es;
    }
    if (AcDb3dPolyline* pl = AcDb3dPolyline::cast(entity)) {
        auto& list = pl->vertices();
        for (const size_t i : list.live()) {
            const Acad::ErrorStatus es =
                list.modify(i, [&](AcDb3dPolylineVertex& vx) { return vx.setPosition(xform * vx.position()); });
            if (es != Acad::eOk)
                return es;
        }
        return Acad::eOk;
    }
    if (!xform.isUniScaledOrtho())
        return Acad::eInvalidInput;  // arcs cannot stretch into ellipses
    const double scale = xform.scale();
    if (AcDbCircle* circle = AcDbCircle::cast(entity)) {
        Acad::ErrorStatus es = circle->setCenter(xform * circle->center());
        if (es == Acad::eOk)
            es = circle->setNormal((xform * circle->normal()).normal());
        if (es == Acad::eOk)
            es = circle->setRadius(circle->radius() * scale);
        return es;
    }
    if (AcDbArc* arc = AcDbArc::cast(entity)) {
        const ViewPtr v = viewOf(arc);
        // The end points are taken to the world before any setter runs, because they depend on the
        // centre, radius and angles that are about to change.
        const AcGePoint3d start = xform * v->world(v->curve.startPoint());
        const AcGePoint3d end = xform * v->world(v->curve.endPoint());
        const AcGePoint3d centre = xform * arc->center();
        const AcGeVector3d normal = (xform * arc->normal()).normal();
        // A mirror turns the arc clockwise about the new normal: its ends change places.
        const double a0 = planeAngle(mirrored ? end : start, centre, normal);
        const double a1 = planeAngle(mirrored ? start : end, centre, normal);
        Acad::ErrorStatus es = arc->setCenter(centre);
        if (es == Acad::eOk)
            es = arc->setNormal(normal);
        if (es == Acad::eOk)
            es = arc->setRadius(arc->radius() * scale);
        // Negative angles are lifted by a full turn: -90 degrees is stored as 270.
        if (es == Acad::eOk)
            es = arc->setStartAngle(a0 < 0 ? a0 + AcGe::kTwoPi : a0);
        if (es == Acad::eOk)
            es = arc->setEndAngle(a1 < 0 ? a1 + AcGe::kTwoPi : a1);
        return es;
    }
    if (AcDbPolyline* pl = AcDbPolyline::cast(entity)) {
        const AcGeMatrix3d oldToWorld = AcGeMatrix3d::planeToWorld(pl->normal());
        const AcGeVector3d normal = (xform * pl->normal()).normal();
        const AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(normal);
        // Old plane coordinates go to the world, through the transform and into the plane of the
        // new normal. Working this out before setNormal matters, as the old normal is needed for
        // it.
        const AcGeMatrix3d m = toPlane * xform * oldToWorld;
        // A copy, so the loop reads the old vertices while the setters change the polyline.
        const auto data = pl->vertexData();
        Acad::ErrorStatus es = pl->setNormal(normal);
        double elevation = 0.0;
        for (size_t i = 0; es == Acad::eOk && i < data.size(); ++i) {
            const AcGePoint3d p = m * AcGePoint3d(data[i].x, data[i].y, pl->elevation());
            // The transform keeps the plane flat, so each vertex yields the same z. It is stored
            // after the loop, because the loop still reads the old elevation.
            elevation = p.z;
            es = pl->setPointAt(static_cast<unsigned>(i), AcGePoint2d(p.x, p.y));
            // A bulge is a ratio that depends on the arc's angle alone, so moving, turning and
            // uniform scaling leave it as it is; a mirror flips its sign.
            if (es == Acad::eOk && mirrored)
                es = pl->setBulgeAt(static_cast<unsigned>(i), -data[i].bulge);
        }
        if (es == Acad::eOk && !data.empty())
            pl->setElevation(elevation);
        return es;
    }
    if (AcDb2dPolyline* pl = AcDb2dPolyline::cast(entity)) {
        const AcGeVector3d normal = (xform * pl->normal()).normal();
        const AcGeMatrix3d m = AcGeMatrix3d::worldToPlane(normal) * xform * AcGeMatrix3d::planeToWorld(pl->normal());
        auto& list = pl->vertices();
        const double oldElevation = pl->elevation();
        Acad::ErrorStatus es = pl->setNormal(normal);
        const std::vector<size_t> live = list.live();
        for (size_t k = 0; es == Acad::eOk && k < live.size(); ++k)
            es = list.modify(live[k], [&](AcDb2dVertex& vx) {
                const AcGePoint3d p = m * AcGePoint3d(vx.position().x, vx.position().y, oldElevation);
                Acad::ErrorStatus e = vx.setPosition(p);
                if (e == Acad::eOk && mirrored)
                    e = vx.setBulge(-vx.bulge());
                return e;
            });
        // The origin of the old plane at the old elevation is sent through the same matrix, so the
        // elevation comes out right without any vertices.
        if (es == Acad::eOk)
            es = pl->setElevation((m * AcGePoint3d(0, 0, oldElevation)).z);
        return es;
    }
    return Acad::eNotApplicable;
}

// Arcs and circles end at eNotApplicable, because these entities run counter-clockwise by
// definition.
Acad::ErrorStatus reverseEntity(AcDbCurve* entity)
{
    if (AcDbLine* line = AcDbLine::cast(entity)) {
        // Kept aside, since the next call overwrites it.
        const AcGePoint3d s = line->startPoint();
        Acad::ErrorStatus es = line->setStartPoint(line->endPoint());
        return es == Acad::eOk ? line->setEndPoint(s) : es;
    }
    if (AcDbPolyline* pl = AcDbPolyline::cast(entity)) {
        const unsigned n = pl->numVerts();
        if (n < 2)
            return Acad::eOk;
        const auto data = pl->vertexData();
        std::vector<std::pair<double, double>> widths(n);
        for (unsigned i = 0; i < n; ++i)
            pl->getWidthsAt(i, widths[i].first, widths[i].second);
        const bool closed = pl->isClosed();
        // Segment i of the reversed polyline is segment n-2-i (open) or n-1-i (closed, from
        // vertex 0 which stays first) of the old one, run backwards.
        for (unsigned i = 0; i < n; ++i) {
            // With four vertices, an open polyline takes its points in the order 3, 2, 1, 0 and
            // its segments 2, 1, 0. A closed one takes points 0, 3, 2, 1 and segments 3, 2, 1, 0.
            const unsigned src = closed ? (n - i) % n : n - 1 - i;
            const unsigned seg = closed ? (2 * n - 1 - i) % n : n - 2 - i;
            Acad::ErrorStatus es = pl->setPointAt(i, AcGePoint2d(data[src].x, data[src].y));
            // The last vertex of an open polyline starts no segment. Its seg wraps below zero and
            // must not be used as an index, so bulge and widths become zero instead.
            const bool hasSegment = closed || i + 1 < n;
            if (es == Acad::eOk)
                es = pl->setBulgeAt(i, hasSegment ? -data[seg].bulge : 0.0);
            // Run backwards, a segment that widened from 0 to 2 narrows from 2 to 0, so the two
            // widths change places.
            if (es == Acad::eOk && pl->hasWidth())
                es = pl->setWidthsAt(i, hasSegment ? widths[seg].second : 0.0, hasSegment ? widths[seg].first : 0.0);
            if (es != Acad::eOk)
                return es;
        }
        return Acad::eOk;
    }
    if (AcDb2dPolyline* pl = AcDb2dPolyline::cast(entity)) {
        auto& list = pl->vertices();
        const std::vector<size_t> live = list.live();
        const size_t n = live.size();
        // Positions and bulges are copied out first, because the loop overwrites vertices it would
        // otherwise still have to read.
        std::vector<AcGePoint3d> pos;
        std::vector<double> bulge;
        for (const size_t i : live) {
            pos.push_back(list.at(i).position());
            bulge.push_back(list.at(i).bulge());
        }
        const bool closed = pl->isClosed();
        for (size_t i = 0; i < n; ++i) {
            const size_t src = closed ? (n - i) % n : n - 1 - i;
            const size_t seg = closed ? (2 * n - 1 - i) % n : n - 2 - i;
            const bool hasSegment = closed || i + 1 < n;
            const Acad::ErrorStatus es = list.modify(live[i], [&](AcDb2dVertex& vx) {
                const Acad::ErrorStatus e = vx.setPosition(pos[src]);
                return e == Acad::eOk ? vx.setBulge(hasSegment ? -bulge[seg] : 0.0) : e;
            });
            if (es != Acad::eOk)
                return es;
        }
        return Acad::eOk;
    }
    if (AcDb3dPolyline* pl = AcDb3dPolyline::cast(entity)) {
        auto& list = pl->vertices();
        const std::vector<size_t> live = list.live();
        const size_t n = live.size();
        std::vector<AcGePoint3d> pos;
        for (const size_t i : live)
            pos.push_back(list.at(i).position());
        for (size_t i = 0; i < n; ++i) {
            // Straight segments carry no bulge, so turning the order of the points is enough: A,
            // B, C becomes C, B, A.
            const Acad::ErrorStatus es =
                list.modify(live[i], [&](AcDb3dPolylineVertex& vx) { return vx.setPosition(pos[n - 1 - i]); });
            if (es != Acad::eOk)
                return es;
        }
        return Acad::eOk;
    }
    return Acad::eNotApplicable;
}

}  // namespace vantor::curves
