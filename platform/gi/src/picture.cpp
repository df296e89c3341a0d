/*
 * Turns drawing calls into primitives of plain points stored in a picture. Arcs, circles and
 * bulged segments are first split into chords and handed to polyline, while fills, shells and
 * texts have their own methods; each of these maps its points by the top of the transform stack
 * and stamps the current traits. Traits and transform therefore have to be set before a primitive
 * is added, and changing them later leaves recorded primitives as they are.
 */
#include "gi/picture.h"

#include <cmath>
#include <numbers>

namespace vantor::gi {

// Chords of arcs stay within this share of the radius.
int arcSegments(double sweep, double maxStep)
{
    // Rounding up keeps each chord's turn within maxStep: at pi/32 a quarter circle gets 16 chords
    // and a full one 64. The minimum of two gives even a shallow arc a point off its chord.
    return std::max(2, static_cast<int>(std::ceil(std::abs(sweep) / maxStep)));
}

// The ends must differ in plan and the bulge must not be 0, or a division by zero follows;
// appendBulgeArc sorts out both cases first. From (0, 0) to (2, 0) with bulge 1 the sweep is pi,
// the radius 1 and the centre (1, 0), and the arc runs through (1, -1).
BulgeArc bulgeArc(double x1, double y1, double x2, double y2, double bulge)
{
    const double sweep = 4 * std::atan(bulge);
    const double dx = x2 - x1, dy = y2 - y1;
    const double chord = std::hypot(dx, dy);
    // Still signed like the bulge, so that h puts the centre on the other side of the chord for a
    // negative one; the sign is dropped only on return.
    const double radius = chord / (2 * std::sin(sweep / 2));
    // Centre to the left of the chord for a positive bulge.
    const double h = radius * std::cos(sweep / 2);
    const double cx = (x1 + x2) / 2 - dy / chord * h;
    const double cy = (y1 + y2) / 2 + dx / chord * h;
    return {cx, cy, std::abs(radius), std::atan2(y1 - cy, x1 - cx), sweep};
}

AcGePoint3d WorldDraw::map(const AcGePoint3d& p) const
{
    if (transforms_.empty())
        return p;
    const AcGeMatrix3d& m = transforms_.back();
    return AcGePoint3d(m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3),
                       m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3),
                       m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3));
}

void WorldDraw::pushTransform(const AcGeMatrix3d& m)
{
    // Each entry is the product of everything pushed so far, the newest transform acting on a
    // point first, so map needs only the top one.
    transforms_.push_back(transforms_.empty() ? m : transforms_.back() * m);
}

void WorldDraw::popTransform()
{
    if (!transforms_.empty())
        transforms_.pop_back();
}

void WorldDraw::polyline(std::vector<AcGePoint3d> points, bool closed)
{
    if (points.size() < 2)
        return;
    // Mapping comes after curves are split into chords, so a circle under an uneven scale comes
    // out as an ellipse.
    for (auto& p : points)
        p = map(p);
    picture_.polylines.push_back({traits_, std::move(points), closed});
}

void appendBulgeArc(std::vector<AcGePoint3d>& out, const AcGePoint3d& fromPoint, const AcGePoint3d& toPoint,
                    double bulge, double maxStep)
{
    // Copies: callers pass out.back(), which the first append may move.
    const AcGePoint3d from = fromPoint, to = toPoint;
    if (bulge == 0) {
        out.push_back(to);
        return;
    }
    if (std::hypot(to.x - from.x, to.y - from.y) == 0) {
        out.push_back(to);
        return;
    }
    const BulgeArc arc = bulgeArc(from.x, from.y, to.x, to.y, bulge);
    const int n = arcSegments(arc.sweep, maxStep);
    for (int i = 1; i < n; ++i) {
        const double a = arc.start + arc.sweep * i / n;
        out.emplace_back(arc.cx + arc.radius * std::cos(a), arc.cy + arc.radius * std::sin(a),
                         from.z + (to.z - from.z) * i / n);
    }
    // The given end instead of a computed one, so that rounding leaves no gap before the next
    // segment.
    out.push_back(to);
}

void WorldDraw::bulgedPolyline(const std::vector<AcGePoint3d>& points, const std::vector<double>& bulges, bool closed)
{
    if (points.empty())
        return;
    std::vector<AcGePoint3d> out{points.front()};
    // A closed outline has one more segment, from the last point back to the first: four points
    // give four segments, or three when open.
    const std::size_t segments = closed ? points.size() : points.size() - 1;
    for (std::size_t i = 0; i < segments; ++i)
        appendBulgeArc(out, points[i], points[(i + 1) % points.size()], i < bulges.size() ? bulges[i] : 0);
    // The closing segment ended on the first point again, which the closed flag already implies.
    if (closed && out.size() > 1)
        out.pop_back();
    polyline(std::move(out), closed);
}

void WorldDraw::circle(const AcGePoint3d& centre, double radius)
{
    const int n = arcSegments(2 * std::numbers::pi);
    std::vector<AcGePoint3d> points;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        points.emplace_back(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), centre.z);
    }
    polyline(std::move(points), true);
}

void WorldDraw::arc(const AcGePoint3d& centre, double radius, double startAngle, double endAngle)
{
    double sweep = endAngle - startAngle;
    // An end angle at or below the start goes on counter-clockwise: 3pi/2 to pi/2 sweeps pi, and
    // equal angles give a full circle.
    while (sweep <= 0)
        sweep += 2 * std::numbers::pi;
    const int n = arcSegments(sweep);
    std::vector<AcGePoint3d> points;
    for (int i = 0; i <= n; ++i) {
        const double a = startAngle + sweep * i / n;
        points.emplace_back(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), centre.z);
    }
    polyline(std::move(points));
}

void WorldDraw::fill(std::vector<std::vector<AcGePoint3d>> loops)
{
    for (auto& loop : loops)
        for (auto& p : loop)
            p = map(p);
    picture_.fills.push_back({traits_, std::move(loops)});
}

void WorldDraw::shell(std::vector<AcGePoint3d> vertices, std::vector<int> faces)
{
    for (auto& p : vertices)
        p = map(p);
    picture_.shells.push_back({traits_, std::move(vertices), std::move(faces)});
}

void WorldDraw::text(Text text)
{
    text.traits = traits_;
    if (!transforms_.empty()) {
        // A point one text height along the baseline is mapped too, and has to be taken before the
        // position is overwritten. Its new distance and direction give the scale and rotation:
        // height 2 under a threefold scale puts it 6 away, so the height becomes 6.
        const AcGePoint3d tip = map(AcGePoint3d(text.position.x + std::cos(text.rotation) * text.height,
                                                text.position.y + std::sin(text.rotation) * text.height,
                                                text.position.z));
        text.position = map(text.position);
        const double dx = tip.x - text.position.x, dy = tip.y - text.position.y;
        const double scale = std::hypot(dx, dy) / text.height;
        text.rotation = std::atan2(dy, dx);
        text.height *= scale;
        text.width *= scale;
    }
    picture_.texts.push_back(std::move(text));
}

} // namespace vantor::gi
