/*
 * Finds where on the reference the hatch starts and ends, turns the opposite edge to run the same
 * way, and builds the closed outline between two stretches of the edges. Pairing works in
 * stations, that is, distances along a polyline, and these change whenever a polyline is restarted
 * or reversed, so each station is read after the step that could move it. The outline walks the
 * reference forward and a copy of the opposite edge backward, cutting arcs at the ends. A point
 * that cannot be placed ends either job with a failure result.
 */
#include "edge_pairing.h"

#include <cmath>
#include <memory>
#include <optional>

#include "edge_polylines.h"
#include "hatch_geometry.h"
#include "polyline_stations.h"

namespace {

AcGeVector3d LeftNormal(const AcGeVector3d& v)
{
    AcGeVector3d n(-v.y, v.x, 0.0);
    const double len = n.length();
    return len > 0.0 ? n / len : n;
}

// The normal of the reference at c reaches the opposite polyline in the
// direction without crossing the reference again: the hit, else false.
bool FacingHit(const AcDbPolyline* reference, const AcDbPolyline* opposite, const AcGePoint3d& c,
               const AcGeVector3d& normal, AcGePoint3d& hit)
{
    HatchPointList candidates;
    // The probe runs both ways from c, so a hit behind c can turn up too; the distance test below
    // rejects it.
    IntersectSegmentWithPolyline(c + 100000.0 * normal, c - 100000.0 * normal, opposite, candidates, true, 1e-6);
    double distance = -1.0;
    if (!NearestPointInDirection(c, candidates, normal, hit, distance) || distance <= -1e-6)
        return false;
    HatchPointList crossings;
    // The one crossing allowed is c itself, which lies on the reference. A second one means the
    // reference is in the way.
    return IntersectSegmentWithPolyline(c, hit, reference, crossings, true, 1e-6) == 1;
}

std::optional<AcGeVector3d> NormalAt(const AcDbPolyline* reference, const AcGePoint3d& c)
{
    const std::optional<double> s = StationOf(reference, c);
    if (!s)
        return std::nullopt;
    return LeftNormal(DerivAtStation(reference, *s));
}

double AngleBetween(const AcGeVector3d& a, const AcGeVector3d& b)
{
    const double la = a.length();
    const double lb = b.length();
    if (la == 0.0 || lb == 0.0)
        return 0.0;
    // Rounding can push the quotient just past 1 or -1, where acos gives no number.
    return std::acos(std::clamp((a.x * b.x + a.y * b.y) / (la * lb), -1.0, 1.0));
}

// Appends the walk along the polyline from station sA to station sB.
void WalkStations(const AcDbPolyline* polyline, double sA, double sB, AcArray<AcGePoint2d>& points,
                  AcArray<double>& bulges)
{
    const AcGePoint3d a = PointAtStation(polyline, sA);
    const AcGePoint3d b = PointAtStation(polyline, sB);
    const auto& v = polyline->vertexData();
    const unsigned int n = unsigned(v.size());
    auto segmentBulge = [&](unsigned int i) { return v[i % n].bulge; };
    auto segmentEnd = [&](unsigned int i) { return VertexAt(polyline, (i + 1) % n); };

    unsigned int k = 0;
    // Finds the first vertex beyond sA; the segment before it holds a. With vertices at stations
    // 0, 10 and 25, sA = 4 and sB = 18 give k = 1 and the points at 4, 10 and 18.
    while (k < n && StationOfVertex(polyline, k) <= sA)
        ++k;
    // k == n: a lies on the closing segment of a closed polyline (or at the end).
    const unsigned int first = k == 0 ? 0 : k - 1;
    double firstBulge = 0.0;
    const AcGePoint3d firstStart = VertexAt(polyline, first);
    const AcGePoint3d firstEnd = segmentEnd(first);
    // An arc entered part of the way along keeps just the bulge of its rest from a to its end.
    // Bulges under 1e-6 count as straight.
    if (std::fabs(segmentBulge(first)) >= 1e-6)
        firstBulge = PartialArcBulge(firstStart, firstEnd, segmentBulge(first), a, 1);
    points.append(AcGePoint2d(a.x, a.y));
    bulges.append(firstBulge);
    int lastTaken = -1;
    for (unsigned int i = k; i < n && StationOfVertex(polyline, i) < sB; ++i) {
        points.append(AcGePoint2d(v[i].x, v[i].y));
        bulges.append(v[i].bulge);
        lastTaken = int(i);
    }
    // The last entry's segment ends at b.
    if (lastTaken >= 0) {
        // This vertex was added with the bulge of its full segment, but the walk stops at b, so
        // the bulge is cut to the part before b.
        const unsigned int seg = unsigned(lastTaken);
        const double bulge = segmentBulge(seg);
        bulges.last() = std::fabs(bulge) >= 1e-6
                            ? PartialArcBulge(VertexAt(polyline, seg), segmentEnd(seg), bulge, b, -1)
                            : 0.0;
    } else {
        // No vertex lies between a and b: with vertices at 0, 10 and 25, the stations 12 and 18
        // share the second segment.
        const double bulge = segmentBulge(first);
        if (std::fabs(bulge) >= 1e-6) {
            // The part from a to b of one arc: the part up to b of its part from a.
            const double fromA = PartialArcBulge(firstStart, firstEnd, bulge, a, 1);
            bulges.last() = PartialArcBulge(a, firstEnd, fromA, b, -1);
        } else {
            bulges.last() = 0.0;
        }
    }
    // The bulge of 0 makes the join to whatever is appended next a straight one.
    points.append(AcGePoint2d(b.x, b.y));
    bulges.append(0.0);
}

}  // namespace

