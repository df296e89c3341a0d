/*
 * Supplies the plane geometry for polylines whose segments are lines or bulge arcs: reversal, a
 * new start point, crossings with a segment, and inside tests. Crossings are found piece by piece,
 * either over the whole polyline or over the candidates picked by a tree of bounding boxes, and
 * both ways end in the same piece test and the same duplicate filter. Heights are dropped before
 * the arithmetic. The box tree keeps a pointer to its polyline and boxes computed once, so the
 * polyline must outlive it and moved vertices call for a new index.
 */
#include "hatch_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "bulge_arc.h"
#include "polyline_stations.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

AcGePoint3d Flat(const AcGePoint3d& p) { return AcGePoint3d(p.x, p.y, 0.0); }
AcGeVector3d Flat(const AcGeVector3d& v) { return AcGeVector3d(v.x, v.y, 0.0); }
AcGePoint2d Plane(const AcGePoint3d& p) { return AcGePoint2d(p.x, p.y); }
double Dist2d(const AcGePoint3d& a, const AcGePoint3d& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The closed flag and elevation are read before reset and set again after the vertices are in. The
// vertices argument must not refer to the polyline's own data, which reset clears.
void SetVertices(AcDbPolyline* polyline, const std::vector<AcDbPolyline::Vertex>& vertices)
{
    const bool closed = polyline->isClosed();
    const double elevation = polyline->elevation();
    polyline->reset(Adesk::kFalse, 0);
    for (unsigned int i = 0; i < vertices.size(); ++i)
        polyline->addVertexAt(i, AcGePoint2d(vertices[i].x, vertices[i].y), vertices[i].bulge);
    polyline->setClosed(closed);
    polyline->setElevation(elevation);
}

// A bulge belongs to the segment that starts at its vertex, so reversing moves each bulge to the
// segment's other end and flips its sign. A closed polyline keeps its first vertex: A, B, C with
// bulges 1, 2, 3 become A, C, B with -3, -2, -1.
std::vector<AcDbPolyline::Vertex> ReversedVertices(const AcDbPolyline* polyline)
{
    const auto& v = polyline->vertexData();
    const int n = int(v.size());
    std::vector<AcDbPolyline::Vertex> out;
    out.reserve(v.size());
    if (n == 0)
        return out;
    if (polyline->isClosed()) {
        out.push_back({v[0].x, v[0].y, -v[n - 1].bulge});
        for (int i = 0; i + 1 < n; ++i)
            out.push_back({v[n - 1 - i].x, v[n - 1 - i].y, -v[n - 2 - i].bulge});
    } else {
        for (int i = 0; i < n; ++i) {
            // In an open polyline the last bulge shapes no segment. It is carried to the new last
            // vertex, so reversing twice restores the original values: bulges 1, 2, 3 become -2,
            // -1, -3 and then 1, 2, 3 again.
            const double b = (n - 2 - i >= 0) ? -v[n - 2 - i].bulge : -v[n - 1].bulge;
            out.push_back({v[n - 1 - i].x, v[n - 1 - i].y, b});
        }
    }
    return out;
}

}  // namespace

int ReversePolyline(AcDbPolyline* polyline)
{
    if (!polyline)
        return 0;
    SetVertices(polyline, ReversedVertices(polyline));
    return 1;
}

// The caller owns the returned polyline. On a null argument the result is 0 and the output pointer
// is left untouched. Unlike the in-place reversal, an open copy gets 0 as its unused last bulge.
int ReversedPolylineCopy(const AcDbPolyline* polyline, AcDbPolyline** copy)
{
    if (!polyline || !copy)
        return 0;
    auto vertices = ReversedVertices(polyline);
    if (!polyline->isClosed() && !vertices.empty())
        vertices.back().bulge = 0.0;
    auto* out = new AcDbPolyline(unsigned(vertices.size()));
    for (unsigned int i = 0; i < vertices.size(); ++i)
        out->addVertexAt(i, AcGePoint2d(vertices[i].x, vertices[i].y), vertices[i].bulge);
    out->setClosed(polyline->isClosed());
    out->setElevation(polyline->elevation());
    *copy = out;
    return 1;
}

