/*
 * Works on polylines and on point lists whose z holds the bulge of the segment leaving the point.
 * PolylinePath measures a polyline once and then answers by binary search over the running
 * distances; ExtractPolylineSection cuts its pieces through it. OffsetPolyline leaves the offset
 * itself to the host and works out which stretch of the result lies around each outer corner.
 * CleanOutlinePoints and ReverseOutline change a point list in place, while CircleCrossTangents
 * and BusStopToWideningRecord are plain arithmetic.
 */
#include "outline_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

#include "acad/dbline.h"
#include "plan_polyline.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double Angle(const AcGeVector2d& v)
{
    double a = std::atan2(v.y, v.x);
    if (a < 0.0)
        a += kTwoPi;
    return a;
}

AcGePoint2d At(const std::vector<bulge::Vertex>& v, size_t i) { return AcGePoint2d(v[i].x, v[i].y); }

// Distances on the curve of the intersections of segment a-b with it.
void LineHits(const AcDbPolyline& curve, const AcGePoint3d& a, const AcGePoint3d& b, AcGePoint3dArray& hits)
{
    AcDbLine line(a, b);
    PlanCrossings(&curve, &line, AcDb::kOnBothOperands, hits);
}

}  // namespace

PolylinePath::PolylinePath(const AcDbPolyline& polyline)
{
    vertices_.reserve(polyline.numVerts());
    for (const AcDbPolyline::Vertex& v : polyline.vertexData())
        vertices_.push_back({v.x, v.y, v.bulge});
    // The result of Walk replaces the vertices and the distances are measured on it, so an index
    // from segmentAt belongs to vertices(), not necessarily to the polyline.
    vertices_ = bulge::Walk(std::move(vertices_), polyline.isClosed());
    distances_ = bulge::Distances(vertices_);
}

size_t PolylinePath::segmentAt(double d) const
{
    if (vertices_.size() < 2)
        return 0;
    // The first distance beyond d ends its segment. With distances 0, 10, 25, a d of 10 finds 25
    // and gives segment 1, which starts there; a d of 25 finds the end and is cut back from 2 to
    // 1.
    auto it = std::upper_bound(distances_.begin(), distances_.end(), d);
    size_t i = it == distances_.begin() ? 0 : size_t(it - distances_.begin()) - 1;
    return std::min(i, vertices_.size() - 2);
}

AcGePoint2d PolylinePath::pointAt(double d) const
{
    if (vertices_.empty())
        return AcGePoint2d();
    if (vertices_.size() == 1)
        return At(vertices_, 0);
    d = std::clamp(d, 0.0, length());
    const size_t i = segmentAt(d);
    const double len = distances_[i + 1] - distances_[i];
    return bulge::PointAlong(At(vertices_, i), At(vertices_, i + 1), vertices_[i].bulge,
                             std::clamp(d - distances_[i], 0.0, len));
}

double PolylinePath::directionAt(double d) const
{
    if (vertices_.size() < 2)
        return 0.0;
    d = std::clamp(d, 0.0, length());
    size_t i = segmentAt(d);
    // Skip segments of no length, where the host would give no derivative.
    while (i + 2 < vertices_.size() && distances_[i + 1] - distances_[i] <= 0.0)
        ++i;
    const AcGePoint2d p0 = At(vertices_, i), p1 = At(vertices_, i + 1);
    const double b = vertices_[i].bulge;
    const double len = distances_[i + 1] - distances_[i];
    const double s = std::clamp(d - distances_[i], 0.0, len);
    if (std::fabs(b) < 1e-12 || len <= 0.0)
        return Angle(p1 - p0);
    // At the end of the arc nothing is left to take a start direction from. Before it, the tangent
    // is the start direction of the remaining arc from here to p1, with that piece's own bulge.
    if (s >= len)
        return Angle(bulge::EndDirection(p0, p1, b));
    const AcGePoint2d here = bulge::PointAlong(p0, p1, b, s);
    return Angle(bulge::StartDirection(here, p1, bulge::SubBulge(p0, p1, b, s, len)));
}

AcDbPolyline* PolylineFromPoints(const AcGePoint3dArray& points)
{
    auto* polyline = new AcDbPolyline();
    for (int i = 0; i < points.length(); ++i)
        polyline->addVertexAt(i, AcGePoint2d(points[i].x, points[i].y), points[i].z, -1.0, -1.0);
    return polyline;
}

