/*
 * Finds how far along a polyline, arcs included, the point nearest to a given point lies. The
 * constructor groups the segments into boxes once; Find then visits the boxes by their distance
 * from the point and has SegmentNearest measure the segments inside. It stops as soon as no
 * remaining box can hold anything nearer. The boxes hold indices into m_path's vertices, so the
 * two must stay in step.
 */
#include "nearest_on_path.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "bulge_arc.h"

namespace {

constexpr size_t kSegmentsPerBox = 32;

// A bulge is the tangent of a quarter of the arc's angle, negative for clockwise: 1 gives pi, a
// half circle.
double Sweep(double bulge) { return 4.0 * std::atan(bulge); }

}  // namespace

NearestOnPath::NearestOnPath(const AcDbPolyline& polyline) : m_path(polyline)
{
    const auto& v = m_path.vertices();
    // Neighbouring boxes share a vertex but no segment: 70 vertices give segments 0-31, 32-63 and
    // 64-68. Fewer than two vertices give no box.
    for (size_t first = 0; first + 1 < v.size(); first += kSegmentsPerBox) {
        const size_t last = std::min(first + kSegmentsPerBox, v.size() - 1);
        Box box{v[first].x, v[first].y, v[first].x, v[first].y, first, last};
        for (size_t i = first; i < last; ++i) {
            const AcGePoint2d a(v[i].x, v[i].y), b(v[i + 1].x, v[i + 1].y);
            // An arc stays within its chord's box widened by its sagitta.
            const double grow = std::fabs(v[i].bulge) * a.distanceTo(b) / 2.0 + 1e-9;
            // Grown to both sides, whichever way the arc bends: a chord from (0,0) to (10,0) with
            // bulge 1 grows by 5, to x -5..15 and y -5..5.
            box.x0 = std::min({box.x0, a.x - grow, b.x - grow});
            box.y0 = std::min({box.y0, a.y - grow, b.y - grow});
            box.x1 = std::max({box.x1, a.x + grow, b.x + grow});
            box.y1 = std::max({box.y1, a.y + grow, b.y + grow});
        }
        m_boxes.push_back(box);
    }
}

// Returns the distance from p to segment i and sets along to the nearest point's distance from the
// path's start.
double NearestOnPath::SegmentNearest(size_t i, const AcGePoint2d& p, double& along) const
{
    const auto& v = m_path.vertices();
    const AcGePoint2d a(v[i].x, v[i].y), b(v[i + 1].x, v[i + 1].y);
    const double start = m_path.distances()[i];
    AcGePoint2d centre;
    const double radius = v[i].bulge != 0.0 ? bulge::ArcCentre(a, b, v[i].bulge, centre) : 0.0;
    // Covers straight segments and arcs for which no radius was found; both are measured along the
    // chord.
    if (radius == 0.0) {
        const AcGeVector2d ab = b - a;
        const double len2 = ab.lengthSqrd();
        // Clamped to the segment's ends; a segment of no length gives its start. From (0,0) to
        // (10,0), the point (3,4) gives t 0.3, 3 along and distance 4.
        const double t = len2 > 0.0 ? std::clamp((p - a).dotProduct(ab) / len2, 0.0, 1.0) : 0.0;
        along = start + t * std::sqrt(len2);
        return p.distanceTo(a + ab * t);
    }
    const double r = std::fabs(radius);
    const double sweep = Sweep(v[i].bulge);
    const double a0 = std::atan2(a.y - centre.y, a.x - centre.x);
    double angle = std::atan2(p.y - centre.y, p.x - centre.x) - a0;
    // Angle from the start in the arc's own sense, in [0, 2pi).
    if (sweep < 0.0)
        angle = -angle;
    // fmod keeps the sign, so a negative rest is lifted by a full turn: -pi/2 becomes 3pi/2.
    angle = std::fmod(angle, 2.0 * std::numbers::pi);
    if (angle < 0.0)
        angle += 2.0 * std::numbers::pi;
    // At the centre no direction exists, so that case goes to the ends below, as does an angle
    // beyond the sweep.
    if (angle <= std::fabs(sweep) && p.distanceTo(centre) > 0.0) {
        along = start + r * angle;
        return std::fabs(p.distanceTo(centre) - r);
    }
    const double toStart = p.distanceTo(a), toEnd = p.distanceTo(b);
    along = toStart <= toEnd ? start : start + r * std::fabs(sweep);
    return std::min(toStart, toEnd);
}

// False, with distance untouched, when the path has no segment.
bool NearestOnPath::Find(const AcGePoint2d& p, double& distance) const
{
    if (m_boxes.empty())
        return false;
    std::vector<std::pair<double, size_t>> order;
    order.reserve(m_boxes.size());
    for (size_t k = 0; k < m_boxes.size(); ++k) {
        const Box& b = m_boxes[k];
        // Zero while p lies within the box on this axis: for x 0..10, p.x 13 gives 3 and p.x 4
        // gives 0. Together dx and dy give a lower bound for all segments inside.
        const double dx = std::max({b.x0 - p.x, 0.0, p.x - b.x1});
        const double dy = std::max({b.y0 - p.y, 0.0, p.y - b.y1});
        order.emplace_back(std::hypot(dx, dy), k);
    }
    std::sort(order.begin(), order.end());
    double best = std::numeric_limits<double>::infinity();
    for (const auto& [bound, k] : order) {
        // Sorted by bound, the later boxes are no nearer. An equal bound is still searched, as it
        // may hold a tie earlier on the path.
        if (bound > best)
            break;
        for (size_t i = m_boxes[k].first; i < m_boxes[k].last; ++i) {
            double along = 0.0;
            // Boxes are not visited in path order, so ties are settled by along. best starts at
            // infinity, so distance is set before a tie reads it.
            const double d = SegmentNearest(i, p, along);
            // The first segment wins a tie, as a walk from the start finds it.
            if (d < best || (d == best && along < distance)) {
                best = d;
                distance = along;
            }
        }
    }
    return true;
}
