/*
 * Fills the gap that opens between slope lines where the reference turns away from the hatch.
 * Positions are stepped along the corner line: outward with lines parallel to the normal before
 * the corner, then back inward with lines parallel to the normal after it. Long and short lines
 * take turns, and the longLine flag carries that rhythm in from the caller, through both halves
 * and out again. The end limits are set anew for each half before its lines are drawn. The new
 * lines go to the caller's list and then get layer and colour.
 */
#include <cmath>
#include <optional>

#include "corner_lines.h"
#include "hatch_geometry.h"
#include "hatch_poly.h"
#include "polyline_stations.h"

namespace {

AcGeVector3d Unit(const AcGeVector3d& v)
{
    const double len = std::hypot(v.x, v.y);
    return len > 0.0 ? AcGeVector3d(v.x / len, v.y / len, 0.0) : AcGeVector3d(0.0, 0.0, 0.0);
}

struct Segment {
    AcGePoint3d a, b;
};

std::optional<AcGePoint3d> LinesMeet(const Segment& s1, const Segment& s2)
{
    AcGePoint3d hit;
    // The segments count as lines without end, since callers pass p and p + n just to give a
    // direction.
    if (IntersectSegments2d(s1.a, s1.b, s2.a, s2.b, hit, true, 1e-6) < 0)
        return std::nullopt;
    return hit;
}

std::optional<AcGePoint3d> OppositeAlong(const AcGePoint3d& p, const AcGeVector3d& dir, const AcDbPolyline* opposite)
{
    const AcGeVector3d u = Unit(dir);
    HatchPointList hits;
    IntersectSegmentWithPolyline(p - 1e7 * u, p + 1e7 * u, opposite, hits, true, 1e-6);
    AcGePoint3d out;
    double dist = -1.0;
    if (!NearestPointInDirection(p, hits, dir, out, dist))
        return std::nullopt;
    return out;
}

// The wedge between the normals of the two segments at a corner turning
// away from the hatch, filled with lines parallel to each normal up to the
// corner line.
class Wedge {
public:
    Wedge(bool cut, const AcDbPolyline* opposite, double longScale, double shortScale, HatchLineList& lines)
        : m_cut(cut), m_opposite(opposite), m_long(longScale), m_short(shortScale), m_lines(lines)
    {
    }

    bool setUp(const AcDbPolyline* reference, double t, double step, int side, const tAngleBisector* corner)
    {
        const double bs = corner->dStation;
        m_a = PointAtStation(reference, bs - 1e-6);
        m_b = PointAtStation(reference, bs + 1e-6);
        const AcGeVector3d t1 = Unit(DerivAtStation(reference, bs - 1e-6));
        const AcGeVector3d t2 = Unit(DerivAtStation(reference, bs + 1e-6));
        if (t1.length() == 0.0 || t2.length() == 0.0 || !corner->pLine)
            return false;
        // The turn must lead away from the hatch by a sine of more than 0.01, a little over half a
        // degree. With side 1, going from (1, 0) to (0, 1) gives 1 and passes; the opposite turn
        // gives -1 and leaves no gap to fill.
        if (!(side * (t1.x * t2.y - t1.y * t2.x) > 0.01))
            return false;
        m_n1 = side * AcGeVector3d(t1.y, -t1.x, 0.0);
        m_n2 = side * AcGeVector3d(t2.y, -t2.x, 0.0);
        m_s = corner->pLine->startPoint();
        const AcGePoint3d e = corner->pLine->endPoint();
        m_len = std::hypot(e.x - m_s.x, e.y - m_s.y);
        m_v = Unit(e - m_s);
        const double a = side == 1 ? SweepAngle(m_n1, m_v, true) : SweepAngle(m_v, m_n1, true);
        // Dividing by the sine keeps the lines step apart, measured square to them. At 45 degrees
        // and a step of 1 the positions on the corner line are 1.414 apart.
        m_spacing = step / std::sin(a);
        // The next position, t + step, overshoots the corner and is carried on along the corner
        // line: t = 9.4, step 1 and a corner at 10 leave 0.4, which is 0.566 at 45 degrees.
        m_first = (t + step - bs) / std::sin(a);
        m_g = (bs - t) / std::sin(a);
        m_longLevel = (m_cut ? 1.0 - m_long : m_long) * m_len;
        m_shortLevel = (m_cut ? 1.0 - m_short : m_short) * m_len;
        // A spacing of zero would keep the loops from ending, and a sine of zero gives an infinite
        // one; both are refused before longLine or the list is touched.
        return m_spacing > 0.0 && std::isfinite(m_spacing);
    }

