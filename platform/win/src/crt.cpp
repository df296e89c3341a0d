/*
 * Provides the Microsoft-style C runtime calls for wide and narrow text on top of the shared text
 * helpers. Number parsing, case folding and formatting are done by those helpers; the code here
 * adds the null checks, buffer limits and error codes. The bounded copies work out the full length
 * before they write, and when the text doesn't fit they leave an empty string unless truncation
 * was asked for. The integer printers all build their digits in IntegerText.
 */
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
  // The limits are those of a 32-bit long, as on Windows, even where long is wider.
  return static_cast<long>(ParseInteger(text, INT32_MIN, INT32_MAX));
}

long long _wtoi64(const wchar_t* text) { return ParseInteger(text, LLONG_MIN, LLONG_MAX); }

double _atof_c(const char* text) {
  if (!text) return 0.0;
  // Widens char by char without decoding. The temporary string lives until ParseDouble has
  // returned.
  return ParseDouble(std::wstring(text, text + std::strlen(text)).c_str());
}

int _wcsicmp(const wchar_t* a, const wchar_t* b) { return CompareNoCase(a, b); }

int _wcsnicmp(const wchar_t* a, const wchar_t* b, std::size_t count) {
  // wcsnlen stops at count, so neither text needs a terminator within its first count characters.
  return CompareNoCase(std::wstring_view(a, wcsnlen(a, count)), std::wstring_view(b, wcsnlen(b, count)));
}

// The locale is passed explicitly, so a later setlocale doesn't change the outcome.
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

// The copy comes from malloc and the caller frees it; null means null input or no memory.
wchar_t* _wcsdup(const wchar_t* text) {
  if (!text) return nullptr;
  const std::size_t n = std::wcslen(text) + 1;
  auto* copy = static_cast<wchar_t*>(std::malloc(n * sizeof(wchar_t)));
  if (copy) std::wmemcpy(copy, text, n);
  return copy;
}

errno_t _wcsupr_s(wchar_t* text, std::size_t size) {
  // A length equal to size means that there is no terminator in the buffer; the text is then left
  // as it was.
  if (!text || size == 0 || wcsnlen(text, size) == size) return EINVAL;
  _wcsupr(text);
  return 0;
}

errno_t _wcslwr_s(wchar_t* text, std::size_t size) {
  if (!text || size == 0 || wcsnlen(text, size) == size) return EINVAL;
  _wcslwr(text);
  return 0;
}

namespace {
std::wstring IntegerText(long long value, int radix) {
  if (radix < 2 || radix > 36) return L"";
  const bool negative = value < 0 && radix == 10;
  // Negating as unsigned also works for LLONG_MIN, whose magnitude 2^63 doesn't fit a long long.
  unsigned long long u = negative ? 0ull - static_cast<unsigned long long>(value)
                                  : static_cast<unsigned long long>(value);
  std::wstring digits;
  // Digits come out lowest first and go in at the front: 255 in radix 16 gives 'f', then 'f'
  // again. Testing at the end makes 0 print as "0".
  do {
    const int d = static_cast<int>(u % static_cast<unsigned>(radix));
    digits.insert(digits.begin(), static_cast<wchar_t>(d < 10 ? L'0' + d : L'a' + d - 10));
    u /= static_cast<unsigned>(radix);
  } while (u);
  return negative ? L"-" + digits : digits;
}

// An int shows its 32-bit pattern in radixes other than 10, as on the host.
std::wstring IntText(int value, int radix) {
  // Going through unsigned stops the sign from spreading to 64 bits: -1 in radix 16 is "ffffffff",
  // not sixteen f's.
  return IntegerText(radix == 10 ? value : static_cast<long long>(static_cast<unsigned>(value)), radix);
}

wchar_t* CopyOut(const std::wstring& text, wchar_t* buffer) {
  // No size is known here, so the buffer must hold the longest result: an int in radix 2 can need
  // 32 digits and the terminator.
  if (buffer) std::wmemcpy(buffer, text.c_str(), text.size() + 1);
  return buffer;
}
}  // namespace

wchar_t* _itow(int value, wchar_t* buffer, int radix) {
  return CopyOut(IntText(value, radix), buffer);
}

wchar_t* _ltow(long value, wchar_t* buffer, int radix) {
  return _itow(static_cast<int>(value), buffer, radix);
}

wchar_t* _i64tow(long long value, wchar_t* buffer, int radix) {
  return CopyOut(IntegerText(value, radix), buffer);
}

errno_t _itow_s(int value, wchar_t* buffer, std::size_t size, int radix) {
  if (!buffer || size == 0 || radix < 2 || radix > 36) return EINVAL;
  const std::wstring text = IntText(value, radix);
  if (text.size() >= size) {
    buffer[0] = L'\0';
    return ERANGE;
  }
  CopyOut(text, buffer);
  return 0;
}

double vantor::win::wcstod(const wchar_t* text, wchar_t** end) {
  // Starts at text so that *end has a value even if the parser doesn't move it.
  const wchar_t* stop = text;
  const double v = ParseDouble(text, &stop);
  if (end) *end = const_cast<wchar_t*>(stop);
  return v;
}

// Without _TRUNCATE up to count characters must fit with the terminator, or dst is emptied and
// ERANGE returned. With it the text is cut: "abcd" into 4 places stores "abc" and returns
// STRUNCATE, while "abc" fits and returns 0.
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
  // The null test only guards wcslen; wcsncpy_s itself then empties dst and reports EINVAL.
  return wcsncpy_s(dst, dstSize, src, src ? std::wcslen(src) : 0);
}

errno_t wcscat_s(wchar_t* dst, std::size_t dstSize, const wchar_t* src) {
  if (!dst || dstSize == 0) return EINVAL;
  const std::size_t used = wcsnlen(dst, dstSize);
  // A full scan without a zero means that dst holds no terminated string to append to.
  if (used == dstSize || !src) {
    dst[0] = L'\0';
    return EINVAL;
  }
  const std::size_t n = std::wcslen(src);
  // The terminator needs a place too: with 6 places "abc" takes "de" but not "def".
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

// Returns the length without the terminator, or -1 with dst emptied when the text doesn't fit.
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

int _vsnwprintf_s(wchar_t* dst, std::size_t dstSize, std::size_t count, const wchar_t* format, va_list args) {
  if (!dst || dstSize == 0) return -1;
  const std::wstring text = FormatV(format, args);
  const std::size_t limit = count == _TRUNCATE ? dstSize - 1 : count;
  if (text.size() <= limit && text.size() < dstSize) {
    std::wmemcpy(dst, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
  }
  // A count below dstSize, or _TRUNCATE, keeps the first part and still returns -1: "hello" with
  // count 3 and 10 places stores "hel". A larger count means that the text overran the buffer
  // itself, so dst is emptied below.
  if (count == _TRUNCATE || limit < dstSize) {
    const std::size_t n = limit < dstSize ? limit : dstSize - 1;
    std::wmemcpy(dst, text.c_str(), n);
    dst[n] = L'\0';
    return -1;
  }
  dst[0] = L'\0';
  return -1;
}

namespace vantor::win::detail {

int swprintf_s_args(wchar_t* dst, std::size_t dstSize, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  // The called function uses up args, so it is only ended here and not read again.
  const int n = vswprintf_s(dst, dstSize, format, args);
  va_end(args);
  return n;
}

int snwprintf_s_args(wchar_t* dst, std::size_t dstSize, std::size_t count, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = _vsnwprintf_s(dst, dstSize, count, format, args);
  va_end(args);
  return n;
}

}  // namespace vantor::win::detail