// Rotates the vertex list so that the polyline begins at the given point, splitting a segment if
// no vertex lies there. Null, fewer than two vertices, or a point already at the start count as
// success without a change; false means the point has no station.
bool RestartClosedPolyline(AcDbPolyline* polyline, const AcGePoint3d& point)
{
    if (!polyline || polyline->numVerts() < 2)
        return true;
    const std::optional<double> station = StationOf(polyline, point);
    if (!station)
        return false;
    const double d = *station;
    if (std::fabs(d) < 1e-6)
        return true;
    const auto v = polyline->vertexData();
    const unsigned int n = unsigned(v.size());
    // k becomes the first vertex at or beyond the station. If none is found, it stays n, which
    // stands for the closing segment: on a closed square of side 10, station 35 lies past the last
    // vertex at 30, so prev is 3 and next is 0. Stations near 0 have already returned, so for a
    // positive station k - 1 does not underflow.
    unsigned int k = n;
    bool onVertex = false;
    for (unsigned int i = 0; i < n; ++i) {
        double s = 0.0;
        polyline->getDistAtParam(double(i), s);
        if (std::fabs(s - d) < 1e-6) {
            k = i;
            onVertex = true;
            break;
        }
        if (s > d) {
            k = i;
            break;
        }
    }
    std::vector<AcDbPolyline::Vertex> out;
    out.reserve(n + 1);
    if (onVertex) {
        for (unsigned int i = 0; i < n; ++i)
            out.push_back(v[(k + i) % n]);
    } else {
        const unsigned int prev = k - 1;
        const unsigned int next = k % n;
        const AcGePoint3d a(v[prev].x, v[prev].y, 0.0);
        const AcGePoint3d b(v[next].x, v[next].y, 0.0);
        const AcGePoint3d p = Flat(point);
        const double bulge = v[prev].bulge;
        double first = 0.0;
        double second = 0.0;
        // A split arc needs a bulge for each part, since the old value describes the whole sweep.
        // Flatter segments count as straight and both parts get 0.
        if (std::fabs(bulge) >= 1e-6) {
            first = PartialArcBulge(a, b, bulge, p, -1);
            second = PartialArcBulge(a, b, bulge, p, 1);
        }
        out.push_back({p.x, p.y, second});
        for (unsigned int i = 0; i < n; ++i)
            out.push_back(v[(next + i) % n]);
        // The rotation ends with the vertex before the split, whose segment now runs just to the
        // new start point, so it takes the first part's bulge.
        out.back().bulge = first;
    }
    SetVertices(polyline, out);
    return true;
}

// Chooses the closest point lying ahead of the origin; a zero direction admits points on every
// side. With no match it returns false, a distance of -1 and NoPoint.
bool NearestPointInDirection(const AcGePoint3d& origin, HatchPointList points, const AcGeVector3d& direction,
                             AcGePoint3d& nearest, double& distance)
{
    nearest = NoPoint();
    distance = -1.0;
    if (points.isEmpty())
        return false;
    const AcGePoint3d o = Flat(origin);
    const AcGeVector3d dir = Flat(direction);
    const bool anyDirection = dir.isZeroLength();
    // Hits found on segments 100000 units long carry rounding far above the
    // global vector tolerance; a point straight ahead must still count.
    AcGeTol ahead = AcGeContext::gTol;
    ahead.setEqualVector(1e-9);
    for (int i = 0; i < points.length(); ++i) {
        const AcGePoint3d p = Flat(points[i]);
        const AcGeVector3d to = p - o;
        const double len = to.length();
        // A point nearer than 0.001 is accepted whatever the direction, because the direction of
        // so short a vector is mostly rounding.
        if (!anyDirection && len >= 0.001 && !to.isCodirectionalTo(dir, ahead))
            continue;
        if (distance < 0.0 || len < distance) {
            distance = len;
            nearest = p;
        }
    }
    return distance >= -1e-6;
}

