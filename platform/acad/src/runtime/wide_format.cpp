#include <cwchar>
#include <vector>

#include "internal.h"

namespace vantor::host::detail {

namespace {

// The C library's wide printf reads "%s" as a narrow string; the host reads it
// as a wide one. Rewrite the conversions so both agree: %s/%c -> %ls/%lc,
// %hs/%hc -> %s/%c.
std::wstring toPosixFormat(const wchar_t* format) {
  std::wstring out;
  for (const wchar_t* p = format; *p; ++p) {
    out += *p;
    if (*p != L'%') continue;
    ++p;
    if (*p == L'%') {
      out += *p;
      continue;
    }
    while (*p && std::wcschr(L"-+ #0123456789.*", *p)) out += *p++;
    bool narrow = false;
    if (*p == L'h' && (p[1] == L's' || p[1] == L'c')) {
      narrow = true;
      ++p;
    }
    if (!*p) break;
    if ((*p == L's' || *p == L'c') && !narrow) out += L'l';
    if (*p == L'S' || *p == L'C') {  // the opposite width: narrow here
      out += static_cast<wchar_t>(*p + (L'a' - L'A'));
      continue;
    }
    out += *p;
  }
  return out;
}

}  // namespace

std::wstring formatWide(const wchar_t* format, va_list args) {
  if (!format) return {};
  const std::wstring posix = toPosixFormat(format);
  std::vector<wchar_t> buf(256);
  for (;;) {
    va_list copy;
    va_copy(copy, args);
    const int n = std::vswprintf(buf.data(), buf.size(), posix.c_str(), copy);
    va_end(copy);
    if (n >= 0 && static_cast<size_t>(n) < buf.size()) return std::wstring(buf.data(), n);
    if (buf.size() > (1u << 24)) return {};
    buf.resize(buf.size() * 4);
  }
}

}  // namespace vantor::host::detail
