/*
 * Turns an alignment into polyline vertices with bulges, taking the elements in order. Lines and
 * arcs give one segment each, spirals a run of short arcs. A segment sets the bulge of the vertex
 * before it and then adds its own end, so addVertex must come before the first addSegment.
 */
#include "civil/alignment_polyline.h"

#include <algorithm>
#include <cmath>

namespace vantor::civil {

namespace {

void addVertex(std::vector<BulgeVertex>& out, Point2 p)
{
    // An element normally starts where the previous one ended; that shared point is stored once.
    if (!out.empty() && std::hypot(out.back().x - p.x, out.back().y - p.y) < 1e-9)
        return;
    out.push_back({p.x, p.y, 0.0});
}

// A segment from the last vertex to p turning by turn (radians, left positive).
void addSegment(std::vector<BulgeVertex>& out, Point2 p, double turn)
{
    // A bulge is the tangent of a quarter of the turn: a left quarter circle gives tan(pi/8),
    // about 0.414.
    out.back().bulge = std::tan(turn / 4);
    out.push_back({p.x, p.y, 0.0});
}

} // namespace

std::vector<BulgeVertex> polylineForm(const AlignmentGeometry& geometry)
{
    std::vector<BulgeVertex> out;
    for (const AlignmentElement& e : geometry.elements()) {
        // addSegment does not check for equal points, so an element without length would double a
        // vertex.
        if (e.length() == 0.0)
            continue;
        addVertex(out, e.start());
        switch (e.kind()) {
        case ElementKind::Line:
            addSegment(out, e.endPose().point, 0.0);
            break;
        case ElementKind::Arc:
            addSegment(out, e.endPose().point, e.endPose().direction - e.startDirection());
            break;
        case ElementKind::Spiral: {
            // Pieces of about 5 units, but at least ten: length 30 gives 10 and length 80 gives
            // 16.
            const int pieces = std::max(10, static_cast<int>(std::floor(e.length() / 5)));
            ElementPose from = e.poseAt(0.0);
            for (int i = 1; i <= pieces; ++i) {
                const ElementPose to = e.poseAt(e.length() * i / pieces);
                addSegment(out, to.point, to.direction - from.direction);
                from = to;
            }
            break;
        }
        }
    }
    return out;
}

} // namespace vantor::civil
