#pragma once
// Pieces of the horizontal checks' lines: padded cells, element kinds and
// clothoid parameters.

#include <cmath>

#include "check_report.h"
#include "lanes_msg.h"

// The text padded on the right with blanks to width; a longer text stays whole.
inline CString Cell(const CString& text, int width)
{
    CString padded = text;
    while (padded.GetLength() < width)
        padded += L' ';
    return padded;
}

inline CString IndexCell(int index)
{
    CString text;
    text.Format(L"%d", index);
    return Cell(text, 4);
}

inline bool IsSpiral(const taxel& e) { return e.type == 2 || e.type == 3; }

inline int ElementKindMessage(const taxel& e)
{
    if (e.type == 0)
        return 19504;
    if (e.type == 1)
        return 19502;
    return std::fabs(e.radius2) < 0.001 ? 19503 : 19501;
}

inline CString ElementKind(const taxel& e) { return GetMsg(0, ElementKindMessage(e)); }

// A of a spiral; not finite when its second radius is not beyond its first.
inline double ClothoidParameter(const taxel& e)
{
    const double r = std::fabs(e.radius);
    if (std::fabs(e.radius2) < 0.001)
        return std::sqrt(r * e.length);
    return std::sqrt(r * e.length / (1.0 - r / std::fabs(e.radius2)));
}

// "name=value" with three decimals; a value that cannot be had shows as
// "---" rather than the run time's spelling of infinity.
inline CString ValueCell(const CString& name, double value)
{
    CString text;
    if (std::isfinite(value))
        text.Format(L"%s=%.3f", static_cast<const wchar_t*>(name), value);
    else
        text.Format(L"%s=---", static_cast<const wchar_t*>(name));
    return text;
}

inline CString LimitText(int nameMessage, double limit)
{
    CString text;
    text.Format(L"%s=%.1f", static_cast<const wchar_t*>(GetMsg('Q', nameMessage)), limit);
    return text;
}

inline bool LimitSet(double limit) { return limit > 0.001; }

// " index kind station=... " of a violation line.
inline CString ElementLineStart(int index, const taxel& e, double station)
{
    CString stationCell;
    stationCell.Format(L"%s=%s", static_cast<const wchar_t*>(GetMsg('Q', 17667)),
                       static_cast<const wchar_t*>(FormatStation(station)));
    return L" " + IndexCell(index) + L" " + Cell(ElementKind(e), 20) + L" " + Cell(stationCell, 25) + L" ";
}