    void envelope(const AcGePoint3d& foot, const AcGeVector3d& n)
    {
        // Each limit runs from its level on the corner line to the same fraction of the line at
        // the foot, so line ends pass evenly from one to the other. If the foot's normal misses
        // the opposite edge, the limit stays square to n.
        const AcGePoint3d ml = m_s + m_longLevel * m_v;
        const AcGePoint3d ms = m_s + m_shortLevel * m_v;
        const AcGeVector3d across(-n.y, n.x, 0.0);
        m_longEnvelope = {ml, ml + across};
        m_shortEnvelope = {ms, ms + across};
        if (auto x = OppositeAlong(foot, n, m_opposite)) {
            if (m_cut) {
                m_longEnvelope.b = *x + m_long * (foot - *x);
                m_shortEnvelope.b = *x + m_short * (foot - *x);
            } else {
                m_longEnvelope.b = foot + m_long * (*x - foot);
                m_shortEnvelope.b = foot + m_short * (*x - foot);
            }
        }
    }

    // One wedge line at u along the corner line; beyondShort tells the fill
    // rules whether to skip the next position.
    void line(double u, const AcGeVector3d& n, bool& longLine, bool& beyondShort)
    {
        const AcGePoint3d p = m_s + u * m_v;
        // Set before any return, as the loops read it even when no line was added.
        beyondShort = u >= m_shortLevel;
        if (m_cut) {
            const auto y = OppositeAlong(p, n, m_opposite);
            if (!y)
                return;
            AcGePoint3d end = p;
            // Past the short level a cut line runs all the way to the corner line and leaves the
            // rhythm alone.
            if (u < m_shortLevel) {
                HatchPointList candidates;
                candidates.append(p);
                const Segment self{*y, p};
                if (!longLine) {
                    if (auto hit = LinesMeet(self, m_shortEnvelope))
                        candidates.append(*hit);
                } else if (u < m_longLevel) {
                    if (auto hit = LinesMeet(self, m_longEnvelope))
                        candidates.append(*hit);
                }
                double dist = -1.0;
                // Seen from the opposite edge, the nearer of the corner line and the limit ends
                // the line.
                NearestPointInDirection(*y, candidates, p - *y, end, dist);
                if (dist < 0.0)
                    end = p;
                longLine = !longLine;
            }
            add(*y, end);
            return;
        }
        std::optional<AcGePoint3d> end;
        const Segment self{p, p + n};
        auto toOppositeOrLong = [&]() {
            // At full length the opposite edge itself is the end, which follows its real shape
            // where a straight limit would not.
            return m_long >= 1.0 - 1e-6 ? OppositeAlong(p, n, m_opposite) : LinesMeet(self, m_longEnvelope);
        };
        if (beyondShort) {
            end = toOppositeOrLong();
        } else {
            end = longLine ? toOppositeOrLong() : LinesMeet(self, m_shortEnvelope);
            longLine = !longLine;
        }
        if (!end)
            return;
        // Only an end ahead of the line's start counts.
        HatchPointList one;
        one.append(*end);
        AcGePoint3d ahead;
        double dist = -1.0;
        if (NearestPointInDirection(p, one, n, ahead, dist))
            add(p, ahead);
    }

    void firstHalf(bool& longLine)
    {
        // The flag comes in as the kind of the line before the corner, so it is flipped to give
        // the next one.
        longLine = !longLine;
        for (double u = m_first; u < m_len; u += m_spacing) {
            bool beyond = false;
            line(u, m_n1, longLine, beyond);
            if (m_cut)
                continue;
            // Past the short level just the long lines remain, so every second position is left
            // out. With spacing 1, first position 1, short level 3.5 and length 8, starting long,
            // lines stand at 1, 2, 3, 5 and 7.
            if (beyond)
                u += m_spacing;
            else if (!longLine && u + m_spacing >= m_shortLevel)
                u += m_spacing;
        }
    }

