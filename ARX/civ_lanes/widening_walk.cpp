/*
 * Places the breakpoints of the curve widening along an alignment, working from the joints between
 * its elements. FirstElement and End treat the two ends; Junction treats the joint before element
 * i and picks a handler by the current element's class, which then branches on the previous
 * element and on the standard group. A handler works out the widening and how far the change
 * reaches from the joint, limits that reach to the neighbouring element and passes the result to
 * Add. Add turns a pattern into left and right values and keeps the shared record list in running
 * order until TakeRecords hands it over.
 */
#include "widening_walk.h"

#include <algorithm>
#include <cmath>

#include "acad/acutads.h"
#include "checked_format.h"
#include "curve_widening.h"
#include "lanes_msg.h"

namespace {

constexpr double kTwoPi = 6.28318530717958647692;
// Extension of a German transition beyond a spiral too short for its widening.
constexpr double kGermanExtension = 7.5;
// Swiss transitions next to spirals reach this far into the tangent.
constexpr double kSwissSpiralReach = 10.0;
constexpr int kCutMessage = 10124;
constexpr const wchar_t* kCutMessageDefault = L"\nTransition of %.3f m shortened to %.3f m.\n";

enum class ElementClass { Tangent, Arc, EntrySpiral, ExitSpiral, CompoundSpiral };

ElementClass Classify(const taxel& e)
{
    // A stored radius2 of zero stands for a straight end. Such a spiral joins a tangent to a
    // curve; any other spiral links two curved ends and counts as compound.
    const bool infiniteRadius2 = std::fabs(e.radius2) < 1e-9;
    switch (e.type) {
    case 1:
        return ElementClass::Arc;
    case 2:
        return infiniteRadius2 ? ElementClass::EntrySpiral : ElementClass::CompoundSpiral;
    case 3:
        return infiniteRadius2 ? ElementClass::ExitSpiral : ElementClass::CompoundSpiral;
    default:
        return ElementClass::Tangent;
    }
}

bool IsArc(const taxel* e) { return e != nullptr && Classify(*e) == ElementClass::Arc; }
bool IsKind(const taxel* e, int type) { return e != nullptr && e->type == type; }

// A type 2 spiral keeps its start radius in radius2 and its end radius in radius; type 3 is the
// other way round.
double StartRadius(const taxel& spiral) { return spiral.type == 2 ? spiral.radius2 : spiral.radius; }
double EndRadius(const taxel& spiral) { return spiral.type == 2 ? spiral.radius : spiral.radius2; }

// Deflection of spiral e in the turning sense of curve x.
double Deflection(const taxel& e, const taxel& x)
{
    // Directions wrap at a full turn, so the smaller one is lifted when the curve passes zero. A
    // curve with positive radius running from 6.0 to 0.5 gives 0.5 + 6.283 - 6.0 = 0.783.
    double start = e.startDirection;
    double end = e.endDirection;
    if (x.radius > 0.0) {
        if (!(end > start))
            end += kTwoPi;
        return end - start;
    }
    if (!(start > end))
        start += kTwoPi;
    return start - end;
}

double DeflectionIf(const taxel* e, int type, const taxel& x)
{
    return IsKind(e, type) ? Deflection(*e, x) : 0.0;
}

// A spiral carries a widening change w when it is at least 20 times as long.
bool SpiralLongEnough(double length, double w)
{
    // No change needs no length, and this test also keeps the division below from meeting zero. As
    // for the limit, 30 m carries 1.5 m (ratio 20) but not 1.6 m (18.75).
    if (w == 0.0)
        return true;
    if (w < 0.0)
        return false;
    return length / w >= 20.0;
}

void ReportCut(double asked, double limit)
{
    const CString text = GetMsg('D', kCutMessage);
    acutPrintf(CheckedFormat(text, kCutMessageDefault), asked, limit);
}

}  // namespace

