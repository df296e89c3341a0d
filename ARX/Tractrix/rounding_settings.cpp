/*
 * Looks up rounding settings as text, as a number within limits or as a whole number in a range.
 * The readers all fetch through StoredText; the numeric ones pass the text on with its dictionary
 * and key, so a bad value can be named.
 */
#include "KeluaXrecord.h"
#include "rounding_xdata.h"
#include "stored_number.h"

namespace {

bool StoredText(const wchar_t* key, CString& text)
{
    KeluaXrecord record(kSettingsDictionary, key, AcDb::kForRead);
    return record.Get(1, &text, 0);
}

StoredKey SettingKey(const wchar_t* key)
{
    return {CString(L"Wörterbuch ") + kSettingsDictionary, key};
}

}  // namespace

CString ReadRoundingSetting(const wchar_t* key, const wchar_t* fallback)
{
    CString text;
    return StoredText(key, text) ? text : CString(fallback);
}

double ReadRoundingNumber(const wchar_t* key, double fallback, const FieldLimits& limits)
{
    CString text;
    if (!StoredText(key, text))
        return fallback;
    return StoredNumber(SettingKey(key), text, limits, fallback);
}

int ReadRoundingWhole(const wchar_t* key, int lo, int hi, int fallback)
{
    CString text;
    // The fallback is returned as given here, without a test against lo and hi.
    if (!StoredText(key, text))
        return fallback;
    return StoredWhole(SettingKey(key), text, lo, hi, fallback);
}
