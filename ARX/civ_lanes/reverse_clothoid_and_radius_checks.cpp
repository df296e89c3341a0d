// Reverse clothoids at a point of inflection and the German relation of
// consecutive arc radii.

#include "check_cells.h"
#include "horizontal_checks.h"

namespace {

CString Msg(int number) { return GetMsg('Q', number); }

// The tables are read in pairs by index: kFirstRadius[i] belongs to entry i of a second row. The
// row for categories 2 and 3 has 16 entries and so ends at a first radius of 400. Both rows must
// rise strictly, as Interpolate searches them in order and divides by the difference of
// neighbours.
const double kFirstRadius[18] = {60, 65, 70, 75, 80, 90, 100, 120, 140, 160, 180, 200, 250, 300, 350, 400, 450, 500};
const double kSecondRadiusA12[18] = {80,  87,  94,  102, 110, 120, 140, 165, 195,
                                     220, 252, 295, 380, 490, 620, 750, 910, 1500};
const double kSecondRadiusA34[16] = {80, 87, 94, 102, 110, 120, 140, 165, 210, 280, 350, 405, 550, 710, 920, 1500};

// Interpolates the boundary row to at r along the row from, extending the
// first segment below the table's start; 0 beyond its end.
double Interpolate(const double* from, const double* to, int m, double r)
{
    // The slope of the first segment is carried on downwards: for categories 0 and 1, r = 50 gives
    // 80 + (50 - 60) * 7 / 5 = 66.
    if (r < from[0])
        return to[0] + (r - from[0]) * (to[1] - to[0]) / (from[1] - from[0]);
    for (int k = 0; k < m; ++k) {
        // Finds the first entry above r and interpolates from the one before it. For r = 110 in
        // categories 0 and 1 that is 140 + 10 * 25 / 20 = 152.5. The comparison is strict, so r
        // equal to the last entry already gives 0.
        if (from[k] > r) {
            if (k == 0)
                return 0.0;
            return to[k - 1] + (r - from[k - 1]) * (to[k] - to[k - 1]) / (from[k] - from[k - 1]);
        }
    }
    return 0.0;
}

// Looks at neighbouring elements and reports each pair whose clothoid parameters are too far
// apart. CH and DEU differ in the heading and in the lower bound, which applies to CH alone.
void ReverseClothoidCheck(const CheckInput& input, CheckReport& report)
{
    const bool swiss = input.standard == L"CH";
    report.Append(Msg(17664) + L" " + Msg(swiss ? 17710 : 17711) + L" (" + Msg(17712) + L"):\n");
    CString violations;
    double station = input.startStation;
    const size_t n = input.elements.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        const taxel& first = input.elements[i];
        const taxel& second = input.elements[i + 1];
        // A pair counts when a type 3 element is directly followed by a type 2 element and their
        // radii have opposite signs. An element between them, however short, keeps the pair from
        // being checked.
        if (first.type == 3 && second.type == 2 && first.radius * second.radius < 0.0) {
            const double a1 = ClothoidParameter(first);
            const double a2 = ClothoidParameter(second);
            bool passes = false;
            if (std::isfinite(a1) && std::isfinite(a2)) {
                // A1 against the bounds 1.5 A2 and 2/3 A2 as the report prints
                // A2, so that a ratio of exactly 1.5 passes.
                const double a2Printed = PrintedValue(a2);
                // With A2 printed as 100, A1 may be at most 150, and for CH it must also be at
                // least 66.667.
                passes = !AboveLimit(a1, 1.5 * a2Printed) && (!swiss || !BelowLimit(a1, a2Printed * 2.0 / 3.0));
            } else {
                // Written so that a ratio that is not a number is reported too.
                const double q = a1 / a2;
                passes = swiss ? (q >= 2.0 / 3.0 && q <= 1.5) : q <= 1.5;
            }
            if (!passes) {
                CString station1;
                station1.Format(L"%s1=%s", static_cast<const wchar_t*>(Msg(17667)),
                                static_cast<const wchar_t*>(FormatStation(station)));
                CString station2;
                // The second element starts where the first one ends.
                station2.Format(L"%s2=%s", static_cast<const wchar_t*>(Msg(17667)),
                                static_cast<const wchar_t*>(FormatStation(station + first.length)));
                violations += L" " + IndexCell(static_cast<int>(i)) + L" " + Cell(ElementKind(first), 20) + L" " +
                              Cell(station1, 25) + L" " + Cell(ValueCell(Msg(17672) + L"1", a1), 12) + L" " +
                              IndexCell(static_cast<int>(i + 1)) + L" " + Cell(ElementKind(second), 20) + L" " +
                              Cell(station2, 25) + L" " + ValueCell(Msg(17672) + L"2", a2) + L"\n";
            }
        }
        station += first.length;
    }
    report.AppendVerdict(violations);
}