namespace {

// Piece i runs from vertex i to the next one, wrapping to vertex 0 for the closing piece. A bulge
// smaller than the tolerance is treated as its chord.
void IntersectSegmentWithPiece(const AcGePoint3d& a, const AcGePoint3d& b, const std::vector<AcDbPolyline::Vertex>& v,
                               unsigned int i, HatchPointList& points, double tolerance)
{
    const unsigned int n = unsigned(v.size());
    const AcGePoint3d p0(v[i].x, v[i].y, 0.0);
    const AcGePoint3d p1(v[(i + 1) % n].x, v[(i + 1) % n].y, 0.0);
    const double bulge = v[i].bulge;
    if (std::fabs(bulge) >= tolerance) {
        AcGePoint3d centre;
        const double r = ArcCentreFromBulge(p0, p1, bulge, centre);
        AcGePoint3d h1, h2;
        const int bits = IntersectSegmentWithCircle(centre, std::fabs(r), a, b, h1, h2, 1e-6);
        if (bits < 0)
            return;
        // The sign of the radius carries the turning sense, which is why the circle test takes its
        // absolute value and the arc test takes the sense separately.
        const int sense = r > 0.0 ? 1 : -1;
        if ((bits & 1) && IsPointOnArc(h1, centre, p0, p1, sense, tolerance))
            AddPointIfNew(h1, points, tolerance);
        if ((bits & 2) && IsPointOnArc(h2, centre, p0, p1, sense, tolerance))
            AddPointIfNew(h2, points, tolerance);
    } else {
        AcGePoint3d hit;
        if (IntersectSegments2d(a, b, p0, p1, hit, false, tolerance) == 1)
            AddPointIfNew(hit, points, tolerance);
    }
}

// Four vertices make four pieces when closed and three when open. The zero check stops the
// unsigned subtraction from wrapping on an empty polyline.
unsigned int PieceCount(const AcDbPolyline* polyline)
{
    const unsigned int n = unsigned(polyline->vertexData().size());
    return polyline->isClosed() ? n : (n > 0 ? n - 1 : 0);
}

constexpr unsigned int kLeafPieces = 8;

}  // namespace

// Returns the length of the whole list, not the number of new hits. With clear false, earlier
// points stay and also suppress duplicates. A crossing at a vertex shared by two pieces is stored
// once.
int IntersectSegmentWithPolyline(const AcGePoint3d& start, const AcGePoint3d& end, const AcDbPolyline* polyline,
                                 HatchPointList& points, bool clear, double tolerance)
{
    if (clear)
        points.removeAll();
    if (!polyline)
        return points.length();
    const auto& v = polyline->vertexData();
    const unsigned int segments = PieceCount(polyline);
    const AcGePoint3d a = Flat(start);
    const AcGePoint3d b = Flat(end);
    for (unsigned int i = 0; i < segments; ++i)
        IntersectSegmentWithPiece(a, b, v, i, points, tolerance);
    return points.length();
}

