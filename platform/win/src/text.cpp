/*
 * Handles wide text by rules that do not depend on the host's locale: case mapping, printf-style
 * formatting and number parsing. FormatV reads each conversion by Windows rules, takes its
 * argument at the matching size and either builds the text itself or passes a rebuilt narrow
 * conversion to vsnprintf through AppendNarrow. Each argument must be taken exactly once, even for
 * output that is refused, or the later ones shift. The parsers accept a leading part of the text
 * and ignore what follows.
 */
#include "win/text.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "c_locale.h"
#include "win/codepage.h"

namespace vantor::win {

namespace detail {
// Created once, on first use, and kept for the life of the process, so callers must not free it.
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}
}  // namespace detail

// Maps one character to one, so lengths never change. In 0xE0 to 0xFE the capital lies 0x20 lower
// (0xE4 gives 0xC4), except for the division sign 0xF7. The switch holds letters whose capital is
// not at that distance; any other character comes back as it was.
wchar_t ToUpperChar(wchar_t ch) {
  if (ch >= L'a' && ch <= L'z') return static_cast<wchar_t>(ch - 0x20);
  if (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7) return static_cast<wchar_t>(ch - 0x20);
  switch (ch) {
    case 0xFF: return 0x178;
    case 0x161: return 0x160;
    case 0x153: return 0x152;
    case 0x17E: return 0x17D;
    default: return ch;
  }
}

// The reverse of ToUpperChar. The multiplication sign 0xD7 sits among the capitals and is left
// alone; 0xDF lies outside the range and stays too.
wchar_t ToLowerChar(wchar_t ch) {
  if (ch >= L'A' && ch <= L'Z') return static_cast<wchar_t>(ch + 0x20);
  if (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7) return static_cast<wchar_t>(ch + 0x20);
  switch (ch) {
    case 0x178: return 0xFF;
    case 0x160: return 0x161;
    case 0x152: return 0x153;
    case 0x17D: return 0x17E;
    default: return ch;
  }
}

void MakeUpper(std::wstring& text) {
  for (wchar_t& ch : text) ch = ToUpperChar(ch);
}

void MakeLower(std::wstring& text) {
  for (wchar_t& ch : text) ch = ToLowerChar(ch);
}

