// The report's text conventions: coloured parts, verdicts and stations.

#include "check_report.h"

#include <cmath>

#include "lanes_msg.h"
#include "station_text.h"

// Start and end are the text length before and after the append, so end is exclusive: five
// characters added to a text of 10 with code 4 push 10, 15, 4.
void CheckReport::AppendColoured(const CString& part, DWORD code)
{
    runs.push_back(static_cast<DWORD>(text.GetLength()));
    text += part;
    runs.push_back(static_cast<DWORD>(text.GetLength()));
    runs.push_back(code);
}

void CheckReport::AppendVerdict(const CString& violations)
{
    if (!violations.IsEmpty()) {
        AppendColoured(GetMsg('Q', 17681) + L"\n" + violations, kReportRed);
    } else {
        // The line end is appended separately and stays outside the green run.
        AppendColoured(GetMsg('Q', 17666), kReportGreen);
        Append(L"\n");
    }
}

CString FormatStation(double station)
{
    return FormatChainage(station);
}

double PrintedValue(double value)
{
    if (!std::isfinite(value))
        return value;
    CString text;
    text.Format(L"%.3f", value);
    return _wtof(text);
}

bool BelowLimit(double value, double limit)
{
    // The negated comparison makes NaN count as below. 249.9996 prints as 250.000 and so is not
    // below 250.
    return !(PrintedValue(value) >= PrintedValue(limit));
}

bool AboveLimit(double value, double limit)
{
    return !(PrintedValue(value) <= PrintedValue(limit));
}

bool WithinTolerance(double measured, double required, double tolerance)
{
    // AboveLimit rounds the difference again: 1.1 - 1.0 is slightly more than 0.1 in binary, yet
    // passes a tolerance of 0.1.
    return !AboveLimit(std::fabs(PrintedValue(measured) - PrintedValue(required)), tolerance);
}
