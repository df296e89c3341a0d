/*
 * Computes with arcs given as two points and a bulge, and cuts or reverses whole paths of them. A
 * path goes through Walk, which makes the closing segment explicit, then Distances, and both
 * results go to Piece. Piece finds the segments holding its two ends and has PointAlong and
 * SubBulge cut them. The functions keep no state, and a segment of no length or a zero bulge is
 * handled apart wherever a division would fail.
 */
#include "bulge_arc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bulge {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double AngleOf(double x, double y)
{
    double a = std::atan2(y, x);
    if (a < 0.0)
        a += kTwoPi;
    // A tiny negative angle plus two pi can round to two pi itself; returning 0 keeps the result
    // below a full turn.
    return a >= kTwoPi ? 0.0 : a;
}

AcGePoint2d At(const Vertex& v) { return AcGePoint2d(v.x, v.y); }

}  // namespace

double ArcCentre(const AcGePoint2d& p0, const AcGePoint2d& p1, double bulge, AcGePoint2d& centre)
{
    const double dx = p1.x - p0.x;
    const double dy = p1.y - p0.y;
    const double chord = std::hypot(dx, dy);
    centre = p0;
    if (bulge == 0.0 || chord == 0.0)
        return 0.0;
    const double h = chord / 2.0;
    // Half the chord is |r| times the sine of half the sweep, which gives this formula in terms of
    // the bulge. For a chord from (0,0) to (2,0) and bulge 0.5, h is 1, r is 1.25 and rise is
    // 0.75, so the centre is (1, 0.75).
    const double r = (bulge * bulge + 1.0) * h / (2.0 * bulge);
    // A half circle has r = h; rounding may put r^2 - h^2 just below 0.
    const double rise = std::sqrt(std::max(0.0, r * r - h * h));
    // The centre lies left of the chord for a counter-clockwise arc up to a half circle and for a
    // clockwise arc of a half circle or more; otherwise it lies right.
    const bool left = (bulge > 0.0 && bulge <= 1.0) || bulge <= -1.0;
    const double side = left ? 1.0 : -1.0;
    centre = AcGePoint2d((p0.x + p1.x) / 2.0 - dy / chord * rise * side, (p0.y + p1.y) / 2.0 + dx / chord * rise * side);
    return r;
}

double PartBulge(const AcGePoint2d& start, const AcGePoint2d& end, double bulge, const AcGePoint2d& point,
                 bool fromPoint)
{
    const AcGePoint2d a = fromPoint ? point : start;
    const AcGePoint2d b = fromPoint ? end : point;
    const double h = std::hypot(b.x - a.x, b.y - a.y) / 2.0;
    AcGePoint2d c;
    const double r = ArcCentre(start, end, bulge, c);
    if (h == 0.0 || r == 0.0)
        return 0.0;
    const double angleA = AngleOf(a.x - c.x, a.y - c.y);
    const double angleB = AngleOf(b.x - c.x, b.y - c.y);
    // The angle is measured in the direction of travel. An arc passing angle 0 comes out negative
    // and gets a full turn added: counter-clockwise from 350 to 10 degrees gives -340, then 20.
    double swept = r > 0.0 ? angleB - angleA : angleA - angleB;
    if (swept <= 0.0)
        swept += kTwoPi;
    const double rise = std::sqrt(std::max(0.0, r * r - h * h));
    const double sign = r > 0.0 ? 1.0 : -1.0;
    // h / (|r| + rise) is (|r| - rise) / h without the cancellation of two
    // nearly equal numbers on flat arcs.
    if (swept < std::numbers::pi)
        return sign * h / (std::fabs(r) + rise);
    // Beyond a half circle the centre lies on the arc's side of the chord, so rise adds to the
    // radius and the bulge exceeds 1. At exactly a half circle rise is 0 and both formulas give 1.
    return sign * (std::fabs(r) + rise) / h;
}

