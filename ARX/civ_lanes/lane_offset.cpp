/*
 * Computes how far a lane's outer edge lies from the alignment: the widths of the lanes up to that
 * edge plus the widening of each of them at the station. The table's constructor does what does
 * not depend on the station, namely choosing the transition curve of the current standard, adding
 * the widths and gathering the breakpoints. At then searches each lane's breakpoints and
 * interpolates between the two neighbours. The element array is kept as a pointer and must outlive
 * the table, while the lane set and the widenings are read during construction only.
 */
#include "lane_offset.h"

#include <algorithm>
#include <cmath>

#include "lane_widening.h"
#include "current_standard.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

enum class Transition { Quartic, Croatian, Linear, German, Swiss, None };

Transition TransitionOfStandard(const CString& standard)
{
    if (standard == L"SLO" || standard == L"ENG" || standard == L"SCG")
        return Transition::Quartic;
    if (standard == L"HRV")
        return Transition::Croatian;
    if (standard == L"HUN" || standard == L"RU" || standard == L"A" || standard == L"POL" ||
        standard == L"CZ")
        return Transition::Linear;
    if (standard == L"DEU")
        return Transition::German;
    if (standard == L"CH")
        return Transition::Swiss;
    return Transition::None;
}

// One stretch between two breakpoints m (earlier) and q (later) in travel order.
struct Stretch {
    double s;      // the station asked for, strictly between sm and sq
    double sm, sq;
    double prev, next;
    double delta() const { return next - prev; }
    double length() const { return std::fabs(sq - sm); }
    // Holds for falling stations too, since both differences change sign: from 0 at station 100 to
    // 1 at station 80, station 95 gives -5 / -20 = 0.25.
    double linear() const { return prev + (s - sm) * delta() / (sq - sm); }
};

// A straight ramp between two parabolic roundings of lengths a (at m) and b (at q).
double RoundedRamp(const Stretch& x, double a, double b)
{
    const double D = x.length();
    // The straight part rises by delta / M, and each rounding covers half its length at that
    // slope. With D = 60, a = b = 15 and delta = 0.9, M is 45; at d = 15 the parabola and the
    // straight part both give 0.15. Callers keep a + b at or below D, so M stays positive.
    const double M = D - a / 2.0 - b / 2.0;
    const double delta = x.delta();
    if (delta > 0.0) {
        const double d = std::fabs(x.s - x.sm);
        // A rounding length of 0 never reaches the division by it: this test then fails, and the
        // straight part covers everything up to the far end.
        if (d < a)
            return x.prev + delta * d * d / (2.0 * M * a);
        if (d < D - b)
            return x.prev + delta * (d - a / 2.0) / M;
        return x.prev + delta - delta * (D - d) * (D - d) / (2.0 * M * b);
    }
    // Narrowing is computed as a rise seen from the later breakpoint, so a and b swap places in
    // the tests but stay at their own ends.
    const double rise = -delta;
    const double d = std::fabs(x.sq - x.s);
    if (d < b)
        return x.next + rise * d * d / (2.0 * M * b);
    if (d < D - a)
        return x.next + rise * (d - b / 2.0) / M;
    return x.next + rise - rise * (D - d) * (D - d) / (2.0 * M * a);
}

bool IsSpiral(const taxel* e) { return e->type == 2 || e->type == 3; }

// German roundings follow the elements the two breakpoints lie on.
double GermanTransition(const Stretch& x, double startStation, double direction,
                        const TaxelArray* elements)
{
    // Elements are addressed by distance travelled: with direction -1 and start station 500,
    // station 480 is distance 20, and sta turns 20 back into 480.
    auto dist = [&](double station) { return direction * (station - startStation); };
    auto sta = [&](double distance) { return startStation + direction * distance; };
    const int count = elements != nullptr ? static_cast<int>(elements->GetSize()) : 0;
    int em = FindElementAtDistance(elements, dist(x.sm));
    int eq = FindElementAtDistance(elements, dist(x.sq));
    double a = 15.0;
    double b = 15.0;
    if (em >= 0 && eq >= 0 && em < count && eq < count) {
        auto length = [&](int e) { return elements->GetAt(e)->length; };
        auto endOf = [&](int e) { return ElementStartDistance(elements, e) + length(e); };
        if (em < eq && std::fabs(endOf(em) - dist(x.sm)) < 0.001)
            ++em;  // a breakpoint at an element's end belongs to the next one
        // Likewise a later breakpoint at an element's start belongs to the one before. Testing em
        // < eq again keeps em from passing eq.
        if (em < eq && std::fabs(ElementStartDistance(elements, eq) - dist(x.sq)) < 0.001)
            --eq;
        const taxel* m = elements->GetAt(em);
        const taxel* q = elements->GetAt(eq);
        if (em == eq && IsSpiral(q) && length(eq) / std::fabs(x.delta()) >= 20.0)
            return x.linear();
        if (em == eq && IsSpiral(q)) {
            a = b = 0.0;
        } else if (eq == em + 1 && IsSpiral(m)) {
            // Here b is twice the distance from the joint to q, which centres the rounding on the
            // joint: with q 4 past the end of a spiral of length 60, a is 7.5 and b is 8.
            a = std::min(7.5, length(em) / 2.0);
            b = std::min(std::fabs(2.0 * (dist(x.sq) - ElementStartDistance(elements, eq))), length(em));
        } else if (eq == em + 1 && IsSpiral(q)) {
            b = std::min(7.5, length(eq) / 2.0);
            a = std::min(2.0 * std::fabs(sta(endOf(em)) - x.sm), length(eq));
        } else if (eq == em + 2 && IsSpiral(elements->GetAt(em + 1))) {
            a = std::min(2.0 * std::fabs(sta(endOf(em)) - x.sm), length(em));
            b = std::min(2.0 * std::fabs(x.sq - sta(ElementStartDistance(elements, eq))), length(eq));
        }
    }
    // Roundings that would fill the stretch shrink to a third each: 15 + 15 on a length of 24
    // becomes 8 + 8 with 8 left straight.
    if (a + b >= x.length())
        a = b = x.length() / 3.0;
    return RoundedRamp(x, a, b);
}

