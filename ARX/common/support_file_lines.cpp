/*
 * Turns the bytes of an open stream into lines of wide text. The constructor takes up to four
 * bytes to detect a byte-order mark; what follows the mark in them is handed out again before the
 * stream is read on. Bytes are grouped into code units, units into characters, and characters into
 * lines. One character of lookahead is shared between Peek and Character, so a line end of two
 * characters can be recognised without losing what follows a lone CR.
 */
#include "support_file_lines.h"

#include <string_view>

#include "win/codepage.h"

using vantor::win::TextEncoding;

SupportFileLines::SupportFileLines(std::FILE* file) : file_(file)
{
    while (headSize_ < 4) {
        const int c = std::getc(file_);
        if (c == EOF)
            break;
        head_[headSize_++] = static_cast<char>(c);
    }
    const vantor::win::ByteOrderMark mark =
        vantor::win::ByteOrderMarkOf(std::string_view(head_, static_cast<size_t>(headSize_)));
    encoding_ = mark.encoding;
    headAt_ = static_cast<int>(mark.size);
}

int SupportFileLines::Byte()
{
    // The cast keeps a byte 0xFF at 255, so it cannot be taken for EOF.
    if (headAt_ < headSize_)
        return static_cast<unsigned char>(head_[headAt_++]);
    return std::getc(file_);
}

bool SupportFileLines::Unit(char32_t& unit)
{
    char bytes[4];
    const size_t size = vantor::win::CodeUnitBytes(encoding_);
    for (size_t k = 0; k < size; ++k) {
        const int c = Byte();
        if (c == EOF)
            return false;  // the file was cut within a character
        bytes[k] = static_cast<char>(c);
    }
    unit = vantor::win::CodeUnitAt(bytes, encoding_);
    return true;
}

long SupportFileLines::Character()
{
    // A peeked end of file is held as -1, which is why "nothing peeked" needs the separate value
    // -2.
    if (peeked_ != -2) {
        const long c = peeked_;
        peeked_ = -2;
        return c;
    }
    long c = -1;
    switch (encoding_) {
    case TextEncoding::kUtf16Le:
    case TextEncoding::kUtf16Be:
    case TextEncoding::kUtf32Le:
    case TextEncoding::kUtf32Be: {
        char32_t unit = 0;
        if (!Unit(unit))
            return -1;
        c = static_cast<long>(unit);
        // A high surrogate takes the next unit with it: 0xD83D and 0xDE00 give 0x1F600. When the
        // two make no pair, both are used up and one 0xFFFD stands for them.
        if (unit >= 0xD800 && unit < 0xDC00 && vantor::win::CodeUnitBytes(encoding_) == 2) {
            char32_t low = 0;
            if (!Unit(low))
                return -1;
            const char32_t pair = vantor::win::SurrogatePair(unit, low);
            c = pair != 0 ? static_cast<long>(pair) : 0xFFFD;
        } else if ((unit >= 0xD800 && unit < 0xE000) || unit > 0x10FFFF) {
            c = 0xFFFD;
        }
        break;
    }
    case TextEncoding::kUtf8: {
        const int first = Byte();
        if (first == EOF)
            return -1;
        // The lead byte gives the number of bytes to follow and the mask for its own bits. For E2
        // 82 AC, more is 2 and the mask 0x0F, so code runs from 0x2 through 0x82 to 0x20AC.
        const int more = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : 0;
        long code = first < 0x80 ? first : first & (0x3F >> more);
        for (int i = 0; first >= 0x80 && i < more; ++i) {
            const int next = Byte();
            if (next == EOF || (next & 0xC0) != 0x80) {
                code = 0xFFFD;  // the mark promised UTF-8; what is not is no character
                break;
            }
            code = code << 6 | (next & 0x3F);
        }
        c = first >= 0x80 && more == 0 ? 0xFFFD : code;
        break;
    }
    default: {
        const int first = Byte();
        if (first == EOF)
            return -1;
        c = static_cast<long>(vantor::win::AnsiCharToWide(static_cast<char>(first)));
        break;
    }
    }
    anyCharacter_ = true;
    return c;
}

long SupportFileLines::Peek()
{
    if (peeked_ == -2)
        peeked_ = Character();
    return peeked_;
}

bool SupportFileLines::Next(std::wstring& line, size_t maxCharacters, bool& ended)
{
    line.clear();
    ended = false;
    long c = 0;
    // The length is tested before a character is taken, so none is lost at the limit. With a limit
    // of 4, "abcd" and LF give "abcd" with ended false, then an empty line with ended true.
    while (line.size() < maxCharacters && (c = Character()) >= 0) {
        if (c == L'\n' || c == L'\r') {
            if (c == L'\r' && Peek() == L'\n')
                Character();
            ended = true;
            return true;
        }
        line += static_cast<wchar_t>(c);
    }
    return !line.empty();
}
