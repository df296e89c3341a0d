/*
 * Works out how section lines meet, and builds merged lines and closed regions from the meeting
 * points. IntersectSegments settles one pair of segments; the line-level searches call it and
 * gather crossings, which CombineLines and BuildLensPolygons then walk two at a time. At a
 * crossing, LeavingDirection and IsSteeper tell which line runs above until the next one. Nothing
 * is kept between calls: results go into the caller's arrays, some cleared first and some appended
 * to. The offset-based steps rely on vertices ordered by growing offset.
 */
#include "section_geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "acad/gevec3d.h"

namespace {

constexpr double kEps = kSectionTolerance;

AcGePoint3d NoPoint()
{
    return {0.0, 0.0, -1.0};
}

// Candidate meeting point of two segments, each ordered by offset.
bool SegmentCandidate(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2,
                      const AcGePoint3d& p3, double& u, double& v)
{
    const double dA = p1.y - p0.y;
    const double dB = p3.y - p2.y;
    // A segment narrower in offset than the tolerance has no usable slope; its 0.0 below is a
    // placeholder that keeps the division from blowing up.
    const bool aVertical = std::fabs(dA) < kEps;
    const bool bVertical = std::fabs(dB) < kEps;
    const double mA = aVertical ? 0.0 : (p1.z - p0.z) / dA;
    const double mB = bVertical ? 0.0 : (p3.z - p2.z) / dB;
    const double cA = p0.z - p0.y * mA;
    const double cB = p2.z - p2.y * mB;

    if (!aVertical && !bVertical) {
        if (std::fabs(mA - mB) >= kEps) {
            u = (cB - cA) / (mA - mB);
            // On a level line the elevation is taken from the vertex itself, so rounding in u
            // cannot disturb it.
            if (std::fabs(mA) < kEps)
                v = p0.z;
            else if (std::fabs(mB) < kEps)
                v = p2.z;
            else
                v = u * mA + cA;
            return true;
        }
        // Equal slopes with different intercepts are parallel and never meet. With equal
        // intercepts the overlap is a stretch, of which one point is reported: offsets 0 to 10 and
        // 4 to 12 give 4.
        if (std::fabs(cA - cB) >= kEps)
            return false;
        // Collinear: the start of the overlap.
        if (p0.y <= p2.y && p2.y <= p1.y) {
            u = p2.y;
            v = p2.z;
            return true;
        }
        if (p2.y <= p0.y && p0.y <= p3.y) {
            u = p0.y;
            v = p0.z;
            return true;
        }
        return false;
    }
    if (aVertical && !bVertical) {
        u = p0.y;
        v = std::fabs(mB) < kEps ? p2.z : p2.z + (p0.y - p2.y) * mB;
        return true;
    }
    if (!aVertical && bVertical) {
        u = p2.y;
        v = std::fabs(mA) < kEps ? p0.z : p0.z + (p2.y - p0.y) * mA;
        return true;
    }
    if (std::fabs(p0.y - p2.y) >= kEps)
        return false;
    // Two verticals at one offset overlap from the higher of their lower ends: elevations 0 to 5
    // and 3 to 8 give 3.
    const double a0 = std::min(p0.z, p1.z), a1 = std::max(p0.z, p1.z);
    const double b0 = std::min(p2.z, p3.z), b1 = std::max(p2.z, p3.z);
    if (a0 < b0 && b0 < a1) {
        u = p2.y;
        v = b0;
        return true;
    }
    if (b0 < a0 && a0 < b1) {
        u = p0.y;
        v = a0;
        return true;
    }
    return false;
}

// The limits may come in either order, because a segment sorted by offset can still fall in
// elevation. Both ends are widened by the tolerance so that a hit on a vertex is not lost to
// rounding.
bool Between(double value, double a, double b)
{
    if (a > b)
        std::swap(a, b);
    return a - kEps < value && value < b + kEps;
}

// Range-tested crossing search; coordinate 1 compares offsets, 2 elevations.
bool IntersectAllSegments(const SectionLine& a, const SectionLine& b, SectionLine& x, unsigned c)
{
    x.removeAll();
    const int na = a.length();
    const int nb = b.length();
    if (na < 2 || nb < 2)
        return false;
    for (int i = 0; i + 1 < na; ++i) {
        // The skip test below takes lo as the smaller end, so line a must rise in coordinate c.
        // For b both ends are compared, which leaves its direction free. Crossings come out in the
        // order of a's segments, then b's, not sorted within one segment of a.
        const double lo = a[i][c];
        const double hi = a[i + 1][c];
        for (int j = 0; j + 1 < nb; ++j) {
            const double b0 = b[j][c];
            const double b1 = b[j + 1][c];
            if ((b0 >= hi + kEps && b1 >= hi + kEps) || (b0 <= lo - kEps && b1 <= lo - kEps))
                continue;
            AcGePoint3d p;
            if (IntersectSegments(a[i], a[i + 1], b[j], b[j + 1], p) == 1)
                x.append(p);
        }
    }
    return !x.isEmpty();
}

// Distances along the line at each vertex, in (y, z).
std::vector<double> VertexDistances(const SectionLine& line)
{
    std::vector<double> d(static_cast<size_t>(line.length()), 0.0);
    for (int k = 1; k < line.length(); ++k)
        d[k] = d[k - 1] + std::hypot(line[k].y - line[k - 1].y, line[k].z - line[k - 1].z);
    return d;
}

// Distance along the line at the foot of p on its nearest segment.
double DistanceAt(const SectionLine& line, const std::vector<double>& vertexDistance,
                  const AcGePoint3d& p)
{
    double best = -1.0;
    double result = 0.0;
    for (int k = 0; k + 1 < line.length(); ++k) {
        const double sy = line[k + 1].y - line[k].y;
        const double sz = line[k + 1].z - line[k].z;
        const double length2 = sy * sy + sz * sz;
        double t = 0.0;
        // A segment of zero length keeps t = 0, which avoids dividing by zero. The clamp holds the
        // foot inside the segment, so a point past the end is measured to the end vertex.
        if (length2 > 0.0)
            t = std::clamp(((p.y - line[k].y) * sy + (p.z - line[k].z) * sz) / length2, 0.0, 1.0);
        const double fy = line[k].y + t * sy - p.y;
        const double fz = line[k].z + t * sz - p.z;
        const double gap = fy * fy + fz * fz;
        // The negative start value marks that nothing has been measured yet. On equal gaps the
        // earlier segment stays.
        if (best < 0.0 || gap < best) {
            best = gap;
            result = vertexDistance[k] + t * std::sqrt(length2);
        }
    }
    return result;
}

// The index belongs to the caller and moves on, so later calls continue where this one stopped.
// The comparison is strict: a vertex exactly at the crossing is left out, since the crossing
// itself is appended separately. HUGE_VAL takes all the rest.
void AppendFrom(const SectionLine& line, int& index, double belowOffset, SectionLine& out)
{
    while (index < line.length() && line[index].y < belowOffset)
        out.append(line[index++]);
}

// Passes over the vertices at or left of a crossing: a line whose turn comes
// later must not run back behind it.
void PassOver(const SectionLine& line, int& index, double offset)
{
    while (index < line.length() && line[index].y <= offset)
        ++index;
}

// The alternating middle of a merge: between crossings the line that leaves
// above goes on.
void MergeBetweenCrossings(const SectionLine& f, const SectionLine& s, const SectionLine& x,
                           int& fi, int& si, SectionDirection& dF, SectionDirection& dS,
                           SectionLine& r)
{
    // Appends the crossings except the last, which the caller adds along with what follows it.
    // Just the index of the line that goes on is moved; the other one lags until PassOver brings
    // it up. dF and dS live in the caller because LeavingDirection may leave them unchanged.
    for (int k = 0; k + 1 < x.length(); ++k) {
        r.append(x[k]);
        LeavingDirection(f, x[k], dF);
        LeavingDirection(s, x[k], dS);
        if (IsSteeper(dF, dS)) {
            PassOver(f, fi, x[k].y);
            AppendFrom(f, fi, x[k + 1].y, r);
        } else {
            PassOver(s, si, x[k].y);
            AppendFrom(s, si, x[k + 1].y, r);
        }
    }
}

}  // namespace

