// Cross falls on straights take their direction from the nearest arc; in an
// arc the table of the standard gives the superelevation for the radius.

#include "cross_fall_check.h"

#include <cmath>
#include <initializer_list>
#include <vector>

#include "alignment_elements.h"
#include "check_cells.h"
#include "lanes_msg.h"
#include "reb/record_writer.h"

namespace {

struct Table {
    std::vector<double> radii;  // ascending
    std::vector<double> falls;  // descending, per cent
};

const Table kNone{};

// German A categories by design speed: the upper bounds are strict; speeds
// from 105 up to 125 share one table.
const std::pair<double, Table> kGermanA[] = {
    {35, {{25, 27, 29, 32, 35, 39, 44, 50, 58, 71}, {7, 6.5, 6, 5.5, 5, 4.5, 4, 3.5, 3, 2.5}}},
    {45, {{45, 48, 52, 57, 63, 68, 77, 88, 105, 127}, {7, 6.5, 6, 5.5, 5, 4.5, 4, 3.5, 3, 2.5}}},
    {55, {{80, 90, 100, 110, 125, 150, 170, 190, 230, 320}, {7, 6.5, 6, 5.5, 5, 4.5, 4, 3.5, 3, 2.5}}},
    {65, {{110, 128, 155, 190, 225, 260, 320, 380, 480}, {8, 7, 6, 5, 4.5, 4, 3.5, 3, 2.5}}},
    {75, {{155, 180, 220, 280, 320, 380, 450, 550, 700}, {8, 7, 6, 5, 4.5, 4, 3.5, 3, 2.5}}},
    {85, {{220, 250, 315, 390, 450, 540, 640, 770, 960}, {8, 7, 6, 5, 4.5, 4, 3.5, 3, 2.5}}},
    {95, {{280, 340, 420, 550, 640, 740, 880, 1200, 1350}, {8, 7, 6, 5, 4.5, 4, 3.5, 3, 2.5}}},
    {105, {{380, 450, 550, 700, 820, 950, 1200, 1400, 1750}, {8, 7, 6, 5, 4.5, 4, 3.5, 3, 2.5}}},
    {125, {{620, 730, 880, 1200, 1300, 1550, 1800, 2200, 2800}, {8, 7, 6, 5, 4.5, 4, 3.5, 3, 2.5}}},
    {135, {{730, 870, 1050, 1300, 1550, 1800, 2150, 2600, 3200}, {8, 7, 6, 5, 4.5, 4, 3.5, 3, 2.5}}},
};
const Table kGermanB{{25, 27, 30, 33, 35, 40, 45, 50, 60, 70}, {7, 6.5, 6, 5.5, 5, 4.5, 4, 3.5, 3, 2.5}};
const std::pair<double, Table> kAustrian[] = {
    {95, {{400, 500, 600, 700, 800, 900, 1000, 1200}, {7, 5.5, 5, 4.5, 4, 3.5, 3, 2.5}}},
    {135, {{800, 1000, 1200, 1400, 1600, 1800, 2000}, {6, 5, 4.5, 4, 3.5, 3, 2.5}}},
};
const Table kSwissSeparated{{900, 1100, 1300, 1500, 1750, 2000, 2250, 2600, 3000, 3500},
                            {7, 6.5, 6, 5.5, 5, 4.5, 4, 3.5, 3, 3}};
const Table kSwissOdd{{90, 100, 115, 130, 150, 180}, {5, 4.5, 4, 3.5, 3, 3}};
const Table kSwissOther{{450, 525, 600, 700, 850, 1000, 1200, 1400, 1600, 1900}, {7, 6.5, 6, 5.5, 5, 4.5, 4, 3.5, 3, 3}};

template <size_t N>
const Table& BySpeed(const std::pair<double, Table> (&tables)[N], double speed)
{
    for (const auto& [bound, table] : tables)
        if (speed < bound)
            return table;
    return kNone;
}

const Table& TableFor(const CString& standard, int category, int roadType, double speed)
{
    if (standard == L"DEU") {
        if (category < 5)
            return BySpeed(kGermanA, speed);
        if (category <= 8 && speed < 45)
            return kGermanB;
        return kNone;
    }
    if (standard == L"A")
        return BySpeed(kAustrian, speed);
    if (standard == L"CH") {
        if (roadType & 2)
            return kSwissSeparated;
        if (roadType & 1)
            return kSwissOdd;
        return kSwissOther;
    }
    return kNone;
}

CString Msg(int number) { return GetMsg('Q', number); }

// Signed radius of the nearest arc, looking back first; 0 without arcs.
double NearestArcRadius(const std::vector<taxel>& elements, int i)
{
    for (int k = i - 1; k >= 0; --k)
        if (elements[k].type == 1)
            return elements[k].radius;
    for (size_t k = static_cast<size_t>(i) + 1; k < elements.size(); ++k)
        if (elements[k].type == 1)
            return elements[k].radius;
    return 0.0;
}

struct Side {
    bool passes;
    CString required;
};

CString Violation(double station, const CString& radius, int sideMessage, double measured, const CString& required)
{
    return FormatStation(station) + L" " + Msg(17670) + L"=" + radius + L" " + Msg(sideMessage) + L" : " +
           Msg(17691) + L"=" + reb::FormattedNumber(L"%.3f%%, ", measured) + L"(" + Msg(17692) + L"=" + required +
           L")\n";
}

CString Percent(double value) { return reb::FormattedNumber(L"%.3f%%", value); }

// What became of a sample: checked, off the alignment, or on an element the
// standard gives no cross fall for (a spiral, an arc no table covers).
enum class SampleCheck { kChecked, kOffTheAlignment, kElementNotChecked };

// Lines of one sample; i receives the index of the sample's element.
SampleCheck CheckSample(const CheckInput& input, const ElementEnds& elements, const CrossSlopeSample& sample,
                        CString& violations, int& i)
{
    i = elements.Find(sample.station - input.startStation);
    if (i < 0 || i >= static_cast<int>(input.elements.size()))
        return SampleCheck::kOffTheAlignment;
    const taxel& element = input.elements[static_cast<size_t>(i)];
    Side left, right;
    CString radiusText;
    if (element.type == 0) {
        const double R = NearestArcRadius(input.elements, i);
        const double q = StraightCrossFall(input.standard);
        const auto fits = [q](double value) { return WithinTolerance(value, q, 0.1); };
        left.passes = (R < -1 && fits(sample.left)) || (R > 1 && fits(-sample.left)) ||
                      (std::fabs(R) < 1 && fits(std::fabs(sample.left)));
        right.passes = (R < -1 && fits(-sample.right)) || (R > 1 && fits(sample.right)) ||
                       (std::fabs(R) < 1 && fits(std::fabs(sample.right)));
        const CString either = reb::FormattedNumber(L"\u00B1%.3f%%", q);
        left.required = R < -1 ? Percent(q) : R > 1 ? Percent(-q) : either;
        right.required = R < -1 ? Percent(-q) : R > 1 ? Percent(q) : either;
        radiusText = L"INF";
    } else if (element.type == 1) {
        const double R = element.radius;
        // The radius as the report prints it picks the table's row.
        const double q = ArcCrossFall(input.standard, input.category, input.roadType, input.designSpeed,
                                      PrintedValue(std::fabs(R)));
        if (std::fabs(q) <= 1e-6)
            return SampleCheck::kElementNotChecked;
        const auto fits = [q](double value) { return WithinTolerance(value, q, 0.5); };
        left.passes = (R < -1 && fits(sample.left)) || (R > 1 && fits(-sample.left));
        right.passes = (R < -1 && fits(-sample.right)) || (R > 1 && fits(sample.right));
        left.required = Percent(R < 0 ? q : -q);
        right.required = Percent(R < 0 ? -q : q);
        radiusText = reb::FormattedNumber(L"%.1f", R);
    } else {
        return SampleCheck::kElementNotChecked;
    }
    if (!left.passes)
        violations += Violation(sample.station, radiusText, 17693, sample.left, left.required);
    if (!right.passes)
        violations += Violation(sample.station, radiusText, 17694, sample.right, right.required);
    return SampleCheck::kChecked;
}

// An element of the alignment whose samples were not checked, with the first
// and last of them.
struct UncheckedElement {
    int index;
    double first;
    double last;
};

// " index kind Station=first - last R=radius": the element as the horizontal
// checks name it, with the stations of its samples.
CString UncheckedLine(const CheckInput& input, const UncheckedElement& unchecked)
{
    const taxel& e = input.elements[static_cast<size_t>(unchecked.index)];
    CString line = L" " + IndexCell(unchecked.index) + L" " + Cell(ElementKind(e), 20) + L" " + Msg(17667) + L"=" +
                   FormatStation(unchecked.first);
    if (unchecked.last > unchecked.first)
        line += L" - " + FormatStation(unchecked.last);
    if (e.type == 1)
        line += L" " + Msg(17670) + L"=" + reb::FormattedNumber(L"%.1f", e.radius);
    return line + L"\n";
}

void WriteBlock(const CheckInput& input, const ElementEnds& elements, const std::vector<CrossSlopeSample>& samples,
                CheckReport& report)
{
    CString violations;
    bool checked = false;
    std::vector<UncheckedElement> unchecked;
    for (const CrossSlopeSample& sample : samples) {
        int element = -1;
        switch (CheckSample(input, elements, sample, violations, element)) {
        case SampleCheck::kChecked:
            checked = true;
            break;
        case SampleCheck::kElementNotChecked:
            // The samples ascend, so an element's samples follow each other.
            if (unchecked.empty() || unchecked.back().index != element)
                unchecked.push_back({element, sample.station, sample.station});
            else
                unchecked.back().last = sample.station;
            break;
        case SampleCheck::kOffTheAlignment:
            break;
        }
    }
    // A block must not read as passed where elements were not checked: the
    // verdict covers the checked ones, and the others follow under a heading
    // of their own, so that no export reads them as violations.
    if (checked) {
        if (unchecked.empty() || !violations.IsEmpty()) {
            report.AppendVerdict(violations);
        } else {
            report.AppendColoured(Msg(17716), kReportGreen);
            report.Append(L"\n");
        }
    } else if (unchecked.empty()) {
        // Every sample lay off the alignment: there is no element to name.
        report.Append(Msg(17665) + L".\n");
        return;
    }
    if (unchecked.empty())
        return;
    report.Append(Msg(17717) + L"\n");
    for (const UncheckedElement& u : unchecked)
        report.Append(UncheckedLine(input, u));
}

}  // namespace