int OffsetPolyline(const AcDbPolyline* polyline, double distance, AcDbPolyline** out, AcGePoint3dArray* corners)
{
    if (polyline == nullptr)
        return 0;
    AcDbVoidPtrArray curves;
    polyline->getOffsetCurves(distance, curves);
    AcDbPolyline* result = nullptr;
    if (curves.length() == 1)
        result = AcDbPolyline::cast(static_cast<AcDbEntity*>(curves[0]));
    // No single polyline came back, whether the offset failed, split or gave another kind of
    // curve. The curves belong to this function, so they are deleted here.
    if (result == nullptr) {
        for (int i = 0; i < curves.length(); ++i)
            delete static_cast<AcDbEntity*>(curves[i]);
        return 0;
    }
    if (out != nullptr)
        *out = result;
    if (corners == nullptr)
        return 1;
    // Emptied before the vertex counts are compared: corners are paired by index, so an offset
    // with more or fewer vertices than its source returns 1 with no corner ranges.
    corners->setLogicalLength(0);
    const unsigned n = polyline->numVerts();
    if (result->numVerts() != n || n < 3)
        return 1;
    std::vector<double> d(n);
    for (unsigned j = 0; j < n; ++j) {
        AcGePoint3d v;
        result->getPointAt(j, v);
        if (result->getDistAtPoint(v, d[j]) != Acad::eOk) {
            AcGePoint3d c;
            result->getClosestPointTo(v, c);
            result->getDistAtPoint(c, d[j]);
        }
    }
    const double reach = 1.001 * std::fabs(distance);
    // Cuts the offset curve with a line through vertex at, square to the chord from-to, and
    // returns the distance of the hit between lo and hi, or fallback without one.
    auto across = [&](unsigned from, unsigned to, unsigned at, double lo, double hi, bool largest, double fallback) {
        AcGePoint2d a, b, k;
        polyline->getPointAt(from, a);
        polyline->getPointAt(to, b);
        polyline->getPointAt(at, k);
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double dir = (std::fabs(dx) < 1e-6 && std::fabs(dy) < 1e-6) ? 0.0 : std::atan2(dy, dx);
        const AcGeVector3d u(std::cos(dir + std::numbers::pi / 2) * reach, std::sin(dir + std::numbers::pi / 2) * reach,
                             0.0);
        const AcGePoint3d k3(k.x, k.y, 0.0);
        AcGePoint3dArray hits;
        LineHits(*result, k3 - u, k3 + u, hits);
        bool found = false;
        double best = fallback;
        for (int h = 0; h < hits.length(); ++h) {
            AcGePoint3d c;
            double t = 0.0;
            if (result->getClosestPointTo(hits[h], c) != Acad::eOk || result->getDistAtPoint(c, t) != Acad::eOk)
                continue;
            if (t > lo - 1e-6 && t < hi + 1e-6 && (!found || (largest ? t > best : t < best))) {
                best = t;
                found = true;
            }
        }
        return best;
    };
    // Base (0,0), (10,0), (10,10) offset by 1 to the outside gives (0,-1), (11,-1), (11,10) at
    // distances 0, 11, 22. The probe square to the first side hits at 10, the one square to the
    // second at 12, so the corner is (10, 12). On the inside both miss and fall back to d[k], and
    // no corner is written.
    for (unsigned k = 1; k + 1 < n; ++k) {
        const double e1 = across(k - 1, k, k, d[k - 1], d[k], true, d[k]);
        const double e2 = across(k, k + 1, k, d[k], d[k + 1], true, d[k]);
        if (std::fabs(e1 - e2) > 1e-6)
            corners->append(AcGePoint3d(e1, e2, 0.0));
    }
    return 1;
}