double SwissTransitionLength(double radius)
{
    // Lengths between two table radii are interpolated linearly: radius 12 gives 20 + 2 * 4 / 5 =
    // 21.6. Radii below 10 or above 45 take the first or last length. Callers pass the absolute
    // radius, since the sign only tells the turning sense.
    static const double kRadii[] = {10, 15, 20, 25, 30, 35, 40, 45};
    static const double kLengths[] = {20.0, 24.0, 27.0, 30.0, 32.0, 33.8, 34.8, 35.2};
    if (radius < kRadii[0])
        return kLengths[0];
    for (int k = 1; k < 8; ++k)
        if (radius <= kRadii[k])
            return kLengths[k - 1] + (radius - kRadii[k - 1]) * (kLengths[k] - kLengths[k - 1]) /
                                         (kRadii[k] - kRadii[k - 1]);
    return kLengths[7];
}

// The elements around a junction: C current, P previous, N next, B two back.
struct WideningWalk::Around {
    int i;
    double s;
    // C and P are references and must exist, while N and B are null beyond the ends of the
    // alignment. The distances follow the running direction: with s = 100 and direction -1, 7.5 m
    // behind the joint is station 107.5.
    const taxel& C;
    const taxel& P;
    const taxel* N;
    const taxel* B;
    double behind(double d, double direction) const { return s - direction * d; }
    double ahead(double d, double direction) const { return s + direction * d; }
};

WideningWalk::WideningWalk(const TaxelArray& elements, const WideningContext& context)
    : m_elements(elements), m_context(context)
{
}

WideningWalk::~WideningWalk()
{
    // Frees only what was never taken: TakeRecords swaps the list out, and from then on the caller
    // owns the records.
    for (WalkRecord& r : m_records)
        delete r.record;
}

std::vector<WalkRecord> WideningWalk::TakeRecords()
{
    std::vector<WalkRecord> records;
    records.swap(m_records);
    return records;
}

const taxel* WideningWalk::At(int i) const
{
    if (i < 0 || i >= static_cast<int>(m_elements.GetSize()))
        return nullptr;
    return m_elements.GetAt(i);
}

double WideningWalk::Widening(double radius, double length, double deflection) const
{
    // Only the sum of the two shares is used here. Which side receives it is settled in Add from
    // the sign of the radius.
    const WideningShares shares = CurveWideningByStandard(
        radius, length, deflection, m_context.vehicleCode, m_context.leftWidth,
        m_context.rightWidth, m_context.leftCount, m_context.rightCount, *m_context.ruTable);
    return shares.left + shares.right;
}

void WideningWalk::Add(double station, int elementIndex, int arcIndex, Pattern pattern,
                       const taxel* of, double value)
{
    // inner belongs to the side the curve turns to, outer to the other. For a right-hand curve and
    // value 1.2, Full gives left 0 and right 1.2, FullOpen leaves the left without a breakpoint,
    // Edge sets only the right to 0, and TangentPoint sets only the left to 0.
    double inner = 0.0;
    double outer = 0.0;
    switch (pattern) {
    case Pattern::Zero: break;
    case Pattern::Full: inner = value; break;
    case Pattern::FullOpen: inner = value; outer = kNoBreakpoint; break;
    case Pattern::Edge: outer = kNoBreakpoint; break;
    case Pattern::TangentPoint: inner = kNoBreakpoint; break;
    case Pattern::Open: inner = outer = kNoBreakpoint; break;
    }
    InnerSide side = InnerSide::None;
    if (pattern != Pattern::Zero && of != nullptr)
        side = of->radius > 0.0 ? InnerSide::Left : InnerSide::Right;
    auto* record = new traz;
    record->arcIndex = arcIndex;
    record->elementIndex = elementIndex;
    record->station = station;
    record->leftValues.append(side == InnerSide::Right ? outer : inner);
    record->rightValues.append(side == InnerSide::Right ? inner : outer);
    // After the last record that does not lie beyond it in running order.
    const bool ascending = m_context.direction > 0.0;
    // A reach back from a joint can land before records already made, so the place is searched
    // from the end. Records at equal stations keep the order of the calls: after 10 and 20, a new
    // 20 goes last and a 15 goes between them.
    size_t at = m_records.size();
    while (at > 0) {
        const double before = m_records[at - 1].record->station;
        if (ascending ? before <= station : before >= station)
            break;
        --at;
    }
    m_records.insert(m_records.begin() + static_cast<std::ptrdiff_t>(at), WalkRecord{record, side});
}

