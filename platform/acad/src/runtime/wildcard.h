#pragma once
// The host's wild-card match of names (selection filters): * any run, ? one
// character, # a digit, @ a letter, . a character that is no letter or digit,
// [...] one of (~ first: none of), ` escapes, a leading ~ negates, commas
// separate alternatives. Case-insensitive.

#include <string_view>

namespace vantor::host::detail {

bool wildcardMatch(std::wstring_view text, std::wstring_view pattern);

}  // namespace vantor::host::detail