double Between(const Stretch& x, Transition transition, double startStation, double direction,
               const TaxelArray* elements)
{
    const double delta = x.delta();
    switch (transition) {
    case Transition::Quartic: {
        if (delta >= 0.0) {
            // The curve is flat at both ends but not symmetric: t = 0.5 gives 0.3125. Narrowing
            // therefore measures t from the later breakpoint, which makes it the mirror image of a
            // widening.
            const double t = (x.s - x.sm) / (x.sq - x.sm);
            return x.prev + delta * (4.0 * t * t * t - 3.0 * t * t * t * t);
        }
        const double t = (x.sq - x.s) / (x.sq - x.sm);
        return x.next - delta * (4.0 * t * t * t - 3.0 * t * t * t * t);
    }
    case Transition::Croatian: {
        if (delta == 0.0)
            return x.prev;
        const double rounding = 2.0 * 12.5 > x.length() ? x.length() / 3.0 : 12.5;
        return RoundedRamp(x, rounding, rounding);
    }
    case Transition::Linear:
        return x.linear();
    case Transition::German:
        if (delta == 0.0)
            return x.prev;
        return GermanTransition(x, startStation, direction, elements);
    case Transition::Swiss:
        if (delta == 0.0)
            return x.prev;
        if (delta > 0.0)
            return x.prev + delta / 2.0 * (1.0 - std::cos(kPi * std::fabs(x.s - x.sm) / x.length()));
        return x.next - delta / 2.0 * (1.0 - std::cos(kPi * std::fabs(x.sq - x.s) / x.length()));
    case Transition::None:
        break;
    }
    return 0.0;
}

// Widening of one lane of a side at station s, from the lane's breakpoints
// (the records that hold a value for it, in the order of travel).
double LaneWidening(double s, const std::vector<LaneBreakpoint>& points, Transition transition,
                    double startStation, double direction, const TaxelArray* elements)
{
    const int count = static_cast<int>(points.size());
    if (count == 0)
        return 0.0;
    auto beyond = [&](int r) { return direction > 0.0 ? points[r].station > s : points[r].station < s; };
    // The breakpoints lie in the order of travel: the first one beyond s is
    // found by halving, which keeps long alignments fast.
    int p = 0;
    // Breakpoints before p are not beyond s, those from p + span on are. Stations 0, 50, 50, 100
    // with s = 60 end at p = 3, so the stretch runs from the second 50 to 100.
    int span = count;
    while (span > 0) {
        const int half = span / 2;
        if (!beyond(p + half)) {
            p += half + 1;
            span -= half + 1;
        } else {
            span = half;
        }
    }
    if (p == 0)
        return points[0].value;
    if (p == count)
        return points[count - 1].value;
    const int m = p - 1;
    const int q = p;
    if (s == points[m].station) {
        // At a jump the first record of the station counts.
        int k = m;
        while (k > 0 && points[k - 1].station == points[m].station)
            --k;
        return points[k].value;
    }
    // Here s lies strictly between two different stations, so the divisions by the stretch length
    // are never by zero.
    const Stretch stretch{s, points[m].station, points[q].station, points[m].value, points[q].value};
    return Between(stretch, transition, startStation, direction, elements);
}

}  // namespace

LaneOffsetTable::LaneOffsetTable(int laneNumber, const CStringArray* laneSet, const TrazArray* widenings,
                                 double startStation, double direction, const TaxelArray* elements)
    : m_startStation(startStation), m_direction(direction), m_elements(elements),
      m_transition(static_cast<int>(TransitionOfStandard(g_currentStandard)))
{
    if (laneNumber == 0 || laneSet == nullptr)
        return;
    const bool right = laneNumber > 0;
    // Index of the lane itself, counted outward from the axis: lane 3 gives 2, lane -2 gives 1.
    // The lanes inside it push its edge outward and are summed as well.
    const int last = right ? laneNumber - 1 : -laneNumber - 1;
    const CStringArray& widths = laneSet[kLaneWidth];
    for (int j = 0; j <= last && j < static_cast<int>(widths.GetSize()); ++j) {
        m_widthSum += _wtof(widths.GetAt(j));
        if (widenings == nullptr || widenings->GetSize() == 0)
            continue;
        std::vector<LaneBreakpoint> points;
        for (int r = 0; r < widenings->GetSize(); ++r) {
            const traz* record = widenings->GetAt(r);
            const AcArray<double>& values = right ? record->rightValues : record->leftValues;
            // A record without a value for this lane is left out, so the transition spans it.
            if (j < values.length() && !IsNoBreakpoint(values[j]))
                points.push_back({record->station, values[j]});
        }
        m_lanes.push_back(std::move(points));
    }
}

double LaneOffsetTable::At(double station) const
{
    double sum = m_widthSum;
    for (const std::vector<LaneBreakpoint>& points : m_lanes)
        sum += LaneWidening(station, points, static_cast<Transition>(m_transition), m_startStation, m_direction,
                            m_elements);
    return std::trunc((sum + 0.0005) * 1000.0) / 1000.0;
}

double LaneEdgeOffset(double station, int laneNumber, const CStringArray* laneSet,
                      const TrazArray* widenings, double startStation, double direction,
                      const TaxelArray* elements)
{
    return LaneOffsetTable(laneNumber, laneSet, widenings, startStation, direction, elements).At(station);
}
