/*
 * Turns the lines, arcs and spirals of a host alignment into taxel records and, when a point list
 * is set, into a polyline whose vertices carry the bulge of the following segment in z. line, arc
 * and spiral each build a record and pass it to keep, which drops very short ones; a dropped
 * element adds no points either. The three rules then correct the end of the record list, counting
 * back from the newest record, so they depend on the elements arriving in alignment order.
 */
#include "element_reader.h"

#include <algorithm>
#include <cmath>

#include "acad/gecontext.h"

namespace civlib {

namespace {

// Also serves as the limit below which a radius counts as none and two spiral ends count as
// meeting.
constexpr double kShortest = 0.0005;  // elements below this length are dropped
constexpr double kJoin = 0.001;       // vertices closer than this are one

// The host reports an infinite radius as a huge number.
double finiteOrZero(double r)
{
    return std::fabs(r) > 1e308 ? 0.0 : r;
}

// Positions only; directions are kept separately in the record.
XY startOf(const taxel& t) { return {t.startX, t.startY}; }
XY endOf(const taxel& t) { return {t.endX, t.endY}; }

}  // namespace

// Stores a heap copy that the list holds as a raw pointer, so whoever removes a record must delete
// it. lastKept_ is set even without a list, and a length that is not a number fails the comparison
// and is dropped.
bool ElementReader::keep(const taxel& t)
{
    lastKept_ = t.length >= kShortest;
    if (!lastKept_)
        return false;
    if (elements_)
        elements_->Add(new taxel(t));
    return true;
}

// Skips a point that coincides with the last vertex, which keeps that vertex and any bulge already
// in its z.
void ElementReader::appendPoint(XY p)
{
    if (points_->isEmpty() || distance({points_->last().x, points_->last().y}, p) > kJoin)
        points_->append(AcGePoint3d(p.x, p.y, 0.0));
}

// Counts from the end: 0 is the newest record, 2 the third newest. The caller must have checked
// that the list exists and is long enough.
taxel* ElementReader::record(int fromEnd) const
{
    return static_cast<taxel*>(elements_->GetAt(elements_->GetSize() - 1 - fromEnd));
}

void ElementReader::line(const HostLine& line)
{
    taxel t;
    t.type = 0;
    t.startX = line.start.x;
    t.startY = line.start.y;
    t.endX = line.end.x;
    t.endY = line.end.y;
    // The length the host stores: the distance of the end points carries the
    // rounding of survey coordinates, so a straight typed 1400 m long would
    // measure 1400.000000002 m.
    t.length = line.length >= 0.0 && std::isfinite(line.length) ? line.length : distance(line.start, line.end);
    t.startDirection = t.endDirection = segmentDirection(line.start, line.end);
    if (!keep(t) || !points_)
        return;
    appendPoint(line.start);
    points_->append(AcGePoint3d(line.end.x, line.end.y, 0.0));
}

void ElementReader::arc(const HostArc& arc)
{
    taxel t;
    t.type = 1;
    t.startX = arc.start.x;
    t.startY = arc.start.y;
    t.endX = arc.end.x;
    t.endY = arc.end.y;
    t.startDirection = directionFromHostBearing(arc.startBearing);
    t.endDirection = directionFromHostBearing(arc.endBearing);
    t.length = arc.length;
    // A negative radius means a clockwise turn, the convention that spiralRecord follows too.
    t.radius = arc.clockwise ? -arc.radius : arc.radius;
    if (!keep(t) || !points_)
        return;
    const double h = distance(arc.start, arc.end) / 2;
    const double m = std::fabs(t.radius);
    double bulge = 0.0;
    if (h > 0) {
        // The max guards against rounding that makes half the chord slightly longer than the
        // radius, which would put a negative number under the root.
        const double rise = std::sqrt(std::max(0.0, t.radius * t.radius - h * h));
        // The bulge is the arc's rise over half its chord, the tangent of a quarter of the angle.
        // With radius 100 and chord 100, h is 50 and rise 86.6: below half a turn this gives 13.4
        // / 50 = 0.268 for 60 degrees, otherwise 186.6 / 50 = 3.732 for 300 degrees.
        bulge = (t.length / m < kPi ? m - rise : m + rise) / h;
    }
    if (t.radius < 0)
        bulge = -bulge;
    // The bulge belongs to the vertex where the arc starts. If the former element ended there,
    // that vertex is reused and its z set; a second vertex on the spot would add a segment of no
    // length.
    if (points_->isEmpty() || distance({points_->last().x, points_->last().y}, arc.start) > kJoin)
        points_->append(AcGePoint3d(arc.start.x, arc.start.y, bulge));
    else
        points_->last().z = bulge;
    points_->append(AcGePoint3d(arc.end.x, arc.end.y, 0.0));
}

// Fills type 2 for a spiral that enters a curve and 3 for one that leaves it. For the first two
// roles radius is taken at the curve end and radius2 at the other, where 0 stands for a straight.
taxel ElementReader::spiralRecord(const HostSpiral& s, SpiralRole role)
{
    taxel t;
    t.spiralType = s.definition;
    t.startX = s.start.x;
    t.startY = s.start.y;
    t.endX = s.end.x;
    t.endY = s.end.y;
    t.startDirection = directionFromHostBearing(s.startBearing);
    t.endDirection = directionFromHostBearing(s.endBearing);
    t.length = s.length;
    const double rIn = finiteOrZero(s.radiusIn);
    const double rOut = finiteOrZero(s.radiusOut);
    switch (role) {
    case SpiralRole::Entering:
        t.type = 2;
        t.radius = rOut;
        t.radius2 = !s.compound && rIn < kShortest ? 0.0 : rIn;
        break;
    case SpiralRole::Leaving:
        t.type = 3;
        t.radius = rIn;
        t.radius2 = !s.compound && rOut < kShortest ? 0.0 : rOut;
        break;
    case SpiralRole::General:
        // The smaller radius goes to radius and decides the type: from 500 in to 300 out gives
        // type 2 with radius 300 and radius2 500.
        if (s.compound) {
            t.type = rIn > rOut ? 2 : 3;
            t.radius = std::min(rIn, rOut);
            t.radius2 = std::max(rIn, rOut);
        } else if (s.direction == 2) {
            t.type = rOut >= kShortest && rOut <= rIn ? 2 : 3;
            t.radius = t.type == 3 ? rIn : rOut;
            t.radius2 = t.type == 3 ? rOut : rIn;
            if (rOut < kShortest)
                t.radius2 = 0.0;
        } else {
            t.type = rIn >= kShortest && rIn <= rOut ? 3 : 2;
            t.radius = t.type == 2 ? rOut : rIn;
            t.radius2 = t.type == 2 ? rIn : rOut;
            if (rIn < kShortest)
                t.radius2 = 0.0;
        }
        break;
    }
    // Comes last because the comparisons above need radii without a sign.
    if (s.turn == 2) {
        t.radius = -t.radius;
        t.radius2 = -t.radius2;
    }
    return t;
}

void ElementReader::spiral(const HostSpiral& s, SpiralRole role)
{
    const taxel t = spiralRecord(s, role);
    if (!keep(t) || !points_)
        return;
    spiralPoints(t, s.startStation);
}

// The spiral as a chain of arcs through points of the alignment: each arc
// starts tangent to the one before (the first to the spiral's start
// direction) and ends on the alignment.
void ElementReader::spiralPoints(const taxel& t, double s0)
{
    // Pieces are about 5 m long, but never fewer than ten: a 120 m spiral gets 24 arcs of 5 m, a
    // 30 m one 10 arcs of 3 m.
    const int n = std::max(10, static_cast<int>(std::floor(t.length / 5)));
    const double step = t.length / n;
    XY previous;
    XY centre;
    // Stations s0, s0 + step, ... up to the spiral's end, which is taken
    // exactly so that the last spiral of an alignment stays on it.
    for (int k = 0; k <= n; ++k) {
        const double s = k == n ? s0 + t.length : s0 + k * step;
        XY p;
        if (!pointAt_ || !pointAt_(s, p))
            continue;
        if (k > 0) {
            const double m = distance(previous, p);
            const XY mid{(previous.x + p.x) / 2, (previous.y + p.y) / 2};
            double across = segmentDirection(previous, p) + kPi / 2;
            if (across >= kTwoPi)
                across -= kTwoPi;
            // The centre of a tangent arc lies on the normal at its start. For the first arc that
            // normal comes from the spiral's start direction, later from the line to the former
            // arc's centre, which is what keeps neighbouring arcs tangent.
            const double radial = k == 1 ? t.startDirection + kPi / 2 : segmentDirection(previous, centre);
            XY c;
            // The centre is where the chord's perpendicular bisector meets that normal. Its
            // distance l to the start is the radius, and the bulge is again rise over half the
            // chord, here for an arc below half a turn.
            if (intersectLines(mid, across, previous, radial, c)) {
                const double l = distance(c, previous);
                double bulge = (l - std::sqrt(std::max(0.0, l * l - m * m / 4))) / (m / 2);
                if (t.radius < 0)
                    bulge = -bulge;
                // Has to happen before p is appended, while the last vertex is still the start of
                // this arc. A bulge close to zero is left out and the piece stays straight.
                if (std::fabs(bulge) >= 1e-9 && !points_->isEmpty())
                    points_->last().z = bulge;
                centre = c;
            }
        }
        appendPoint(p);
        previous = p;
    }
}

// Drops the arc between an entering and a leaving spiral when the two spirals already meet, so
// that no arc of practically no length remains. It acts only when these three are the newest
// records.
void ElementReader::arcRule()
{
    if (!elements_ || elements_->GetSize() <= 2)
        return;
    const taxel* in = record(2);
    const taxel* out = record(0);
    if (in->type != 2 || record(1)->type != 1 || out->type != 3)
        return;
    if (std::fabs(in->endX - out->startX) < kShortest && std::fabs(in->endY - out->startY) < kShortest) {
        // Delete first, then remove: the list holds bare pointers, and record(1) would name
        // another element after the removal.
        delete record(1);
        elements_->RemoveAt(elements_->GetSize() - 2);
    }
}

// The counterpart for a line between a leaving and an entering spiral: it is removed when the
// spirals meet, and otherwise its ends are moved exactly onto theirs.
void ElementReader::tangentRule()
{
    if (!elements_ || elements_->GetSize() <= 2)
        return;
    const taxel* out = record(2);
    taxel* tangent = record(1);
    const taxel* in = record(0);
    if (out->type != 3 || tangent->type != 0 || in->type != 2)
        return;
    if (std::fabs(out->endX - in->startX) < kShortest && std::fabs(out->endY - in->startY) < kShortest) {
        delete tangent;
        elements_->RemoveAt(elements_->GetSize() - 2);
        return;
    }
    const XY from = endOf(*out);
    const XY to = startOf(*in);
    // A line that joins the spirals keeps the length the host stores; only
    // one whose ends are elsewhere is measured anew.
    const double magnitude = std::max({std::fabs(from.x), std::fabs(from.y), std::fabs(to.x), std::fabs(to.y)});
    const double tolerance = AcGeContext::gTol.equalPointAt(magnitude);
    // Must be worked out before the assignments below, which overwrite the line's own ends.
    const bool joins = distance(from, startOf(*tangent)) <= tolerance && distance(to, endOf(*tangent)) <= tolerance;
    tangent->startX = from.x;
    tangent->startY = from.y;
    tangent->endX = to.x;
    tangent->endY = to.y;
    if (!joins)
        tangent->length = distance(from, to);
    tangent->startDirection = tangent->endDirection = segmentDirection(endOf(*out), startOf(*in));
}

// When the newest record has a radius only in radius2, moves it to radius, sign included. The
// lastKept_ test stops the rule from changing an older record after the last element was dropped
// as too short.
void ElementReader::lastRadiusRule()
{
    if (!lastKept_ || !elements_ || elements_->GetSize() <= 2)
        return;
    taxel* last = record(0);
    if (std::fabs(last->radius) < 0.001 && std::fabs(last->radius2) > 0.001) {
        last->radius = last->radius2;
        last->radius2 = 0.0;
    }
}

}  // namespace civlib
