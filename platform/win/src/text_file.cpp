/*
 * Recognises a text's encoding by its byte order mark and decodes it to wide characters. One table
 * of marks serves both the search in a text and the lookup of an encoding's mark. MarkedTextToWide
 * strips the mark and picks the decoder; UTF-16 and UTF-32 go through WideUnitsToWide, which
 * builds on the code unit helpers.
 */
#include "win/text_file.h"

#include "win/codepage.h"

namespace vantor::win {
namespace {

using namespace std::string_view_literals;

struct Mark {
  std::string_view bytes;
  TextEncoding encoding;
};

// UTF-32 LE's mark begins as UTF-16 LE's does, so it is tried first.
constexpr Mark kMarks[] = {
    {"\xFF\xFE\0\0"sv, TextEncoding::kUtf32Le}, {"\0\0\xFE\xFF"sv, TextEncoding::kUtf32Be},
    {"\xFF\xFE"sv, TextEncoding::kUtf16Le},     {"\xFE\xFF"sv, TextEncoding::kUtf16Be},
    {"\xEF\xBB\xBF"sv, TextEncoding::kUtf8},
};

}  // namespace

// A text shorter than a mark cannot match it, because substr then yields fewer bytes.
ByteOrderMark ByteOrderMarkOf(std::string_view bytes) {
  for (const Mark& mark : kMarks)
    if (bytes.substr(0, mark.bytes.size()) == mark.bytes) return {mark.encoding, mark.bytes.size()};
  return {};
}

std::string_view ByteOrderMarkBytes(TextEncoding encoding) {
  for (const Mark& mark : kMarks)
    if (mark.encoding == encoding) return mark.bytes;
  return {};
}

std::size_t CodeUnitBytes(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kUtf16Le:
    case TextEncoding::kUtf16Be: return 2;
    case TextEncoding::kUtf32Le:
    case TextEncoding::kUtf32Be: return 4;
    default: return 1;
  }
}

// The caller must make sure a whole unit is there. It puts the highest byte first: little-endian
// 3D D8 gives 0xD83D.
char32_t CodeUnitAt(const char* bytes, TextEncoding encoding) {
  const std::size_t size = CodeUnitBytes(encoding);
  const bool bigEndian = encoding == TextEncoding::kUtf16Be || encoding == TextEncoding::kUtf32Be;
  char32_t unit = 0;
  for (std::size_t k = 0; k < size; ++k) unit = unit << 8 | static_cast<unsigned char>(bytes[bigEndian ? k : size - 1 - k]);
  return unit;
}

// Returns 0 for anything but a pair, which is unambiguous because real results start at 0x10000.
// 0xD83D and 0xDE00 give 0x1F600.
char32_t SurrogatePair(char32_t high, char32_t low) {
  if (high < 0xD800 || high >= 0xDC00 || low < 0xDC00 || low >= 0xE000) return 0;
  return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// Bad input never stops the decoding: a lone surrogate or a value above 0x10FFFF is kept, and an
// incomplete last unit is left out, but each sets *valid to false.
std::wstring WideUnitsToWide(std::string_view bytes, TextEncoding encoding, bool* valid) {
  const std::size_t size = CodeUnitBytes(encoding);
  *valid = bytes.size() % size == 0;
  std::wstring text;
  text.reserve(bytes.size() / size);
  for (std::size_t i = 0; i + size <= bytes.size(); i += size) {
    char32_t unit = CodeUnitAt(bytes.data() + i, encoding);
    if (size == 2 && i + 2 * size <= bytes.size()) {
      if (const char32_t pair = SurrogatePair(unit, CodeUnitAt(bytes.data() + i + size, encoding))) {
        unit = pair;
        // Skips the low half; the loop's own step skips the high one.
        i += size;
      }
    }
    if ((unit >= 0xD800 && unit < 0xE000) || unit > 0x10FFFF) *valid = false;
    text += static_cast<wchar_t>(unit);
  }
  return text;
}

std::wstring MarkedTextToWide(std::string_view bytes) {
  const ByteOrderMark mark = ByteOrderMarkOf(bytes);
  bytes.remove_prefix(mark.size);
  // Required by the call below but not passed on, so callers do not learn of bad units.
  bool valid = true;
  switch (mark.encoding) {
    case TextEncoding::kUtf8: return Utf8ToWide(bytes);
    case TextEncoding::kWindows1252: return AnsiToWide(bytes);
    default: return WideUnitsToWide(bytes, mark.encoding, &valid);
  }
}

const wchar_t* TextEncodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kWindows1252: return L"Windows-1252";
    case TextEncoding::kUtf8: return L"UTF-8";
    case TextEncoding::kUtf16Le: return L"UTF-16 LE";
    case TextEncoding::kUtf16Be: return L"UTF-16 BE";
    case TextEncoding::kUtf32Le: return L"UTF-32 LE";
    case TextEncoding::kUtf32Be: return L"UTF-32 BE";
    case TextEncoding::kUnread: return L"an encoding no reader takes";
  }
  return L"";
}

}  // namespace vantor::win
