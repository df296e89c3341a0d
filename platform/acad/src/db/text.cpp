/*
 * Converts text for the drawing code: numbers out of narrow or wide strings, wide text to and from
 * code page 1252, and strings for messages and result buffers. The number parsers trim blanks and
 * one leading plus, then accept the rest only if all of it is a number; the wide variants narrow
 * their input first and share that path. Where toCp1252 finds no byte for a character it writes a
 * \U+XXXX escape, and fromCp1252 hands text with a backslash to decodeUnicodeEscapes to turn such
 * escapes back.
 */
#include <cmath>
#include <charconv>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "internal.h"

namespace vantor::db {

// Both the choice and the printed count come from length, not from start.size(), so a caller can
// pass just the beginning of a long text.
std::wstring quoted(std::wstring_view start, size_t length) {
  if (length <= kQuotedChars) return L"\"" + std::wstring(start) + L"\"";
  return L"\"" + std::wstring(start.substr(0, kQuotedChars)) + L"...\" (" + std::to_wstring(length) + L" characters)";
}

// The block comes from malloc and belongs to the caller, so it must be released with free, not
// delete. The terminator is copied too.
ACHAR* heapCopy(const std::wstring& s) {
  auto* p = static_cast<ACHAR*>(std::malloc((s.size() + 1) * sizeof(ACHAR)));
  if (!p) throw std::bad_alloc();
  std::memcpy(p, s.c_str(), (s.size() + 1) * sizeof(ACHAR));
  return p;
}

static std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A decimal of at most 15 digits is m / 10^k with both exact as doubles: one
// correctly rounded division gives what std::from_chars gives. Drawings are
// mostly such numbers; false for anything else.
static bool parseShortDecimal(std::string_view s, double& v) {
  static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  // Reads the first character unchecked, so s must not be empty; parseDouble tests that before the
  // call.
  size_t i = s.front() == '-' ? 1 : 0;
  std::uint64_t m = 0;
  int digits = 0, decimals = -1;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      m = m * 10 + std::uint64_t(c - '0');
      ++digits;
      if (decimals >= 0) ++decimals;
    } else if (c == '.' && decimals < 0) {
      decimals = 0;
    } else {
      return false;
    }
  }
  // Leading zeros count as digits too. A longer run may have wrapped m, but it is refused here
  // before m is used, and decimals can't pass 15, the last index of the table.
  if (digits == 0 || digits > 15) return false;
  // "-12.50" gives m = 1250 and decimals = 2, so 1250 / 100 = 12.5, negated below. Negating the
  // double rather than m lets "-0" keep its sign.
  const double size = double(m) / kPow10[decimals > 0 ? decimals : 0];
  v = s.front() == '-' ? -size : size;
  return true;
}

bool parseDouble(std::string_view s, double& v) {
  s = trim(s);
  // std::from_chars takes a minus but no leading plus, so the plus has to go first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  if (parseShortDecimal(s, v)) return true;
  double parsed = 0.0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), parsed);
  // NaN and infinity are no values of a drawing: whatever took them would spread them.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(parsed)) return false;
  v = parsed;
  return true;
}

bool parseInt(std::string_view s, long long& v) {
  s = trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

static std::string narrow(std::wstring_view s) {
  std::string out;
  out.reserve(s.size());
  // A question mark is part of no number, so text with a character outside ASCII fails to parse
  // instead of losing that character.
  for (wchar_t c : s) out += (c < 128) ? char(c) : '?';
  return out;
}
bool parseDoubleW(std::wstring_view s, double& v) { return parseDouble(narrow(s), v); }
bool parseIntW(std::wstring_view s, long long& v) { return parseInt(narrow(s), v); }


static void appendEscape(std::string& out, unsigned v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "\\U+%04X", v);
  out += buf;
}

std::string toCp1252(std::wstring_view s) {
  std::string out;
  out.reserve(s.size());
  for (wchar_t c : s) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out += char(c);
      continue;
    }
    int found = -1;
    for (int i = 0; i < 32; ++i)
      if (kCp1252High[i] == char16_t(c) && kCp1252High[i] != 0xFFFD) found = i;
    if (found >= 0) {
      out += char(0x80 + found);
    } else if (unsigned(c) > 0xFFFF) {
      // Escapes are UTF-16 units: characters beyond them as a surrogate pair.
      const unsigned v = unsigned(c) - 0x10000;
      // U+1F600 leaves v = 0xF600: the upper ten bits give 0xD83D, the lower ten 0xDE00.
      appendEscape(out, 0xD800 + (v >> 10));
      appendEscape(out, 0xDC00 + (v & 0x3FF));
    } else {
      appendEscape(out, unsigned(c));
    }
  }
  return out;
}

static int hexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return int(c - L'0');
  if (c >= L'a' && c <= L'f') return int(c - L'a' + 10);
  if (c >= L'A' && c <= L'F') return int(c - L'A' + 10);
  return -1;
}

// A \U+XXXX escape at s[i], or -1.
static long escapeAt(std::wstring_view s, size_t i) {
  // i may equal s.size() but not exceed it, or the unsigned subtraction would wrap.
  // decodeUnicodeEscapes relies on this when it looks behind an escape at the very end.
  if (s.size() - i < 7 || s[i] != L'\\' || s[i + 1] != L'U' || s[i + 2] != L'+') return -1;
  long v = 0;
  for (size_t j = i + 3; j < i + 7; ++j) {
    const int d = hexDigit(s[j]);
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

std::wstring decodeUnicodeEscapes(std::wstring in) {
  if (in.find(L"\\U+") == std::wstring::npos) return in;
  std::wstring out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    long v = escapeAt(in, i);
    if (v < 0) {
      out += in[i];
      continue;
    }
    // An escape has seven characters: six are skipped here and the loop's own step takes the
    // seventh.
    i += 6;
    if (v >= 0xD800 && v < 0xDC00) {
      const long low = escapeAt(in, i + 1);
      if (low >= 0xDC00 && low < 0xE000) {
        // 0xD83D followed by 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A high half without
        // a low one behind it is kept as it stands.
        v = 0x10000 + ((v - 0xD800) << 10) + (low - 0xDC00);
        i += 7;
      }
    }
    out += wchar_t(v);
  }
  return out;
}

std::wstring fromCp1252(std::string_view s) {
  std::wstring out(s.size(), L'\0');
  bool backslash = false;
  for (size_t i = 0; i < s.size(); ++i) {
    out[i] = cp1252Char(static_cast<unsigned char>(s[i]));
    backslash |= s[i] == '\\';
  }
  return backslash ? decodeUnicodeEscapes(std::move(out)) : out;
}

}  // namespace vantor::db
