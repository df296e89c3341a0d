#pragma once
// Numbers the plug-ins read back from a drawing or a settings file. They are
// read as a typed number is (FieldNumber: a decimal comma as the point; nan,
// inf, overflow, subnormals, letters and empty text refused), and a value its
// use cannot take is named on the command line, with where it is kept, and
// the default used, so that no stored text becomes a silent 0.

#include <initializer_list>

#include "leading_number.h"
#include "win/mfc.h"

// Where a stored value is kept: the dictionary or file, and the key.
struct StoredKey {
    CString source;  // "Wörterbuch KELUA_TR", "Einstellungsdatei /path/file.xml"
    CString key;
};

// "<source>, <key> "<value>": <reason>; es gilt <used>." on the command line.
void NameUnusableValue(const StoredKey& where, const CString& value, const CString& reason, const CString& used);
// "<source>, <key> "<value>": <reason>; <done>." on the command line: what is
// done instead of taking the value ("Spuren bleiben, wie sie sind").
void NameRefusedValue(const StoredKey& where, const CString& value, const CString& reason, const CString& done);

// Why a value kept as another kind of group than its key is read as (a text
// where a whole number or a real is kept) is not taken.
inline const wchar_t* const kNoWholeNumberKept = L"keine ganze Zahl";
inline const wchar_t* const kNoNumberKept = L"keine Zahl";
inline const wchar_t* const kNoPointKept = L"kein Punkt";

// A number kept as a typed group (a real) as the command line shows it.
CString StoredRealText(double value);

// Whether a number kept as a typed group is one its use takes: the same
// limits as a typed one, compared as stored (a value equal to its limit
// passes; NaN, infinity and subnormals do not).
bool StoredRealWithin(double value, const FieldLimits& limits);

// The reason for a whole number outside a list of codes: "keiner der Werte 1, -1".
CString CodeListText(std::initializer_list<int> codes);

// A flag kept as text: "1" on, "0" off. Missing or empty text gives fallback
// without a word; any other text is named and gives fallback.
bool StoredFlag(const StoredKey& where, const CString& text, bool fallback);

// What a number of limits is, for a refusal: "keine Zahl über 0 bis 1000".
CString NumberRangeText(const FieldLimits& limits);

// The number of text within limits; otherwise the value is named (where,
// text, the range) and fallback is given.
double StoredNumber(const StoredKey& where, const CString& text, const FieldLimits& limits, double fallback);

// A whole number written as digits with an optional sign (blanks around it
// aside) from lo to hi into value; false for any other text ("3,5", "1e1",
// "0x10", "abc", empty), value untouched.
bool WholeNumber(const CString& text, long long lo, long long hi, long long& value);

// The whole number of text from lo to hi; otherwise named and fallback given.
int StoredWhole(const StoredKey& where, const CString& text, int lo, int hi, int fallback);