    void secondHalf(bool& longLine)
    {
        const double dd = m_len - m_g;
        // A corner line a whole number of spacings long, up to rounding, starts at its end.
        const double m = std::floor(dd / m_spacing + 1e-9);
        // Taking off the remainder puts the positions at m_g plus whole spacings. With length 10,
        // m_g 0.5 and spacing 2 the rest is 1.5, so lines go at 8.5, 6.5, 4.5, 2.5 and 0.5 before
        // any are skipped.
        const double r = dd - m * m_spacing;
        longLine = true;
        for (double u = m_len - r; u >= 0.0; u -= m_spacing) {
            bool beyond = false;
            line(u, m_n2, longLine, beyond);
            if (m_cut || !beyond)
                continue;
            // The line just drawn was a long one. With the short level at 4, position 6.5 is
            // skipped after 8.5, and after 4.5 the flag is cleared so that 2.5 gets a short line.
            if (u - m_spacing >= m_shortLevel)
                u -= m_spacing;
            else
                longLine = false;
        }
    }

    AcGePoint3d m_a, m_b;
    AcGeVector3d m_n1, m_n2;

private:
    void add(const AcGePoint3d& a, const AcGePoint3d& b)
    {
        // The list receives a new line outside any database, flattened to z = 0.
        m_lines.Add(new AcDbLine(AcGePoint3d(a.x, a.y, 0.0), AcGePoint3d(b.x, b.y, 0.0)));
    }

    bool m_cut;
    const AcDbPolyline* m_opposite;
    double m_long, m_short;
    // Refers to the caller's list, which must outlive the wedge.
    HatchLineList& m_lines;
    AcGePoint3d m_s;
    AcGeVector3d m_v;
    double m_len = 0.0, m_spacing = 0.0, m_first = 0.0, m_g = 0.0;
    double m_longLevel = 0.0, m_shortLevel = 0.0;
    Segment m_longEnvelope, m_shortEnvelope;
};

bool FillWedge(bool cut, AcDbPolyline* reference, AcDbPolyline* opposite, double t, double step, double longScale,
               double shortScale, bool& longLine, int side, tAngleBisector* corner, HatchLineList& lines)
{
    if (!corner)
        return false;
    Wedge wedge(cut, opposite, longScale, shortScale, lines);
    if (!wedge.setUp(reference, t, step, side, corner))
        return false;
    wedge.envelope(wedge.m_a, wedge.m_n1);
    wedge.firstHalf(longLine);
    corner->bDraw = true;
    // The limits still belong to the first normal and must be rebuilt before the second half uses
    // them.
    wedge.envelope(wedge.m_b, wedge.m_n2);
    wedge.secondHalf(longLine);
    // Each alternating line leaves the flag set for the one after it; flipping it back hands the
    // caller the kind of the last line, as firstHalf expects on entry.
    longLine = !longLine;
    return true;
}

}  // namespace

bool CHatchPoly::createCutExtraLines(AcDbPolyline* reference, AcDbPolyline* opposite, double t, double step,
                                     double longScale, double shortScale, bool& longLine, int side,
                                     tAngleBisector* corner, HatchLineList& lines)
{
    const INT_PTR before = lines.GetSize();
    const bool done =
        FillWedge(true, reference, opposite, t, step, longScale, shortScale, longLine, side, corner, lines);
    // Starts at the old size, so lines already in the list keep their layer and colour. Colour
    // index 256 means by layer.
    for (INT_PTR i = before; i < lines.GetSize(); ++i) {
        lines[i]->setLayer(m_layer);
        lines[i]->setColorIndex(256);
    }
    return done;
}

bool CHatchPoly::createFillExtraLines(AcDbPolyline* reference, AcDbPolyline* opposite, double t, double step,
                                      double longScale, double shortScale, bool& longLine, int side,
                                      tAngleBisector* corner, HatchLineList& lines)
{
    const INT_PTR before = lines.GetSize();
    // Same steps as for a cut, but the lines start at the corner line and run toward the opposite
    // edge.
    const bool done =
        FillWedge(false, reference, opposite, t, step, longScale, shortScale, longLine, side, corner, lines);
    for (INT_PTR i = before; i < lines.GetSize(); ++i) {
        lines[i]->setLayer(m_layer);
        lines[i]->setColorIndex(256);
    }
    return done;
}
