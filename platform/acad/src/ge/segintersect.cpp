/*
 * Finds where two segments, straight or arc, meet, and records the fraction on each together with
 * the point. intersectSegments() picks a routine by shape, which solves the problem in plan;
 * candidates then pass through accept(), which checks both ranges and compares heights. An upright
 * line against another line is the exception, as lineLine() tests the height itself. Hits are
 * appended to the caller's vector without clearing it, and one place can be reported more than
 * once.
 */
#include "segintersect.h"

#include "angles.h"

#include <algorithm>
#include <cmath>

namespace vantor::geom {

namespace {

double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// The fraction of p on s if it lies within the range (allowing tol), else NaN.
double fractionIn(const Segment& s, const SegRange& r, const AcGePoint2d& p, double tol)
{
    double f = s.fractionOf(p);
    if (s.isArc && r.wholeCircle)
        return f;
    // Turns the tolerance from a length into a fraction: 0.001 on a length of 50 is 0.00002.
    // Points just outside the range are then pulled to its limit.
    const double eps = s.length > 0.0 ? tol / s.length : 0.0;
    if (f < r.lo - eps || f > r.hi + eps)
        return std::nan("");
    if (f < r.lo)
        f = r.lo;
    if (f > r.hi)
        f = r.hi;
    return f;
}

void accept(const Segment& a, const SegRange& ra, const Segment& b, const SegRange& rb, const AcGePoint2d& p,
            double tol, std::vector<SegHit>& hits)
{
    const double fa = fractionIn(a, ra, p, tol);
    if (std::isnan(fa))
        return;
    const double fb = fractionIn(b, rb, p, tol);
    if (std::isnan(fb))
        return;
    const AcGePoint3d pa = a.pointAt(fa);
    const AcGePoint3d pb = b.pointAt(fb);
    if (std::fabs(pa.z - pb.z) > tol)
        return;
    hits.push_back({fa, fb, AcGePoint3d(p.x, p.y, pa.z)});
}

void lineLine(const Segment& a, const SegRange& ra, const Segment& b, const SegRange& rb, double tol,
              std::vector<SegHit>& hits)
{
    const double dax = a.end.x - a.start.x, day = a.end.y - a.start.y;
    const double dbx = b.end.x - b.start.x, dby = b.end.y - b.start.y;
    const double la = planarLength(dax, day), lb = planarLength(dbx, dby);
    if (la == 0.0 || lb == 0.0) {
        if (la == 0.0 && lb == 0.0)
            return;
        // Upright (or a point): it meets the other where that passes its foot, at the other's height.
        const bool aUp = la == 0.0;
        const Segment& up = aUp ? a : b;
        const Segment& flat = aUp ? b : a;
        const double ff = fractionIn(flat, aUp ? rb : ra, {up.start.x, up.start.y}, tol);
        if (std::isnan(ff))
            return;
        const double z = flat.pointAt(ff).z;
        const double dz = up.end.z - up.start.z;
        // Height sets the fraction on the upright one: from z = 0 to 10, a meeting at z = 4 gives
        // 0.4. With no height at all the fraction is 0 and the test below compares the heights.
        double fu = dz != 0.0 ? (z - up.start.z) / dz : 0.0;
        const SegRange& ru = aUp ? ra : rb;
        const double eps = up.length > 0.0 ? tol / up.length : 0.0;
        if (fu < ru.lo - eps || fu > ru.hi + eps || std::fabs(up.pointAt(fu).z - z) > tol)
            return;
        fu = std::clamp(fu, ru.lo, ru.hi);
        hits.push_back({aUp ? fu : ff, aUp ? ff : fu, AcGePoint3d(up.start.x, up.start.y, z)});
        return;
    }
    const double denom = cross(dax, day, dbx, dby);
    const double wx = b.start.x - a.start.x, wy = b.start.y - a.start.y;
    if (std::fabs(denom) <= 1e-14 * la * lb) {
        // Parallel: only collinear overlaps meet, at the ends of the common stretch.
        if (std::fabs(cross(dax, day, wx, wy)) / la > tol)
            return;
        // Unbounded ends are infinite and name no point, so they are passed over. Stretches 0 to
        // 10 and 5 to 15 on one line give hits at 10 and 5; a shared end gives one from each side.
        for (double f : {ra.lo, ra.hi})
            if (std::isfinite(f))
                accept(a, ra, b, rb, {a.start.x + f * dax, a.start.y + f * day}, tol, hits);
        for (double f : {rb.lo, rb.hi})
            if (std::isfinite(f))
                accept(a, ra, b, rb, {b.start.x + f * dbx, b.start.y + f * dby}, tol, hits);
        return;
    }
    // For a from (0, 0) to (10, 0) and b from (4, -2) to (4, 2), denom is 40, the numerator 16, t
    // = 0.4 and the point (4, 0).
    const double t = cross(wx, wy, dbx, dby) / denom;
    accept(a, ra, b, rb, {a.start.x + t * dax, a.start.y + t * day}, tol, hits);
}

void lineArc(const Segment& l, const SegRange& rl, const Segment& c, const SegRange& rc, bool swapped, double tol,
             std::vector<SegHit>& hits)
{
    const double dx = l.end.x - l.start.x, dy = l.end.y - l.start.y;
    const double len = planarLength(dx, dy);
    std::vector<AcGePoint2d> pts;
    if (len == 0.0) {
        pts.emplace_back(l.start.x, l.start.y);
    } else {
        const double ux = dx / len, uy = dy / len;
        // Foot of the perpendicular from the centre, and its distance.
        const double s = (c.center.x - l.start.x) * ux + (c.center.y - l.start.y) * uy;
        const AcGePoint2d foot(l.start.x + s * ux, l.start.y + s * uy);
        const double h = planarLength(foot.x - c.center.x, foot.y - c.center.y);
        if (std::fabs(h - c.radius) <= tol) {
            pts.push_back(foot);
        } else if (h < c.radius) {
            const double k = std::sqrt(c.radius * c.radius - h * h);
            pts.emplace_back(foot.x - k * ux, foot.y - k * uy);
            pts.emplace_back(foot.x + k * ux, foot.y + k * uy);
        }
    }
    for (const AcGePoint2d& p : pts) {
        // The caller's order is restored here, so the first fraction belongs to its first segment.
        if (swapped)
            accept(c, rc, l, rl, p, tol, hits);
        else
            accept(l, rl, c, rc, p, tol, hits);
    }
}

void arcArc(const Segment& a, const SegRange& ra, const Segment& b, const SegRange& rb, double tol,
            std::vector<SegHit>& hits)
{
    const double dx = b.center.x - a.center.x, dy = b.center.y - a.center.y;
    const double d = planarLength(dx, dy);
    if (d <= tol) {
        if (std::fabs(a.radius - b.radius) > tol)
            return;
        // The same circle: the ends of the common stretch.
        for (const Segment* s : {&a, &b})
            for (const AcGePoint3d& e : {s->start, s->end})
                accept(a, ra, b, rb, {e.x, e.y}, tol, hits);
        return;
    }
    const double r1 = a.radius, r2 = b.radius;
    if (d > r1 + r2 + tol || d < std::fabs(r1 - r2) - tol)
        return;
    const double ux = dx / d, uy = dy / d;
    if (std::fabs(d - (r1 + r2)) <= tol || std::fabs(d - std::fabs(r1 - r2)) <= tol) {
        // Touching circles meet on the line of centres.
        const double s = std::fabs(d - (r1 + r2)) <= tol ? r1 : (r1 > r2 ? r1 : -r1);
        accept(a, ra, b, rb, {a.center.x + s * ux, a.center.y + s * uy}, tol, hits);
        return;
    }
    // Distance from a's centre to the common chord, then half that chord: radii 5 and 5 with d = 6
    // give x = 3 and h = 4. Rounding can push the difference of squares just below zero, hence the
    // floor at 0.
    const double x = (d * d + r1 * r1 - r2 * r2) / (2.0 * d);
    const double h = std::sqrt(std::max(r1 * r1 - x * x, 0.0));
    const AcGePoint2d m(a.center.x + x * ux, a.center.y + x * uy);
    accept(a, ra, b, rb, {m.x - h * uy, m.y + h * ux}, tol, hits);
    accept(a, ra, b, rb, {m.x + h * uy, m.y - h * ux}, tol, hits);
}

}  // namespace

void intersectSegments(const Segment& a, const SegRange& ra, const Segment& b, const SegRange& rb, double tol,
                       std::vector<SegHit>& hits)
{
    if (!a.isArc && !b.isArc)
        lineLine(a, ra, b, rb, tol, hits);
    else if (!a.isArc)
        lineArc(a, ra, b, rb, false, tol, hits);
    else if (!b.isArc)
        lineArc(b, rb, a, ra, true, tol, hits);
    else
        arcArc(a, ra, b, rb, tol, hits);
}

}  // namespace vantor::geom