// Limits d to the element it reaches into: half of it when the element beyond
// turns the same way as curve (room for that curve's own transition), else all of it.
double WideningWalk::Cut(double d, const taxel& into, const taxel* beyond, const taxel& curve,
                         bool reported) const
{
    // Radii of the same sign have a positive product. A reach of 30 m into a 40 m tangent is cut
    // to 20 m when a curve of the same sense follows, and stays 30 m otherwise.
    const bool shared = beyond != nullptr && Classify(*beyond) != ElementClass::Tangent &&
                        beyond->radius * curve.radius > 0.0;
    const double limit = shared ? into.length / 2.0 : into.length;
    if (d > limit) {
        if (reported)
            ReportCut(d, limit);
        d = limit;
    }
    return d;
}

double WideningWalk::HalfCut(double d, const taxel& into) const
{
    // An arc may need a transition at both of its ends, so each gets at most half of its length
    // and the two cannot overlap.
    const double limit = into.length / 2.0;
    if (d > limit) {
        ReportCut(d, limit);
        d = limit;
    }
    return d;
}

void WideningWalk::FirstElement(double s)
{
    // The list must hold at least one element. An alignment that starts inside a curve has no
    // joint from which the widening could grow, so it starts at the full value.
    const taxel& e = *At(0);
    switch (Classify(e)) {
    case ElementClass::Tangent:
    case ElementClass::EntrySpiral:
        Add(s, 0, -1, Pattern::Zero, nullptr);
        break;
    case ElementClass::Arc:
        Add(s, 0, 0, Pattern::Full, &e, Widening(e.radius, e.length, DeflectionIf(At(1), 3, e)));
        break;
    case ElementClass::ExitSpiral:
    case ElementClass::CompoundSpiral:
        Add(s, 0, -1, Pattern::Full, &e, Widening(StartRadius(e), 0.0, 0.0));
        break;
    }
}

void WideningWalk::End(double s)
{
    // The closing record carries the element index count, one past the last element, while
    // arcIndex still names the last element if that is an arc.
    const int count = static_cast<int>(m_elements.GetSize());
    const taxel& e = *At(count - 1);
    switch (Classify(e)) {
    case ElementClass::Tangent:
    case ElementClass::ExitSpiral:
        Add(s, count, -1, Pattern::Zero, nullptr);
        break;
    case ElementClass::Arc:
        Add(s, count, count - 1, Pattern::Full, &e,
            Widening(e.radius, e.length, DeflectionIf(At(count - 2), 2, e)));
        break;
    case ElementClass::EntrySpiral:
        Add(s, count, -1, Pattern::Full, &e, Widening(e.radius, e.length, 0.0));
        break;
    case ElementClass::CompoundSpiral:
        Add(s, count, -1, Pattern::Full, &e, Widening(EndRadius(e), 0.0, 0.0));
        break;
    }
}

void WideningWalk::Junction(int i, double s)
{
    // i must run from 1 to count - 1, because elements i and i - 1 are dereferenced here; i + 1
    // and i - 2 may fall outside and become null.
    const Around j{i, s, *At(i), *At(i - 1), At(i + 1), At(i - 2)};
    switch (Classify(j.C)) {
    case ElementClass::Tangent: TangentAfter(j); break;
    case ElementClass::EntrySpiral: EntrySpiralAfter(j); break;
    case ElementClass::Arc: ArcAfter(j); break;
    case ElementClass::ExitSpiral: ExitSpiralAfter(j); break;
    case ElementClass::CompoundSpiral: CompoundSpiralAfter(j); break;
    }
}

