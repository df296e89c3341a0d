/*
 * Measures and shapes curves in plan for the outline builds: crossings, stations, nearest points,
 * offsets, cuts and arcs. Polylines are walked here through NearestOnPolyline, which supplies
 * Station, Closest and Derivative from one search, while other curves go to the host. Offsets and
 * cuts work on owned polylines and give null or false when they fail. An outline is an array whose
 * z holds the bulge of the segment leaving the point; builds append points, set bulges once they
 * are known and call Close last.
 */
#include "island_curves.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "bulge_arc.h"
#include "curve_conversion.h"
#include "curve_operations.h"
#include "island_points.h"
#include "long_curve_crossings.h"
#include "plan_polyline.h"
#include "plane_constructions.h"

namespace island_curves {

namespace {

// The point of a polyline nearest p and its station, walked segment by
// segment: the host builds its whole curve for every question, which on
// curves of many vertices costs more than the walk.
struct Foot {
    AcGePoint3d point;
    double station = 0.0;
    AcGeVector3d direction{0.0, 0.0, 0.0};  // unit direction of travel there
};

// The radius is turned a quarter left for a positive bulge and right for a negative one: centre
// (0, 0), q (1, 0) and a positive bulge give (0, 1). A segment of no length gives the zero vector.
AcGeVector3d DirectionAt(const AcGePoint2d& a, const AcGePoint2d& b, double bulge, const AcGePoint2d& q)
{
    AcGePoint2d centre;
    if (bulge::ArcCentre(a, b, bulge, centre) == 0.0) {
        AcGeVector3d d(b.x - a.x, b.y - a.y, 0.0);
        return d.isZeroLength() ? d : d.normal();
    }
    const AcGeVector3d radial(q.x - centre.x, q.y - centre.y, 0.0);
    const AcGeVector3d d = bulge > 0.0 ? AcGeVector3d(-radial.y, radial.x, 0.0) : AcGeVector3d(radial.y, -radial.x, 0.0);
    return d.isZeroLength() ? d : d.normal();
}

// An empty polyline gives p itself at station 0, and a single vertex gives that vertex; both leave
// the direction zero.
Foot NearestOnPolyline(const AcDbPolyline& polyline, const AcGePoint3d& p)
{
    const std::vector<AcDbPolyline::Vertex>& v = polyline.vertexData();
    const size_t n = v.size();
    Foot best{Flat(p), 0.0};
    if (n == 0)
        return best;
    best.point = AcGePoint3d(v[0].x, v[0].y, 0.0);
    double bestDistance = std::hypot(p.x - v[0].x, p.y - v[0].y);
    const size_t segments = polyline.isClosed() && n > 1 ? n : n - 1;
    size_t bestSegment = 0;
    bool atEnd = false;
    double walked = 0.0;
    for (size_t i = 0; i < segments; ++i) {
        const AcGePoint2d a(v[i].x, v[i].y), b(v[(i + 1) % n].x, v[(i + 1) % n].y);
        const double bulge = v[i].bulge;
        const double length = bulge::SegmentLength(a, b, bulge);
        AcGePoint2d q = a;
        double along = 0.0;
        AcGePoint2d centre;
        const double radius = std::fabs(bulge::ArcCentre(a, b, bulge, centre));
        if (radius == 0.0) {
            const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
            const double t = l2 > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
            q = AcGePoint2d(a.x + t * dx, a.y + t * dy);
            along = t * length;
        } else {
            const double sweep = std::fabs(4.0 * std::atan(bulge));
            const double a0 = std::atan2(a.y - centre.y, a.x - centre.x);
            const double ap = std::atan2(p.y - centre.y, p.x - centre.x);
            const double turn = bulge > 0.0 ? ap - a0 : a0 - ap;
            // Angle from the arc's start to p in the direction of travel, brought into 0 to 2 pi:
            // start at 170 degrees and p at -170 on a counter-clockwise arc give -340, then 20.
            const double delta = std::fmod(std::fmod(turn, 2.0 * M_PI) + 2.0 * M_PI, 2.0 * M_PI);
            if (delta <= sweep) {
                q = AcGePoint2d(centre.x + radius * std::cos(ap), centre.y + radius * std::sin(ap));
                along = radius * delta;
            } else if (std::hypot(p.x - b.x, p.y - b.y) < std::hypot(p.x - a.x, p.y - a.y)) {
                q = b;
                along = length;
            }
        }
        const double distance = std::hypot(p.x - q.x, p.y - q.y);
        // Equal distances keep the earlier segment, so the seam of a closed curve has station 0.
        // Segment 0 also passes on a tie with the first vertex: if it has no length, atEnd is set
        // and the direction comes from the next segment.
        if (distance < bestDistance || (i == 0 && distance == bestDistance)) {
            bestDistance = distance;
            best = {AcGePoint3d(q.x, q.y, 0.0), walked + along};
            bestSegment = i;
            atEnd = along >= length;
        }
        walked += length;
    }
    if (segments == 0)
        return best;
    // At a vertex the direction is the one of the segment leaving it, as the
    // curve's parameter has it.
    if (atEnd && bestSegment + 1 < segments)
        ++bestSegment;
    const size_t i = bestSegment;
    best.direction = DirectionAt(AcGePoint2d(v[i].x, v[i].y), AcGePoint2d(v[(i + 1) % n].x, v[(i + 1) % n].y),
                                 v[i].bulge, AcGePoint2d(best.point.x, best.point.y));
    return best;
}

}  // namespace

// PlanCrossings is asked when the long-curve routine returns false. A null curve gives no points.
AcGePoint3dArray Intersect(const AcDbEntity* a, const AcDbEntity* b, bool extended)
{
    AcGePoint3dArray points;
    if (a != nullptr && b != nullptr &&
        !(extended ? IntersectLongCurvesExtended(a, b, points) : IntersectLongCurves(a, b, points)))
        PlanCrossings(a, b, extended ? AcDb::kExtendBoth : AcDb::kOnBothOperands, points);
    for (AcGePoint3d& p : points)
        p.z = 0.0;
    return points;
}

AcGePoint3dArray IntersectCircle(const AcGePoint3d& centre, double radius, const AcDbEntity* curve)
{
    // Written as a negated comparison so that NaN is refused too.
    if (!(radius > 0.0) || !std::isfinite(radius))
        return AcGePoint3dArray();
    const Circle circle = MakeCircle(centre, radius);
    return Intersect(circle.get(), curve);
}

double Station(const AcDbCurve* curve, const AcGePoint3d& p)
{
    if (const auto* polyline = AcDbPolyline::cast(curve))
        return NearestOnPolyline(*polyline, p).station;
    // getDistAtPoint wants a point on the curve, so p is projected when the first try fails. If
    // that fails too the answer is 0, the same as for the curve's start.
    AcGePoint3d on = p;
    double distance = 0.0;
    if (curve->getDistAtPoint(on, distance) == Acad::eOk)
        return distance;
    if (curve->getClosestPointTo(p, on, Adesk::kFalse) == Acad::eOk && curve->getDistAtPoint(on, distance) == Acad::eOk)
        return distance;
    return 0.0;
}

AcGePoint3d PointAt(const AcDbCurve* curve, double station)
{
    if (const auto* polyline = AcDbPolyline::cast(curve)) {
        const std::vector<AcDbPolyline::Vertex>& v = polyline->vertexData();
        const size_t n = v.size();
        if (n == 0)
            return AcGePoint3d(0.0, 0.0, 0.0);
        const size_t segments = polyline->isClosed() && n > 1 ? n : n - 1;
        double walked = 0.0;
        for (size_t i = 0; i < segments; ++i) {
            const AcGePoint2d a(v[i].x, v[i].y), b(v[(i + 1) % n].x, v[(i + 1) % n].y);
            const double length = bulge::SegmentLength(a, b, v[i].bulge);
            // Segments of 10 and 5 with station 12 give the point 2 along the second; 20 is
            // clamped to its end. The test for the last segment also catches rounding in the
            // summed lengths.
            if (station <= walked + length || i + 1 == segments) {
                const AcGePoint2d q = bulge::PointAlong(a, b, v[i].bulge, std::clamp(station - walked, 0.0, length));
                return AcGePoint3d(q.x, q.y, 0.0);
            }
            walked += length;
        }
        return AcGePoint3d(v[0].x, v[0].y, 0.0);
    }
    double end = 0.0, param = 0.0;
    curve->getEndParam(param);
    curve->getDistAtParam(param, end);
    station = std::clamp(station, 0.0, end);
    AcGePoint3d p;
    curve->getPointAtDist(station, p);
    return Flat(p);
}

// A unit vector for polylines, but the host's derivative with its own length for other curves, so
// callers can rely on the direction alone.
AcGeVector3d Derivative(const AcDbCurve* curve, const AcGePoint3d& p)
{
    if (const auto* polyline = AcDbPolyline::cast(curve))
        return NearestOnPolyline(*polyline, p).direction;
    AcGeVector3d d(0.0, 0.0, 0.0);
    double param = 0.0;
    if (curve->getParamAtPoint(Closest(curve, p), param) == Acad::eOk)
        curve->getFirstDeriv(param, d);
    d.z = 0.0;
    return d;
}

AcGePoint3d Closest(const AcDbCurve* curve, const AcGePoint3d& p)
{
    if (const auto* polyline = AcDbPolyline::cast(curve))
        return NearestOnPolyline(*polyline, p).point;
    AcGePoint3d on = p;
    curve->getClosestPointTo(p, on, Adesk::kFalse);
    return Flat(on);
}

AcGePoint3d ClosestOnCircle(const AcGePoint3d& centre, double radius, const AcGePoint3d& p)
{
    AcGeVector3d u(p.x - centre.x, p.y - centre.y, 0.0);
    // p at the centre has no direction, so the X axis is used.
    if (u.isZeroLength())
        u = AcGeVector3d::kXAxis;
    u.normalize();
    return AcGePoint3d(centre.x + radius * u.x, centre.y + radius * u.y, 0.0);
}

bool NearestTo(const AcGePoint3dArray& points, const AcGePoint3d& ref, AcGePoint3d& point)
{
    return NearestPointInDirection(ref, points, AcGeVector3d(0.0, 0.0, 0.0), point) >= 0.0;
}

Polyline Offset(AcDbEntity* curve, double distance)
{
    AcDbCurve* offset = nullptr;
    if (curve == nullptr || OffsetCurve(curve, distance, offset) != 1)
        return nullptr;
    if (auto* p = AcDbPolyline::cast(offset))
        return Polyline(p);
    // Not a polyline, so it is converted; the host's curve is freed on either way out.
    std::unique_ptr<AcDbCurve> owned(offset);
    AcDbPolyline* converted = nullptr;
    if (!EntityToPolyline(owned.get(), converted))
        return nullptr;
    return Polyline(converted);
}

// On success the old polyline is freed, so raw pointers taken from curve before must be fetched
// again; on failure curve stays whole.
bool CutToWindow(Polyline& curve, double s0, double s1)
{
    AcDbPolyline* piece = nullptr;
    if (!curve || !ClipCurveToWindow(s0, s1, curve.get(), piece))
        return false;
    curve.reset(piece);
    return true;
}

// Vertices, bulges and the closed flag go over; layer, colour and widths do not.
Polyline Copy(const AcDbPolyline& polyline)
{
    auto copy = std::make_unique<AcDbPolyline>();
    for (const AcDbPolyline::Vertex& v : polyline.vertexData())
        copy->addVertexAt(copy->numVerts(), AcGePoint2d(v.x, v.y), v.bulge, -1.0, -1.0);
    copy->setClosed(polyline.isClosed());
    return copy;
}

Polyline Segment(const AcGePoint3d& a, const AcGePoint3d& b, double bulge)
{
    auto line = std::make_unique<AcDbPolyline>();
    line->addVertexAt(0, AcGePoint2d(a.x, a.y), bulge, -1.0, -1.0);
    line->addVertexAt(1, AcGePoint2d(b.x, b.y), 0.0, -1.0, -1.0);
    return line;
}

Circle MakeCircle(const AcGePoint3d& centre, double radius)
{
    return std::make_unique<AcDbCircle>(Flat(centre), AcGeVector3d::kZAxis, radius);
}

// The centre is sought on the last 2r before s on both curves: with s at station 50 and r = 5,
// between 40 and 50. The first crossing found is used.
bool TangentCircleNear(AcDbPolyline* p, double offsetP, AcDbPolyline* q, double offsetQ, const AcGePoint3d& s,
                       double r, AcGePoint3d& centre)
{
    const double sp = Station(p, s);
    const double sq = Station(q, s);
    AcGePoint3dArray points;
    if (!IntersectClippedOffsets(p, sp - 2.0 * r, sp, offsetP, q, sq - 2.0 * r, sq, offsetQ, points))
        return false;
    centre = Flat(points[0]);
    return true;
}

// A bulge is the tangent of a quarter of the arc's angle: a quarter turn gives tan 22.5 degrees,
// about 0.414 in size, and a half turn 1.
double BulgeAbout(const AcGePoint3d& centre, const AcGePoint3d& a, const AcGePoint3d& b, bool counterClockwise)
{
    return std::tan(AngleBetween(a - centre, b - centre, counterClockwise) / 4.0);
}

// Positive when b lies left of the line from o to a.
double Cross(const AcGePoint3d& o, const AcGePoint3d& a, const AcGePoint3d& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Positive angles turn counter-clockwise: (1, 0) by pi / 2 gives (0, 1).
AcGeVector3d Turned(const AcGeVector3d& v, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return AcGeVector3d(v.x * c - v.y * s, v.x * s + v.y * c, 0.0);
}

AcGePoint3d Flat(const AcGePoint3d& p) { return AcGePoint3d(p.x, p.y, 0.0); }

void Append(AcGePoint3dArray& outline, const AcGePoint3d& p, double bulge)
{
    outline.append(AcGePoint3d(p.x, p.y, bulge));
}

void SetBulge(AcGePoint3dArray& outline, int index, double bulge) { outline[index].z = bulge; }

// end is not appended, so the caller must add it next or the last arc has the wrong end.
void AppendToHead(AcGePoint3dArray& outline, const AcGePoint3d& start, bool viaTurning, const AcGePoint3d& turning,
                  const AcGePoint3d& junction, const AcGePoint3d& head, const AcGePoint3d& end)
{
    if (!viaTurning) {
        Append(outline, start, BulgeAbout(head, start, end, true));
        return;
    }
    Append(outline, start, BulgeAbout(turning, start, junction, true));
    Append(outline, junction, BulgeAbout(head, junction, end, true));
}

// Entries may be removed here, which shifts the indices, so SetBulge calls belong before it.
void Close(AcGePoint3dArray& outline)
{
    // A tangent point that fell on the next outline point (a line touching
    // its circle where the next arc begins) would leave a segment of no
    // length; the entry that leads up to it goes.
    const auto same = [](const AcGePoint3d& a, const AcGePoint3d& b) {
        return std::hypot(a.x - b.x, a.y - b.y) <= kSamePoint;
    };
    for (int i = 0; i + 1 < outline.length();) {
        // i is not advanced after a removal, so a run of equal points shrinks to its last, whose
        // bulge belongs to the segment that has length.
        if (same(outline[i], outline[i + 1]))
            outline.removeAt(i);
        else
            ++i;
    }
    // An outline already closed loses its repeated first point here and gets it back below; the
    // first point and its bulge stay.
    while (outline.length() > 1 && same(outline[outline.length() - 1], outline[0]))
        outline.removeLast();
    if (outline.isEmpty())
        return;
    // A copy: appending may move the array's storage.
    const AcGePoint3d first = outline[0];
    Append(outline, first, 0.0);
}

}  // namespace island_curves