void ExtractPolylineSection(const AcDbPolyline* polyline, double d1, double d2, double direction,
                            AcDbPolyline** out, AcGePoint3dArray* points)
{
    if (polyline == nullptr)
        return;
    if (d2 < d1)
        std::swap(d1, d2);
    const PolylinePath path(*polyline);
    const std::vector<bulge::Vertex>& v = path.vertices();
    const std::vector<double>& dist = path.distances();
    struct Cut {
        AcGePoint2d p;
        double d;
    };
    std::vector<Cut> cuts;
    for (size_t i = 0; i < v.size(); ++i) {
        const double here = dist[i];
        const double prev = i == 0 ? 0.0 : dist[i - 1];
        // The comparisons are strict, so a limit that falls on a vertex yields that vertex alone.
        // With distances 0, 10, 25 and limits 4 and 12 the cuts are 4, 10, 12. A limit before the
        // start or past the end adds no cut.
        if (d1 < here && i > 0 && prev < d1)
            cuts.push_back({path.pointAt(d1), d1});
        if (d1 <= here && here <= d2)
            cuts.push_back({At(v, i), here});
        if (d2 < here && i > 0 && prev < d2)
            cuts.push_back({path.pointAt(d2), d2});
        if (here > d2)
            break;
    }
    // The bulge of each piece from its own arc, so a piece beyond a half
    // circle keeps its sweep.
    std::vector<double> bulges(cuts.size(), 0.0);
    for (size_t j = 0; j + 1 < cuts.size(); ++j) {
        const double a = cuts[j].d, b = cuts[j + 1].d;
        if (b - a <= 0.0)
            continue;
        // The middle of the piece lies inside one segment, while its ends may sit on a vertex
        // shared by two.
        const size_t k = path.segmentAt(0.5 * (a + b));
        if (k + 1 >= v.size() || std::fabs(v[k].bulge) <= 1e-9)
            continue;
        bulges[j] = bulge::SubBulge(At(v, k), At(v, k + 1), v[k].bulge, a - dist[k], b - dist[k]);
    }
    AcGePoint3dArray section;
    const size_t n = cuts.size();
    if (direction >= -0.5) {
        for (size_t j = 0; j < n; ++j)
            section.append(AcGePoint3d(cuts[j].p.x, cuts[j].p.y, j + 1 < n ? bulges[j] : 0.0));
    } else {
        for (size_t j = n; j-- > 0;)
            section.append(AcGePoint3d(cuts[j].p.x, cuts[j].p.y, j > 0 ? -bulges[j - 1] : 0.0));
    }
    if (points != nullptr)
        points->append(section);
    if (out != nullptr)
        *out = PolylineFromPoints(section);
}

int CircleCrossTangents(const AcGePoint3d& c1, double r1, const AcGePoint3d& c2, double r2, AcGePoint3d* t1a,
                        AcGePoint3d* t2a, AcGePoint3d* t1b, AcGePoint3d* t2b)
{
    const double s = r1 + r2;
    const double dx = c2.x - c1.x, dy = c2.y - c1.y;
    const double d = std::hypot(dx, dy);
    auto put = [](AcGePoint3d* out, double x, double y) {
        if (out != nullptr)
            *out = AcGePoint3d(x, y, 0.0);
    };
    // Centres at survey coordinates are only known to a few units in their
    // last place (3.7e-9 m at 3e7 m), so the touch is judged relative to
    // where they lie.
    const double magnitude = std::max({std::fabs(c1.x), std::fabs(c1.y), std::fabs(c2.x), std::fabs(c2.y), s});
    // At 3e7 this allows about 1.1e-7; below about 2.8e5 the floor of 1e-9 holds.
    const double touch = std::max(1e-9, 16.0 * std::numeric_limits<double>::epsilon() * magnitude);
    if (std::fabs(d - s) < touch) {
        const double x = c1.x + dx * r1 / s, y = c1.y + dy * r1 / s;
        put(t1a, x, y);
        put(t2a, x, y);
        put(t1b, x, y);
        put(t2b, x, y);
        return 1;
    }
    if (d <= s)
        return 0;
    double a = (dx == 0.0 && dy == 0.0) ? 0.0 : std::atan2(dy, dx);
    if (a < 0.0)
        a += kTwoPi;
    // The radius to a tangent point leans from the centre line by the angle whose cosine is s / d.
    // Radii of 1 around (0,0) and (4,0) give 60 degrees: one tangent runs from (0.5, 0.866) to
    // (3.5, -0.866), the other is its mirror image.
    const double b = std::acos(s / d);
    const double pi = std::numbers::pi;
    put(t1a, c1.x + r1 * std::cos(a + b), c1.y + r1 * std::sin(a + b));
    put(t2a, c2.x + r2 * std::cos(a + pi + b), c2.y + r2 * std::sin(a + pi + b));
    put(t1b, c1.x + r1 * std::cos(a - b), c1.y + r1 * std::sin(a - b));
    put(t2b, c2.x + r2 * std::cos(a + pi - b), c2.y + r2 * std::sin(a + pi - b));
    return 1;
}

