/*
 * Converts text between wide strings, UTF-8 and a single-byte code page, and offers this through
 * Windows-style and C-style calls. The single-byte side uses kHigh in both directions, so
 * AnsiByteOf and AnsiCharToWide undo each other. The Windows-style calls check their arguments,
 * convert the whole input into a temporary string and leave the buffer size rules to Deliver. The
 * flags bad and lossy are raised but not cleared by the helpers, so a caller sets them to false
 * first.
 */
#include "win/codepage.h"
#include "win/text_file.h"

#include <algorithm>
#include <cstring>

#include "win/error.h"

namespace vantor::win {
namespace {

// Windows-1252 bytes 0x80..0x9F; the undefined ones map to themselves.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Byte for a wide character, or -1 when 1252 has none.
int AnsiByteOf(wchar_t ch) {
  const auto c = static_cast<char32_t>(ch);
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  // The position in the table gives the byte: U+0153 is entry 28, so it becomes 0x80 + 28 = 0x9C.
  // U+0080 is not in the table and ends as -1, while U+0081 maps to itself.
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == c) return 0x80 + i;
  return -1;
}

bool IsAnsiPage(UINT codePage) {
  return codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_THREAD_ACP ||
         codePage == 1252;
}

// Picks the sequence length from the size of c, then spreads its bits six at a time over the
// trailing bytes. U+20AC takes three bytes: 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C, which is E2 82
// AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes UTF-8; malformed sequences become U+FFFD and set *bad.
std::wstring DecodeUtf8(std::string_view s, bool* bad) {
  std::wstring out;
  // Each pass adds one wide character and uses up at least one byte, so the result can't outgrow
  // this reservation.
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many continuation bytes follow; -1 marks a byte that can't start a
    // sequence.
    const int extra = b < 0x80             ? 0
                      : (b & 0xE0) == 0xC0 ? 1
                      : (b & 0xF0) == 0xE0 ? 2
                      : (b & 0xF8) == 0xF0 ? 3
                                           : -1;
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    // The last continuation byte has to lie inside s, so a sequence cut off by the end of the
    // input is malformed and the loop below never reads past it.
    bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto n = static_cast<unsigned char>(s[i + k]);
      if ((n & 0xC0) != 0x80) ok = false;
      else c = (c << 6) | (n & 0x3F);
    }
    if (!ok) {
      if (bad) *bad = true;
      out += static_cast<wchar_t>(0xFFFD);
      // Skips just the one byte, so decoding picks up again at the next possible start: E2 82 41
      // gives U+FFFD, U+FFFD and 'A'.
      ++i;
      continue;
    }
    out += static_cast<wchar_t>(c);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

}  // namespace

wchar_t AnsiCharToWide(char c) {
  // Plain char may be signed; without the cast the bytes from 0x80 up would be negative and miss
  // the table.
  const auto b = static_cast<unsigned char>(c);
  if (b >= 0x80 && b < 0xA0) return static_cast<wchar_t>(kHigh[b - 0x80]);
  return static_cast<wchar_t>(b);
}

std::wstring AnsiToWide(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (char c : text) out += AnsiCharToWide(c);
  return out;
}

// The result starts as all '?', so an unmappable character needs no write. Only lossy tells such a
// '?' from one that was in the text.
std::string WideToAnsi(std::wstring_view text, bool* lossy) {
  // One byte per character: written in place, reports are megabytes of it.
  std::string out(text.size(), '?');
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int b = AnsiByteOf(text[i]);
    if (b < 0) {
      if (lossy) *lossy = true;
    } else {
      out[i] = static_cast<char>(b);
    }
  }
  return out;
}

std::wstring Utf8ToWide(std::string_view text) { return DecodeUtf8(text, nullptr); }

// Decides by trying: a UTF-8 mark settles it, otherwise the bytes count as UTF-8 if they decode
// without error and hold a non-ASCII byte. C3 A9 passes and gives U+00E9; a lone E9 at the end is
// a cut-off sequence, so the bytes are read again through AnsiToWide, which also gives U+00E9.
std::wstring TextFileToWide(std::string_view bytes, bool* utf8) {
  const ByteOrderMark mark = ByteOrderMarkOf(bytes);
  const bool bom = mark.encoding == TextEncoding::kUtf8;
  if (bom) bytes.remove_prefix(mark.size);
  bool bad = false;
  std::wstring wide = DecodeUtf8(bytes, &bad);
  // Pure ASCII reads the same either way and counts as the system's code page.
  const bool nonAscii = std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
  const bool isUtf8 = bom || (!bad && nonAscii);
  if (utf8) *utf8 = isUtf8;
  return isUtf8 ? wide : AnsiToWide(bytes);
}

