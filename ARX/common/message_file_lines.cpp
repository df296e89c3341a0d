/*
 * Decodes a message file into lines of wide characters. The constructor reads up to three bytes to
 * detect a byte-order mark; those that are not part of one are handed out by Byte before it reads
 * on in the file. Character decodes by the detected encoding, and Peek holds one character back so
 * that Next can take CR LF as a single end.
 */
#include "message_file_lines.h"

#include "win/codepage.h"

MessageFileLines::MessageFileLines(std::FILE* file) : file_(file)
{
    while (headSize_ < 3) {
        const int c = std::getc(file_);
        if (c == EOF)
            break;
        head_[headSize_++] = static_cast<unsigned char>(c);
    }
    if (headSize_ == 3 && head_[0] == 0xEF && head_[1] == 0xBB && head_[2] == 0xBF) {
        encoding_ = Encoding::kUtf8;
        headAt_ = 3;
    } else if (headSize_ >= 2 && ((head_[0] == 0xFF && head_[1] == 0xFE) || (head_[0] == 0xFE && head_[1] == 0xFF))) {
        encoding_ = head_[0] == 0xFF ? Encoding::kUtf16Le : Encoding::kUtf16Be;
        // The mark is two bytes long; a third one read is already text and comes back from Byte.
        headAt_ = 2;
    }
}

int MessageFileLines::Byte()
{
    if (headAt_ < headSize_)
        return head_[headAt_++];
    return std::getc(file_);
}

long MessageFileLines::Character()
{
    if (peeked_ != -2) {
        const long c = peeked_;
        peeked_ = -2;
        return c;
    }
    const int first = Byte();
    if (first == EOF)
        return -1;
    switch (encoding_) {
    case Encoding::kAnsi:
        return static_cast<long>(vantor::win::AnsiCharToWide(static_cast<char>(first)));
    case Encoding::kUtf16Le:
    case Encoding::kUtf16Be: {
        const int second = Byte();
        if (second == EOF)
            return -1;  // half a character: the file was cut
        const auto unitOf = [&](int a, int b) {
            return encoding_ == Encoding::kUtf16Le ? static_cast<long>(a | b << 8) : static_cast<long>(a << 8 | b);
        };
        const long unit = unitOf(first, second);
        if (unit < 0xD800 || unit >= 0xDC00)
            return unit;
        const int third = Byte();
        const int fourth = third == EOF ? EOF : Byte();
        if (fourth == EOF)
            return -1;
        const long low = unitOf(third, fourth);
        // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A high surrogate
        // without its low one uses up both units and yields one replacement character.
        return low >= 0xDC00 && low < 0xE000 ? 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00) : 0xFFFD;
    }
    case Encoding::kUtf8: {
        if (first < 0x80)
            return first;
        const int more = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : 0;
        // The mask drops the length bits of the lead byte: E2 has more = 2 and keeps 0x0F, so E2
        // 82 AC becomes 0x20AC.
        long code = first & (0x3F >> more);
        for (int i = 0; i < more; ++i) {
            const int c = Byte();
            if (c == EOF || (c & 0xC0) != 0x80)
                return 0xFFFD;  // the mark promised UTF-8; what is not is no character
            code = code << 6 | (c & 0x3F);
        }
        return more == 0 ? 0xFFFD : code;
    }
    }
    return -1;
}

long MessageFileLines::Peek()
{
    if (peeked_ == -2)
        peeked_ = Character();
    return peeked_;
}

bool MessageFileLines::Next(std::wstring& line, size_t maxCharacters, bool& ended)
{
    line.clear();
    ended = false;
    long c = 0;
    // The size is tested first, so a full line reads no character that would then be lost.
    while (line.size() < maxCharacters && (c = Character()) >= 0) {
        if (c == L'\n' || c == L'\r') {
            if (c == L'\r' && Peek() == L'\n')
                Character();
            ended = true;
            return true;
        }
        line += static_cast<wchar_t>(c);
    }
    // A last line without an end is still delivered, with ended false.
    return !line.empty();
}