void WideningWalk::TangentAfter(const Around& j)
{
    const double dir = m_context.direction;
    switch (Classify(j.P)) {
    case ElementClass::Arc:
        ArcToTangent(j);
        return;
    case ElementClass::ExitSpiral:
        if (m_context.group == StandardGroup::Swiss) {
            // The widening runs out beyond the spiral, at most 10 m into the tangent. Edge gives a
            // zero to the curve's inner side only, so the other side gets no breakpoint here.
            const double d = Cut(kSwissSpiralReach, j.C, j.N, j.P, false);
            Add(j.ahead(d, dir), j.i, -1, Pattern::Edge, &j.P);
            return;
        }
        if (m_context.group == StandardGroup::German) {
            // The widening the spiral has to remove is that of the arc before it, or without an
            // arc that of its own radius. With 2.0 m on a 30 m spiral the ratio is 15, so the zero
            // point moves up to 7.5 m into the tangent.
            const double w = IsArc(j.B) ? Widening(j.B->radius, j.B->length, 0.0)
                                        : Widening(j.P.radius, 0.0, 0.0);
            if (!SpiralLongEnough(j.P.length, w)) {
                const double d = Cut(kGermanExtension, j.C, j.N, j.P, false);
                Add(j.ahead(d, dir), j.i, -1, Pattern::Edge, &j.P);
                return;
            }
        }
        Add(j.s, j.i, -1, Pattern::Zero, nullptr);
        return;
    default:
        Add(j.s, j.i, -1, Pattern::Zero, nullptr);
        return;
    }
}

void WideningWalk::EntrySpiralAfter(const Around& j)
{
    const double dir = m_context.direction;
    switch (Classify(j.P)) {
    case ElementClass::Arc:
        // An entry spiral starts straight, so an arc directly before it ends just as it would
        // before a tangent.
        ArcToTangent(j);
        return;
    case ElementClass::ExitSpiral:
        if (j.P.radius * j.C.radius < 0.0) {
            if (m_context.group == StandardGroup::Swiss) {
                // The two curves widen opposite sides, so their transitions may overlap: the new
                // curve's side starts from zero before the joint and the old one's returns to zero
                // after it. Each reach is limited to the spiral it enters, so 6 m of spiral gives
                // 6 m.
                Add(j.behind(std::min(kSwissSpiralReach, j.P.length), dir), j.i, -1, Pattern::Edge, &j.C);
                Add(j.ahead(std::min(kSwissSpiralReach, j.C.length), dir), j.i, -1, Pattern::Edge, &j.P);
                return;
            }
            if (m_context.group == StandardGroup::German) {
                ReverseSpirals(j);
                return;
            }
        }
        Add(j.s, j.i, -1, Pattern::Zero, nullptr);
        return;
    case ElementClass::Tangent:
        if (m_context.group == StandardGroup::Swiss) {
            // The mirror image of the tangent after an exit spiral: the reach goes back into the
            // tangent, and the element before that decides whether only half of it is free.
            const double d = Cut(kSwissSpiralReach, j.P, j.B, j.C, false);
            Add(j.behind(d, dir), j.i, -1, Pattern::Edge, &j.C);
            return;
        }
        if (m_context.group == StandardGroup::German) {
            const double w = IsArc(j.N) ? Widening(j.N->radius, j.N->length, 0.0)
                                        : Widening(j.C.radius, 0.0, 0.0);
            if (!SpiralLongEnough(j.C.length, w)) {
                const double d = Cut(kGermanExtension, j.P, j.B, j.C, false);
                Add(j.behind(d, dir), j.i, -1, Pattern::Edge, &j.C);
                return;
            }
        }
        Add(j.s, j.i, -1, Pattern::Zero, nullptr);
        return;
    default:  // entry or compound spiral
        Add(j.s, j.i, -1, Pattern::Zero, nullptr);
        return;
    }
}