double StraightCrossFall(const CString& standard) { return standard == L"CH" ? 3.0 : 2.5; }

double ArcCrossFall(const CString& standard, int category, int roadType, double designSpeed, double r)
{
    const Table& table = TableFor(standard, category, roadType, designSpeed);
    const size_t n = table.radii.size();
    if (n == 0)
        return 0.0;
    if (r < table.radii.front())
        return table.falls.front();
    if (r >= table.radii.back())
        return table.falls.back();
    size_t k = 0;  // the last radius not above r
    while (k + 1 < n && table.radii[k + 1] <= r)
        ++k;
    if (standard == L"CH")
        return table.falls[k];
    return table.falls[k] +
           (r - table.radii[k]) * (table.falls[k + 1] - table.falls[k]) / (table.radii[k + 1] - table.radii[k]);
}

void WriteCrossFallBlocks(const CheckInput& input, const std::vector<tcorridor>& corridors, CheckReport& report)
{
    bool any = false;
    for (const tcorridor& corridor : corridors)
        for (const tbaseline& baseline : corridor.baselines)
            any = any || baseline.samples.size() > 1;
    if (!any)
        return;
    report.Append(L"\n" + Msg(17684) + L":\n\n" + Msg(17664) + L" " + Msg(17691) + L"=" + Msg(17692) + L":\n");
    // Pointers into the element list for the station lookup; not owned.
    TaxelArray list;
    for (const taxel& e : input.elements)
        list.Add(const_cast<taxel*>(&e));
    const ElementEnds elements(&list);
    for (const tcorridor& corridor : corridors) {
        for (const tbaseline& baseline : corridor.baselines) {
            if (baseline.samples.size() <= 1)
                continue;
            CString range;
            range.Format(L"%s - %s", static_cast<const wchar_t*>(FormatStation(baseline.samples.front().station)),
                         static_cast<const wchar_t*>(FormatStation(baseline.samples.back().station)));
            report.Append(L"\n" + Msg(17695) + L": " + corridor.name + L", " + Msg(17696) + L": " + range + L"\n");
            WriteBlock(input, elements, baseline.samples, report);
            report.Append(L"\n");
        }
    }
}
