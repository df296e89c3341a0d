/*
 * Matches a name against a wild-card pattern without regard to case. wildcardMatch cuts the
 * pattern at commas that no ` escapes and stops at the first alternative whose result, turned
 * round by a leading ~, is true. matchOne then compares that alternative with the whole text by
 * recursion, one character a step, trying every possible length for a star.
 */
#include "wildcard.h"

#include <cwctype>

namespace vantor::host::detail {

namespace {

bool same(wchar_t a, wchar_t b) { return std::towupper(a) == std::towupper(b); }

bool matchOne(std::wstring_view t, std::wstring_view p) {
  if (p.empty()) return t.empty();
  const wchar_t c = p[0];
  if (c == L'*') {
    for (size_t i = 0; i <= t.size(); ++i)
      if (matchOne(t.substr(i), p.substr(1))) return true;
    return false;
  }
  if (t.empty()) return false;
  const wchar_t x = t[0];
  size_t used = 1;
  bool ok = false;
  switch (c) {
    case L'?': ok = true; break;
    case L'#': ok = std::iswdigit(x); break;
    case L'@': ok = std::iswalpha(x); break;
    case L'.': ok = !std::iswalnum(x); break;
    case L'`':
      if (p.size() < 2) return false;
      ok = same(x, p[1]);
      used = 2;
      break;
    case L'[': {
      // The search starts at index 2 so that a ] right after the opening bracket is a member: []a]
      // has the set "]a". Without a closing bracket nothing matches.
      const size_t close = p.find(L']', 2);
      if (close == p.npos) return false;
      std::wstring_view set = p.substr(1, close - 1);
      const bool negate = !set.empty() && set[0] == L'~';
      if (negate) set.remove_prefix(1);
      bool in = false;
      for (size_t i = 0; i < set.size(); ++i) {
        // A dash makes a range when it has a character on both sides; the one in [a-] stands for
        // itself.
        if (i + 2 < set.size() && set[i + 1] == L'-') {
          in = in || (std::towupper(x) >= std::towupper(set[i]) && std::towupper(x) <= std::towupper(set[i + 2]));
          i += 2;
        } else {
          in = in || same(x, set[i]);
        }
      }
      ok = in != negate;
      used = close + 1;
      break;
    }
    default: ok = same(x, c); break;
  }
  return ok && matchOne(t.substr(1), p.substr(used));
}

}  // namespace

bool wildcardMatch(std::wstring_view text, std::wstring_view pattern) {
  size_t start = 0;
  for (;;) {
    size_t comma = start;
    while (comma < pattern.size() && pattern[comma] != L',') comma += (pattern[comma] == L'`' ? 2 : 1);
    // A pattern that ends in ` leaves comma one past its end, and npos then takes the rest.
    std::wstring_view alt = pattern.substr(start, comma > pattern.size() ? pattern.npos : comma - start);
    const bool negate = !alt.empty() && alt[0] == L'~';
    if (negate) alt.remove_prefix(1);
    if (matchOne(text, alt) != negate) return true;
    if (comma >= pattern.size()) return false;
    start = comma + 1;
  }
}

}  // namespace vantor::host::detail
