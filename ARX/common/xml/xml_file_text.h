#pragma once
// The text of an XML file in the encoding it is in: a byte-order mark
// first (UTF-8, UTF-16 and UTF-32, either byte order), else the wide
// encoding its first characters give away, else the declaration's
// encoding, else Windows-1252 (the system's 8-bit files) unless the bytes
// are UTF-8 holding non-ASCII characters. Written back in the same
// encoding, the mark kept.

#include <string>
#include <string_view>

#include "win/text_file.h"

struct XmlFileText {
    std::wstring text;
    vantor::win::TextEncoding encoding = vantor::win::TextEncoding::kWindows1252;
    bool marked = false;  // began with a byte-order mark
    // Empty, or why the text is not the file's as it declares it (an
    // encoding this reader does not take, bytes that are not the encoding
    // they are in): a caller then must not write the file back.
    std::wstring problem;
};

XmlFileText XmlFileToWide(std::string_view bytes);

// text in the encoding read; lossy set where a character has no byte in
// Windows-1252 and became '?'.
std::string XmlWideToFile(std::wstring_view text, const XmlFileText& as, bool* lossy = nullptr);