// Pairs each arc with the next arc along the alignment, whatever lies between them, and checks the
// second radius against the range allowed for the first. The last arc has no partner and is not
// reported.
void RadiusRelationCheck(const CheckInput& input, CheckReport& report)
{
    report.Append(Msg(17664) + L" " + Msg(17700) + L" (" + Msg(17704) + L"/" + Msg(17704) + L"):\n");
    CString violations;
    double station = input.startStation;
    const size_t n = input.elements.size();
    for (size_t i = 0; i < n; ++i) {
        const taxel& arc = input.elements[i];
        if (arc.type == 1) {
            size_t j = i + 1;
            double partnerStation = station + arc.length;
            // partnerStation starts at the end of the arc and grows by each element skipped, so it
            // ends as the start of the partner.
            while (j < n && input.elements[j].type != 1) {
                partnerStation += input.elements[j].length;
                ++j;
            }
            if (j < n) {
                // The radii as the report prints them, also for the table.
                const double r = PrintedValue(std::fabs(arc.radius));
                const double next = PrintedValue(std::fabs(input.elements[j].radius));
                double v = 0.0;
                double u = 0.0;
                RadiusRelationLimits(input.category, r, &v, &u);
                // A limit of 0 means that the table says nothing for this radius or category, and
                // then the pair is not judged. For category 0 and r = 100 the limits are 73.75 and
                // 140, so a next radius of 150 is reported.
                if (u > 1.0 && v > 1.0 && (BelowLimit(next, v) || AboveLimit(next, u))) {
                    CString stationCell;
                    stationCell.Format(L"%s=%s", static_cast<const wchar_t*>(Msg(17667)),
                                       static_cast<const wchar_t*>(FormatStation(station)));
                    CString bounds;
                    bounds.Format(L"(%.3f<%s<%.3f)", v, static_cast<const wchar_t*>(Msg(17670)), u);
                    violations += L" " + IndexCell(static_cast<int>(i)) + L" " + Cell(stationCell, 25) + L" " +
                                  Cell(ValueCell(Msg(17670), r), 12) + L" " + IndexCell(static_cast<int>(j)) + L" " +
                                  Cell(ValueCell(Msg(17667), partnerStation), 15) + L" " +
                                  Cell(ValueCell(Msg(17670), next), 12) + L" " + bounds + L"\n";
                }
            }
        }
        // The station moves on by this element alone, not to the partner, which gets its own turn
        // as the first arc of a pair.
        station += arc.length;
    }
    report.AppendVerdict(violations);
}

}  // namespace

// Reads the same curve in both directions: upper is the second radius that belongs to r as the
// first, lower the first radius that belongs to r as the second. For category 0 and r = 100, lower
// lies between 94 and 102: 70 + 6 * 5 / 8 = 73.75. Categories other than 0 to 3 leave both at 0,
// which turns the check off.
void RadiusRelationLimits(int category, double r, double* lower, double* upper)
{
    const double* second = nullptr;
    int m = 0;
    if (category == 0 || category == 1) {
        second = kSecondRadiusA12;
        m = 18;
    } else if (category == 2 || category == 3) {
        second = kSecondRadiusA34;
        m = 16;
    }
    *lower = *upper = 0.0;
    if (second == nullptr)
        return;
    *upper = Interpolate(kFirstRadius, second, m, r);
    *lower = Interpolate(second, kFirstRadius, m, r);
}

// Flag 0x40 governs the clothoid block alone; the radius relation is written for DEU whatever that
// flag says.
void WriteReverseClothoidAndRadiusChecks(const CheckInput& input, CheckReport& report)
{
    if ((input.flags & 0x40) != 0 && (input.standard == L"CH" || input.standard == L"DEU")) {
        ReverseClothoidCheck(input, report);
        report.Append(L"\n");
    }
    if (input.standard == L"DEU") {
        RadiusRelationCheck(input, report);
        report.Append(L"\n");
    }
}
