// Text for a person to read (the transcript, messages on standard error).
#pragma once

#include <string>
#include <string_view>

namespace vantor::win {

// UTF-8 of the text; a byte of a file name that was no UTF-8 (kept as
// U+DC80..U+DCFF by PathToWide) shows as its Windows-1252 character, as the
// host shows that name, never as bytes that are no UTF-8.
std::string DisplayUtf8(std::wstring_view text);

}  // namespace vantor::win
