#include "station_text.h"

#include <cmath>
#include <cwchar>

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

double ReadStationText(const wchar_t* text)
{
    if (text == nullptr || *text == L'\0')
        return 0.0;
    double value = _wtof(text);
    // The metres start at the first sign after the first character that no
    // exponent owns.
    for (const wchar_t* p = text + 1; *p != L'\0'; ++p) {
        if ((*p == L'+' || *p == L'-') && p[-1] != L'E' && p[-1] != L'e')
            return 1000.0 * value + _wtof(p);
    }
    return value;
}