// Orders by the codes of the lower-case forms. When one text begins the other, the shorter comes
// first: "Ab" against "abc" gives -1.
int CompareNoCase(std::wstring_view a, std::wstring_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const wchar_t x = ToLowerChar(a[i]);
    const wchar_t y = ToLowerChar(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

namespace {

// The widest field and the longest precision a conversion may ask for;
// anything beyond is taken for a broken format rather than memory to fill.
constexpr int kMaxField = 4096;

// Pads a string conversion to its field width.
void AppendField(std::wstring& out, std::wstring_view text, bool left, int width) {
  // Without a width the caller passes -1, so pad is negative and nothing is added. Text longer
  // than the field is kept whole.
  const int pad = width - static_cast<int>(text.size());
  if (!left && pad > 0) out.append(static_cast<std::size_t>(pad), L' ');
  out.append(text);
  if (left && pad > 0) out.append(static_cast<std::size_t>(pad), L' ');
}

void AppendNarrow(std::wstring& out, const char* conversion, ...) {
  char buf[512];
  va_list args;
  va_start(args, conversion);
  int n;
  {
    detail::CLocaleScope c;
    n = std::vsnprintf(buf, sizeof buf, conversion, args);
  }
  va_end(args);
  if (n < 0) return;
  // n leaves out the terminator, so 511 characters still fit and 512 need the second pass.
  if (static_cast<std::size_t>(n) < sizeof buf) {
    out += AnsiToWide(std::string_view(buf, static_cast<std::size_t>(n)));
    return;
  }
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  // The first pass used up the arguments, so the list is started afresh.
  va_start(args, conversion);
  {
    detail::CLocaleScope c;
    std::vsnprintf(big.data(), big.size(), conversion, args);
  }
  va_end(args);
  big.resize(static_cast<std::size_t>(n));
  out += AnsiToWide(big);
}

// A width or precision read from the format, saturating at kMaxField + 1.
int FieldDigits(const wchar_t*& p) {
  // Stops growing once past kMaxField, so it cannot overflow: "99999" reaches 9999, ignores the
  // last digit and returns 4097. p still moves past all the digits.
  int value = 0;
  for (; *p >= L'0' && *p <= L'9'; ++p)
    value = value > kMaxField ? value : value * 10 + (*p - L'0');
  return value > kMaxField ? kMaxField + 1 : value;
}

// Takes the argument a conversion would have used, so the ones after it
// still line up.
void SkipArgument(va_list& args, wchar_t conv, char length) {
  // Must take the same types as the conversions in FormatV. Short and char values need no case of
  // their own, since they are passed as int.
  switch (conv) {
    case L'd': case L'i': case L'u': case L'o': case L'x': case L'X':
      if (length == 'q' || length == 'z') (void)va_arg(args, long long);
      else if (length == 'l') (void)va_arg(args, long);
      else (void)va_arg(args, int);
      break;
    case L'f': case L'F': case L'e': case L'E': case L'g': case L'G': case L'a': case L'A':
      (void)va_arg(args, double);
      break;
    case L'c': case L'C':
      (void)va_arg(args, int);
      break;
    case L'p': case L's': case L'S': case L'n':
      (void)va_arg(args, void*);
      break;
    default:
      break;
  }
}

}  // namespace

std::wstring FormatV(const wchar_t* format, va_list argsIn) {
  std::wstring out;
  if (!format) return out;
  va_list args;
  // Works on a copy, which leaves the caller's list alone. Where va_list is an array type, the
  // parameter is really a pointer and could not bind to SkipArgument's reference.
  va_copy(args, argsIn);
  const wchar_t* p = format;
  while (*p) {
    if (*p != L'%') {
      out += *p++;
      continue;
    }
    const wchar_t* start = p++;
    if (*p == L'%') {
      out += L'%';
      ++p;
      continue;
    }
    std::string flags;
    while (*p == L'-' || *p == L'+' || *p == L' ' || *p == L'#' || *p == L'0')
      flags += static_cast<char>(*p++);
    int width = -1;
    if (*p == L'*') {
      width = va_arg(args, int);
      // A negative '*' width means left-aligned: -8 becomes the '-' flag and width 8. The limit is
      // tested before negating, because the lowest int has no positive counterpart.
      if (width < 0) {
        flags += '-';
        width = width < -kMaxField ? kMaxField + 1 : -width;
      }
      ++p;
    } else if (*p >= L'0' && *p <= L'9') {
      width = FieldDigits(p);
    }
    int precision = -1;
    if (*p == L'.') {
      ++p;
      precision = 0;
      if (*p == L'*') {
        // A negative value stays negative and so counts as no precision at all.
        precision = va_arg(args, int);
        ++p;
      } else {
        precision = FieldDigits(p);
      }
    }
    // Length: 'n' none, 'h' short/narrow, 'l' long (32 bits) or wide,
    // 'q' 64 bits, 'z' pointer-sized.
    char length = 'n';
    bool hh = false;
    if (*p == L'h') {
      length = 'h';
      if (*++p == L'h') {
        hh = true;
        ++p;
      }
    } else if (*p == L'l') {
      length = 'l';
      if (*++p == L'l') {
        length = 'q';
        ++p;
      }
    } else if (*p == L'w') {
      length = 'l';
      ++p;
    } else if (*p == L'L') {
      length = 'L';
      ++p;
    } else if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
      length = 'q';
      p += 3;
    } else if (p[0] == L'I' && p[1] == L'3' && p[2] == L'2') {
      length = 'n';
      p += 3;
    } else if (*p == L'I' || *p == L'z' || *p == L't' || *p == L'j') {
      length = 'z';
      ++p;
    }
    const wchar_t conv = *p;
    // The format ended inside a conversion, so the rest is written as it stands: L"100%" gives
    // "100%".
    if (!conv) {
      out.append(start);
      break;
    }
    ++p;
    if (width > kMaxField || precision > kMaxField) {
      // Too wide to be meant: written as it stands, its argument passed over.
      SkipArgument(args, conv, length);
      out.append(start, p);
      continue;
    }
    const bool left = flags.find('-') != std::string::npos;
    std::string conversion = "%" + flags;
    if (width >= 0) conversion += std::to_string(width);
    if (precision >= 0) conversion += "." + std::to_string(precision);
    switch (conv) {
      case L'd':
      case L'i':
      case L'u':
      case L'o':
      case L'x':
      case L'X': {
        const bool isSigned = conv == L'd' || conv == L'i';
        // Each integer is first cut to its Windows size and then printed as long long, so
        // L"%-5I64d" becomes "%-5lld".
        conversion += "ll";
        conversion += static_cast<char>(conv);
        long long v;
        if (length == 'q' || length == 'z') {
          v = va_arg(args, long long);
        } else if (length == 'l') {
          // Read with the host's long, which may have 64 bits, then cut to the 32 of a Windows
          // long: -1 under %lx prints ffffffff.
          const long raw = va_arg(args, long);
          v = isSigned ? static_cast<long long>(static_cast<std::int32_t>(raw))
                       : static_cast<long long>(static_cast<std::uint32_t>(raw));
        } else {
          const int raw = va_arg(args, int);
          // Keeps only the low bits: 70000 under %hd gives 4464, and 300 under %hhu gives 44.
          if (length == 'h')
            v = hh ? (isSigned ? static_cast<long long>(static_cast<signed char>(raw))
                               : static_cast<long long>(static_cast<unsigned char>(raw)))
                   : (isSigned ? static_cast<long long>(static_cast<short>(raw))
                               : static_cast<long long>(static_cast<unsigned short>(raw)));
          else
            v = isSigned ? static_cast<long long>(raw)
                         : static_cast<long long>(static_cast<unsigned int>(raw));
        }
        AppendNarrow(out, conversion.c_str(), v);
        break;
      }
      case L'f':
      case L'F':
      case L'e':
      case L'E':
      case L'g':
      case L'G':
      case L'a':
      case L'A': {
        conversion += static_cast<char>(conv);
        AppendNarrow(out, conversion.c_str(), va_arg(args, double));
        break;
      }
      case L'p': {
        const void* ptr = va_arg(args, void*);
        wchar_t buf[32];
        // Always 16 upper-case digits without a prefix: 0x1234 prints as 0000000000001234.
        // Precision, and flags other than '-', have no effect.
        std::swprintf(buf, 32, L"%016llX",
                      static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(ptr)));
        AppendField(out, buf, left, width);
        break;
      }
      case L's':
      case L'S': {
        // %s is wide and %S narrow by default; 'h' forces narrow, and 'l' or 'w' makes %S wide.
        const bool narrow = length == 'h' || (conv == L'S' && length != 'l');
        std::wstring text;
        if (narrow) {
          const char* s = va_arg(args, const char*);
          if (!s) text = L"(null)";
          else if (precision >= 0) text = AnsiToWide(std::string_view(s, strnlen(s, static_cast<std::size_t>(precision))));
          else text = AnsiToWide(s);
        } else {
          const wchar_t* s = va_arg(args, const wchar_t*);
          if (!s) text = L"(null)";
          else text = s;
        }
        // Cuts the "(null)" text as well: %.3s with a null pointer gives "(nu".
        if (precision >= 0 && text.size() > static_cast<std::size_t>(precision))
          text.resize(static_cast<std::size_t>(precision));
        AppendField(out, text, left, width);
        break;
      }
      case L'c':
      case L'C': {
        const bool narrow = length == 'h' || (conv == L'C' && length != 'l');
        const int raw = va_arg(args, int);
        const wchar_t ch = narrow ? AnsiCharToWide(static_cast<char>(raw)) : static_cast<wchar_t>(raw);
        // Passed with a length of 1, so a zero character is added too instead of ending the text.
        AppendField(out, std::wstring_view(&ch, 1), left, width);
        break;
      }
      // Takes the pointer to keep the arguments in step, but stores no count through it.
      case L'n':
        (void)va_arg(args, void*);
        break;
      default:
        // An unknown conversion is copied as written and takes no argument, apart from any '*'
        // already read.
        out.append(start, p);
        break;
    }
  }
  va_end(args);
  return out;
}

