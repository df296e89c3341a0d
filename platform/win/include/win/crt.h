// Stand-ins of the host C run time's wide-text functions the plug-ins call.
// Numbers use the C locale; case-insensitive comparisons use the Windows-1252
// case mapping of win/text.h.
#pragma once

#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cwchar>

#include "win/types.h"
#include "win/vararg.h"

typedef int errno_t;
#ifndef STRUNCATE
#define STRUNCATE 80
#endif
#define _TRUNCATE ((std::size_t)-1)

double _wtof(const wchar_t* text);
int _wtoi(const wchar_t* text);
long _wtol(const wchar_t* text);  // range of the host's 32-bit long
long long _wtoi64(const wchar_t* text);
double _atof_c(const char* text);  // atof in the C locale
int _wcsicmp(const wchar_t* a, const wchar_t* b);
int _wcsnicmp(const wchar_t* a, const wchar_t* b, std::size_t count);
int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, std::size_t count);
wchar_t* _wcsupr(wchar_t* text);
wchar_t* _wcslwr(wchar_t* text);
wchar_t* _wcsdup(const wchar_t* text);  // free() the result
errno_t _wcsupr_s(wchar_t* text, std::size_t size);
errno_t _wcslwr_s(wchar_t* text, std::size_t size);
// Integer to text in radix 2..36 (letters in lower case, as on the host);
// a negative value has a sign in radix 10 only.
wchar_t* _itow(int value, wchar_t* buffer, int radix);
wchar_t* _ltow(long value, wchar_t* buffer, int radix);  // the host's 32-bit long
wchar_t* _i64tow(long long value, wchar_t* buffer, int radix);
errno_t _itow_s(int value, wchar_t* buffer, std::size_t size, int radix);

// Bounded copies: on a short buffer the destination becomes empty and
// ERANGE is returned (the host would stop the program); _TRUNCATE as count
// truncates and returns STRUNCATE.
errno_t wcscpy_s(wchar_t* dst, std::size_t dstSize, const wchar_t* src);
errno_t wcsncpy_s(wchar_t* dst, std::size_t dstSize, const wchar_t* src, std::size_t count);
errno_t wcscat_s(wchar_t* dst, std::size_t dstSize, const wchar_t* src);
errno_t strcpy_s(char* dst, std::size_t dstSize, const char* src);
// Formats with the host's wide rules (win/text.h); returns the length or -1
// when the text does not fit (the buffer then holds an empty string).
int vswprintf_s(wchar_t* dst, std::size_t dstSize, const wchar_t* format, va_list args);
int _vsnwprintf_s(wchar_t* dst, std::size_t dstSize, std::size_t count, const wchar_t* format, va_list args);
namespace vantor::win::detail {
int swprintf_s_args(wchar_t* dst, std::size_t dstSize, const wchar_t* format, ...);
int snwprintf_s_args(wchar_t* dst, std::size_t dstSize, std::size_t count, const wchar_t* format, ...);
}  // namespace vantor::win::detail
template <class... Args>
int swprintf_s(wchar_t* dst, std::size_t dstSize, const wchar_t* format, const Args&... args) {
  return vantor::win::detail::swprintf_s_args(dst, dstSize, format, vantor::win::VarArg(args)...);
}
template <class... Args>
int _snwprintf_s(wchar_t* dst, std::size_t dstSize, std::size_t count, const wchar_t* format,
                 const Args&... args) {
  return vantor::win::detail::snwprintf_s_args(dst, dstSize, count, format, vantor::win::VarArg(args)...);
}

template <std::size_t N>
errno_t wcscpy_s(wchar_t (&dst)[N], const wchar_t* src) {
  return wcscpy_s(dst, N, src);
}
template <std::size_t N>
errno_t wcsncpy_s(wchar_t (&dst)[N], const wchar_t* src, std::size_t count) {
  return wcsncpy_s(dst, N, src, count);
}
template <std::size_t N>
errno_t wcscat_s(wchar_t (&dst)[N], const wchar_t* src) {
  return wcscat_s(dst, N, src);
}
template <std::size_t N, typename... Args>
int swprintf_s(wchar_t (&dst)[N], const wchar_t* format, const Args&... args) {
  return vantor::win::detail::swprintf_s_args(dst, N, format, vantor::win::VarArg(args)...);
}

namespace vantor::win {
// wcstod in the C locale, decimal numbers only (no hex, "inf" or "nan");
// *end is text when no number was read.
double wcstod(const wchar_t* text, wchar_t** end);
}  // namespace vantor::win

// Generic-text names of the wide build.
#define _tcslen wcslen
#define _tcscpy wcscpy
#define _tcscpy_s wcscpy_s
#define _tcsncpy wcsncpy
#define _tcsncpy_s wcsncpy_s
#define _tcscat wcscat
#define _tcscat_s wcscat_s
#define _tcscmp wcscmp
#define _tcsncmp wcsncmp
#define _tcsicmp _wcsicmp
#define _tcsnicmp _wcsnicmp
#define _tcschr wcschr
#define _tcsrchr wcsrchr
#define _tcsstr wcsstr
#define _tcsupr _wcsupr
#define _tcslwr _wcslwr
#define _tcsdup _wcsdup
#define _ttof _wtof
#define _ttoi _wtoi
#define _ttol _wtol
#define _itot _itow
#define _itot_s _itow_s
#define _tstof _wtof
#define _tstoi _wtoi
#define _tstol _wtol
#define _stprintf_s swprintf_s
#define _sntprintf_s _snwprintf_s