void WideningWalk::ArcAfter(const Around& j)
{
    const double dir = m_context.direction;
    const ElementClass previous = Classify(j.P);
    // An exit spiral has become straight at its end, so the arc after it has to develop its
    // widening as it would from a tangent.
    if (previous == ElementClass::Tangent || previous == ElementClass::ExitSpiral) {
        TangentToArc(j);
        return;
    }
    if (previous == ElementClass::Arc) {
        ArcToArc(j);
        return;
    }
    // Entry or compound spiral before the arc.
    const bool compound = previous == ElementClass::CompoundSpiral;
    if (m_context.group == StandardGroup::Swiss) {
        // A compound spiral adds its deflection only if it is stored as type 2, and the next
        // element only if it is type 3. The other groups pass a deflection of 0 at this joint.
        const double before = compound ? DeflectionIf(&j.P, 2, j.C) : Deflection(j.P, j.C);
        const double deflection = before + DeflectionIf(j.N, 3, j.C);
        Add(j.s, j.i, j.i, Pattern::Full, &j.C, Widening(j.C.radius, j.C.length, deflection));
        return;
    }
    const double w = Widening(j.C.radius, j.C.length, 0.0);
    if (m_context.group == StandardGroup::German) {
        // After an entry spiral the spiral must carry the whole widening, after a compound one
        // only the difference between its ends. From 1.0 m to 1.6 m that is 0.6 m, for which 12 m
        // is enough.
        double change = w;
        if (compound) {
            const double wb = IsArc(j.B) ? Widening(j.B->radius, j.B->length, 0.0)
                                         : Widening(StartRadius(j.P), 0.0, 0.0);
            change = std::fabs(w - wb);
        }
        if (!SpiralLongEnough(j.P.length, change)) {
            // A spiral that is too short gets help from the arc: the full value is reached up to
            // 7.5 m inside it, or at half the arc if that is less and the next curve turns the
            // same way.
            const double d = Cut(kGermanExtension, j.C, j.N, j.C, false);
            Add(j.ahead(d, dir), j.i, j.i, Pattern::FullOpen, &j.C, w);
            return;
        }
    }
    Add(j.s, j.i, j.i, Pattern::Full, &j.C, w);
}

void WideningWalk::ExitSpiralAfter(const Around& j)
{
    const double dir = m_context.direction;
    switch (Classify(j.P)) {
    case ElementClass::Tangent:
    case ElementClass::ExitSpiral:
        Add(j.s, j.i, -1, Pattern::Zero, nullptr);
        return;
    case ElementClass::EntrySpiral:
    case ElementClass::CompoundSpiral:
        // With no arc at the joint the widening follows from the radius there alone, so length and
        // deflection are passed as 0 and arcIndex stays -1.
        Add(j.s, j.i, -1, Pattern::Full, &j.C, Widening(j.C.radius, 0.0, 0.0));
        return;
    case ElementClass::Arc:
        break;
    }
    if (m_context.group == StandardGroup::Swiss) {
        const double deflection = DeflectionIf(j.B, 2, j.P) + Deflection(j.C, j.P);
        Add(j.s, j.i, j.i - 1, Pattern::Full, &j.C, Widening(j.P.radius, j.P.length, deflection));
        return;
    }
    const double w = Widening(j.P.radius, j.P.length, 0.0);
    if (m_context.group == StandardGroup::German && !SpiralLongEnough(j.C.length, w)) {
        // The full widening ends inside the arc, before the joint, which leaves the decrease more
        // length than the short spiral offers. The arc lies behind the joint, hence arcIndex i -
        // 1.
        const double d = Cut(kGermanExtension, j.P, j.B, j.P, false);
        Add(j.behind(d, dir), j.i, j.i - 1, Pattern::FullOpen, &j.C, w);
        return;
    }
    Add(j.s, j.i, j.i - 1, Pattern::Full, &j.C, w);
}