// Compares slopes after turning both directions towards growing offset, so a vector may be given
// either way round: (-2, 1) becomes (2, -1) with slope -0.5 and lies above (1, -1) with slope -1.
// Zero du would divide by zero and is decided by the sign of dv. Equal finite slopes give false.
bool IsSteeper(SectionDirection a, SectionDirection b)
{
    if (a.du < 0.0)
        a = {-a.du, -a.dv};
    if (b.du < 0.0)
        b = {-b.du, -b.dv};
    if (a.du == 0.0)
        return a.dv > 0.0;
    if (b.du == 0.0)
        return b.dv <= 0.0;
    return a.dv / a.du > b.dv / b.du;
}

int IntersectSegments(AcGePoint3d p0, AcGePoint3d p1, AcGePoint3d p2, AcGePoint3d p3,
                      AcGePoint3d& out)
{
    const double station = p0.x;
    // The points are copies, so swapping them leaves the caller's line alone. SegmentCandidate and
    // the offset tests below need the smaller offset first.
    if (p0.y > p1.y)
        std::swap(p0, p1);
    if (p2.y > p3.y)
        std::swap(p2, p3);
    double u = 0.0;
    double v = 0.0;
    // Offset and elevation are both tested: for a vertical segment the offset says nothing about
    // whether the point lies between its ends. Callers go by the return value, not by the
    // coordinates of the out point.
    if (SegmentCandidate(p0, p1, p2, p3, u, v) && p0.y - kEps < u && u < p1.y + kEps &&
        p2.y - kEps < u && u < p3.y + kEps && Between(v, p0.z, p1.z) && Between(v, p2.z, p3.z)) {
        out.set(station, u, v);
        return 1;
    }
    out = NoPoint();
    return 0;
}