double SegmentLength(const AcGePoint2d& p0, const AcGePoint2d& p1, double bulge)
{
    const double chord = std::hypot(p1.x - p0.x, p1.y - p0.y);
    if (bulge == 0.0 || chord == 0.0)
        return chord;
    const double half = 2.0 * std::atan(std::fabs(bulge));  // half the sweep
    // The chord is 2r sin(half) and the arc 2r times half, so the radius cancels out. Chord 2 with
    // bulge 1 gives half = pi/2 and length pi.
    return chord * half / std::sin(half);
}

AcGePoint2d PointAlong(const AcGePoint2d& p0, const AcGePoint2d& p1, double bulge, double s)
{
    const double dx = p1.x - p0.x;
    const double dy = p1.y - p0.y;
    const double chord = std::hypot(dx, dy);
    const double length = SegmentLength(p0, p1, bulge);
    if (chord == 0.0 || length == 0.0)
        return p0;
    if (bulge == 0.0)
        return AcGePoint2d(p0.x + dx * s / length, p0.y + dy * s / length);
    // Worked on the chord rather than about the centre, which lies far away
    // on flat arcs.
    const double sweep = 4.0 * std::atan(bulge);
    const double part = sweep * s / length;
    const double subChord = chord * std::sin(part / 2.0) / std::sin(sweep / 2.0);
    // The chord to the point starts half of part away from the start tangent, which itself lies
    // half the sweep back from the full chord. From (0,0) to (2,0) with bulge 1 and s = pi/2,
    // subChord is 1.414 and turn is -45 degrees, giving (1, -1).
    const double turn = -(sweep - part) / 2.0;
    const double ux = dx / chord;
    const double uy = dy / chord;
    const double cs = std::cos(turn);
    const double sn = std::sin(turn);
    return AcGePoint2d(p0.x + subChord * (ux * cs - uy * sn), p0.y + subChord * (ux * sn + uy * cs));
}

namespace {

// The chord's direction turned by the given part of the sweep.
AcGeVector2d ChordTurned(const AcGePoint2d& p0, const AcGePoint2d& p1, double bulge, double part)
{
    const double dx = p1.x - p0.x;
    const double dy = p1.y - p0.y;
    const double chord = std::hypot(dx, dy);
    if (chord == 0.0)
        return AcGeVector2d(0.0, 0.0);
    const double turn = part * 4.0 * std::atan(bulge);
    const double c = std::cos(turn);
    const double s = std::sin(turn);
    return AcGeVector2d((dx * c - dy * s) / chord, (dx * s + dy * c) / chord);
}

}  // namespace

AcGeVector2d StartDirection(const AcGePoint2d& p0, const AcGePoint2d& p1, double bulge)
{
    // The tangent at either end makes half the sweep with the chord: turned back at the start,
    // forward at the end. A half circle with bulge 1 on an eastward chord therefore starts due
    // south.
    return ChordTurned(p0, p1, bulge, -0.5);
}

AcGeVector2d EndDirection(const AcGePoint2d& p0, const AcGePoint2d& p1, double bulge)
{
    return ChordTurned(p0, p1, bulge, 0.5);
}

double SubBulge(const AcGePoint2d& p0, const AcGePoint2d& p1, double bulge, double s0, double s1)
{
    const double length = SegmentLength(p0, p1, bulge);
    if (bulge == 0.0 || length == 0.0)
        return 0.0;
    // Sweep grows evenly with length, so the part's share of the length is its share of the sweep.
    // The first half of a half circle gives tan(pi/8), about 0.414.
    const double part = 4.0 * std::atan(bulge) * (s1 - s0) / length;
    return std::tan(part / 4.0);
}

std::vector<Vertex> Walk(std::vector<Vertex> path, bool closed)
{
    if (closed && path.size() > 1) {
        path.push_back(path.front());
        // The closing segment keeps its bulge on the vertex before; no segment starts at the
        // repeated one.
        path.back().bulge = 0.0;
    }
    return path;
}

std::vector<double> Distances(const std::vector<Vertex>& walk)
{
    // The values never decrease, which the binary searches in Piece depend on.
    std::vector<double> d(walk.size(), 0.0);
    for (size_t i = 1; i < walk.size(); ++i)
        d[i] = d[i - 1] + SegmentLength(At(walk[i - 1]), At(walk[i]), walk[i - 1].bulge);
    return d;
}

