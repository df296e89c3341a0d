// Grades against Smax and, inside superelevation transitions, against Smin;
// tangent lengths of the vertical curves; crest and sag radii.

#include "vertical_checks.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "CIV_NETWrapper.h"
#include "check_cells.h"
#include "lanes_msg.h"
#include "reb/record_writer.h"

namespace {

using Points = std::vector<tvert>;

// Two points closer than this share a station and give no grade.
constexpr double kSameStation = 1e-9;

struct CheckTexts {
    int property;
    const wchar_t* relation;
    int limitName;
    int note;
    const wchar_t* limitFormat;
};

constexpr CheckTexts kMaxGrade{17685, L"<=", 17686, 17708, L"%s=%.1f%%"};
constexpr CheckTexts kMinGrade{17685, L">=", 17709, 17708, L"%s=%.1f%%"};
constexpr CheckTexts kTangent{17701, L">=", 17702, 17708, L"%s=%.1f"};
constexpr CheckTexts kCrest{17687, L">=", 17688, 17707, L"%s=%.1f"};
constexpr CheckTexts kSag{17689, L">=", 17690, 17706, L"%s=%.1f"};

CString Msg(int number) { return GetMsg('Q', number); }

double Station(const Points& p, size_t i) { return p[i].x; }

// Grade of the segment ending at point i, as a ratio.
std::optional<double> Grade(const Points& p, size_t i)
{
    const double run = std::fabs(p[i].x - p[i - 1].x);
    if (run < kSameStation)
        return std::nullopt;
    return (p[i].y - p[i - 1].y) / run;
}

// Tangent length of the vertical curve at interior point i.
std::optional<double> TangentLength(const Points& p, size_t i)
{
    const auto in = Grade(p, i);
    const auto out = Grade(p, i + 1);
    if (!in || !out)
        return std::nullopt;
    return std::fabs(p[i].verticalRadius * 0.5 * (*out - *in));
}

void Heading(const CheckTexts& t, const CString& limitName, CheckReport& report)
{
    report.Append(Msg(17664) + L" " + Msg(t.property) + t.relation + limitName + L" (" + Msg(t.note) + L"), ");
}

void NotMade(const CheckTexts& t, CheckReport& report)
{
    Heading(t, Msg(t.limitName), report);
    report.Append(Msg(t.limitName) + L" " + Msg(17665) + L".\n\n");
}

void Made(const CheckTexts& t, const CString& headingName, double limit, const CString& violations,
          CheckReport& report)
{
    Heading(t, headingName, report);
    CString limitText;
    limitText.Format(t.limitFormat, static_cast<const wchar_t*>(Msg(t.limitName)), limit);
    report.AppendColoured(limitText, kReportBlue);
    report.Append(L":\n");
    report.AppendVerdict(violations);
    report.Append(L"\n");
}

CString Line(const CString& prefix, const CheckTexts& t, const CString& value)
{
    return prefix + Msg(t.property) + L"=" + value + L"\n";
}

CString PointPrefix(const Points& p, size_t i)
{
    CString prefix;
    prefix.Format(L"[%d] %s: ", static_cast<int>(i), static_cast<const wchar_t*>(FormatStation(Station(p, i))));
    return prefix;
}

// A segment without a defined grade says so with "---" instead of a value.
const wchar_t* const kUndefined = L"---.";

void MaximumGrade(const CheckInput& input, CheckReport& report)
{
    if (!LimitSet(input.Smax)) {
        NotMade(kMaxGrade, report);
        return;
    }
    const Points& p = input.points;
    CString violations;
    for (size_t i = 1; i < p.size(); ++i) {
        CString prefix;
        prefix.Format(L"[%d] %s - [%d] %s: ", static_cast<int>(i - 1),
                      static_cast<const wchar_t*>(FormatStation(Station(p, i - 1))), static_cast<int>(i),
                      static_cast<const wchar_t*>(FormatStation(Station(p, i))));
        const auto g = Grade(p, i);
        if (!g)
            violations += Line(prefix, kMaxGrade, kUndefined);
        else if (AboveLimit(std::fabs(100.0 * *g), input.Smax))
            violations += Line(prefix, kMaxGrade, reb::FormattedNumber(L"%.3f%%.", 100.0 * *g));
    }
    Made(kMaxGrade, Msg(kMaxGrade.limitName), input.Smax, violations, report);
}

void MinimumGradeInTransitions(const CheckInput& input, const SuperelevationSource& superelevations,
                               CheckReport& report)
{
    if (!LimitSet(input.Smin)) {
        NotMade(kMinGrade, report);
        return;
    }
    const std::vector<double> intervals =
        TransitionIntervals(superelevations ? superelevations() : std::vector<SuperelevationPoint>());
    // The intervals ascend by start; the greatest end so far finds the first
    // interval reaching a window by halving, so long roads cost no more per
    // segment than short ones.
    std::vector<double> reach;
    for (size_t k = 0; k + 1 < intervals.size(); k += 2)
        reach.push_back(reach.empty() ? intervals[k + 1] : std::max(reach.back(), intervals[k + 1]));
    const Points& p = input.points;
    CString violations;
    double previousTangent = 0.0;
    for (size_t i = 1; i < p.size(); ++i) {
        const double tangent = i + 1 < p.size() ? TangentLength(p, i).value_or(0.0) : 0.0;
        // The straight grade between the two vertical curves.
        const double from = Station(p, i - 1) + previousTangent;
        const double to = Station(p, i) - tangent;
        previousTangent = tangent;
        const auto g = Grade(p, i);
        if (!g || from > to)
            continue;
        // The first interval that overlaps the window, so that a transition
        // spanning the whole window counts too.
        const size_t k = 2 * static_cast<size_t>(std::lower_bound(reach.begin(), reach.end(), from) - reach.begin());
        if (k + 1 >= intervals.size() || intervals[k] > to)
            continue;
        if (BelowLimit(std::fabs(100.0 * *g), input.Smin)) {
            CString prefix;
            prefix.Format(L"%s - %s: ", static_cast<const wchar_t*>(FormatStation(intervals[k])),
                          static_cast<const wchar_t*>(FormatStation(intervals[k + 1])));
            violations += Line(prefix, kMinGrade, reb::FormattedNumber(L"%.3f%%.", 100.0 * *g));
        }
    }
    Made(kMinGrade, L"Smin", input.Smin, violations, report);
}

void MinimumTangentLengthCheck(const CheckInput& input, CheckReport& report)
{
    const double limit = MinimumTangentLength(input.standard, input.category, input.designSpeed);
    const Points& p = input.points;
    if (!LimitSet(limit) || p.size() < 3) {
        NotMade(kTangent, report);
        return;
    }
    CString violations;
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        const auto tangent = TangentLength(p, i);
        if (!tangent)
            violations += Line(PointPrefix(p, i), kTangent, kUndefined);
        else if (BelowLimit(*tangent, limit))
            violations += Line(PointPrefix(p, i), kTangent, reb::FormattedNumber(L"%.3f.", *tangent));
    }
    Made(kTangent, Msg(kTangent.limitName), limit, violations, report);
}

