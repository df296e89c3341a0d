/*
 * Checks numbers and flags read back from storage and reports those that cannot be used.
 * StoredNumber, StoredWhole and StoredFlag parse text, and on failure pass the reason and the
 * fallback to NameUnusableValue and return the fallback. The fallback itself is not checked
 * against the limits. StoredRealWithin and WholeNumber only judge a value and print nothing,
 * leaving the response to the caller.
 */
#include "stored_number.h"

#include <cfloat>
#include <cmath>

#include "acad/acutads.h"

namespace {

// Six significant digits at most: 0.5 shows as 0.5, 1234567 as 1.23457e+06. For messages only, not
// for storing a value.
CString Shown(double value)
{
    CString text;
    text.Format(L"%g", value);
    return text;
}

}  // namespace

void NameUnusableValue(const StoredKey& where, const CString& value, const CString& reason, const CString& used)
{
    acutPrintf(L"\n%s, %s \"%s\": %s; es gilt %s.\n", where.source.GetString(), where.key.GetString(),
               value.GetString(), reason.GetString(), used.GetString());
}

void NameRefusedValue(const StoredKey& where, const CString& value, const CString& reason, const CString& done)
{
    acutPrintf(L"\n%s, %s \"%s\": %s; %s.\n", where.source.GetString(), where.key.GetString(), value.GetString(),
               reason.GetString(), done.GetString());
}

CString StoredRealText(double value)
{
    return Shown(value);
}

bool StoredRealWithin(double value, const FieldLimits& limits)
{
    // Zero is excepted from the subnormal test because it too is below DBL_MIN, the smallest
    // normal double. The limit most applies to both signs: with 1000, -1000 passes here and is
    // left to the floor.
    if (!std::isfinite(value) || (value != 0.0 && std::fabs(value) < DBL_MIN) || std::fabs(value) > limits.most)
        return false;
    switch (limits.floor) {
    case FieldFloor::AboveZero:
        return value > 0.0;
    case FieldFloor::Zero:
        return value >= 0.0;
    case FieldFloor::None:
        break;
    }
    return true;
}

CString CodeListText(std::initializer_list<int> codes)
{
    CString text = L"keiner der Werte";
    // A blank before the first code and a comma before the later ones; an empty list leaves the
    // bare words.
    const wchar_t* separator = L" ";
    for (int code : codes) {
        CString one;
        one.Format(L"%s%d", separator, code);
        text += one;
        separator = L", ";
    }
    return text;
}

bool StoredFlag(const StoredKey& where, const CString& text, bool fallback)
{
    if (text == L"1")
        return true;
    if (text == L"0")
        return false;
    // The comparison is exact, so "1 " with a trailing blank is reported, while empty text counts
    // as not set.
    if (!text.IsEmpty())
        NameUnusableValue(where, text, L"kein Schalter \"1\" oder \"0\"", fallback ? L"1" : L"0");
    return fallback;
}

CString NumberRangeText(const FieldLimits& limits)
{
    switch (limits.floor) {
    case FieldFloor::AboveZero:
        return L"keine Zahl über 0 bis " + Shown(limits.most);
    case FieldFloor::Zero:
        return L"keine Zahl von 0 bis " + Shown(limits.most);
    case FieldFloor::None:
        break;
    }
    return L"keine Zahl von " + Shown(-limits.most) + L" bis " + Shown(limits.most);
}

double StoredNumber(const StoredKey& where, const CString& text, const FieldLimits& limits, double fallback)
{
    const double value = FieldNumber(text, limits);
    // FieldNumber marks refused text with a value that is not finite. Empty text is reported too,
    // unlike in StoredFlag.
    if (std::isfinite(value))
        return value;
    NameUnusableValue(where, text, NumberRangeText(limits), Shown(fallback));
    return fallback;
}

bool WholeNumber(const CString& text, long long lo, long long hi, long long& value)
{
    CString digits = text;
    digits.Trim();
    const bool negative = !digits.IsEmpty() && digits[0] == L'-';
    // Only one sign is taken off: "+-5" leaves "-5", which the digit test refuses, and a lone "-"
    // leaves nothing. Leading zeros count towards the eighteen digits.
    if (!digits.IsEmpty() && (digits[0] == L'-' || digits[0] == L'+'))
        digits.Delete(0);
    // Eighteen digits stay within a long long.
    if (digits.IsEmpty() || digits.GetLength() > 18 || digits.SpanIncluding(L"0123456789") != digits)
        return false;
    long long read = 0;
    for (int i = 0; i < digits.GetLength(); ++i)
        read = read * 10 + (digits[i] - L'0');
    // The sign is applied before the range test, so "-12" is compared as -12 with lo and hi.
    if (negative)
        read = -read;
    if (read < lo || read > hi)
        return false;
    value = read;
    return true;
}

int StoredWhole(const StoredKey& where, const CString& text, int lo, int hi, int fallback)
{
    long long value = 0;
    // The bounds are ints, so an accepted value fits the cast.
    if (WholeNumber(text, lo, hi, value))
        return static_cast<int>(value);
    CString reason;
    reason.Format(L"keine ganze Zahl von %d bis %d", lo, hi);
    CString used;
    used.Format(L"%d", fallback);
    NameUnusableValue(where, text, reason, used);
    return fallback;
}
