// Maximum straight length and the clothoid parameter range of spirals.

#include "check_cells.h"
#include "horizontal_checks.h"

namespace {

CString Msg(int number) { return GetMsg('Q', number); }

void MaximumStraightCheck(const CheckInput& input, CheckReport& report)
{
    // Needs both the flag bit and a set limit; otherwise the report gets a line without a limit
    // value or verdict, and no element is examined.
    if ((input.flags & 0x20) == 0 || !LimitSet(input.Llmax)) {
        report.Append(Msg(17664) + L" " + Msg(17674) + L"<=" + Msg(17676) + L" (" + Msg(17703) + L"), " +
                      Msg(17676) + L" " + Msg(17665) + L".\n");
        return;
    }
    report.Append(Msg(17664) + L" " + Msg(17674) + L"<=" + Msg(17680) + L" (" + Msg(17703) + L"), ");
    report.AppendColoured(LimitText(17680, input.Llmax), kReportBlue);
    report.Append(L":\n");
    CString violations;
    double station = input.startStation;
    for (size_t i = 0; i < input.elements.size(); ++i) {
        const taxel& e = input.elements[i];
        if (e.type == 0 && AboveLimit(e.length, input.Llmax))
            violations += ElementLineStart(static_cast<int>(i), e, station) + ValueCell(Msg(17674), e.length) + L"\n";
        // Elements of every type advance the station, not just straights: from start 100 with
        // lengths 50 and 30, the third element begins at 180.
        station += e.length;
    }
    report.AppendVerdict(violations);
}

// Reports each spiral whose parameter A lies outside R/3 to R. For R = 300 the range is 100 to
// 300, so A = 90 is listed and A = 100 is not.
void ClothoidRangeCheck(const CheckInput& input, CheckReport& report)
{
    report.Append(Msg(17664) + L" " + Msg(17677) + L" (" + Msg(17705) + L"):\n");
    CString violations;
    double station = input.startStation;
    for (size_t i = 0; i < input.elements.size(); ++i) {
        const taxel& e = input.elements[i];
        if (IsSpiral(e)) {
            const double a = ClothoidParameter(e);
            // The radius may be signed, while the range is compared by size alone.
            const double r = std::fabs(e.radius);
            // R/3 as the report would print it, so that A = R/3 passes.
            if (AboveLimit(a, r) || BelowLimit(a, PrintedValue(r) / 3.0))
                violations += ElementLineStart(static_cast<int>(i), e, station) +
                              Cell(ValueCell(Msg(17672), a), 12) + L" " + ValueCell(Msg(17670), r) + L"\n";
        }
        station += e.length;
    }
    report.AppendVerdict(violations);
}

}  // namespace

void WriteStraightAndClothoidRangeChecks(const CheckInput& input, CheckReport& report)
{
    MaximumStraightCheck(input, report);
    report.Append(L"\n");
    // The clothoid range is reported for these two standards only; the straight length check above
    // runs for whichever standard is set.
    if (input.standard == L"CH" || input.standard == L"DEU") {
        ClothoidRangeCheck(input, report);
        report.Append(L"\n");
    }
}
