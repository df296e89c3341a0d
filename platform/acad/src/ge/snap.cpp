/*
 * Finds the points of one curve that an object snap mode offers. Each mode walks the curve's
 * segments and collects candidates, mostly through addUnique, so a point shared by neighbours
 * appears once. Only Near uses the pick point, and only Perpendicular and Tangent use the last
 * point. An empty result means that the mode has nothing to offer.
 */
#include "acad/geosnap.h"
#include "acad/geintersect.h"

#include "angles.h"

#include <cmath>

namespace vantor::geom {

namespace {

bool onArc(const Segment& s, double angle)
{
    // The turn is measured from the start in the direction of the sweep; the slack keeps an end
    // point that rounding pushed just past the sweep.
    const double turn = s.sweep > 0.0 ? normalizeAngle(angle - s.startAngle) : normalizeAngle(s.startAngle - angle);
    return turn <= std::fabs(s.sweep) + 1e-12;
}

AcGePoint3d atAngle(const Segment& s, double angle)
{
    return {s.center.x + s.radius * std::cos(angle), s.center.y + s.radius * std::sin(angle), s.start.z};
}

void addUnique(std::vector<AcGePoint3d>& pts, const AcGePoint3d& p)
{
    for (const AcGePoint3d& q : pts)
        if (q.isEqualTo(p))
            return;
    pts.push_back(p);
}

}  // namespace

std::vector<AcGePoint3d> snapPoints(const Curve& c, SnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last)
{
    std::vector<AcGePoint3d> pts;
    const auto& segs = c.segments();
    const bool circle = c.kind() == CurveKind::Circle;
    switch (mode) {
    case SnapMode::End:
        if (circle)
            break;
        for (const Segment& s : segs)
            addUnique(pts, s.start);
        // On a closed curve this repeats the first start, and addUnique drops it.
        if (!segs.empty())
            addUnique(pts, segs.back().end);
        break;
    case SnapMode::Mid:
        if (circle)
            break;
        for (const Segment& s : segs)
            pts.push_back(s.pointAt(0.5));
        break;
    case SnapMode::Center:
        for (const Segment& s : segs)
            if (s.isArc)
                addUnique(pts, AcGePoint3d(s.center.x, s.center.y, s.start.z));
        break;
    case SnapMode::Quadrant:
        for (const Segment& s : segs)
            if (s.isArc)
                for (int k = 0; k < 4; ++k)
                    if (onArc(s, k * AcGe::kHalfPi))
                        addUnique(pts, atAngle(s, k * AcGe::kHalfPi));
        break;
    case SnapMode::Perpendicular:
        for (const Segment& s : segs) {
            if (!s.isArc) {
                // The huge range leaves the foot of the perpendicular unclamped, so a foot beyond
                // an end is rejected below instead of snapping to that end.
                const double f = s.nearestFraction(last, -1e300, 1e300);
                if (f >= 0.0 && f <= 1.0)
                    addUnique(pts, s.pointAt(f));
                continue;
            }
            // From the centre, each radius is perpendicular, so no single point stands out.
            if (last.x == s.center.x && last.y == s.center.y)
                continue;
            const double a = std::atan2(last.y - s.center.y, last.x - s.center.x);
            // The line through the centre meets the circle on the near side and on the opposite
            // one.
            for (double b : {a, a + AcGe::kPi})
                if (onArc(s, normalizeAngle(b)))
                    addUnique(pts, atAngle(s, b));
        }
        break;
    case SnapMode::Tangent:
        for (const Segment& s : segs) {
            if (!s.isArc)
                continue;
            const double dist = AcGePoint2d(last.x, last.y).distanceTo(s.center);
            if (dist < s.radius)
                continue;
            const double a = std::atan2(last.y - s.center.y, last.x - s.center.x);
            // The radius to a tangent point is square to the tangent line. With radius 1 and
            // distance 2 the spread is acos(0.5), 60 degrees to either side; on the circle itself
            // it is 0 and both points merge.
            const double spread = std::acos(std::min(1.0, s.radius / dist));
            for (double b : {a + spread, a - spread})
                if (onArc(s, normalizeAngle(b)))
                    addUnique(pts, atAngle(s, b));
        }
        break;
    case SnapMode::Near:
        pts.push_back(c.closestPointTo(pick).point);
        break;
    case SnapMode::Intersection:
        for (const Intersection& x : selfIntersections(c))
            addUnique(pts, x.point);
        break;
    }
    return pts;
}

}  // namespace vantor::geom