// Crest points when crest is set, sag points otherwise; a point beside a
// segment without a grade is neither.
void RadiusCheck(const CheckInput& input, bool crest, CheckReport& report)
{
    const CheckTexts& t = crest ? kCrest : kSag;
    const double limit = crest ? input.Rminconv : input.Rminconc;
    const Points& p = input.points;
    if (!LimitSet(limit) || p.size() < 3) {
        NotMade(t, report);
        return;
    }
    CString violations;
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        const auto in = Grade(p, i);
        const auto out = Grade(p, i + 1);
        if (!in || !out || (*in > *out) != crest)
            continue;
        const double radius = std::fabs(p[i].verticalRadius);
        if (BelowLimit(radius, limit))
            violations += Line(PointPrefix(p, i), t, reb::FormattedNumber(L"%.3f.", radius));
    }
    Made(t, Msg(t.limitName), limit, violations, report);
}

}  // namespace

std::vector<SuperelevationPoint> ReadSuperelevationPoints(const CString& alignmentHandle)
{
    std::vector<wchar_t> handle(alignmentHandle.GetString(),
                                alignmentHandle.GetString() + alignmentHandle.GetLength() + 1);
    CKELU_SuperElevation library(handle.data());
    KeluSuperElevationDataElement** elements = nullptr;
    const int count = library.GetSuperElevations(&elements);
    std::vector<SuperelevationPoint> points;
    for (int i = 0; elements != nullptr && i < count; ++i)
        points.push_back({elements[i]->station, elements[i]->firstSlope, elements[i]->secondSlope});
    // The library's array form: a plain delete of the array would be undefined.
    KeluFreeSuperElevations(elements, count);
    return points;
}

std::vector<double> TransitionIntervals(const std::vector<SuperelevationPoint>& points)
{
    // Stations where a side is level (the level crown of a rotation) neither
    // end nor split a change of sign: it runs from the last sloped station
    // before them to the first after them.
    std::vector<std::pair<double, double>> found;
    for (double SuperelevationPoint::*side : {&SuperelevationPoint::firstSlope, &SuperelevationPoint::secondSlope}) {
        const SuperelevationPoint* sloped = nullptr;
        for (const SuperelevationPoint& p : points) {
            if (!(std::fabs(p.*side) > 0.0))
                continue;
            if (sloped != nullptr && sloped->*side * p.*side < 0.0)
                found.emplace_back(sloped->station, p.station);
            sloped = &p;
        }
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::vector<double> intervals;
    for (const auto& [start, end] : found) {
        intervals.push_back(start);
        intervals.push_back(end);
    }
    return intervals;
}

double MinimumTangentLength(const CString& standard, int category, double designSpeed)
{
    if (standard != L"DEU")
        return 0.0;
    if (category >= 0 && category <= 4)
        return designSpeed;
    if (category < 0 || category <= 8)
        return 0.75 * designSpeed;
    if (category <= 11)
        return 0.5 * designSpeed;
    return 0.0;
}

void WriteVerticalChecks(const CheckInput& input, const SuperelevationSource& superelevations, CheckReport& report)
{
    if ((input.flags & 0x02) == 0 || input.points.empty())
        return;
    report.Append(L"\n" + Msg(17683) + L":\n\n");
    MaximumGrade(input, report);
    MinimumGradeInTransitions(input, superelevations, report);
    MinimumTangentLengthCheck(input, report);
    RadiusCheck(input, true, report);
    RadiusCheck(input, false, report);
}
