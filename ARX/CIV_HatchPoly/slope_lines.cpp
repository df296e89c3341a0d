/*
 * Draws the slope lines between a reference polyline and the opposite one, alternately long and
 * short. Without m_perpendicularLines, createLines takes station pairs from BuildStationPairs and
 * spreads the lines in proportion within each interval; otherwise it sends a normal out from each
 * station and ends it on the nearest corner line or opposite edge. The hatch lines gather in a
 * list and reach addEntity only after the layout is done, so a failure midway can still free them.
 */
#include "slope_lines.h"

#include <cmath>
#include <optional>

#include "corner_lines.h"
#include "hatch_geometry.h"
#include "hatch_poly.h"
#include "polyline_stations.h"

namespace {

// Needs a first pair in the list. A vertex whose opposite station does not advance opens no new
// interval but stretches the last one, so y never falls. With (0, 0) and (10, 5) in the list,
// adding (15, 4) leaves (0, 0) and (15, 5).
void AddPair(AcArray<AcGePoint2d>& pairs, double t, double s)
{
    if (!(t > pairs.last().x + 1e-6))
        return;
    if (s >= pairs.last().y + 1e-6)
        pairs.append(AcGePoint2d(t, s));
    else
        pairs.last().x = t;
}

double Dist2d(const AcGePoint3d& a, const AcGePoint3d& b) { return std::hypot(b.x - a.x, b.y - a.y); }

AcGeVector3d Unit(const AcGeVector3d& v)
{
    const double len = std::hypot(v.x, v.y);
    return len > 0.0 ? AcGeVector3d(v.x / len, v.y / len, 0.0) : AcGeVector3d(0.0, 0.0, 0.0);
}

AcDbLine* NewLine(const AcGePoint3d& a, const AcGePoint3d& b)
{
    return new AcDbLine(AcGePoint3d(a.x, a.y, 0.0), AcGePoint3d(b.x, b.y, 0.0));
}

bool CrossesLine(const AcGePoint3d& p, const AcGePoint3d& q, const AcDbLine* line)
{
    AcGePoint3d hit;
    return IntersectSegments2d(p, q, line->startPoint(), line->endPoint(), hit, false, 1e-6) == 1;
}

}  // namespace

bool BuildStationPairs(const AcDbPolyline* reference, const AcDbPolyline* opposite, double d1, double d2,
                       AcArray<AcGePoint2d>& pairs)
{
    pairs.removeAll();
    const std::optional<double> first = StationOf(opposite, PointAtStation(reference, d1));
    if (!first)
        return false;
    pairs.append(AcGePoint2d(d1, *first));
    for (unsigned int i = 0; i < reference->numVerts(); ++i) {
        const double t = StationOfVertex(reference, i);
        if (!(t > d1 + 1e-6))
            continue;
        if (t >= d2 - 1e-6)
            break;
        const std::optional<double> s = StationOf(opposite, VertexAt(reference, i));
        if (!s)
            return false;
        AddPair(pairs, t, *s);
    }
    // The end of a closed reference is also its start, so projecting it could give an opposite
    // station near 0. The two full lengths are paired instead, and d2 only limits the vertices
    // taken above.
    if (reference->isClosed()) {
        AddPair(pairs, PolylineLength(reference), PolylineLength(opposite));
        return true;
    }
    const std::optional<double> last = StationOf(opposite, PointAtStation(reference, d2));
    if (!last)
        return false;
    AddPair(pairs, d2, *last);
    return true;
}

