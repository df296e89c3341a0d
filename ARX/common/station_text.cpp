#include "station_text.h"

#include <cmath>
#include <cwchar>

#include "leading_number.h"

CString FormatChainage(double station)
{
    CString text;
    text.Format(L"%.3f", station);
    const double v = _wtof(text);
    // The kilometres as a whole double, not an int: a station beyond 2,147,483
    // km would otherwise print as a wrapped "-2147483648+...". The metres are
    // the exact remainder, so they stay below 1000 at any size.
    const double metresPart = std::fmod(std::fabs(v), 1000.0);
    const double km = (std::fabs(v) - metresPart) / 1000.0;
    CString metres;
    metres.Format(L"%.3f", metresPart);
    while (metres.GetLength() < 7)
        metres.Insert(0, L'0');
    if (!std::isfinite(v))
        text = v > 0.0 ? L"inf" : (v < 0.0 ? L"-inf" : L"nan");
    else if (v >= 0.0)
        text.Format(L"%.0f+%s", km, static_cast<const wchar_t*>(metres));
    else
        text.Format(L"-%.0f-%s", km, static_cast<const wchar_t*>(metres));
    return text;
}

double StationNumber(const wchar_t* text, double most)
{
    CString trimmed = text != nullptr ? text : L"";
    trimmed.Trim();
    // The metres start at the first sign after the first character that no
    // exponent owns.
    for (int i = 1; i < trimmed.GetLength(); ++i) {
        const wchar_t c = trimmed[i];
        if ((c != L'+' && c != L'-') || trimmed[i - 1] == L'E' || trimmed[i - 1] == L'e')
            continue;
        // The sign is the text's, as at the host's prompts: "-0+420" lies
        // 420 m before the zero point though -0 reads as 0, and "-1-234.500"
        // is how the tables write a station before it.
        const bool negative = trimmed[0] == L'-';
        const CString metresText = trimmed.Mid(i + 1).TrimLeft();
        if ((c == L'-' && !negative) || metresText.IsEmpty() || metresText[0] == L'+' || metresText[0] == L'-')
            return std::nan("");
        const double km = FieldNumber(trimmed.Left(i), {FieldFloor::None, most / 1000.0});
        const double metres = FieldNumber(metresText, {FieldFloor::Zero, 1e9});
        if (km != std::trunc(km) || !(metres < 1000.0))
            return std::nan("");
        const double size = 1000.0 * std::fabs(km) + metres;
        return size <= most ? (negative ? -size : size) : std::nan("");
    }
    return FieldNumber(trimmed, {FieldFloor::None, most});
}

double ReadStationText(const wchar_t* text)
{
    const double station = StationNumber(text);
    return std::isfinite(station) ? station : 0.0;
}
