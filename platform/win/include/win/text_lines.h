// The line rules every reader of the system's text files keeps: LF, CR LF
// and a lone CR end a line; a line holding a zero byte, or longer than any
// line the reader takes, is refused at its line, at once, before the text is
// widened or looked at.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantor::win {

// Length of the line at the start of bytes, its end included. At most
// longest bytes are looked at: a line without an end among them gives
// longest (a line too long). 0 when the bytes do not tell yet (a CR last,
// or no line end) and more may follow (atEnd false).
std::size_t LineLength(const char* bytes, std::size_t available, bool atEnd, std::size_t longest);

// Where a text first breaks the line rules.
struct LineFault {
    enum Kind { kNone, kZeroByte, kTooLong } kind = kNone;
    std::size_t line = 0;    // from 1
    std::size_t offset = 0;  // of the zero byte, or of the line's start, in the file
};

// Reads a regular file (see OpenRegularFile) into bytes, as far as its lines
// keep the rules: a line holding a zero byte or longer than longest bytes
// (its end not counted) stops the reading at once, with fault telling which
// and where, and bytes empty. False with errno when the file cannot be read.
bool ReadTextLines(const char* nativePath, std::string& bytes, std::size_t longest, LineFault& fault);

// The start of text for a message that quotes it: at most max characters,
// with "..." where it was cut, so that no refusal repeats a huge line.
std::string ShortQuote(std::string_view text, std::size_t max = 40);

}  // namespace vantor::win
