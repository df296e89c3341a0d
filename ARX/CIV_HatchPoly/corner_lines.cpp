/*
 * Finds the direction of the corner lines at the reference vertices between two stations, runs
 * them across the strip to the opposite edge, then cuts back lines that cross one another. A
 * closed polygon of the whole strip tells which side of the reference is inside, and the bulges on
 * both sides of a vertex choose the direction. The lines must all exist before the crossing pass
 * starts, as it goes over them in pairs and moves their end points. A record owns its two lines
 * until ClearAngleBisectors frees them, so no two records may share one.
 */
#include "corner_lines.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "edge_pairing.h"
#include "hatch_geometry.h"
#include "polyline_stations.h"

namespace {

constexpr double kFar = 1e7;  // half-length of a line taken as without end

AcGeVector3d Turned(const AcGeVector3d& v, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return AcGeVector3d(c * v.x - s * v.y, s * v.x + c * v.y, 0.0);
}

AcGeVector3d Unit(const AcGeVector3d& v)
{
    const double len = std::hypot(v.x, v.y);
    return len > 0.0 ? AcGeVector3d(v.x / len, v.y / len, 0.0) : v;
}

// a turned toward b by half the angle between them, keeping a's length.
AcGeVector3d HalfWayTo(const AcGeVector3d& a, const AcGeVector3d& b)
{
    // The sweep is counterclockwise from a, so a value over pi means the shorter way is clockwise:
    // 270 degrees turns a by (360 - 270) / 2 = 45 degrees clockwise.
    const double ccw = SweepAngle(a, b, true);
    if (ccw <= std::numbers::pi)
        return Turned(a, ccw / 2.0);
    return Turned(a, -(2.0 * std::numbers::pi - ccw) / 2.0);
}

// Hits of the line through p along dir (without end) on the polyline.
HatchPointList LineHits(const AcGePoint3d& p, const AcGeVector3d& dir, const PolylineSegmentIndex& polyline)
{
    HatchPointList hits;
    const AcGeVector3d u = Unit(dir);
    IntersectSegmentWithPolyline(p - kFar * u, p + kFar * u, polyline, hits, true, 1e-6);
    return hits;
}

bool NearestAlong(const AcGePoint3d& p, const AcGeVector3d& dir, const HatchPointList& hits, AcGePoint3d& out)
{
    double dist = -1.0;
    return NearestPointInDirection(p, hits, dir, out, dist);
}

AcDbLine* LineInto(const AcGePoint3d& v, const AcGeVector3d& d, const PolylineSegmentIndex& opposite, bool& missed)
{
    const HatchPointList hits = LineHits(v, d, opposite);
    // Without a hit the line ends at v + d, and the callers record the miss as bShortened.
    missed = hits.isEmpty();
    AcGePoint3d end = v + d;
    AcGePoint3d hit;
    if (NearestAlong(v, d, hits, hit))
        end = hit;
    return new AcDbLine(v, end);
}

AcDbLine* CopyLine(const AcDbLine* line)
{
    // A record may have no continuation, so null is copied as null.
    return line ? new AcDbLine(line->startPoint(), line->endPoint()) : nullptr;
}

// None when the host could not place an end of the strip.
std::unique_ptr<AcDbPolyline> StripPolygon(const AcDbPolyline* reference, const AcDbPolyline* opposite)
{
    double rs = 0.0, re = 0.0, os = 0.0, oe = 0.0;
    reference->getStartParam(rs);
    reference->getEndParam(re);
    opposite->getStartParam(os);
    opposite->getEndParam(oe);
    AcArray<AcGePoint2d> points;
    AcArray<double> bulges;
    // The parameters span both edges from end to end, not just the hatched stretch, so the inside
    // tests below hold for the whole strip.
    if (!BuildStripBoundary(reference, rs, re, opposite, os, oe, points, bulges))
        return nullptr;
    auto strip = std::make_unique<AcDbPolyline>(unsigned(points.length()));
    for (int i = 0; i < points.length(); ++i)
        strip->addVertexAt(unsigned(i), points[i], bulges[i]);
    strip->setClosed(true);
    return strip;
}

}  // namespace

