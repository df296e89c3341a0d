/*
 * Case folding, comparison and trimming of wide text, one wchar_t at a time.
 */
#pragma once
// Small text helpers of the runtime (names compare without regard to case).

#include <cwctype>
#include <string>
#include <string_view>

namespace vantor::host::detail {

inline std::wstring upper(std::wstring_view s) {
  std::wstring out(s);
  for (auto& c : out) c = static_cast<wchar_t>(std::towupper(c));
  return out;
}

// Equal sizes are required first, so one index serves both views.
inline bool equalNoCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towupper(a[i]) != std::towupper(b[i])) return false;
  return true;
}

// Returns a view into the caller's characters, which must outlive it; all-blank text gives an
// empty view.
inline std::wstring_view trim(std::wstring_view s) {
  while (!s.empty() && std::iswspace(s.front())) s.remove_prefix(1);
  while (!s.empty() && std::iswspace(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace vantor::host::detail
