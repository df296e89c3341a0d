/*
 * Finds and edits the points of a feature line in plan, where the bulge of a point shapes the
 * segment to the next one. Points are addressed by location within a tolerance, not by index, and
 * heights play no part in the search. Inserting splits an arc and deleting joins two arcs again
 * where they share a circle, both by way of the swept angle, which is four times the arctangent of
 * the bulge.
 */
#include "civil/feature_line_geometry.h"

#include <cmath>
#include <numbers>

namespace vantor::civil {

namespace {

// Bulges smaller than this count as straight. The test has to come before circleOf, which divides
// by the bulge.
constexpr double kStraight = 1e-12;

struct Circle {
    double cx, cy, r;
};

// Centre and radius of the arc from a to b with the given bulge.
Circle circleOf(const FeatureLinePoint& a, const FeatureLinePoint& b, double bulge)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // Distance of the centre from the middle of the chord, as a signed share of the chord's
    // length. For a chord from (0, 0) to (4, 0) with bulge 0.5 it is (2 - 0.5) / 4 = 0.375, so the
    // centre is (2, 1.5) and the radius 2.5.
    const double k = (1.0 / bulge - bulge) / 4.0;
    const double cx = (a.x + b.x) / 2.0 - k * dy;
    const double cy = (a.y + b.y) / 2.0 + k * dx;
    return {cx, cy, std::hypot(a.x - cx, a.y - cy)};
}

// Sweep (signed like the bulge) from a to p about the centre of the arc a-b.
double sweepTo(const Circle& c, const FeatureLinePoint& a, double px, double py, double bulge)
{
    // The difference of two arctangents can be off by a full turn. It is brought into [0, 2 pi)
    // for a positive bulge and (-2 pi, 0] otherwise, so that it runs the way the arc does.
    double angle = std::atan2(py - c.cy, px - c.cx) - std::atan2(a.y - c.cy, a.x - c.cx);
    const double turn = 2.0 * std::numbers::pi;
    if (bulge > 0.0) {
        while (angle < 0.0)
            angle += turn;
        while (angle >= turn)
            angle -= turn;
    } else {
        while (angle > 0.0)
            angle -= turn;
        while (angle <= -turn)
            angle += turn;
    }
    return angle;
}

// Position of (px, py) strictly inside the segment a-b as a share of its
// sweep or length in (0, 1); -1 when the point is not on it or at an end.
double shareOnSegment(const FeatureLinePoint& a, const FeatureLinePoint& b, double px, double py)
{
    const double tol = FeatureLineGeometry::kLocationTolerance;
    if (std::hypot(px - a.x, py - a.y) <= tol || std::hypot(px - b.x, py - b.y) <= tol)
        return -1.0;
    if (std::fabs(a.bulge) < kStraight) {
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double length = std::hypot(dx, dy);
        if (length <= tol)
            return -1.0;
        const double along = ((px - a.x) * dx + (py - a.y) * dy) / length;
        const double across = ((px - a.x) * dy - (py - a.y) * dx) / length;
        if (std::fabs(across) > tol || along <= 0.0 || along >= length)
            return -1.0;
        return along / length;
    }
    const Circle c = circleOf(a, b, a.bulge);
    if (std::fabs(std::hypot(px - c.cx, py - c.cy) - c.r) > tol)
        return -1.0;
    const double total = 4.0 * std::atan(a.bulge);
    const double part = sweepTo(c, a, px, py, a.bulge);
    // Both angles have the same sign, so the share is positive along the arc and above 1 past its
    // end. On a half circle, a point three quarters of a turn from a gives 1.5 and is refused.
    const double share = part / total;
    return share > 0.0 && share < 1.0 ? share : -1.0;
}

} // namespace

std::vector<double> FeatureLineGeometry::coordinates() const
{
    std::vector<double> out;
    out.reserve(points_.size() * 3);
    for (const FeatureLinePoint& p : points_) {
        out.push_back(p.x);
        out.push_back(p.y);
        out.push_back(p.z);
    }
    return out;
}

// Returns the first match, so of several points at one place in plan only the earliest can be
// reached by location.
int FeatureLineGeometry::find(double x, double y) const
{
    for (int i = 0; i < count(); ++i)
        if (std::hypot(points_[i].x - x, points_[i].y - y) <= kLocationTolerance)
            return i;
    return -1;
}

bool FeatureLineGeometry::bulgeAt(double x, double y, double& bulge) const
{
    const int i = find(x, y);
    if (i < 0)
        return false;
    bulge = points_[i].bulge;
    return true;
}

bool FeatureLineGeometry::setBulgeAt(double x, double y, double bulge)
{
    const int i = find(x, y);
    if (i < 0 || !std::isfinite(bulge))
        return false;
    points_[i].bulge = bulge;
    return true;
}

bool FeatureLineGeometry::deletePoint(double x, double y)
{
    const int i = find(x, y);
    if (i < 0)
        return false;
    if (i > 0 && i + 1 < count()) {
        FeatureLinePoint& before = points_[i - 1];
        const FeatureLinePoint& at = points_[i];
        const FeatureLinePoint& after = points_[i + 1];
        double merged = 0.0;
        // Two arcs become one only if they turn the same way about the same centre with the same
        // radius; otherwise a straight segment replaces them.
        if (std::fabs(before.bulge) >= kStraight && std::fabs(at.bulge) >= kStraight &&
            (before.bulge > 0) == (at.bulge > 0)) {
            const Circle c1 = circleOf(before, at, before.bulge);
            const Circle c2 = circleOf(at, after, at.bulge);
            const double tol = kLocationTolerance;
            // Two quarter circles of bulge 0.4142 sweep pi together, which gives a merged bulge of
            // tan(pi / 4) = 1. A sum of a full turn or more cannot be held by one bulge.
            const double sweep = 4.0 * (std::atan(before.bulge) + std::atan(at.bulge));
            if (std::hypot(c1.cx - c2.cx, c1.cy - c2.cy) <= tol && std::fabs(c1.r - c2.r) <= tol &&
                std::fabs(sweep) < 2.0 * std::numbers::pi)
                merged = std::tan(sweep / 4.0);
        }
        before.bulge = merged;
    } else if (i > 0) {
        // The point before the deleted last one now ends the line and has no segment left to bend.
        points_[i - 1].bulge = 0.0;
    }
    points_.erase(points_.begin() + i);
    return true;
}

int FeatureLineGeometry::insertPoint(double x, double y, double z)
{
    for (int i = 0; i + 1 < count(); ++i) {
        FeatureLinePoint& a = points_[i];
        const double share = shareOnSegment(a, points_[i + 1], x, y);
        if (share < 0.0)
            continue;
        const double sweep = 4.0 * std::atan(a.bulge);
        // The new point takes the rest of the sweep and a keeps the first part. At a share of 0.25
        // on a half circle, a gets tan(pi / 16) = 0.199 and the new point tan(3 pi / 16) = 0.668.
        // The bulge of a must be set before the insertion, which can invalidate the reference.
        FeatureLinePoint p{x, y, z, std::tan(sweep * (1.0 - share) / 4.0)};
        a.bulge = std::tan(sweep * share / 4.0);
        points_.insert(points_.begin() + i + 1, p);
        return i + 1;
    }
    // A point that lies on no segment extends the line at its end.
    points_.push_back({x, y, z, 0.0});
    return count() - 1;
}

} // namespace vantor::civil