void WideningWalk::CompoundSpiralAfter(const Around& j)
{
    const double dir = m_context.direction;
    switch (Classify(j.P)) {
    case ElementClass::Tangent:
    case ElementClass::ExitSpiral:
        Add(j.s, j.i, -1, Pattern::Zero, nullptr);
        return;
    case ElementClass::EntrySpiral:
    case ElementClass::CompoundSpiral:
        Add(j.s, j.i, -1, Pattern::Full, &j.C, Widening(StartRadius(j.C), 0.0, 0.0));
        return;
    case ElementClass::Arc:
        break;
    }
    if (m_context.group == StandardGroup::Swiss) {
        // Both neighbours of the arc count towards its deflection, but only a type 2 spiral before
        // it and a type 3 spiral after it; a compound spiral of type 2 adds 0.
        const double deflection = DeflectionIf(j.B, 2, j.P) + DeflectionIf(&j.C, 3, j.P);
        Add(j.s, j.i, j.i - 1, Pattern::Full, &j.C, Widening(j.P.radius, j.P.length, deflection));
        return;
    }
    const double wp = Widening(j.P.radius, j.P.length, 0.0);
    if (m_context.group == StandardGroup::German) {
        // wn is the widening at the far end of the spiral, taken from the next arc or else from
        // the end radius. The spiral is judged by the size of the difference, whichever end is
        // wider.
        const double wn = IsArc(j.N) ? Widening(j.N->radius, j.N->length, 0.0)
                                     : Widening(EndRadius(j.C), 0.0, 0.0);
        if (!SpiralLongEnough(j.C.length, std::fabs(wp - wn))) {
            const double d = Cut(kGermanExtension, j.P, j.B, j.P, false);
            Add(j.behind(d, dir), j.i, j.i - 1, Pattern::FullOpen, &j.C, wp);
            return;
        }
    }
    Add(j.s, j.i, j.i - 1, Pattern::Full, &j.C, wp);
}

// P is the arc; C a tangent or an entry spiral.
void WideningWalk::ArcToTangent(const Around& j)
{
    const double dir = m_context.direction;
    const bool swiss = m_context.group == StandardGroup::Swiss;
    // In the Swiss group the whole transition lies outside the arc, so the full value holds up to
    // the joint. Otherwise the same length is asked for on both sides: with 15 m and an arc of 20
    // m, 10 m remain inside the arc and up to 15 m outside.
    const double t = swiss ? SwissTransitionLength(std::fabs(j.P.radius)) : m_context.transitionLength;
    const double before = HalfCut(swiss ? 0.0 : t, j.P);
    const double after = Cut(t, j.C, j.N, j.P, true);
    const double w = Widening(j.P.radius, j.P.length, DeflectionIf(j.B, 2, j.P));
    Add(j.behind(before, dir), j.i, j.i - 1, Pattern::Full, &j.P, w);
    // At the joint itself only the outer side is set, to 0. The inner side is marked as having no
    // breakpoint, because its change runs across this station.
    Add(j.s, j.i, -1, Pattern::TangentPoint, &j.P);
    Add(j.ahead(after, dir), j.i, -1, Pattern::Edge, &j.P);
}

// P is a tangent or an exit spiral; C the arc.
void WideningWalk::TangentToArc(const Around& j)
{
    const double dir = m_context.direction;
    const bool swiss = m_context.group == StandardGroup::Swiss;
    const double t = swiss ? SwissTransitionLength(std::fabs(j.C.radius)) : m_context.transitionLength;
    // The order is that of the arc's end reversed: zero before the joint, the tangent point, then
    // the full value. Only the part outside the arc can be halved for a neighbouring curve; the
    // part inside is limited to half the arc in any case.
    const double before = Cut(t, j.P, j.B, j.C, true);
    const double after = HalfCut(swiss ? 0.0 : t, j.C);
    const double w = Widening(j.C.radius, j.C.length, DeflectionIf(j.N, 3, j.C));
    Add(j.behind(before, dir), j.i, -1, Pattern::Edge, &j.C);
    Add(j.s, j.i, -1, Pattern::TangentPoint, &j.C);
    Add(j.ahead(after, dir), j.i, j.i, Pattern::Full, &j.C, w);
}