bool ExtendLine(SectionLine& line, double d)
{
    const int n = line.length();
    if (n < 2 || d <= 0.0)
        return false;
    // Both ends are copied before the insertion, which shifts the indices. The new points lie d
    // away measured along the end segments, not in offset: a line starting (0, 0), (3, 4) with d =
    // 5 gains (-3, -4) in front. The old ends remain as inner vertices.
    const AcGePoint3d first = line[0];
    const AcGePoint3d last = line[n - 1];
    AcGeVector3d u(0.0, first.y - line[1].y, first.z - line[1].z);
    u.normalize();
    AcGeVector3d w(0.0, last.y - line[n - 2].y, last.z - line[n - 2].z);
    w.normalize();
    line.insertAt(0, AcGePoint3d(first.x, first.y + d * u.y, first.z + d * u.z));
    line.append(AcGePoint3d(last.x, last.y + d * w.y, last.z + d * w.z));
    return true;
}

bool IntersectLines(const SectionLine& a, const SectionLine& b, SectionLine& x)
{
    x.removeAll();
    const int na = a.length();
    const int nb = b.length();
    if (na < 2 || nb < 2)
        return false;
    // j is not reset for the next segment of a, which makes this one pass instead of a full
    // pairing; both lines must therefore run by growing offset.
    int j = 0;
    for (int i = 0; i + 1 < na; ++i) {
        while (j < nb - 1) {
            if (b[j].y - kEps >= a[i + 1].y)
                break;
            if (!(a[i].y >= b[j + 1].y + kEps)) {
                AcGePoint3d p;
                if (IntersectSegments(a[i], a[i + 1], b[j], b[j + 1], p) == 1)
                    x.append(p);
                // This segment of b reaches past the end of a's segment and may also cross the
                // next one, so j has to stay on it.
                if (b[j + 1].y - kEps >= a[i + 1].y)
                    break;
            }
            ++j;
        }
    }
    return !x.isEmpty();
}

