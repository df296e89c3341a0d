// acdbRToS: reals as text in the host's linear unit modes, always with '.'.
#include "acad/acutads.h"
#include "acad/adscodes.h"

#include <charconv>
#include <cmath>
#include <cwchar>
#include <string>

namespace {

std::string fixed(double v, int prec) {
  // The longest result fits: a sign, 309 digits, the point and 8 decimals make 319 characters.
  // to_chars ignores the locale, which keeps the point a '.'.
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, prec);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}

std::string scientific(double v, int prec) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, prec);
  std::string s(buf, r.ptr);
  for (char& c : s)
    if (c == 'e') c = 'E';
  return s;
}

// Whole part and a reduced fraction with a denominator of 2^prec: "12 1/2".
std::string fraction(double v, int prec) {
  const long long den = 1LL << prec;
  // Rounding comes before the split so that it carries into the whole part: 2.99 with prec 1 gives
  // n = 6, hence "3". For 12.5 with prec 3, n = 100 splits into 12 and 4/8, which the loop reduces
  // to 1/2.
  long long n = std::llround(v * double(den));
  long long whole = n / den, num = n % den, d = den;
  while (num != 0 && num % 2 == 0) {
    num /= 2;
    d /= 2;
  }
  std::string s = std::to_string(whole);
  if (num != 0) s += " " + std::to_string(num) + "/" + std::to_string(d);
  return s;
}

}  // namespace

int acdbRToS(double val, int unit, int prec, ACHAR* str, size_t nBufLen) {
  if (str == nullptr || nBufLen == 0 || !std::isfinite(val)) return RTREJ;
  if (prec < 0) prec = 4;
  if (prec > 8) prec = 8;
  const bool negative = val < 0.0;
  const double a = std::fabs(val);
  std::string s;
  switch (unit) {
    case -1:
    case 2: s = fixed(val, prec); break;
    case 1: s = scientific(val, prec); break;
    case 3:
    case 4: {
      // Engineering and architectural: the value in inches, shown as feet and inches.
      const double feet = std::floor(a / 12.0);
      // For -30.5 in unit 4 with prec 1, feet is 2 and inches 6.5, giving -2'-6 1/2". The sign is
      // set apart because floor works on the magnitude.
      const double inches = a - 12.0 * feet;
      s = (negative ? "-" : "") + fixed(feet, 0) + "'-" + (unit == 3 ? fixed(inches, prec) : fraction(inches, prec)) +
          "\"";
      break;
    }
    case 5: s = (negative ? "-" : "") + fraction(a, prec); break;
    default: return RTREJ;
  }
  // The extra one is the terminator; a short buffer is refused before anything is written to it.
  if (s.empty() || s.size() + 1 > nBufLen) return RTREJ;
  for (size_t i = 0; i < s.size(); ++i) str[i] = ACHAR(s[i]);
  str[s.size()] = 0;
  return RTNORM;
}