void WideningWalk::ArcToArc(const Around& j)
{
    const double dir = m_context.direction;
    double before = m_context.transitionLength;
    double after = m_context.transitionLength;
    if (m_context.group == StandardGroup::Swiss) {
        before = SwissTransitionLength(std::fabs(j.P.radius));
        after = SwissTransitionLength(std::fabs(j.C.radius));
    }
    const double wp = Widening(j.P.radius, j.P.length, DeflectionIf(j.B, 2, j.P));
    const double wc = Widening(j.C.radius, j.C.length, DeflectionIf(j.N, 3, j.C));
    // Arcs turning opposite ways widen different sides, so each keeps a transition in its own
    // half. Arcs turning the same way share one change, placed in the arc with the smaller
    // widening: from 1.5 m to 1.0 m it lies in the second arc. Equal widenings take the last
    // branch.
    if (j.P.radius * j.C.radius < 0.0) {
        before = HalfCut(before, j.P);
        after = HalfCut(after, j.C);
    } else if (wp >= wc + 1e-9) {
        // The widening decreases: the change lies in the second arc.
        before = 0.0;
        after = Cut(after, j.C, j.N, j.C, true);
    } else {
        after = 0.0;
        before = Cut(before, j.P, j.B, j.P, true);
    }
    // When before or after is 0, two of these records share the joint's station, and the order of
    // the calls is what keeps them in sequence. The middle record has no breakpoint on either
    // side.
    Add(j.behind(before, dir), j.i, j.i - 1, Pattern::Full, &j.P, wp);
    Add(j.s, j.i, -1, Pattern::Open, &j.C);
    Add(j.ahead(after, dir), j.i, j.i, Pattern::Full, &j.C, wc);
}

// German rule for an exit spiral followed by an entry spiral turning the other way.
void WideningWalk::ReverseSpirals(const Around& j)
{
    const double dir = m_context.direction;
    const double wn = IsArc(j.N) ? Widening(j.N->radius, j.N->length, 0.0)
                                 : Widening(j.C.radius, 0.0, 0.0);
    const bool newLongEnough = SpiralLongEnough(j.C.length, wn);
    if (!newLongEnough) {
        // The spiral being entered is halved unless an arc adjoins its other end or the alignment
        // stops there. A 12 m spiral thus allows 6 m in the first case and the full 7.5 m in the
        // second.
        const bool half = j.B != nullptr && !IsArc(j.B);
        const double d = std::min(kGermanExtension, half ? j.P.length / 2.0 : j.P.length);
        Add(j.behind(d, dir), j.i, -1, Pattern::Edge, &j.C);
    }
    const double wo = IsArc(j.B) ? Widening(j.B->radius, j.B->length, 0.0)
                                 : Widening(j.P.radius, 0.0, 0.0);
    const bool oldLongEnough = SpiralLongEnough(j.P.length, wo);
    if (!oldLongEnough) {
        const bool half = j.N != nullptr && !IsArc(j.N);
        const double d = std::min(kGermanExtension, half ? j.C.length / 2.0 : j.C.length);
        Add(j.ahead(d, dir), j.i, -1, Pattern::Edge, &j.P);
    }
    // A curve whose spiral is too short already has its zero point away from the joint, so the
    // joint sets the inner side of the other curve only. With both long enough one zero record
    // serves both sides; with both too short none is added here.
    if (newLongEnough && oldLongEnough)
        Add(j.s, j.i, -1, Pattern::Zero, nullptr);
    else if (oldLongEnough)
        Add(j.s, j.i, -1, Pattern::Edge, &j.P);
    else if (newLongEnough)
        Add(j.s, j.i, -1, Pattern::Edge, &j.C);
}