bool CHatchPoly::createLines(AcDbPolyline* reference, AcDbPolyline* opposite, double& d1, double& d2,
                             AcGePoint3d& p1, AcGePoint3d& p2, AngleBisectorList& corners)
{
    double density = 0.0, longScale = 0.0, shortScale = 0.0;
    // Without numbers nothing is drawn, yet the result is true: false is kept for a point the host
    // could not place.
    if (!readNumbers(density, longScale, shortScale))
        return true;
    HatchLineList lines;
    bool longLine = true;
    double lastReference = -1.0;
    double lastOpposite = -1.0;
    double step = density;

    if (!m_perpendicularLines) {
        AcArray<AcGePoint2d> pairs;
        if (!BuildStationPairs(reference, opposite, d1, d2, pairs))
            return false;
        HatchPointList referencePoints, oppositePoints;
        double t = d1;
        double carryR = 0.0;
        if (!m_variableHatchDensity) {
            double carryO = 0.0;
            for (int k = 0; k + 1 < pairs.length(); ++k) {
                // carryR is how far the last step overshot the interval before, which keeps the
                // spacing even across interval borders.
                t = pairs[k].x + carryR;
                int n = 0;
                while (t < pairs[k + 1].x) {
                    referencePoints.append(PointAtStation(reference, t));
                    ++n;
                    t += density;
                }
                carryR = t - pairs[k + 1].x;
                if (n > 0) {
                    // The opposite side gets as many points as the reference. With density 2 and
                    // pairs (0, 0) and (5, 10), t takes 0, 2 and 4, so n is 3 and the spacing
                    // 3.33; carryR becomes 1.
                    const double spacing = std::fabs((pairs[k + 1].y - (pairs[k].y + carryO)) / n);
                    double u = pairs[k].y + carryO;
                    // Without the 1e-6, rounding could let in one point more than n, and unequal
                    // counts draw no lines at all below. A spacing of 0 would never end the loop.
                    while (u < pairs[k + 1].y - 1e-6 && spacing > 0.0) {
                        oppositePoints.append(PointAtStation(opposite, u));
                        u += spacing;
                    }
                    carryO = u - pairs[k + 1].y;
                }
            }
        } else {
            double w0 = Dist2d(PointAtStation(reference, d1), p1);
            // The starting width is the measure for later steps; it is at least the density, so a
            // start in a narrow tip does not inflate them.
            if (w0 < density)
                w0 = density;
            for (int k = 0; k + 1 < pairs.length(); ++k) {
                double u = pairs[k].y;
                const double first = pairs[k].x + carryR;
                t = first;
                while (t < pairs[k + 1].x) {
                    const AcGePoint3d p = PointAtStation(reference, t);
                    referencePoints.append(p);
                    if (std::fabs(t - first) > 1e-6) {
                        // t - step is the station before, so m counts the steps from there to the
                        // interval's end. For an interval of 10 against 20 with step 2, the second
                        // line has m = 5 and u moves by 20 / 6 = 3.33.
                        const double m = std::floor((pairs[k + 1].x - (t - step)) / step);
                        u += (pairs[k + 1].y - u) / (m + 1.0);
                    }
                    const AcGePoint3d q = PointAtStation(opposite, u);
                    oppositePoints.append(q);
                    const double ratio = Dist2d(p, q) / w0;
                    // The step grows with the width: density 2, w0 5 and a width of 10 give 4. The
                    // lower limit keeps t moving where the curves meet and the width is 0.
                    step = ratio >= 0.01 ? ratio * density : density * 0.01;
                    t += step;
                }
                carryR = t - pairs[k + 1].x;
            }
        }
        lastReference = t - step;
        if (!oppositePoints.isEmpty()) {
            p1 = oppositePoints.first();
            p2 = oppositePoints.last();
        }
        if (referencePoints.length() == oppositePoints.length()) {
            for (int i = 0; i < referencePoints.length(); ++i) {
                // A cut line starts on the opposite edge, a fill line on the reference, and the
                // scale shortens it at the far end.
                const AcGePoint3d& a = m_cut ? oppositePoints[i] : referencePoints[i];
                const AcGePoint3d& b = m_cut ? referencePoints[i] : oppositePoints[i];
                const double scale = longLine ? longScale : shortScale;
                lines.Add(NewLine(a, a + scale * (b - a)));
                longLine = !longLine;
            }
        }
    } else {
        INT_PTR k = 0;
        double w0 = 0.0;
        double s = -1.0;
        const PolylineSegmentIndex oppositeIndex(opposite);
        const PolylineSegmentIndex referenceIndex(reference);
        // The step is read after the body, so a width measured at one station sets the distance to
        // the next. A station without a line leaves the step as it was.
        for (double t = d1; t <= d2; t += step) {
            const AcGePoint3d p = PointAtStation(reference, t);
            const AcGeVector3d tangent = Unit(DerivAtStation(reference, t));
            const AcGeVector3d n(-tangent.y, tangent.x, 0.0);
            const AcGePoint3d a = p + 100000.0 * n;
            const AcGePoint3d b = p - 100000.0 * n;
            HatchPointList candidates;
            if (m_considerAngleBisectors) {
                // k stops at the first corner at or beyond t and never goes back, which needs
                // corners sorted by dStation. Only this corner and the one before it are tested.
                while (k < corners.GetSize() && corners[k]->dStation < t)
                    ++k;
                for (INT_PTR r : {k, k - 1}) {
                    if (r < 0 || r >= corners.GetSize())
                        continue;
                    for (const AcDbLine* line : {corners[r]->pLine, corners[r]->pContinuation}) {
                        AcGePoint3d hit;
                        if (line && IntersectSegments2d(a, b, line->startPoint(), line->endPoint(), hit, false,
                                                        1e-6) == 1)
                            candidates.append(hit);
                    }
                }
            }
            // Candidates before this index lie on corner lines, those from it on lie on the
            // opposite edge.
            const int cornerHits = candidates.length();
            // Kept apart from the corner hits: where a corner line ends on the
            // opposite edge, its hit there would hide the edge's own.
            HatchPointList edgeHits;
            IntersectSegmentWithPolyline(a, b, oppositeIndex, edgeHits, true, 1e-6);
            candidates.append(edgeHits);

            // Gives the distance to the nearest candidate on one side, or -1 when there is none or
            // when testing p to q against the reference does not give 1; p itself lies on that
            // reference.
            auto nearestValid = [&](const AcGeVector3d& dir, AcGePoint3d& q) {
                double dist = -1.0;
                if (!NearestPointInDirection(p, candidates, dir, q, dist))
                    return -1.0;
                HatchPointList crossings;
                if (IntersectSegmentWithPolyline(p, q, referenceIndex, crossings, true, 1e-6) != 1)
                    return -1.0;
                return dist;
            };
            AcGePoint3d q1, q2;
            const double dist1 = nearestValid(n, q1);
            const double dist2 = nearestValid(-n, q2);
            bool draw = true;
            AcGePoint3d q;
            int side = 0;
            if (dist1 <= -1e-6 && dist2 <= -1e-6) {
                draw = false;
            } else if (dist1 <= -1e-6 || (dist2 > -1e-6 && dist2 <= dist1)) {
                q = q2;
                side = 1;
            } else {
                q = q1;
                side = -1;
            }
            AcGePoint3d x;
            if (draw) {
                // x is the edge hit in the chosen direction. A line that stops at a corner line
                // still needs the opposite edge behind it, or it is not drawn.
                HatchPointList onOpposite;
                for (int i = cornerHits; i < candidates.length(); ++i)
                    onOpposite.append(candidates[i]);
                double dist = -1.0;
                draw = NearestPointInDirection(p, onOpposite, q - p, x, dist);
            }
            bool cornerFlag = false;
            AcGePoint3d u, w;
            if (draw) {
                if (Dist2d(q, x) >= 0.001) {
                    // q lies short of the edge, so it came from a corner line. The corner that
                    // holds q is marked for drawing, and u and w become its start and end in the
                    // drawing direction of the hatch lines.
                    auto takeCorner = [&](INT_PTR r) {
                        const AcDbLine* line = corners[r]->pLine;
                        AcGePoint3d onLine;
                        if (!line || line->getClosestPointTo(q, onLine) != Acad::eOk || Dist2d(onLine, q) >= 1e-6)
                            return false;
                        u = m_cut ? line->endPoint() : line->startPoint();
                        w = m_cut ? line->startPoint() : line->endPoint();
                        corners[r]->bDraw = true;
                        return true;
                    };
                    cornerFlag = (k > 0 && takeCorner(k - 1)) || (k < corners.GetSize() && takeCorner(k));
                } else {
                    const std::optional<double> onOpposite = StationOf(opposite, x);
                    if (!onOpposite) {
                        // These lines are not in the drawing yet, so they are freed here before
                        // giving up.
                        for (INT_PTR i = 0; i < lines.GetSize(); ++i)
                            delete lines[i];
                        return false;
                    }
                    s = *onOpposite;
                }
                // Lines may not run backwards on the opposite edge: after 12.0, a hit at 11.5 is
                // dropped. A line ending on a corner sets no s, so the station of the last edge
                // hit is compared.
                draw = lastOpposite - 1e-6 < s;
            }
            AcGePoint3d start, end;
            if (draw) {
                start = m_cut ? q : p;
                end = m_cut ? p : q;
                if (longLine) {
                    end = start + longScale * (end - start);
                } else if (!cornerFlag) {
                    end = start + shortScale * (end - start);
                } else {
                    // The short lines end level with the short-scale point of the corner line.
                    const AcGePoint3d m = u + shortScale * (w - u);
                    const AcGeVector3d dir = end - start;
                    const double dd = dir.x * dir.x + dir.y * dir.y;
                    // Projects m onto the line as a fraction of its length. From (0, 0) to (10, 0)
                    // with m at (4, 3) it is 0.4, and the line ends at (4, 0). Outside 0 to 1, a
                    // cut line is dropped and a fill line runs on to q.
                    const double along = dd > 0.0 ? ((m - start).x * dir.x + (m - start).y * dir.y) / dd : -1.0;
                    if (along >= -1e-9 && along <= 1.0 + 1e-9)
                        end = start + along * dir;
                    else if (m_cut)
                        draw = false;
                    else
                        end = q;
                }
            }
            if (draw && lines.GetSize() > 0) {
                // The full way from p to q is tested, not the shortened line. The last line may be
                // a short one that ends before the crossing, hence the one before it too; the
                // first matters when a closed reference comes round again.
                if (CrossesLine(p, q, lines[lines.GetSize() - 1]) || CrossesLine(p, q, lines[0]) ||
                    (lines.GetSize() >= 2 && CrossesLine(p, q, lines[lines.GetSize() - 2])))
                    draw = false;
            }
            if (draw) {
                lines.Add(NewLine(start, end));
                lastReference = t;
                lastOpposite = s;
                const double width = Dist2d(p, q);
                if (lines.GetSize() == 1) {
                    w0 = width < density ? density : width;
                } else if (m_variableHatchDensity) {
                    const double ratio = width / w0;
                    step = ratio >= 0.01 ? ratio * density : density * 0.01;
                }
                // The corner falls before the next station: at t = 10 with step 2, one at 11.5
                // gets its extra lines now, one at 12 waits.
                if (m_considerAngleBisectors && k < corners.GetSize() && corners[k]->dStation < t + step) {
                    if (m_cut)
                        createCutExtraLines(reference, opposite, t, step, longScale, shortScale, longLine, side,
                                            corners[k], lines);
                    else
                        createFillExtraLines(reference, opposite, t, step, longScale, shortScale, longLine, side,
                                             corners[k], lines);
                }
            }
            // Flips even when nothing was drawn, so long and short follow the stations.
            longLine = !longLine;
        }
        for (INT_PTR r = 0; r < corners.GetSize(); ++r) {
            if (corners[r]->bDraw && corners[r]->pLine) {
                AcDbLine* line = corners[r]->pLine;
                corners[r]->pLine = nullptr;  // the drawing owns it now, or it was freed
                addEntity(line);
            }
        }
    }

    // The caller gets back the last station that carried a line, or -1 when the perpendicular
    // layout drew none.
    d2 = lastReference;
    if (lastOpposite >= 0.0)
        p2 = PointAtStation(opposite, lastOpposite);
    // A station on a corner vertex gives a line of no length there: nothing to draw.
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        if (Dist2d(lines[i]->startPoint(), lines[i]->endPoint()) < 1e-6)
            delete lines[i];
        else
            addEntity(lines[i]);
    }
    for (INT_PTR r = 0; r < corners.GetSize(); ++r) {
        if (corners[r]->pContinuation) {
            AcDbLine* line = corners[r]->pContinuation;
            corners[r]->pContinuation = nullptr;
            addEntity(line);
        }
    }
    lines.RemoveAll();
    return true;
}
