/*
 * Formats dialog numbers with fixed decimals and trims zeros only back to the point, so 100.000
 * becomes 100.0, and reads non-finite text as 0.
 */
#include "number_text.h"

#include <cmath>
#include <limits>

#include "leading_number.h"

CString FormatDialogNumber(double value, bool coordinate)
{
    CString text;
    text.Format(coordinate ? L"%.6f" : L"%.3f", value);
    text.TrimRight(L'0');
    if (text.Right(1) == L".")
        text += L'0';
    return text;
}

double ReadDialogNumber(const CString& text)
{
    const double value = FieldNumber(text, {FieldFloor::None, std::numeric_limits<double>::max()});
    return std::isfinite(value) ? value : 0.0;
}
