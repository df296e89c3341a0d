// The report's header: site, alignment, standard with category and speed,
// date and time.

#include <cwchar>

#include "check_report.h"
#include "design_limits.h"
#include "lanes_msg.h"

namespace {

void ValueLine(CheckReport& report, const CString& label, const CString& value)
{
    report.Append(label + L" ");
    report.AppendColoured(value, kReportBlue);
    report.Append(L"\n");
}

// Gives the speed with at most one decimal: 72.5 stays "72.5", 80 becomes "80.0" and then "80".
// Zeros must be trimmed before the point: the point stops that trim, so 100.0 ends as "100" and
// not "1".
CString SpeedText(double speed)
{
    CString text;
    text.Format(L"%.1f", speed);
    text.TrimRight(L'0');
    text.TrimRight(L'.');
    return text;
}

// wcsftime returns 0 when the result does not fit the buffer, whose content is then undefined, so
// an empty text is returned instead.
CString TimeText(const std::tm& when, const wchar_t* format)
{
    wchar_t buffer[128] = {};
    if (std::wcsftime(buffer, 128, format, &when) == 0)
        return CString();
    return CString(buffer);
}

}  // namespace

// Site, alignment, date and time are written for every standard. The lines between them depend on
// the standard, and one other than DEU, A or CH gets none.
void WriteReportHeader(const CheckInput& input, CheckReport& report)
{
    report.Append(GetMsg('Q', 17660) + L"\n");
    ValueLine(report, GetMsg('Q', 10002), input.siteName);
    ValueLine(report, GetMsg('Q', 10003), input.alignmentName);
    const CString speed = SpeedText(input.designSpeed);
    if (input.standard == L"DEU") {
        const CString group = GetMsg('Q', GermanGroupMessage(input.category));
        ValueLine(report, GetMsg('Q', 17661), group);
        // Guards the index into the category names: a category outside the table shows the group's
        // text in place of a name.
        const bool known = input.category >= 0 && input.category < kGermanCategoryCount;
        ValueLine(report, GetMsg('Q', 19434),
                  known ? CString(GermanCategoryNames()[static_cast<size_t>(input.category)]) : group);
        ValueLine(report, GetMsg('Q', 19437), speed);
    } else if (input.standard == L"A") {
        ValueLine(report, GetMsg('Q', 17661), GetMsg('Q', 65000));
        ValueLine(report, GetMsg('Q', 19437), speed);
    } else if (input.standard == L"CH") {
        ValueLine(report, GetMsg('Q', 17661), GetMsg('Q', 65001));
        // Just the lowest bit of roadType is passed on, so 2 counts as 0 and 3 as 1.
        ValueLine(report, GetMsg('Q', 19434), SwissRoadTypeText(input.category, input.roadType & 1));
        ValueLine(report, GetMsg('Q', 19485), speed);
    }
    ValueLine(report, GetMsg('Q', 17662), TimeText(input.when, L"%d.%m.%Y"));
    ValueLine(report, GetMsg('Q', 17663), TimeText(input.when, L"%H:%M:%S"));
}