EdgePairing PairEdgePolylines(bool perpendicular, AcDbPolyline* reference, AcDbPolyline* opposite, double& d1,
                              AcGePoint3d& p1, double& d2, AcGePoint3d& p2)
{
    const double length = PolylineLength(reference);
    // The full length stands for nothing found yet. It is tested after the search, and until then
    // it lets every foot short of the end pass the comparison with d1.
    d1 = length;
    p1 = NoPoint();
    if (!perpendicular) {
        // The plain mode casts no normals: the start is the point of the opposite edge closest to
        // the first reference vertex.
        const AcGePoint3d q = ClosestPoint(opposite, VertexAt(reference, 0));
        if (reference->isClosed()) {
            d1 = 0.0;
        } else {
            const std::optional<double> s = StationOf(reference, q);
            if (!s)
                return EdgePairing::kNoStation;
            d1 = *s;
        }
        p1 = q;
    } else {
        const unsigned int nr = reference->numVerts();
        bool found = false;
        // First search: the earliest reference vertex whose normal, left or right, reaches the
        // opposite edge.
        for (unsigned int i = 0; i < nr && !found; ++i) {
            const AcGePoint3d c = ClosestPoint(reference, VertexAt(reference, i));
            const std::optional<AcGeVector3d> n = NormalAt(reference, c);
            if (!n)
                return EdgePairing::kNoStation;
            for (const AcGeVector3d& dir : {*n, -*n}) {
                AcGePoint3d x;
                if (!FacingHit(reference, opposite, c, dir, x))
                    continue;
                p1 = ClosestPoint(opposite, x);
                if (reference->isClosed()) {
                    // A closed reference is made to start at the facing point, so its hatch begins
                    // at station 0.
                    if (!RestartClosedPolyline(reference, c))
                        return EdgePairing::kNoStation;
                    d1 = 0.0;
                } else {
                    const std::optional<double> s = StationOf(reference, c);
                    if (!s)
                        return EdgePairing::kNoStation;
                    d1 = *s;
                }
                found = true;
                break;
            }
        }
        bool stop = false;
        // Second search: feet of the opposite vertices may face the edge earlier than a reference
        // vertex does. If the first search gave 10, a facing foot at 4 moves the start to 4, and a
        // later one at 7 is passed over.
        for (int j = int(opposite->numVerts()) - 1; j >= 0 && !stop; --j) {
            const AcGePoint3d c = ClosestPoint(reference, VertexAt(opposite, unsigned(j)));
            const std::optional<double> s = StationOf(reference, c);
            if (!s)
                return EdgePairing::kNoStation;
            if (!(*s < d1))
                continue;
            const std::optional<AcGeVector3d> n = NormalAt(reference, c);
            if (!n)
                return EdgePairing::kNoStation;
            for (const AcGeVector3d& dir : {*n, -*n}) {
                AcGePoint3d x;
                if (!FacingHit(reference, opposite, c, dir, x))
                    continue;
                p1 = ClosestPoint(opposite, x);
                if (reference->isClosed()) {
                    if (!RestartClosedPolyline(reference, c))
                        return EdgePairing::kNoStation;
                    d1 = 0.0;
                    // The restart has changed every station on the reference, so the search must
                    // not go on with the old ones.
                    stop = true;
                    break;
                }
                d1 = *s;
            }
        }
    }
    if (std::fabs(d1 - length) < 0.001)
        return EdgePairing::kNothingFaces;
    // This comes before the station of p1 is read, since restarting moves the zero point.
    if (opposite->isClosed() && !RestartClosedPolyline(opposite, p1))
        return EdgePairing::kNoStation;
    const std::optional<double> u1 = StationOf(opposite, p1);
    if (!u1)
        return EdgePairing::kNoStation;
    const AcGeVector3d t1 = DerivAtStation(reference, d1);
    const AcGeVector3d t2 = DerivAtStation(opposite, *u1);
    // The edges run against each other when t1 lies nearer to -t2: for (1, 0) and (-1, 0) the
    // angles are 0 and pi, so the opposite edge is reversed.
    if (AngleBetween(t1, -t2) < AngleBetween(t1, t2))
        ReversePolyline(opposite);
    if (!reference->isClosed()) {
        const std::optional<double> sFirst = StationOf(reference, VertexAt(opposite, 0));
        const std::optional<double> sLast = StationOf(reference, VertexAt(opposite, opposite->numVerts() - 1));
        if (!sFirst || !sLast)
            return EdgePairing::kNoStation;
        // Taking the larger station makes the result independent of which end comes first: ends at
        // 3 and 42 give 42.
        d2 = std::max(*sFirst, *sLast);
    } else {
        d2 = PolylineLength(reference);
    }
    if (!reference->isClosed() || !opposite->isClosed()) {
        AcGePoint3d end;
        // Read after any reversal, so this is the end in the common direction.
        opposite->getEndPoint(end);
        p2 = AcGePoint3d(end.x, end.y, 0.0);
    } else {
        p2 = p1;
    }
    return EdgePairing::kPaired;
}