bool IntersectLinesByOffset(const SectionLine& a, const SectionLine& b, SectionLine& x)
{
    return IntersectAllSegments(a, b, x, 1);
}

bool IntersectLinesByElevation(const SectionLine& a, const SectionLine& b, SectionLine& x)
{
    return IntersectAllSegments(a, b, x, 2);
}

bool VerticesBetweenOffsets(const SectionLine& line, const AcGePoint3d& from,
                            const AcGePoint3d& to, SectionLine& out)
{
    const int n = line.length();
    // The order of the two offsets picks the direction of travel. For vertices at 0, 2, 5, 9,
    // going from 9 to 0 appends 5, 2, and from 0 to 9 appends 2, 5. Equal offsets append nothing.
    // Output is added to what is there, which lets callers build a ring piece by piece.
    if (to.y > from.y) {
        int k = 0;
        while (k < n && line[k].y < from.y + kEps)
            ++k;
        for (; k < n; ++k)
            if (line[k].y <= to.y - kEps)
                out.append(line[k]);
    } else {
        int k = n - 1;
        while (k >= 0 && line[k].y > from.y - kEps)
            --k;
        for (; k >= 0; --k)
            if (line[k].y >= to.y + kEps)
                out.append(line[k]);
    }
    return true;
}

bool VerticesAlongLine(const SectionLine& line, const AcGePoint3d& from, const AcGePoint3d& to,
                       SectionLine& out)
{
    if (line.length() < 2)
        return false;
    // On a vertical limit all vertices share one offset and could not be told apart by it, hence
    // the distances. Vertices within the tolerance of from or to are left out, as callers append
    // those points themselves.
    const std::vector<double> d = VertexDistances(line);
    const double dFrom = DistanceAt(line, d, from);
    const double dTo = DistanceAt(line, d, to);
    if (dTo > dFrom) {
        for (int k = 0; k < line.length(); ++k) {
            if (d[k] < dFrom + kEps)
                continue;
            if (d[k] >= dTo - kEps)
                break;
            out.append(line[k]);
        }
    } else {
        for (int k = line.length() - 1; k >= 0; --k) {
            if (d[k] > dFrom - kEps)
                continue;
            if (d[k] < dTo + kEps)
                break;
            out.append(line[k]);
        }
    }
    return true;
}

void LeavingDirection(const SectionLine& line, const AcGePoint3d& x, SectionDirection& previous)
{
    const int n = line.length();
    if (n <= 1)
        return;
    int j = 0;
    while (j < n && line[j].y < x.y + kEps)
        ++j;
    // With no vertex to the right there is no new direction, and the one from an earlier crossing
    // stands. Callers therefore keep the variable across a whole walk.
    if (j == n)
        return;
    if (j == 0)
        j = 1;
    previous = {line[j].y - x.y, line[j].z - x.z};
}

