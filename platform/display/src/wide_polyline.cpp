#include "wide_polyline.h"

#include "gi/picture.h"

#include <algorithm>
#include <cmath>

namespace vantor::display::detail {

namespace {

// Points this close are one: a side of no width at either end has no direction.
const AcGeTol kCoincident = [] {
    AcGeTol t;
    t.setEqualPoint(1e-12);
    return t;
}();

struct Segment {
    AcGePoint2d from, to;
    double bulge, startWidth, endWidth;
    bool wide() const { return startWidth != 0 || endWidth != 0; }
};

// The line along a side of a straight segment.
struct Ray {
    AcGePoint2d at;
    AcGeVector2d direction;
};

// A side from a to b; where they coincide (no width there and at the other
// end) it runs along the segment.
Ray rayOf(const AcGePoint2d& a, const AcGePoint2d& b, const Segment& s)
{
    return a.isEqualTo(b, kCoincident) ? Ray{a, s.from - s.to} : Ray{a, b - a};
}

// Where two sides meet: the corner of a mitre; where they run nearly alike
// (under 1.8 degrees apart) the side's own end, as other readers draw it.
AcGePoint2d meet(const Ray& a, const Ray& b, const AcGePoint2d& otherwise)
{
    const double cross = a.direction.crossProduct(b.direction);
    if (a.direction.isZeroLength() || b.direction.isZeroLength() || a.direction.angleTo(b.direction) < 0.031415 ||
        cross == 0)
        return otherwise;
    return a.at + a.direction * ((b.at - a.at).crossProduct(b.direction) / cross);
}

struct Sides {
    AcGePoint2d left1, left2, right1, right2;
};

Sides sidesOf(const Segment& s)
{
    const AcGeVector2d along = (s.to - s.from).normal();
    const AcGeVector2d left(-along.y, along.x);
    return {s.from + left * (s.startWidth / 2), s.to + left * (s.endWidth / 2), s.from - left * (s.startWidth / 2),
            s.to - left * (s.endWidth / 2)};
}

// Straight segments in a row, each side meeting the next at a mitre; a
// closed row meets itself.
void straightRun(const std::vector<Segment>& run, bool closed, Band& band)
{
    const size_t n = run.size();
    std::vector<Sides> sides;
    std::vector<Ray> left, right;
    for (const Segment& s : run) {
        sides.push_back(sidesOf(s));
        left.push_back(rayOf(sides.back().left1, sides.back().left2, s));
        right.push_back(rayOf(sides.back().right1, sides.back().right2, s));
    }
    for (size_t i = 0; i < n; ++i) {
        if (!run[i].wide()) {
            band.lines.push_back({run[i].from, run[i].to});
            continue;
        }
        AcGePoint2d v0 = sides[i].left1, v1 = sides[i].right1, v2 = sides[i].right2, v3 = sides[i].left2;
        if (i > 0 || closed) {
            const size_t before = (i + n - 1) % n;
            v0 = meet(left[before], left[i], v0);
            v1 = meet(right[before], right[i], v1);
        }
        if (i + 1 < n || closed) {
            const size_t after = (i + 1) % n;
            v2 = meet(right[after], right[i], v2);
            v3 = meet(left[after], left[i], v3);
        }
        band.fills.push_back({v0, v1, v2, v3});
    }
}

// An arc segment: between its radii less and more half the width, which
// runs from the start width to the end width along it.
void arcBand(const Segment& s, Band& band)
{
    const gi::BulgeArc arc = gi::bulgeArc(s.from.x, s.from.y, s.to.x, s.to.y, s.bulge);
    const AcGePoint2d centre(arc.cx, arc.cy);
    const double r = arc.radius;
    const int steps = gi::arcSegments(arc.sweep);
    std::vector<AcGePoint2d> outer, inner, middle;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps, angle = arc.start + arc.sweep * t;
        const double half = (s.startWidth + (s.endWidth - s.startWidth) * t) / 2;
        const AcGeVector2d out(std::cos(angle), std::sin(angle));
        outer.push_back(centre + out * (r + half));
        inner.push_back(centre + out * (r - half));
        middle.push_back(centre + out * r);
    }
    if (!s.wide()) {
        band.lines.push_back(std::move(middle));
        return;
    }
    outer.insert(outer.end(), inner.rbegin(), inner.rend());
    band.fills.push_back(std::move(outer));
}

} // namespace

Band bandOf(const std::vector<WideVertex>& vertices, bool closed)
{
    std::vector<Segment> segments;
    const size_t n = vertices.size();
    for (size_t i = 0; i + 1 < n || (closed && i < n && n > 1); ++i) {
        const WideVertex& v = vertices[i];
        const AcGePoint2d& to = vertices[(i + 1) % n].point;
        // A segment of no length draws nothing, and neighbours meet across it.
        if (!v.point.isEqualTo(to, kCoincident))
            segments.push_back({v.point, to, v.bulge, v.startWidth, v.endWidth});
    }
    const auto arc = [](const Segment& s) { return s.bulge != 0; };
    const auto firstArc = std::find_if(segments.begin(), segments.end(), arc);
    const bool arcs = firstArc != segments.end();
    // A closed polyline with arcs starts after one, so the straight segments
    // about its first vertex make one row.
    if (closed && arcs)
        std::rotate(segments.begin(), firstArc + 1, segments.end());
    Band band;
    std::vector<Segment> run;
    for (const Segment& s : segments) {
        if (!arc(s)) {
            run.push_back(s);
            continue;
        }
        if (!run.empty())
            straightRun(run, false, band);
        run.clear();
        arcBand(s, band);
    }
    if (!run.empty())
        straightRun(run, closed && !arcs, band);
    return band;
}

} // namespace vantor::display::detail