bool BuildStripBoundary(const AcDbPolyline* reference, double t1, double t2, const AcDbPolyline* opposite, double u1,
                        double u2, AcArray<AcGePoint2d>& points, AcArray<double>& bulges)
{
    points.removeAll();
    bulges.removeAll();
    double sA = 0.0, sB = 0.0;
    reference->getDistAtParam(t1, sA);
    reference->getDistAtParam(t2, sB);
    WalkStations(reference, sA, sB, points, bulges);

    double s1 = 0.0, s2 = 0.0;
    opposite->getDistAtParam(u1, s1);
    opposite->getDistAtParam(u2, s2);
    AcGePoint3d c, d;
    opposite->getPointAtParam(u2, c);
    opposite->getPointAtParam(u1, d);
    AcDbPolyline* copy = nullptr;
    // The way back runs from u2 to u1, while WalkStations goes forward. With u1 at station 0 and
    // u2 at 30 the edge is copied reversed, so that u2 comes first.
    if (s2 <= s1) {
        EntityToPolylines(const_cast<AcDbPolyline*>(opposite), &copy);
    } else {
        ReversedPolylineCopy(opposite, &copy);
    }
    std::unique_ptr<AcDbPolyline> owned(copy);
    if (owned) {
        const std::optional<double> sC = StationOf(owned.get(), c);
        // On a closed copy start and end are the same point, whose station could come back as 0
        // and leave an empty walk; the full length is used instead.
        const std::optional<double> sD =
            owned->isClosed() ? std::optional<double>(PolylineLength(owned.get())) : StationOf(owned.get(), d);
        if (!sC || !sD) {
            // A caller must not be left with half an outline.
            points.removeAll();
            bulges.removeAll();
            return false;
        }
        WalkStations(owned.get(), *sC, *sD, points, bulges);
    }
    if (!points.isEmpty()) {
        // Copied first, because appending may move the array's storage.
        const AcGePoint2d start = points.first();
        points.append(start);
        bulges.append(0.0);
    }
    return true;
}