// The result is cleared first and stays empty whenever false is returned, for instance for a line
// of one point or a mode outside 0 to 2.
bool CombineLines(const LineCombination& c, SectionLine& r)
{
    r.removeAll();
    const int np = c.p.length();
    const int nq = c.q.length();
    if ((np == 0 && nq == 0) || np == 1 || nq == 1)
        return false;
    if (np == 0) {
        r = c.q;
        return true;
    }
    if (nq == 0) {
        r = c.p;
        return true;
    }
    SectionLine p = c.p;
    for (int i = 0; i < p.length(); ++i)
        p[i].z += c.dz;
    // f is the line that starts further left, and q on a tie. Both names refer to lines in place,
    // p being the raised copy, so the crossings already include dz.
    const bool qFirst = c.q[0].y <= p[0].y;
    const SectionLine& f = qFirst ? c.q : p;
    const SectionLine& s = qFirst ? p : c.q;
    SectionLine x;
    IntersectLines(f, s, x);
    const int n = x.length();
    int fi = 0;
    int si = 0;
    SectionDirection dF;
    SectionDirection dS;

    const bool joining = c.mode == 1 || (c.mode == 0 && c.dz == 0.0);
    const bool envelope = c.mode == 2 || (c.mode == 0 && c.dz != 0.0);
    if (joining) {
        if (n == 0) {
            // Without a crossing the lines can be joined just when f ends before s begins, or
            // where it begins; the gap becomes one straight segment. Overlapping lines offer no
            // point at which to change over.
            if (s[0].y < f.last().y)
                return false;
            r = f;
            r.append(s);
            return true;
        }
        AppendFrom(f, fi, x[0].y, r);
        // With f from 0 to 10, s from 8 to 20 and a crossing at 9, the result is f's vertices
        // below 9, the crossing, then s's vertices beyond 9.
        if (n == 1) {
            r.append(x[0]);
            PassOver(s, si, x[0].y);
            AppendFrom(s, si, HUGE_VAL, r);
            return true;
        }
        MergeBetweenCrossings(f, s, x, fi, si, dF, dS, r);
        r.append(x[n - 1]);
        PassOver(s, si, x[n - 1].y);
        AppendFrom(s, si, HUGE_VAL, r);
        return true;
    }
    if (!envelope)
        return false;
    // An upper envelope needs both lines over the whole width. The ends are compared exactly,
    // without the tolerance.
    if (f[0].y != s[0].y || f.last().y != s.last().y)
        return false;
    if (n == 0) {
        r = f[0].z <= s[0].z ? s : f;
        return true;
    }
    // Up to the first crossing the order cannot change, so the elevations at the common start
    // decide which line is on top.
    if (f[0].z <= s[0].z)
        AppendFrom(s, si, x[0].y, r);
    else
        AppendFrom(f, fi, x[0].y, r);
    MergeBetweenCrossings(f, s, x, fi, si, dF, dS, r);
    r.append(x[n - 1]);
    // Either line may win the last stretch, and the one that lost earlier stretches still points
    // at vertices behind the crossing. Both are moved on before the choice.
    PassOver(f, fi, x[n - 1].y);
    PassOver(s, si, x[n - 1].y);
    LeavingDirection(f, x[n - 1], dF);
    LeavingDirection(s, x[n - 1], dS);
    if (IsSteeper(dF, dS))
        AppendFrom(f, fi, HUGE_VAL, r);
    else
        AppendFrom(s, si, HUGE_VAL, r);
    return true;
}

void BuildLensPolygons(const SectionLine& x, const SectionLine& upper, const SectionLine& lower,
                       std::optional<double> left, std::optional<double> right,
                       SectionPolygons& polygons)
{
    SectionDirection dU;
    SectionDirection dW;
    for (int i = 0; i + 1 < x.length(); ++i) {
        // With crossings at 0, 4 and 9 and a left bound of 0, the region from 0 to 4 is skipped
        // and the one from 4 to 9 remains. A missing bound skips nothing.
        if (left && *left + kEps >= x[i].y)
            continue;
        if (right && x[i + 1].y >= *right - kEps)
            continue;
        LeavingDirection(upper, x[i], dU);
        LeavingDirection(lower, x[i], dW);
        if (!IsSteeper(dU, dW))
            continue;
        SectionLine ring;
        ring.append(x[i]);
        // The ring goes out along upper and back along lower, so the swapped arguments of the
        // second call matter: they reverse the vertices. The first point is not repeated at the
        // end.
        VerticesBetweenOffsets(upper, x[i], x[i + 1], ring);
        ring.append(x[i + 1]);
        VerticesBetweenOffsets(lower, x[i + 1], x[i], ring);
        polygons.push_back(std::move(ring));
    }
}
