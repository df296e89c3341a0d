// The text of the system's text files: Windows-1252 (their code page), but
// editors here also save them as UTF-8, and as UTF-16 or UTF-32 with a
// byte-order mark.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantor::win {

// Windows-1252, unless the bytes begin with a UTF-8 byte-order mark (dropped)
// or are valid UTF-8 holding non-ASCII characters; *utf8 tells which was read.
std::wstring TextFileToWide(std::string_view bytes, bool* utf8 = nullptr);

// kUnread: an encoding no reader takes (EBCDIC); its text is not read.
enum class TextEncoding { kWindows1252, kUtf8, kUtf16Le, kUtf16Be, kUtf32Le, kUtf32Be, kUnread };

struct ByteOrderMark {
  TextEncoding encoding = TextEncoding::kWindows1252;  // kWindows1252: no mark
  std::size_t size = 0;                               // its bytes
};

// The mark at the start of bytes. Every reader of marked text files asks
// here, so that UTF-32 LE's mark is never taken for UTF-16 LE's, which it
// begins with.
ByteOrderMark ByteOrderMarkOf(std::string_view bytes);
// The mark of a UTF encoding; empty for the others.
std::string_view ByteOrderMarkBytes(TextEncoding encoding);

// Bytes of a code unit: 2 in UTF-16, 4 in UTF-32, else 1.
std::size_t CodeUnitBytes(TextEncoding encoding);
// The UTF-16 or UTF-32 code unit at bytes (CodeUnitBytes of them).
char32_t CodeUnitAt(const char* bytes, TextEncoding encoding);
// The character of a UTF-16 surrogate pair; 0 when high and low are no pair.
char32_t SurrogatePair(char32_t high, char32_t low);

// The text of bytes in UTF-16 or UTF-32 (after any mark); *valid cleared
// where a unit is cut short or is no character (a lone surrogate, past
// U+10FFFF).
std::wstring WideUnitsToWide(std::string_view bytes, TextEncoding encoding, bool* valid);
// The text of bytes in the encoding of their mark (dropped), else
// Windows-1252.
std::wstring MarkedTextToWide(std::string_view bytes);

// The encoding's name for messages ("UTF-16 LE").
const wchar_t* TextEncodingName(TextEncoding encoding);

}  // namespace vantor::win