// Computes one box per piece, then a binary tree over groups of kLeafPieces boxes. The root is
// node 1, the children of node k are 2k and 2k + 1, and leaves start at m_leaves. A null polyline
// leaves the index without pieces.
PolylineSegmentIndex::PolylineSegmentIndex(const AcDbPolyline* polyline) : m_polyline(polyline)
{
    if (!polyline)
        return;
    const auto& v = polyline->vertexData();
    const unsigned int n = unsigned(v.size());
    const unsigned int count = PieceCount(polyline);
    m_pieces.reserve(count);
    for (const auto& vertex : v)
        m_maxAbs = std::max({m_maxAbs, std::fabs(vertex.x), std::fabs(vertex.y)});
    for (unsigned int i = 0; i < count; ++i) {
        const AcGePoint3d p0(v[i].x, v[i].y, 0.0);
        const AcGePoint3d p1(v[(i + 1) % n].x, v[(i + 1) % n].y, 0.0);
        Box box{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::max(p0.x, p1.x), std::max(p0.y, p1.y)};
        if (v[i].bulge != 0.0) {
            // A piece of at most half a circle stays within the circle on its
            // chord; a larger one within its own circle.
            AcGePoint3d centre;
            const double r = std::fabs(ArcCentreFromBulge(p0, p1, v[i].bulge, centre));
            const double half = 0.5 * Dist2d(p0, p1);
            const AcGePoint3d mid((p0.x + p1.x) / 2.0, (p0.y + p1.y) / 2.0, 0.0);
            // A bulge of 1 is half a circle: with a chord of 10 the box reaches 5 from the chord's
            // middle, plus a little padding for rounding. Beyond that the arc bulges past that
            // circle, so the full circle about its centre is used.
            const bool minor = std::fabs(v[i].bulge) <= 1.0;
            const AcGePoint3d& c = minor ? mid : centre;
            const double reach = (minor ? half : r) + 1e-6 + 1e-12 * r;
            box = Box{std::min(box.x0, c.x - reach), std::min(box.y0, c.y - reach), std::max(box.x1, c.x + reach),
                      std::max(box.y1, c.y + reach)};
            // The arc arithmetic works with the centre, which for a flat arc lies far away, so it
            // counts towards the coordinate size that sets the search margins.
            m_maxAbs = std::max({m_maxAbs, std::fabs(centre.x), std::fabs(centre.y)});
        }
        // Degenerate arithmetic gives no box to trust: such a piece is always asked.
        if (!(std::isfinite(box.x0) && std::isfinite(box.y0) && std::isfinite(box.x1) && std::isfinite(box.y1)))
            box = Box{-HUGE_VAL, -HUGE_VAL, HUGE_VAL, HUGE_VAL};
        m_pieces.push_back(box);
    }
    // The leaf count is the smallest sufficient power of two: 20 pieces need three leaves and get
    // four. Unused leaves keep the inverted box, which fails every overlap test and does not widen
    // a parent.
    m_leaves = 1;
    while (m_leaves * kLeafPieces < count)
        m_leaves *= 2;
    const Box empty{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    m_nodes.assign(2 * m_leaves, empty);
    for (unsigned int i = 0; i < count; ++i) {
        Box& leaf = m_nodes[m_leaves + i / kLeafPieces];
        const Box& p = m_pieces[i];
        leaf = Box{std::min(leaf.x0, p.x0), std::min(leaf.y0, p.y0), std::max(leaf.x1, p.x1), std::max(leaf.y1, p.y1)};
    }
    // Going downwards from the last inner node means that both children are complete before their
    // parent is merged.
    for (unsigned int k = m_leaves - 1; k >= 1; --k) {
        const Box& l = m_nodes[2 * k];
        const Box& r = m_nodes[2 * k + 1];
        m_nodes[k] = Box{std::min(l.x0, r.x0), std::min(l.y0, r.y0), std::max(l.x1, r.x1), std::max(l.y1, r.y1)};
    }
}

// Compares the pointer and the piece count but not the coordinates, so an index has to be rebuilt
// after vertices move or bulges change.
bool PolylineSegmentIndex::matches(const AcDbPolyline* polyline) const
{
    return polyline == m_polyline && polyline && PieceCount(polyline) == m_pieces.size();
}

// Collects, in ascending order, the pieces whose boxes come near the query. It may offer pieces
// that are not hit, and the exact test sorts those out; the margins are wide so that a piece that
// test would accept is not dropped.
void PolylineSegmentIndex::candidates(const AcGePoint3d& start, const AcGePoint3d& end, double tolerance,
                                      std::vector<unsigned int>& out) const
{
    out.clear();
    if (m_pieces.empty())
        return;
    const double ax = start.x, ay = start.y, bx = end.x, by = end.y;
    const double w = std::fabs(bx - ax), h = std::fabs(by - ay);
    const double len = std::hypot(w, h);
    const double t = std::max(std::fabs(tolerance), 1e-6);
    const double queryAbs = std::max({std::fabs(ax), std::fabs(ay), std::fabs(bx), std::fabs(by)});
    const double rounding = 1e-9 * (1.0 + m_maxAbs + queryAbs);
    // Hits are accepted up to the tolerance outside both boxes; the
    // near-parallel and near-level cases of the segment test place them off
    // the query line by up to the tolerance times the coordinates, or by the
    // height of a near-level query.
    const double margin = 4.0 * t + rounding;
    // With a tolerance of 1e-6 and coordinates up to 1000, this allowance is about 0.002, far more
    // than the 5e-6 or so of the box margin.
    double offLine = 4.0 * t + 2.0 * t * (m_maxAbs + t) + rounding;
    if (h < 2.0 * t * w + 2.0 * t)
        offLine += h;
    const double qx0 = std::min(ax, bx) - margin, qx1 = std::max(ax, bx) + margin;
    const double qy0 = std::min(ay, by) - margin, qy1 = std::max(ay, by) + margin;
    // This is the unit normal of the query line. A query of zero length gets a zero normal, which
    // makes the distance test pass and leaves the decision to the box overlap.
    const double nx = len > 0.0 ? -(by - ay) / len : 0.0;
    const double ny = len > 0.0 ? (bx - ax) / len : 0.0;
    const double d0 = nx * ax + ny * ay;
    // First compares the box with the query's own box, then the distance of its centre from the
    // query line with the box's half-width along the normal. The second step rejects boxes that
    // lie inside a long diagonal query's bounds but far from the line.
    auto touches = [&](const Box& box) {
        if (box.x0 > qx1 || box.x1 < qx0 || box.y0 > qy1 || box.y1 < qy0)
            return false;
        // An unbounded box has no usable centre, as adding opposite infinities gives NaN, so it is
        // accepted before that arithmetic.
        if (!(std::isfinite(box.x0) && std::isfinite(box.x1) && std::isfinite(box.y0) && std::isfinite(box.y1)))
            return true;
        const double cx = (box.x0 + box.x1) / 2.0, cy = (box.y0 + box.y1) / 2.0;
        const double reach = std::fabs(nx) * (box.x1 - box.x0) / 2.0 + std::fabs(ny) * (box.y1 - box.y0) / 2.0;
        // Written as a negated comparison so that a NaN counts as touching and the piece is still
        // asked.
        return !(std::fabs(nx * cx + ny * cy - d0) > reach + offLine);
    };
    const unsigned int count = unsigned(m_pieces.size());
    // Depth-first descent leaves at most one waiting sibling per level, and a tree over an
    // unsigned count has about 30 levels, so 64 entries suffice.
    unsigned int stack[64];
    int top = 0;
    stack[top++] = 1;
    while (top > 0) {
        const unsigned int k = stack[--top];
        if (!touches(m_nodes[k]))
            continue;
        if (k >= m_leaves) {
            const unsigned int first = (k - m_leaves) * kLeafPieces;
            const unsigned int last = std::min(first + kLeafPieces, count);
            for (unsigned int i = first; i < last; ++i)
                if (touches(m_pieces[i]))
                    out.push_back(i);
            continue;
        }
        stack[top++] = 2 * k + 1;  // right below left: leaves come out in order
        stack[top++] = 2 * k;
    }
}

// Gives hits in the same order as the full walk, because candidates come out in piece order. If
// the piece count has changed since the index was built, it falls back to that walk, with clear
// false as the list has been dealt with above.
int IntersectSegmentWithPolyline(const AcGePoint3d& start, const AcGePoint3d& end,
                                 const PolylineSegmentIndex& index, HatchPointList& points, bool clear,
                                 double tolerance)
{
    if (clear)
        points.removeAll();
    const AcDbPolyline* polyline = index.polyline();
    if (!polyline)
        return points.length();
    if (!index.matches(polyline))
        return IntersectSegmentWithPolyline(start, end, polyline, points, false, tolerance);
    const auto& v = polyline->vertexData();
    const AcGePoint3d a = Flat(start);
    const AcGePoint3d b = Flat(end);
    // The buffer is kept per thread to save an allocation on each query; candidates empties it
    // first.
    thread_local std::vector<unsigned int> pieces;
    index.candidates(a, b, tolerance, pieces);
    for (unsigned int i : pieces)
        IntersectSegmentWithPiece(a, b, v, i, points, tolerance);
    return points.length();
}

bool AddPointIfNew(const AcGePoint3d& point, HatchPointList& points, double tolerance)
{
    for (int i = 0; i < points.length(); ++i)
        if (Dist2d(points[i], point) <= tolerance)
            return false;
    points.append(point);
    return true;
}

// Counts crossings along a ray 1e9 times the direction vector; an odd count means inside. The
// direction must not be zero.
bool IsPointInsidePolyline(const AcGePoint3d& point, const AcGeVector3d& direction, const AcDbPolyline* polyline)
{
    HatchPointList hits;
    const AcGePoint3d p = Flat(point);
    int count = IntersectSegmentWithPolyline(p, p + 1e9 * Flat(direction), polyline, hits, true, 1e-6);
    // A point on the outline meets the ray at its own position, and that hit is taken off. On a
    // square from 0 to 10, the point (0,5) looking along +x has 2 - 1 = 1 crossing and counts as
    // inside; looking along -x it has 0 and counts as outside.
    AcGePoint3d onCurve;
    if (polyline && polyline->getClosestPointTo(p, onCurve) == Acad::eOk && Dist2d(onCurve, p) < 1e-6)
        --count;
    return count % 2 != 0;
}

// Applies the same odd-count rule with the crossings taken through the index. The on-outline check
// still asks the polyline itself.
bool IsPointInsidePolyline(const AcGePoint3d& point, const AcGeVector3d& direction,
                           const PolylineSegmentIndex& index)
{
    const AcDbPolyline* polyline = index.polyline();
    HatchPointList hits;
    const AcGePoint3d p = Flat(point);
    int count = IntersectSegmentWithPolyline(p, p + 1e9 * Flat(direction), index, hits, true, 1e-6);
    AcGePoint3d onCurve;
    if (polyline && polyline->getClosestPointTo(p, onCurve) == Acad::eOk && Dist2d(onCurve, p) < 1e-6)
        --count;
    return count % 2 != 0;
}

double ArcCentreFromBulge(const AcGePoint3d& start, const AcGePoint3d& end, double bulge, AcGePoint3d& centre)
{
    AcGePoint2d c;
    const double r = bulge::ArcCentre(Plane(start), Plane(end), bulge, c);
    centre = AcGePoint3d(c.x, c.y, 0.0);
    return r;
}

// Checks the distance from the centre first, then the angle from the start. For a sense other than
// 1 the ends are swapped, so both angles can be measured counter-clockwise.
bool IsPointOnArc(const AcGePoint3d& point, const AcGePoint3d& centre, const AcGePoint3d& start,
                  const AcGePoint3d& end, int sense, double tolerance)
{
    const double radius = Dist2d(start, centre);
    if (std::fabs(Dist2d(point, centre) - radius) > tolerance)
        return false;
    AcGeVector3d from = Flat(start - centre);
    AcGeVector3d to = Flat(end - centre);
    if (sense != 1)
        std::swap(from, to);
    const double sweep = SweepAngle(from, to, true);
    const double at = SweepAngle(from, Flat(point - centre), true);
    // The ends count as inside, also when rounding puts a point just past one.
    const double slack = radius > 0.0 ? tolerance / radius : 0.0;
    // Slack turns the tolerance into an angle: 1e-6 at radius 10 is 1e-7 radians. A point just
    // before the start measures almost a full turn, which the second comparison accepts.
    return at <= sweep + slack || at >= kTwoPi - slack;
}

// Gives the angle from the x axis, from 0 up to a full turn, and 0 for a zero vector. atan covers
// just the right half-plane, so (-1,-1) gets pi/4 plus pi and (1,-1) gets -pi/4 plus two pi.
double DirectionAngle(const AcGeVector3d& v)
{
    if (v.x == 0.0)
        return v.y > 0.0 ? std::numbers::pi / 2.0 : (v.y < 0.0 ? 1.5 * std::numbers::pi : 0.0);
    double a = std::atan(v.y / v.x);
    if (v.x < 0.0)
        a += std::numbers::pi;
    else if (v.y < 0.0)
        a += kTwoPi;
    return a;
}

// Counter-clockwise sweeps are zero or positive and clockwise ones zero or negative. From 270 to 0
// degrees the counter-clockwise result is 90; from 0 to 90 the clockwise one is -270. Equal
// directions give 0, not a full turn.
double SweepAngle(const AcGeVector3d& a, const AcGeVector3d& b, bool counterClockwise)
{
    const double alpha = DirectionAngle(a);
    const double beta = DirectionAngle(b);
    if (counterClockwise)
        return beta >= alpha ? beta - alpha : kTwoPi - alpha + beta;
    return alpha >= beta ? beta - alpha : beta - alpha - kTwoPi;
}

// Part 1 asks for the bulge from the point to the end; another value, such as -1, asks for the one
// from the start to the point.
double PartialArcBulge(const AcGePoint3d& start, const AcGePoint3d& end, double bulge, const AcGePoint3d& point,
                       int part)
{
    return bulge::PartBulge(Plane(start), Plane(end), bulge, Plane(point), part == 1);
}

namespace {

// The crossing in coordinates whose origin lies on one of the segments.
int IntersectSegmentsNearOrigin(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3,
                                const AcGePoint3d& p4, AcGePoint3d& hit, bool linesOnly, double tolerance)
{
    const double t = tolerance;
    hit = NoPoint();
    AcGePoint3d a0 = p1, a1 = p2, b0 = p3, b1 = p4;
    if (a1.x < a0.x)
        std::swap(a0, a1);
    if (b1.x < b0.x)
        std::swap(b0, b1);
    const bool verticalA = std::fabs(a1.x - a0.x) < t;
    const bool verticalB = std::fabs(b1.x - b0.x) < t;
    double x = 0.0;
    double y = 0.0;
    // Two upright segments on the same x meet along a stretch, and its lowest point stands for it:
    // y ranges 0 to 10 and 4 to 20 give y = 4.
    if (verticalA && verticalB) {
        if (std::fabs(a0.x - b0.x) >= t)
            return -1;
        const double lo = std::max(std::min(a0.y, a1.y), std::min(b0.y, b1.y));
        const double hi = std::min(std::max(a0.y, a1.y), std::max(b0.y, b1.y));
        if (lo > hi)
            return -1;
        x = a0.x;
        y = lo;
    } else if (verticalA || verticalB) {
        const AcGePoint3d& v0 = verticalA ? a0 : b0;
        const AcGePoint3d& o0 = verticalA ? b0 : a0;
        const AcGePoint3d& o1 = verticalA ? b1 : a1;
        // Just one segment is upright here, so the other spans at least the tolerance in x and the
        // division is well defined.
        const double m = (o1.y - o0.y) / (o1.x - o0.x);
        x = v0.x;
        y = std::fabs(m) < t ? o0.y : o0.y + m * (x - o0.x);
    } else {
        const double m1 = (a1.y - a0.y) / (a1.x - a0.x);
        const double c1 = a0.y - m1 * a0.x;
        const double m2 = (b1.y - b0.y) / (b1.x - b0.x);
        const double c2 = b0.y - m2 * b0.x;
        // Nearly equal slopes count as parallel. They meet when the intercepts agree as well, and
        // the hit is then the smallest x they share.
        if (std::fabs(m1 - m2) < t) {
            if (std::fabs(c1 - c2) >= t)
                return -1;
            const double lo = std::max(a0.x, b0.x);
            const double hi = std::min(a1.x, b1.x);
            if (lo > hi)
                return -1;
            x = lo;
        } else {
            // Solves m1 * x + c1 = m2 * x + c2: slopes 1 and -1 with intercepts 0 and 4 give x =
            // 2, and y = 2 follows from the first line.
            x = (c2 - c1) / (m1 - m2);
        }
        if (std::fabs(m1) >= t)
            y = m1 * x + c1;
        else if (std::fabs(m2) >= t)
            y = m2 * x + c2;
        else
            y = a0.y;
    }
    if (linesOnly) {
        hit = AcGePoint3d(x, y, 0.0);
        return 0;
    }
    auto within = [t](double value, double e0, double e1) {
        return value > std::min(e0, e1) - t && value < std::max(e0, e1) + t;
    };
    // Both coordinates are checked on both segments, since x alone says little about an upright
    // one and y little about a level one.
    if (within(x, a0.x, a1.x) && within(x, b0.x, b1.x) && within(y, a0.y, a1.y) && within(y, b0.y, b1.y)) {
        hit = AcGePoint3d(x, y, 0.0);
        return 1;
    }
    return -1;
}

}  // namespace

// Returns 1 for a crossing within both segments, 0 for a crossing of the endless lines when
// linesOnly is set, and -1 for none.
int IntersectSegments2d(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3, const AcGePoint3d& p4,
                        AcGePoint3d& hit, bool linesOnly, double tolerance)
{
    // The slope-intercept arithmetic loses the digits that national-grid
    // coordinates carry: it runs about the middle of the shorter segment,
    // where the crossing of a short edge and a long ray lies.
    const bool firstShorter = Dist2d(p1, p2) <= Dist2d(p3, p4);
    const AcGePoint3d& a = firstShorter ? p1 : p3;
    const AcGePoint3d& b = firstShorter ? p2 : p4;
    // Ends at x = 500000 and 500010 become -5 and 5, so slopes and intercepts are formed from
    // small numbers.
    const AcGeVector3d origin(0.5 * (a.x + b.x), 0.5 * (a.y + b.y), 0.0);
    const int found = IntersectSegmentsNearOrigin(p1 - origin, p2 - origin, p3 - origin, p4 - origin, hit, linesOnly,
                                                  tolerance);
    // The hit is moved back to drawing coordinates when there is one; otherwise NoPoint must stay
    // unshifted.
    if (found >= 0)
        hit += origin;
    return found;
}

// Returns -1 when the endless line misses the circle, otherwise a bit mask: 1 for hit1, 2 for
// hit2, and 0 when both crossings lie beyond the segment's ends.
int IntersectSegmentWithCircle(const AcGePoint3d& centre, double radius, const AcGePoint3d& start,
                               const AcGePoint3d& end, AcGePoint3d& hit1, AcGePoint3d& hit2, double tolerance)
{
    const double t = tolerance;
    hit1 = NoPoint();
    hit2 = NoPoint();
    double ax = start.x - centre.x, ay = start.y - centre.y;
    double bx = end.x - centre.x, by = end.y - centre.y;
    if (bx < ax) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    double x1, y1, x2, y2;
    // An upright segment has no usable slope, so x is fixed and y comes straight from the circle
    // equation.
    if (std::fabs(bx - ax) <= t) {
        const double disc = radius * radius - ax * ax;
        if (disc < 0.0)
            return -1;
        x1 = x2 = ax;
        y1 = std::sqrt(disc);
        y2 = -y1;
    } else {
        const double m = (by - ay) / (bx - ax);
        const double c = ay - m * ax;
        // Discriminant after putting y = m * x + c into the circle. For radius 5 and the level
        // line y = 3 it is 64, giving x = 4 and x = -4.
        const double disc = 4.0 * m * m * c * c - 4.0 * (m * m + 1.0) * (c * c - radius * radius);
        if (disc < 0.0)
            return -1;
        const double root = std::sqrt(disc);
        x1 = (-2.0 * m * c + root) / (2.0 * m * m + 2.0);
        x2 = (-2.0 * m * c - root) / (2.0 * m * m + 2.0);
        y1 = m * x1 + c;
        y2 = m * x2 + c;
    }
    auto inside = [&](double x, double y) {
        return x >= ax - t && x <= bx + t && y >= std::min(ay, by) - t && y <= std::max(ay, by) + t;
    };
    // On that line, a segment from x = 0 to 10 keeps just x = 4 and returns 1. A tangent within
    // the ends sets both bits with equal points, which the callers' duplicate filter merges.
    int bits = 0;
    if (inside(x1, y1)) {
        bits |= 1;
        hit1 = AcGePoint3d(x1 + centre.x, y1 + centre.y, 0.0);
    }
    if (inside(x2, y2)) {
        bits |= 2;
        hit2 = AcGePoint3d(x2 + centre.x, y2 + centre.y, 0.0);
    }
    return bits;
}