std::vector<Vertex> Piece(const std::vector<Vertex>& walk, const std::vector<double>& distances, double d0,
                          double d1)
{
    std::vector<Vertex> piece;
    if (walk.size() < 2 || distances.size() != walk.size())
        return piece;
    const double total = distances.back();
    d0 = std::clamp(d0, 0.0, total);
    d1 = std::clamp(d1, 0.0, total);
    if (std::fabs(d0 - d1) < 1e-6)
        return piece;
    const size_t last = walk.size() - 1;
    auto point = [&](size_t seg, double d) {
        const AcGePoint2d p = PointAlong(At(walk[seg]), At(walk[seg + 1]), walk[seg].bulge, d - distances[seg]);
        return Vertex{p.x, p.y, 0.0};
    };
    auto part = [&](size_t seg, double from, double to) {
        return SubBulge(At(walk[seg]), At(walk[seg + 1]), walk[seg].bulge, from - distances[seg],
                        to - distances[seg]);
    };
    if (d1 > d0) {
        // The first vertex beyond d0; d0 lies on the segment that ends there.
        const size_t k = static_cast<size_t>(
            std::upper_bound(distances.begin(), distances.end(), d0) - distances.begin());
        // A vertex exactly at d0 is skipped by upper_bound, so it is not emitted twice. The first
        // distance is 0, hence k is at least 1 and first - 1 is a valid segment.
        const size_t first = std::min(k, last);
        Vertex p0 = point(first - 1, d0);
        p0.bulge = part(first - 1, d0, std::min(distances[first], d1));
        piece.push_back(p0);
        size_t j = first;
        // With vertices at 0, 10, 20 and 30, a piece from 5 to 25 takes the point at 5, the
        // vertices at 10 and 20, and the point at 25. Only the last vertex taken has its bulge
        // cut.
        for (; j < last && distances[j] < d1; ++j) {
            Vertex v = walk[j];
            if (distances[j + 1] >= d1)
                v.bulge = part(j, distances[j], d1);
            piece.push_back(v);
        }
        const size_t seg = distances[j] < d1 ? j : j - 1;
        piece.push_back(point(std::min(seg, last - 1), d1));
    } else {
        // The last vertex before d0; d0 lies on the segment that starts there.
        const size_t k = static_cast<size_t>(
            std::lower_bound(distances.begin(), distances.end(), d0) - distances.begin());
        const size_t start = std::min(k == 0 ? 0 : k - 1, last - 1);
        Vertex p0 = point(start, d0);
        p0.bulge = part(start, d0, std::max(distances[start], d1));
        piece.push_back(p0);
        size_t j = start;
        for (; j > 0 && distances[j] > d1; --j) {
            Vertex v = walk[j];
            // Run backwards, the segment leaving vertex j is the one stored at j - 1, with its
            // sign turned. When d1 falls inside it, part gets a falling range and so turns the
            // sign itself.
            v.bulge = distances[j - 1] > d1 ? -walk[j - 1].bulge : part(j - 1, distances[j], d1);
            piece.push_back(v);
        }
        const size_t seg = distances[j] > d1 ? j - 1 : j;
        piece.push_back(point(seg, d1));
    }
    piece.back().bulge = 0.0;
    return piece;
}

std::vector<Vertex> Reversed(const std::vector<Vertex>& path, bool closed)
{
    const size_t n = path.size();
    std::vector<Vertex> out(n);
    if (n == 0)
        return out;
    if (closed) {
        out[0] = path[0];
        // The reversed path leaves the first vertex along the old closing segment. A, B, C becomes
        // A, C, B, and C takes the negated bulge of B.
        out[0].bulge = -path[n - 1].bulge;
        for (size_t i = 1; i < n; ++i) {
            out[i] = path[n - i];
            out[i].bulge = -path[n - 1 - i].bulge;
        }
        return out;
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        out[i] = path[n - 1 - i];
        out[i].bulge = -path[n - 2 - i].bulge;
    }
    out[n - 1] = path[0];
    // This bulge belongs to no segment of an open path; it is carried along so that reversing
    // twice restores the path.
    out[n - 1].bulge = -path[n - 1].bulge;
    return out;
}

}  // namespace bulge
