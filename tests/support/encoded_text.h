#pragma once
// A Windows-1252 text in the encodings and shapes other offices' tools leave
// the system's text files in, as a reader meets them.
#include <string>
#include <vector>

#include "win/codepage.h"

namespace vantor::test {

// In UTF-8 after its byte-order mark.
inline std::string markedUtf8(const std::string& ansi)
{
    return "\xEF\xBB\xBF" + vantor::win::WideToUtf8(vantor::win::AnsiToWide(ansi));
}

// In UTF-16 or UTF-32 (unit bytes, big-endian or not), after its byte-order
// mark.
inline std::string wideText(const std::string& ansi, size_t unit, bool bigEndian)
{
    std::string bytes = bigEndian ? std::string(unit == 4 ? "\0\0\xFE\xFF" : "\xFE\xFF", unit)
                                  : std::string(unit == 4 ? "\xFF\xFE\0\0" : "\xFF\xFE", unit);
    for (const wchar_t c : vantor::win::AnsiToWide(ansi))
        for (size_t k = 0; k < unit; ++k)
            bytes += static_cast<char>((static_cast<unsigned>(c) >> (8 * (bigEndian ? unit - 1 - k : k))) & 0xFF);
    return bytes;
}

// ASCII text in EBCDIC (code page 37), as a mainframe's tools leave it;
// other characters become '?'.
inline std::string ebcdicText(const std::string& ascii)
{
    static const std::string printable =
        "\x40\x5A\x7F\x7B\x5B\x6C\x50\x7D\x4D\x5D\x5C\x4E\x6B\x60\x4B\x61\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9"
        "\x7A\x5E\x4C\x7E\x6E\x6F\x7C\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xE2"
        "\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xBA\xE0\xBB\xB0\x6D\x79\x81\x82\x83\x84\x85\x86\x87\x88\x89\x91\x92\x93\x94"
        "\x95\x96\x97\x98\x99\xA2\xA3\xA4\xA5\xA6\xA7\xA8\xA9\xC0\x4F\xD0\xA1";
    std::string bytes;
    for (const char c : ascii)
        bytes += c == '\t' ? '\x05' : c == '\r' ? '\x0D' : c == '\n' ? '\x25'
                 : c >= 0x20 && c < 0x7F ? printable[static_cast<size_t>(c - 0x20)] : '\x6F';
    return bytes;
}

struct EncodedText {
    const char* encoding;
    std::string bytes;
};

// The text in every encoding a reader of marked text files takes:
// Windows-1252 as it is, UTF-8, UTF-16 and UTF-32 (either byte order) after
// their marks.
inline std::vector<EncodedText> markedEncodings(const std::string& ansi)
{
    return {{"Windows-1252", ansi},
            {"UTF-8 with its mark", markedUtf8(ansi)},
            {"UTF-16 LE", wideText(ansi, 2, false)},
            {"UTF-16 BE", wideText(ansi, 2, true)},
            {"UTF-32 LE", wideText(ansi, 4, false)},
            {"UTF-32 BE", wideText(ansi, 4, true)}};
}

}  // namespace vantor::test
