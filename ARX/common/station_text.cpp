#include "station_text.h"

#include <cmath>
#include <cwchar>

#include "leading_number.h"

CString FormatChainage(double station)
{
    CString text;
    text.Format(L"%.3f", station);
    const double v = _wtof(text);
    const int km = static_cast<int>(std::trunc(v / 1000.0));
    CString metres;
    metres.Format(L"%.3f", std::fabs(v - 1000.0 * km));
    while (metres.GetLength() < 7)
        metres.Insert(0, L'0');
    if (v >= 0.0)
        text.Format(L"%d+%s", km, static_cast<const wchar_t*>(metres));
    else
        text.Format(L"-%d-%s", std::abs(km), static_cast<const wchar_t*>(metres));
    return text;
}

double StationNumber(const wchar_t* text)
{
    const CString whole = text != nullptr ? text : L"";
    CString trimmed = whole;
    trimmed.Trim();
    // The metres start at the first sign after the first character that no
    // exponent owns.
    for (int i = 1; i < trimmed.GetLength(); ++i) {
        const wchar_t c = trimmed[i];
        if ((c != L'+' && c != L'-') || trimmed[i - 1] == L'E' || trimmed[i - 1] == L'e')
            continue;
        const double km = FieldNumber(trimmed.Left(i), {FieldFloor::None, 1e6});
        const double metres = FieldNumber(trimmed.Mid(i), {FieldFloor::None, 1e9});
        if (km != std::trunc(km))
            return std::nan("");
        return 1000.0 * km + metres;
    }
    return FieldNumber(trimmed, {FieldFloor::None, 1e9});
}

double ReadStationText(const wchar_t* text)
{
    const double station = StationNumber(text);
    return std::isfinite(station) ? station : 0.0;
}
