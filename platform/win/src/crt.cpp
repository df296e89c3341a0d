#include "win/crt.h"

#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "c_locale.h"
#include "win/text.h"

using namespace vantor::win;

double _wtof(const wchar_t* text) { return ParseDouble(text); }

int _wtoi(const wchar_t* text) { return static_cast<int>(ParseInteger(text, INT_MIN, INT_MAX)); }

long _wtol(const wchar_t* text) {
  return static_cast<long>(ParseInteger(text, INT32_MIN, INT32_MAX));
}

long long _wtoi64(const wchar_t* text) { return ParseInteger(text, LLONG_MIN, LLONG_MAX); }

double _atof_c(const char* text) {
  if (!text) return 0.0;
  return ParseDouble(std::wstring(text, text + std::strlen(text)).c_str());
}

int _wcsicmp(const wchar_t* a, const wchar_t* b) { return CompareNoCase(a, b); }

int _wcsnicmp(const wchar_t* a, const wchar_t* b, std::size_t count) {
  return CompareNoCase(std::wstring_view(a, wcsnlen(a, count)), std::wstring_view(b, wcsnlen(b, count)));
}

int _stricmp(const char* a, const char* b) { return strcasecmp_l(a, b, detail::CLocale()); }

int _strnicmp(const char* a, const char* b, std::size_t count) {
  return strncasecmp_l(a, b, count, detail::CLocale());
}

wchar_t* _wcsupr(wchar_t* text) {
  for (wchar_t* p = text; p && *p; ++p) *p = ToUpperChar(*p);
  return text;
}

wchar_t* _wcslwr(wchar_t* text) {
  for (wchar_t* p = text; p && *p; ++p) *p = ToLowerChar(*p);
  return text;
}

wchar_t* _wcsdup(const wchar_t* text) {
  if (!text) return nullptr;
  const std::size_t n = std::wcslen(text) + 1;
  auto* copy = static_cast<wchar_t*>(std::malloc(n * sizeof(wchar_t)));
  if (copy) std::wmemcpy(copy, text, n);
  return copy;
}

errno_t wcsncpy_s(wchar_t* dst, std::size_t dstSize, const wchar_t* src, std::size_t count) {
  if (!dst || dstSize == 0) return EINVAL;
  if (!src) {
    dst[0] = L'\0';
    return EINVAL;
  }
  std::size_t n = wcsnlen(src, count == _TRUNCATE ? dstSize : count);
  if (count == _TRUNCATE && n >= dstSize) {
    n = dstSize - 1;
    std::wmemcpy(dst, src, n);
    dst[n] = L'\0';
    return src[n] ? STRUNCATE : 0;
  }
  if (n >= dstSize) {
    dst[0] = L'\0';
    return ERANGE;
  }
  std::wmemcpy(dst, src, n);
  dst[n] = L'\0';
  return 0;
}

errno_t wcscpy_s(wchar_t* dst, std::size_t dstSize, const wchar_t* src) {
  return wcsncpy_s(dst, dstSize, src, src ? std::wcslen(src) : 0);
}

errno_t wcscat_s(wchar_t* dst, std::size_t dstSize, const wchar_t* src) {
  if (!dst || dstSize == 0) return EINVAL;
  const std::size_t used = wcsnlen(dst, dstSize);
  if (used == dstSize || !src) {
    dst[0] = L'\0';
    return EINVAL;
  }
  const std::size_t n = std::wcslen(src);
  if (used + n >= dstSize) {
    dst[0] = L'\0';
    return ERANGE;
  }
  std::wmemcpy(dst + used, src, n + 1);
  return 0;
}

errno_t strcpy_s(char* dst, std::size_t dstSize, const char* src) {
  if (!dst || dstSize == 0) return EINVAL;
  if (!src) {
    dst[0] = '\0';
    return EINVAL;
  }
  const std::size_t n = std::strlen(src);
  if (n >= dstSize) {
    dst[0] = '\0';
    return ERANGE;
  }
  std::memcpy(dst, src, n + 1);
  return 0;
}

int vswprintf_s(wchar_t* dst, std::size_t dstSize, const wchar_t* format, va_list args) {
  if (!dst || dstSize == 0) return -1;
  const std::wstring text = FormatV(format, args);
  if (text.size() >= dstSize) {
    dst[0] = L'\0';
    return -1;
  }
  std::wmemcpy(dst, text.c_str(), text.size() + 1);
  return static_cast<int>(text.size());
}

int swprintf_s(wchar_t* dst, std::size_t dstSize, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = vswprintf_s(dst, dstSize, format, args);
  va_end(args);
  return n;
}

int _snwprintf_s(wchar_t* dst, std::size_t dstSize, std::size_t count, const wchar_t* format, ...) {
  if (!dst || dstSize == 0) return -1;
  va_list args;
  va_start(args, format);
  const std::wstring text = FormatV(format, args);
  va_end(args);
  const std::size_t limit = count == _TRUNCATE ? dstSize - 1 : count;
  if (text.size() <= limit && text.size() < dstSize) {
    std::wmemcpy(dst, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
  }
  if (count == _TRUNCATE || limit < dstSize) {
    const std::size_t n = limit < dstSize ? limit : dstSize - 1;
    std::wmemcpy(dst, text.c_str(), n);
    dst[n] = L'\0';
    return -1;
  }
  dst[0] = L'\0';
  return -1;
}