int CleanOutlinePoints(AcGePoint3dArray& points)
{
    if (points.length() < 3)
        return 0;
    int removed = 0;
    int i = 1;
    // After a removal i stays put, so the next point is tested against the same predecessor; the
    // last point is never a candidate.
    while (i + 1 < points.length()) {
        const AcGePoint3d a = points[i - 1], b = points[i], c = points[i + 1];
        bool drop = false;
        if (std::fabs(a.z) < 1e-9 && std::fabs(b.z) < 1e-9) {
            // A nearly vertical a-c is solved for x at the height of b, since its width is no
            // usable divisor. When c falls back on a, b is only the tip of a spur and goes.
            if (std::fabs(c.x - a.x) < 1e-7)
                drop = std::fabs(c.y - a.y) < 1e-7 ||
                       std::fabs((b.y - a.y) / (c.y - a.y) * (c.x - a.x) + a.x - b.x) < 1e-7;
            else
                drop = std::fabs((b.x - a.x) / (c.x - a.x) * (c.y - a.y) + a.y - b.y) < 1e-7;
        } else if (std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6) {
            drop = true;
            if (!(std::fabs(a.z) >= 1e-9 && std::fabs(b.z) < 1e-9))
                points[i - 1] = b;
        }
        if (drop) {
            points.removeAt(i);
            ++removed;
        } else {
            ++i;
        }
    }
    return removed;
}

void BusStopToWideningRecord(const tbusstop& bus, twidening& w)
{
    w.type1 = 3;
    w.type2 = 3;
    w.type3 = 0;
    w.definition = 0;
    w.speed = -1.0;
    w.station1 = 0.0;
    w.p1 = AcGePoint3d();
    w.side = bus.side;
    w.direction = bus.direction;
    w.anchor = bus.anchor;
    w.p0 = bus.p0;
    w.station0 = bus.station;
    w.offset = bus.t;
    // Tangent of half the taper angle, which turns an arc radius into its tangent length. With t 3
    // and a 4 it is 1/3, so r1 and r2 of 30 each add 20 to a for that taper's length, and r2 takes
    // 10 off the middle.
    const double ka = std::tan(std::atan(bus.t / bus.a) / 2.0);
    const double kb = std::tan(std::atan(bus.t / bus.b) / 2.0);
    // In the other combinations a and b change places and the four radii run in reverse order.
    if ((bus.side == 1 && bus.direction == 0) || (bus.side == -1 && bus.direction == 1)) {
        w.length1 = bus.a + ka * (bus.r1 + bus.r2);
        w.length2 = bus.b + kb * (bus.r3 + bus.r4);
        w.midLength = bus.l - ka * bus.r2 - kb * bus.r3;
        w.r1 = bus.r1;
        w.r2 = bus.r2;
        w.r3 = bus.r3;
        w.r4 = bus.r4;
    } else {
        w.length1 = bus.b + kb * (bus.r3 + bus.r4);
        w.length2 = bus.a + ka * (bus.r1 + bus.r2);
        w.midLength = bus.l - kb * bus.r3 - ka * bus.r2;
        w.r1 = bus.r4;
        w.r2 = bus.r3;
        w.r3 = bus.r2;
        w.r4 = bus.r1;
    }
}

void ReverseOutline(AcGePoint3dArray& points)
{
    const int n = points.length();
    // Built apart, since each point needs the bulge of its old predecessor: bulges 0.5, 0, 0
    // become 0, -0.5, 0.
    AcGePoint3dArray reversed;
    for (int j = 0; j < n; ++j) {
        const AcGePoint3d& old = points[n - 1 - j];
        const double bulge = j + 1 < n ? -points[n - 2 - j].z : 0.0;
        reversed.append(AcGePoint3d(old.x, old.y, bulge));
    }
    points = reversed;
}