std::wstring FormatArgs(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  std::wstring s = FormatV(format, args);
  va_end(args);
  return s;
}

double ParseDouble(const wchar_t* text, const wchar_t** end) {
  // Set first, so a text without a number leaves end at its very start, before any white space.
  if (end) *end = text;
  if (!text) return 0.0;
  const wchar_t* p = text;
  while (*p == L' ' || (*p >= L'\t' && *p <= L'\r')) ++p;
  // Decimal numbers only (no hex, "inf" or "nan"), as the host's run time
  // reads them: [sign] digits [. digits] [e [sign] digits].
  const wchar_t* q = p;
  if (*q == L'+' || *q == L'-') ++q;
  const wchar_t* digits = q;
  while (*q >= L'0' && *q <= L'9') ++q;
  bool any = q != digits;
  if (*q == L'.') {
    const wchar_t* frac = ++q;
    while (*q >= L'0' && *q <= L'9') ++q;
    any = any || q != frac;
  }
  // One digit on either side of the point is enough: "5." and ".5" are numbers, "." is not.
  if (!any) return 0.0;
  if (*q == L'e' || *q == L'E') {
    const wchar_t* e = q + 1;
    if (*e == L'+' || *e == L'-') ++e;
    // The exponent counts only if a digit follows: "1e+" reads as 1 with end at the 'e'.
    if (*e >= L'0' && *e <= L'9') {
      while (*e >= L'0' && *e <= L'9') ++e;
      q = e;
    }
  }
  std::string ascii;
  for (const wchar_t* c = p; c < q; ++c) ascii += static_cast<char>(*c);
  const double v = strtod_l(ascii.c_str(), nullptr, detail::CLocale());
  const std::size_t used = ascii.size();
  // ascii holds one char per wide character from p on, so its length is also the distance in the
  // wide text.
  if (end) *end = p + used;
  return v;
}

long long ParseInteger(const wchar_t* text, long long min, long long max) {
  if (!text) return 0;
  const wchar_t* p = text;
  while (*p == L' ' || (*p >= L'\t' && *p <= L'\r')) ++p;
  bool negative = false;
  if (*p == L'+' || *p == L'-') negative = *p++ == L'-';
  // Accumulate as a negative number so the most negative value fits.
  long long v = 0;
  bool overflow = false;
  for (; *p >= L'0' && *p <= L'9'; ++p) {
    const int digit = *p - L'0';
    // Tests whether v * 10 - digit would pass LLONG_MIN without computing it. At v =
    // -922337203685477580 a digit 8 still fits and gives LLONG_MIN exactly; a 9 sets overflow.
    if (v < (LLONG_MIN + digit) / 10) overflow = true;
    else v = v * 10 - digit;
  }
  if (overflow) return negative ? min : max;
  if (!negative) {
    // With max at 0 or above, this also keeps LLONG_MIN from being negated. For limits -128 and
    // 127, "200" gives 127 and "-200" gives -128. Text without digits reaches this point as 0.
    if (v < -max) return max;
    return -v;
  }
  return v < min ? min : v;
}

}  // namespace vantor::win
