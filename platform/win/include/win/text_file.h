// The text of the system's 8-bit text files, whose code page is Windows-1252
// but which editors here also save as UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace vantor::win {

// Windows-1252, unless the bytes begin with a UTF-8 byte-order mark (dropped)
// or are valid UTF-8 holding non-ASCII characters; *utf8 tells which was read.
std::wstring TextFileToWide(std::string_view bytes, bool* utf8 = nullptr);

}  // namespace vantor::win
