// The report's text conventions: coloured parts, verdicts and stations.

#include <cmath>
#include <cstdlib>

#include "check_report.h"
#include "lanes_msg.h"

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
        AppendColoured(GetMsg('Q', 17666), kReportGreen);
        Append(L"\n");
    }
}

CString FormatStation(double station)
{
    // Rounded first, so that 999.9996 becomes 1+000.000.
    CString rounded;
    rounded.Format(L"%.3f", station);
    const double v = _wtof(rounded);
    const int k = static_cast<int>(v / 1000.0);
    const double m = v - 1000.0 * k;
    CString metres;
    metres.Format(L"%.3f", std::fabs(m));
    while (metres.GetLength() < 7)
        metres = L"0" + metres;
    CString result;
    if (v >= 0.0)
        result.Format(L"%d+%s", k, static_cast<const wchar_t*>(metres));
    else
        result.Format(L"-%d-%s", std::abs(k), static_cast<const wchar_t*>(metres));
    return result;
}