bool BuildAngleBisectors(AcDbPolyline* reference, AcDbPolyline* opposite, double d1, double d2,
                         AngleBisectorList& corners)
{
    const auto strip = StripPolygon(reference, opposite);
    if (!strip)
        return false;
    const PolylineSegmentIndex stripIndex(strip.get());
    const PolylineSegmentIndex oppositeIndex(opposite);
    const bool closed = reference->isClosed();
    const double length = PolylineLength(reference);
    const auto& v = reference->vertexData();
    const unsigned int n = unsigned(v.size());
    for (unsigned int i = 0; i < n; ++i) {
        const double s = StationOfVertex(reference, i);
        // On an open reference a vertex at the start of the hatch gets no line. A closed one keeps
        // vertex 0, a real corner between its last and first segments.
        if (!closed && s < d1 + 1e-6)
            continue;
        if (!(s < d2 - 1e-6))
            break;
        const AcGePoint3d vertex = VertexAt(reference, i);
        // The direction jumps at a vertex, so the tangents are read just before and just after it.
        // Vertex 0 of a closed reference of length 40 is read at 39.999999, on the closing
        // segment, and at 0.000001.
        const double before = (closed && s < 1e-6) ? length - 1e-6 : s - 1e-6;
        const AcGeVector3d ta = DerivAtStation(reference, before);
        const AcGeVector3d tb = DerivAtStation(reference, s + 1e-6);
        const AcGeVector3d na(-ta.y, ta.x, 0.0);
        const AcGeVector3d nb(-tb.y, tb.x, 0.0);
        const AcGeVector3d b = Unit(HalfWayTo(na, nb));
        // -1 when the left-hand bisector points into the strip, 1 when the strip lies on the
        // right. From here on, sense times a bulge is negative when that arc's centre lies on the
        // strip's side: strip on the left and bulge 0.5 give -0.5.
        const int sense = IsPointInsidePolyline(vertex, b, stripIndex) ? -1 : 1;
        const double bp = i > 0 ? v[i - 1].bulge : (closed ? v[n - 1].bulge : 0.0);
        const double bn = v[i].bulge;
        AcGeVector3d d = b;
        if (bp == 0.0 && bn == 0.0) {
            if (LineHits(vertex, b, oppositeIndex).isEmpty())
                continue;  // a bisector that never meets the opposite edge
        } else if (bp == 0.0 || bn == 0.0) {
            // Where an arc meets a straight segment, the arc's own normal is taken if its centre
            // lies on the strip's side, else the bisector.
            d = sense * bp < 0.0 ? na : (sense * bn < 0.0 ? nb : b);
        } else if (bp * bn >= 0.0) {
            // Two arcs that both have their centres on the strip's side get one line along each
            // normal. The first is recorded here, the second by the common code below, both at the
            // same station.
            if (sense * bp < 0.0) {
                const AcGeVector3d extra = sense > 0 ? -na : na;
                bool missed = false;
                auto* record = new tAngleBisector;
                record->dStation = s;
                record->pLine = LineInto(PointAtStation(reference, s), extra, oppositeIndex, missed);
                record->bShortened = missed;
                corners.Add(record);
                d = nb;
            }
        } else {
            // The arcs bend opposite ways, so just one has its centre on the strip's side, and its
            // normal is used.
            d = sense * bp >= 0.0 ? nb : na;
        }
        // The directions were built from left normals and must be turned round when the strip lies
        // on the right.
        if (sense > 0)
            d = -d;
        bool missed = false;
        auto* record = new tAngleBisector;
        record->dStation = s;
        record->pLine = LineInto(vertex, d, oppositeIndex, missed);
        record->bShortened = missed;
        corners.Add(record);
    }

    // Lines whose boxes lie apart by more than the tolerance cannot cross;
    // the boxes follow the lines as they are shortened.
    struct Box {
        double x0, y0, x1, y1;
    };
    auto boxOf = [](const AcDbLine* line) {
        const AcGePoint3d a = line->startPoint(), e = line->endPoint();
        return Box{std::min(a.x, e.x), std::min(a.y, e.y), std::max(a.x, e.x), std::max(a.y, e.y)};
    };
    std::vector<Box> boxes;
    double maxAbs = 0.0;
    for (INT_PTR i = 0; i < corners.GetSize(); ++i) {
        boxes.push_back(boxOf(corners[i]->pLine));
        const Box& b = boxes.back();
        maxAbs = std::max({maxAbs, std::fabs(b.x0), std::fabs(b.y0), std::fabs(b.x1), std::fabs(b.y1)});
    }
    // The slack grows with the coordinates, as rounding does: about 0.000004 near the origin,
    // about 0.005 at 5,000,000.
    const double apart = 4e-6 + 1e-9 * (1.0 + maxAbs);
    for (INT_PTR i = 1; i < corners.GetSize(); ++i) {
        for (INT_PTR j = 0; j < i; ++j) {
            const Box& bi = boxes[size_t(i)];
            const Box& bj = boxes[size_t(j)];
            if (bj.x0 > bi.x1 + apart || bi.x0 > bj.x1 + apart || bj.y0 > bi.y1 + apart || bi.y0 > bj.y1 + apart)
                continue;
            tAngleBisector* ri = corners[i];
            tAngleBisector* rj = corners[j];
            // Two lines from one vertex meet at their common start and would be cut down to
            // nothing there.
            if (std::fabs(ri->dStation - rj->dStation) < 1e-6)
                continue;
            AcGePoint3d x;
            if (IntersectSegments2d(ri->pLine->startPoint(), ri->pLine->endPoint(), rj->pLine->startPoint(),
                                    rj->pLine->endPoint(), x, false, 1e-6) != 1)
                continue;
            if (!IsPointInsidePolyline(x, AcGeVector3d(1.0, 1.0, 0.0), stripIndex))
                continue;
            // Pairs tested later see the lines already shortened, so the order of the two loops
            // affects the result.
            ri->pLine->setEndPoint(x);
            rj->pLine->setEndPoint(x);
            boxes[size_t(i)] = boxOf(ri->pLine);
            boxes[size_t(j)] = boxOf(rj->pLine);
            ri->bShortened = rj->bShortened = true;
            const AcGeVector3d ga = ri->pLine->startPoint() - x;
            const AcGeVector3d gb = rj->pLine->startPoint() - x;
            // Halfway between the directions back to the two starts lies the axis on which the
            // joined corner runs on. LineHits searches it both ways, so its sign does not matter.
            const AcGeVector3d c = HalfWayTo(AcGeVector3d(ga.x, ga.y, 0.0), AcGeVector3d(gb.x, gb.y, 0.0));
            AcGePoint3d e;
            if (NearestAlong(x, AcGeVector3d(0.0, 0.0, 0.0), LineHits(x, c, oppositeIndex), e)) {
                // An earlier crossing may have left a continuation. Each record gets a line of its
                // own, because each deletes its own.
                delete ri->pContinuation;
                delete rj->pContinuation;
                ri->pContinuation = new AcDbLine(x, e);
                rj->pContinuation = new AcDbLine(x, e);
            }
        }
    }

    // With both edges closed the walk ends where it began, so the first record is repeated at the
    // full length. Its lines are copied so that each is freed once.
    if (closed && opposite->isClosed() && corners.GetSize() > 0) {
        const tAngleBisector* first = corners[0];
        auto* record = new tAngleBisector;
        record->bDraw = true;
        record->dStation = length;
        record->bShortened = first->bShortened;
        record->pLine = CopyLine(first->pLine);
        record->pContinuation = CopyLine(first->pContinuation);
        corners.Add(record);
    }
    return true;
}

void ClearAngleBisectors(AngleBisectorList& corners)
{
    // Lines handed to the drawing were taken out of their records.
    for (INT_PTR i = 0; i < corners.GetSize(); ++i) {
        // A line handed over must be null in its record by now: deleting null does nothing, while
        // a pointer left behind would free an entity the drawing holds.
        delete corners[i]->pLine;
        delete corners[i]->pContinuation;
        delete corners[i];
    }
    corners.RemoveAll();
}