std::string WideToUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t ch : text) AppendUtf8(out, static_cast<char32_t>(ch));
  return out;
}

// The return value leaves out the terminator, which is written only if there is room: "abc" with
// maxChars 3 fills dst without a closing zero.
std::size_t mbstowcs(wchar_t* dst, const char* src, std::size_t maxChars) {
  const std::size_t len = std::strlen(src);
  if (!dst) return len;
  std::size_t i = 0;
  for (; i < maxChars && i < len; ++i) dst[i] = AnsiCharToWide(src[i]);
  if (i < maxChars) dst[i] = L'\0';
  return i;
}

std::size_t wcstombs(char* dst, const wchar_t* src, std::size_t maxBytes) {
  const std::size_t len = std::wcslen(src);
  std::size_t i = 0;
  // With a null dst the limit is ignored and the loop just counts, yet an unmappable character
  // still ends in -1.
  for (; i < len && (!dst || i < maxBytes); ++i) {
    const int b = AnsiByteOf(src[i]);
    if (b < 0) return static_cast<std::size_t>(-1);
    if (dst) dst[i] = static_cast<char>(b);
  }
  if (dst && i < maxBytes) dst[i] = '\0';
  return i;
}

}  // namespace vantor::win

using namespace vantor::win;

namespace {

// Copies a converted text to the caller's buffer with the host's rules:
// size 0 asks for the length, a short buffer fails with
// ERROR_INSUFFICIENT_BUFFER.
template <typename Str, typename Ch>
int Deliver(const Str& converted, Ch* dst, int dstSize) {
  const int n = static_cast<int>(converted.size());
  if (dstSize == 0) return n;
  if (!dst || dstSize < n) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // The byte count relies on Ch being the character type of Str.
  std::memcpy(dst, converted.data(), converted.size() * sizeof(Ch));
  return n;
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcBytes, LPWSTR dst,
                        int dstChars) {
  if (!src || srcBytes == 0 || srcBytes < -1 || dstChars < 0 ||
      (!IsAnsiPage(codePage) && codePage != CP_UTF8)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // -1: the terminating zero is converted and counted too.
  const std::size_t len = srcBytes == -1 ? std::strlen(src) + 1 : static_cast<std::size_t>(srcBytes);
  const std::string_view in(src, len);
  std::wstring out;
  if (codePage == CP_UTF8) {
    bool bad = false;
    out = DecodeUtf8(in, &bad);
    // Without this flag malformed input is no error and the U+FFFD replacements stay in the
    // result.
    if (bad && (flags & MB_ERR_INVALID_CHARS)) {
      SetLastError(ERROR_NO_UNICODE_TRANSLATION);
      return 0;
    }
  } else {
    out = AnsiToWide(in);
  }
  return Deliver(out, dst, dstChars);
}

int WideCharToMultiByte(UINT codePage, DWORD /*flags*/, LPCWSTR src, int srcChars, LPSTR dst,
                        int dstBytes, LPCSTR defaultChar, LPBOOL usedDefaultChar) {
  // For UTF-8 the two default-character arguments must be null, as in the Windows API.
  if (!src || srcChars == 0 || srcChars < -1 || dstBytes < 0 ||
      (!IsAnsiPage(codePage) && codePage != CP_UTF8) ||
      (codePage == CP_UTF8 && (defaultChar || usedDefaultChar))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::size_t len =
      srcChars == -1 ? std::wcslen(src) + 1 : static_cast<std::size_t>(srcChars);
  const std::wstring_view in(src, len);
  std::string out;
  if (codePage == CP_UTF8) {
    out = WideToUtf8(in);
  } else {
    bool lossy = false;
    out = WideToAnsi(in, &lossy);
    if (lossy && defaultChar && *defaultChar != '?') {
      // Re-run the mapping with the caller's replacement byte.
      out.clear();
      for (wchar_t ch : in) {
        const std::string one = WideToAnsi(std::wstring_view(&ch, 1));
        // A '?' that came from a different character marks a replacement; a real '?' is kept. With
        // '_' as the default, 'a', '?', U+03A9 becomes "a?_".
        out += (one == "?" && ch != L'?') ? *defaultChar : one[0];
      }
    }
    if (usedDefaultChar) *usedDefaultChar = lossy ? TRUE : FALSE;
  }
  return Deliver(out, dst, dstBytes);
}

UINT GetACP() { return 1252; }
UINT GetOEMCP() { return 850; }
