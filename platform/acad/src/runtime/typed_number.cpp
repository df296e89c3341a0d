/*
 * Reads typed numbers and points, keeping text that is no number (kNotWritten) apart from a number
 * that cannot be used (kRefused, with the reason). Text is trimmed, narrowed to ASCII and parsed,
 * then its value passes the same range check that callers can apply to a computed one. Points are
 * split at commas and read one coordinate at a time.
 */
#include "acad/typed_number.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "text_util.h"

namespace vantor::host {

namespace {

std::wstring shortNumber(double v) {
  wchar_t text[32];
  std::swprintf(text, 32, L"%g", v);
  return text;
}

TypedNumber refused(std::wstring why) { return {TypedNumber::kRefused, 0.0, std::move(why)}; }

}  // namespace

TypedNumber readTypedNumber(std::wstring_view text, double largest) {
  text = detail::trim(text);
  if (text.empty()) return {TypedNumber::kNotWritten, 0.0, L"no number given"};
  std::string ascii;
  for (wchar_t c : text) {
    // A NUL or any other control character would cut the answer where C text ends.
    if (c > 127 || c < 32) return {TypedNumber::kNotWritten, 0.0, L"not a number"};
    ascii += static_cast<char>(c);
  }
  // from_chars does not accept a leading plus, so it is stepped over.
  const char* first = ascii.data() + (ascii[0] == '+' ? 1 : 0);
  const char* end = ascii.data() + ascii.size();
  double v = 0.0;
  const auto [stop, ec] = std::from_chars(first, end, v);
  // Parsing must use up the whole text: "12abc" stops at the "a" and is not a number.
  if (stop != end || (ec != std::errc() && ec != std::errc::result_out_of_range))
    return {TypedNumber::kNotWritten, 0.0, L"not a number"};
  if (ec == std::errc::result_out_of_range) {
    // Out of a double's range either way; which way the exponent or the leading "0." tells.
    const std::string_view digits(first[0] == '-' ? first + 1 : first, end);
    // For "-1e-400" the sign is dropped and "e-" found, so it is too small; "1e400" matches
    // nothing here and is too large.
    const bool small = digits.find("e-") != digits.npos || digits.find("E-") != digits.npos ||
                       digits.starts_with("0.") || digits.starts_with(".");
    return refused(small ? L"too small to compute with (below 2.2e-308)" : L"too large for any number");
  }
  // from_chars also accepts "inf" and "nan"; the check refuses them.
  return checkTypedNumber(v, largest);
}

TypedNumber checkTypedNumber(double v, double largest) {
  if (std::isnan(v)) return refused(L"not a number (NaN)");
  if (std::isinf(v)) return refused(L"not a finite number (infinite)");
  if (v != 0.0 && std::fabs(v) < std::numeric_limits<double>::min())
    return refused(L"too small to compute with (below 2.2e-308)");
  if (std::fabs(v) > largest) return refused(L"out of range (at most " + shortNumber(largest) + L" in size)");
  // Negative zero compares equal to 0.0 and so is stored as plain zero.
  return {TypedNumber::kTaken, v == 0.0 ? 0.0 : v, {}};
}

// Takes two or three coordinates: "1,2" gives z = 0, while "5" is not a point. out is written only
// when every coordinate was taken.
TypedNumber readTypedPoint(std::wstring_view text, double out[3], double largest) {
  static const wchar_t* const kAxes[] = {L"x", L"y", L"z"};
  double v[3] = {0, 0, 0};
  TypedNumber result{TypedNumber::kTaken, 0.0, {}};
  int n = 0;
  while (true) {
    const size_t comma = text.find(L',');
    // Tested before v[n] is written, so a fourth coordinate cannot run past the array.
    if (n == 3) return {TypedNumber::kNotWritten, 0.0, L"not a point"};
    const TypedNumber read = readTypedNumber(text.substr(0, comma), largest);
    if (read.state == TypedNumber::kNotWritten) return {TypedNumber::kNotWritten, 0.0, L"not a point"};
    // The first refusal is kept but reading goes on, since a later part that is no number makes
    // the whole text "not a point".
    if (read.state == TypedNumber::kRefused && result.taken())
      result = refused(std::wstring(kAxes[n]) + L" is " + read.why);
    v[n++] = read.value;
    if (comma == std::wstring_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (n < 2) return {TypedNumber::kNotWritten, 0.0, L"not a point"};
  if (result.taken())
    for (int i = 0; i < 3; ++i) out[i] = v[i];
  return result;
}

}  // namespace vantor::host
