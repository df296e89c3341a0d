// The horizontal section's opening: minimum radius, minimum clothoid
// parameter and minimum lengths.

#include "check_cells.h"
#include "horizontal_checks.h"

namespace {

CString Msg(int number) { return GetMsg('Q', number); }

// Compares the magnitude of the radius with Rmin for type 1 elements and spirals and gathers one
// text line per element below it. Without a limit, the block ends after its heading and no element
// is looked at.
void RadiusCheck(const CheckInput& input, CheckReport& report)
{
    report.Append(Msg(17664) + L" " + Msg(17670) + L">=" + Msg(17671));
    if (!LimitSet(input.Rmin)) {
        report.Append(L" (" + Msg(17704) + L", " + Msg(17705) + L")," + Msg(17671) + L" " + Msg(17665) + L".\n");
        return;
    }
    report.Append(L" (" + Msg(17704) + L", " + Msg(17705) + L")" + L", ");
    report.AppendColoured(LimitText(17671, input.Rmin), kReportBlue);
    report.Append(L":\n");
    CString violations;
    double station = input.startStation;
    for (size_t i = 0; i < input.elements.size(); ++i) {
        const taxel& e = input.elements[i];
        // Radii carry a sign for the direction of the curve, so the size is compared: -250 against
        // a minimum of 300 is a violation.
        if ((e.type == 1 || IsSpiral(e)) && BelowLimit(std::fabs(e.radius), input.Rmin))
            violations += ElementLineStart(static_cast<int>(i), e, station) +
                          ValueCell(Msg(17670), std::fabs(e.radius)) + L"\n";
        // Advanced for every element, tested or not, because station must be the start of the next
        // one when its line is written.
        station += e.length;
    }
    report.AppendVerdict(violations);
}

// Works as RadiusCheck does, but for spirals alone and on the parameter that ClothoidParameter
// derives from the element.
void ClothoidCheck(const CheckInput& input, CheckReport& report)
{
    report.Append(Msg(17664) + L" " + Msg(17672) + L">=" + Msg(17673));
    if (!LimitSet(input.Amin)) {
        report.Append(L" (" + Msg(17705) + L"), " + Msg(17673) + L" " + Msg(17665) + L".\n");
        return;
    }
    report.Append(L" (" + Msg(17705) + L")" + L", ");
    report.AppendColoured(LimitText(17673, input.Amin), kReportBlue);
    report.Append(L":\n");
    CString violations;
    double station = input.startStation;
    for (size_t i = 0; i < input.elements.size(); ++i) {
        const taxel& e = input.elements[i];
        if (IsSpiral(e)) {
            const double a = ClothoidParameter(e);
            // A spiral without a finite parameter cannot be shown to meet the limit.
            if (!std::isfinite(a) || BelowLimit(a, input.Amin))
                violations += ElementLineStart(static_cast<int>(i), e, station) + ValueCell(Msg(17672), a) + L"\n";
        }
        station += e.length;
    }
    report.AppendVerdict(violations);
}

// Checks each element's length against the minimum of its own class. The three limits are
// independent: the block is given up when none is set, and otherwise the heading names just the
// classes that have one.
void LengthCheck(const CheckInput& input, CheckReport& report)
{
    report.Append(Msg(17664) + L" " + Msg(17674) + L">=" + Msg(17675));
    const bool spiral = LimitSet(input.Lmin);
    const bool arc = LimitSet(input.Lrmin);
    const bool straight = LimitSet(input.Llmin);
    if (!spiral && !arc && !straight) {
        report.Append(L" (" + Msg(17703) + L", " + Msg(17704) + L", " + Msg(17705) + L"), " + Msg(17675) + L" " +
                      Msg(17665) + L".\n");
        return;
    }
    CString classes;
    CString limits;
    // Extends both heading lists together, so that classes and limits stay in the same order. With
    // Lmin and Llmin set but not Lrmin, classes gets messages 17705 and 17703, and limits gets
    // 17675 and 17679 with their values.
    auto add = [&](bool set, int classMessage, int nameMessage, double limit) {
        if (!set)
            return;
        classes += (classes.IsEmpty() ? L"" : L", ") + Msg(classMessage);
        limits += (limits.IsEmpty() ? L"" : L", ") + LimitText(nameMessage, limit);
    };
    add(spiral, 17705, 17675, input.Lmin);
    add(arc, 17704, 17678, input.Lrmin);
    add(straight, 17703, 17679, input.Llmin);
    report.Append(L" (" + classes + L")" + L", ");
    report.AppendColoured(limits, kReportBlue);
    report.Append(L":\n");
    CString violations;
    double station = input.startStation;
    for (size_t i = 0; i < input.elements.size(); ++i) {
        const taxel& e = input.elements[i];
        // Type 0 takes Llmin, type 1 takes Lrmin, and every other type counts as a spiral and
        // takes Lmin.
        const double minimum = e.type == 0 ? input.Llmin : e.type == 1 ? input.Lrmin : input.Lmin;
        if (BelowLimit(e.length, minimum))
            violations += ElementLineStart(static_cast<int>(i), e, station) + ValueCell(Msg(17674), e.length) + L"\n";
        station += e.length;
    }
    report.AppendVerdict(violations);
}

}  // namespace

// Each of the three blocks is followed by an empty line, also when it ended early for want of a
// limit.
void WriteMinimumChecks(const CheckInput& input, CheckReport& report)
{
    RadiusCheck(input, report);
    report.Append(L"\n");
    ClothoidCheck(input, report);
    report.Append(L"\n");
    LengthCheck(input, report);
    report.Append(L"\n");
}

void WriteHorizontalSection(const CheckInput& input, CheckReport& report)
{
    // Bit 0x01 of the flags switches the whole horizontal section on. Without it, or without
    // elements, not even the heading is written.
    if ((input.flags & 0x01) == 0 || input.elements.empty())
        return;
    report.Append(L"\n" + Msg(17682) + L":\n\n");
    WriteMinimumChecks(input, report);
    WriteStraightAndClothoidRangeChecks(input, report);
    WriteReverseClothoidAndRadiusChecks(input, report);
}
