/*
 * Does the geometry of straight and circular segments. A position along a segment is a fraction, 0
 * at the start and 1 at the end; some methods turn fractions into points, others find the fraction
 * for a point. An arc is a centre, radius, start angle and signed sweep, positive for
 * counter-clockwise, and lies flat at the height of its start. The stored end points must agree
 * with those values, since pointAt, sub and box read both.
 */
#include "acad/gesegment.h"

#include "angles.h"

#include <algorithm>
#include <cmath>

namespace vantor::geom {

void Box2::add(double x, double y)
{
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
}

void Box2::add(const Box2& b)
{
    minX = std::min(minX, b.minX);
    minY = std::min(minY, b.minY);
    maxX = std::max(maxX, b.maxX);
    maxY = std::max(maxY, b.maxY);
}

bool Box2::overlaps(const Box2& b, double tol) const
{
    return minX <= b.maxX + tol && b.minX <= maxX + tol && minY <= b.maxY + tol && b.minY <= maxY + tol;
}

double Box2::distanceSqrdTo(double x, double y) const
{
    const double dx = x < minX ? minX - x : (x > maxX ? x - maxX : 0.0);
    const double dy = y < minY ? minY - y : (y > maxY ? y - maxY : 0.0);
    return dx * dx + dy * dy;
}

Segment Segment::line(const AcGePoint3d& a, const AcGePoint3d& b)
{
    Segment s;
    s.start = a;
    s.end = b;
    s.length = a.distanceTo(b);
    return s;
}

Segment Segment::arc(const AcGePoint2d& center, double radius, double startAngle, double sweep, double z)
{
    Segment s;
    s.isArc = true;
    s.center = center;
    s.radius = radius;
    s.startAngle = normalizeAngle(startAngle);
    s.sweep = sweep;
    s.length = radius * std::fabs(sweep);
    s.start = AcGePoint3d(center.x + radius * std::cos(s.startAngle), center.y + radius * std::sin(s.startAngle), z);
    const double a1 = s.startAngle + sweep;
    // A full circle reuses the start so that both ends match exactly, without the rounding of a
    // second cosine and sine.
    s.end = s.isFullCircle() ? s.start
                             : AcGePoint3d(center.x + radius * std::cos(a1), center.y + radius * std::sin(a1), z);
    return s;
}

// The bulge is the tangent of a quarter of the sweep. From (0,0) to (2,0) with bulge 0.5 the
// radius is 2 * 1.25 / 2 = 1.25 and h is 0.375, which puts the centre at (1, 0.75).
Segment Segment::fromBulge(const AcGePoint3d& a, const AcGePoint3d& b, double bulge)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double chord = planarLength(dx, dy);
    // An arc needs a finite, non-zero bulge and a chord with length; the rest become lines. Only a
    // zero bulge keeps b's own height, as the others are flattened to a.z like an arc.
    if (bulge == 0.0 || chord == 0.0 || !std::isfinite(bulge))
        return line(a, AcGePoint3d(b.x, b.y, bulge == 0.0 ? b.z : a.z));
    Segment s;
    s.isArc = true;
    s.start = a;
    s.end = AcGePoint3d(b.x, b.y, a.z);
    s.sweep = 4.0 * std::atan(bulge);
    s.radius = chord * (1.0 + bulge * bulge) / (4.0 * std::fabs(bulge));
    // The centre lies left of the chord for a counter-clockwise arc below a half circle.
    const double h = 0.5 * (1.0 - bulge * bulge) / (2.0 * bulge);
    s.center = AcGePoint2d(0.5 * (a.x + b.x) - h * dy, 0.5 * (a.y + b.y) + h * dx);
    s.startAngle = normalizeAngle(std::atan2(a.y - s.center.y, a.x - s.center.x));
    s.length = s.radius * std::fabs(s.sweep);
    return s;
}

double Segment::bulge() const { return isArc ? std::tan(sweep / 4.0) : 0.0; }

bool Segment::isFullCircle() const { return isArc && std::fabs(sweep) >= AcGe::kTwoPi - 1e-14; }

AcGePoint3d Segment::pointAt(double f) const
{
    // The ends come back as stored, not recomputed, so neighbouring segments that share a point
    // still meet exactly.
    if (f == 0.0)
        return start;
    if (f == 1.0)
        return end;
    if (!isArc)
        return start + (end - start) * f;
    const double a = startAngle + f * sweep;
    return {center.x + radius * std::cos(a), center.y + radius * std::sin(a), start.z};
}

