#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "internal.h"

namespace vantor::db {

namespace {

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The shortest text through std::to_chars, with a decimal point unless in
// exponent form.
char* anyReal(char* out, double v) {
  char* end = std::to_chars(out, out + kRealTextSize, v).ptr;
  for (const char* p = out; p < end; ++p)
    if (*p == '.' || *p == 'e' || *p == 'n') return end;
  std::memcpy(end, ".0", 2);
  return end + 2;
}

// Surveyed and typed coordinates have few decimals: such a value is the
// decimal m / 10^Decimals read back, and below 10^15 no other decimal of as
// few digits reads back as it, so m's digits, less trailing zeros, are the
// shortest text. Null when the value is not such a decimal, or when
// std::to_chars could take the exponent form ("1e+06", "1e-04").
template <int Decimals>
char* shortDecimal(char* out, double v, double size) {
  constexpr std::uint64_t scale = Decimals == 8 ? 100000000u : 10000u;
  // Below 2^50 adding a half is exact: the integer part rounds to nearest.
  const std::uint64_t m = std::uint64_t(size * double(scale) + 0.5);
  if (double(m) / double(scale) != size) return nullptr;
  const std::uint64_t whole = m / scale;
  const std::uint32_t fraction = std::uint32_t(m % scale);
  if ((whole >= 100000 && fraction == 0) || (whole == 0 && fraction < scale / 1000)) return nullptr;
  char* point = out;
  if (v < 0) *point++ = '-';
  point = std::to_chars(point, point + 16, whole).ptr;
  *point = '.';
  char* end = point + 1;
  const auto pair = [&end](std::uint32_t two) {
    std::memcpy(end, kDigitPairs + 2 * two, 2);
    end += 2;
  };
  if constexpr (Decimals == 8) {
    pair(fraction / 1000000);
    pair(fraction / 10000 % 100);
  }
  pair(fraction / 100 % 100);
  pair(fraction % 100);
  while (end[-1] == '0' && end - 2 > point) --end;  // one decimal stays: "5.0"
  return end;
}

}  // namespace

char* formatReal(char* out, double v) {
  const double size = std::fabs(v);
  char* end = nullptr;
  if (size < 1e7)
    end = shortDecimal<8>(out, v, size);
  else if (size < 1e11)
    end = shortDecimal<4>(out, v, size);
  return end ? end : anyReal(out, v);
}

std::string formatDouble(double v) {
  char buf[kRealTextSize];
  return std::string(buf, formatReal(buf, v));
}

std::wstring formatDoubleW(double v) {
  std::string s = formatDouble(v);
  return std::wstring(s.begin(), s.end());
}

}  // namespace vantor::db
