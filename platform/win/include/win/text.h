// Text helpers shared by CString, the C-runtime stand-ins and the controls:
// case mapping, printf-style formatting and number parsing with the host's
// rules, independent of the machine's locale.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

#include "win/vararg.h"

namespace vantor::win {

// Case mapping covers ASCII and every letter of Windows-1252 (ä <-> Ä,
// š <-> Š, ÿ <-> Ÿ ...); other characters are left alone, ß included.
wchar_t ToUpperChar(wchar_t ch);
wchar_t ToLowerChar(wchar_t ch);
void MakeUpper(std::wstring& text);
void MakeLower(std::wstring& text);
// <0, 0, >0 like wcscmp, comparing the lower-case forms.
int CompareNoCase(std::wstring_view a, std::wstring_view b);

// printf-style formatting with the host run time's wide rules:
//   %s, %ls, %ws  wide string        %S, %hs  narrow (Windows-1252) string
//   %c, %lc       wide character     %C, %hc  narrow character
//   %ld, %lu, %lx 32 bits (long is 32 bits on the host)
//   %I64d, %lld   64 bits            %Id, %zd pointer-sized
//   %p            16 upper-case hex digits, no prefix
//   %n            not supported: consumes its argument, writes nothing
// Numbers always use the C locale ('.' decimal point). Floating-point
// rounding is the exact-value rule of the C library (exact halves to even).
// A null string argument prints "(null)". A width or precision above 4096
// is taken for a broken format: the conversion is written as it stands and
// its argument passed over, so no format can ask for unbounded memory.
std::wstring FormatV(const wchar_t* format, va_list args);
std::wstring FormatArgs(const wchar_t* format, ...);
template <class... Args>
std::wstring Format(const wchar_t* format, const Args&... args) {
  return FormatArgs(format, VarArg(args)...);
}

// Leading-number parse in the C locale: skips white space, reads the longest
// numeric prefix, 0 when there is none. *end (if given) points after it.
double ParseDouble(const wchar_t* text, const wchar_t** end = nullptr);
// Leading integer: white space, sign, decimal digits; clamps on overflow.
long long ParseInteger(const wchar_t* text, long long min, long long max);

}  // namespace vantor::win