// The derivative is by fraction, not by distance, so its length is the segment's length rather
// than 1.
AcGeVector3d Segment::derivAt(double f) const
{
    if (!isArc)
        return end - start;
    const double a = startAngle + f * sweep;
    return {-sweep * radius * std::sin(a), sweep * radius * std::cos(a), 0.0};
}

AcGeVector3d Segment::deriv2At(double f) const
{
    if (!isArc)
        return {0.0, 0.0, 0.0};
    const double a = startAngle + f * sweep;
    const double k = -sweep * sweep * radius;
    return {k * std::cos(a), k * std::sin(a), 0.0};
}

// Works in plan and does not clamp: a result below 0 or above 1 lies off the segment. A line with
// no extent in plan gives 0, as there is nothing to project onto.
double Segment::fractionOf(const AcGePoint2d& p) const
{
    if (!isArc) {
        const AcGeVector3d d = end - start;
        const double l2 = d.x * d.x + d.y * d.y + d.z * d.z;
        if (l2 == 0.0)
            return 0.0;
        const double lxy = d.x * d.x + d.y * d.y;
        if (lxy == 0.0)
            return 0.0;
        return ((p.x - start.x) * d.x + (p.y - start.y) * d.y) / lxy;
    }
    const double theta = std::atan2(p.y - center.y, p.x - center.x);
    const double turn = sweep > 0.0 ? normalizeAngle(theta - startAngle) : normalizeAngle(startAngle - theta);
    const double span = std::fabs(sweep);
    if (span == 0.0)
        return 0.0;
    double f = turn / span;
    if (f > 1.0) {
        // Past the end, or just before the start: take whichever is nearer.
        const double before = (turn - AcGe::kTwoPi) / span;
        // On a 90 degree arc, a point 10 degrees before the start turns 350 degrees, so f is 3.89
        // and before is -0.11; before wins.
        if (-before < f - 1.0)
            f = before;
    }
    return f;
}

double Segment::nearestFraction(const AcGePoint3d& p, double lo, double hi) const
{
    if (!isArc) {
        const AcGeVector3d d = end - start;
        const double l2 = d.lengthSqrd();
        if (l2 == 0.0)
            return std::clamp(0.0, lo, hi);
        // Unlike fractionOf, this projects onto a line in 3D, so height counts.
        return std::clamp((p - start).dotProduct(d) / l2, lo, hi);
    }
    if (p.x == center.x && p.y == center.y)
        return std::clamp(0.0, lo, hi);
    const double f = fractionOf(AcGePoint2d(p.x, p.y));
    if (f >= lo && f <= hi)
        return f;
    // Outside the allowed range: the nearer end of the range (by distance, as the circle wraps).
    const AcGePoint3d a = pointAt(lo), b = pointAt(hi);
    return p.distanceTo(a) <= p.distanceTo(b) ? lo : hi;
}

Segment Segment::sub(double f0, double f1) const
{
    if (!isArc)
        return line(pointAt(f0), pointAt(f1));
    Segment s = arc(center, radius, startAngle + f0 * sweep, (f1 - f0) * sweep, start.z);
    // Keep exact end points where the piece reaches them.
    if (f0 == 0.0)
        s.start = start;
    if (f1 == 1.0)
        s.end = end;
    return s;
}

Segment Segment::reversed() const
{
    if (!isArc)
        return line(end, start);
    Segment s = *this;
    std::swap(s.start, s.end);
    s.startAngle = normalizeAngle(startAngle + sweep);
    s.sweep = -sweep;
    return s;
}

Box2 Segment::box() const
{
    Box2 b;
    b.add(start.x, start.y);
    b.add(end.x, end.y);
    if (isArc) {
        // Axis extremes that the arc passes.
        for (int k = 0; k < 4; ++k) {
            // An arc from 45 degrees sweeping 90 reaches the 90 degree extreme after a turn of 45
            // but would need 315 to reach 0, so only its top is added.
            const double a = k * AcGe::kHalfPi;
            const double turn = sweep > 0.0 ? normalizeAngle(a - startAngle) : normalizeAngle(startAngle - a);
            if (turn <= std::fabs(sweep))
                b.add(center.x + radius * std::cos(a), center.y + radius * std::sin(a));
        }
    }
    return b;
}

double Segment::magnitude() const
{
    double m = std::max({std::fabs(start.x), std::fabs(start.y), std::fabs(start.z), std::fabs(end.x),
                         std::fabs(end.y), std::fabs(end.z)});
    // An arc can reach further than its ends, at most to the centre's larger coordinate plus the
    // radius.
    if (isArc)
        m = std::max(m, std::max(std::fabs(center.x), std::fabs(center.y)) + radius);
    return m;
}

}  // namespace vantor::geom
