#pragma once
// The lines of a support file that is only read (message files, tables,
// pattern files) as editors save it: Windows-1252, or UTF-8, UTF-16 or
// UTF-32 (either byte order) when the file starts with its byte-order mark;
// LF, CR LF and a lone CR each end a line.

#include <cstdio>
#include <string>

#include "win/text_file.h"

class SupportFileLines {
public:
    // Reads from file (not closed here) from its start.
    explicit SupportFileLines(std::FILE* file);
    // Up to maxCharacters characters of the next line, without its end;
    // ended is false when the line goes on in the next call. False at the
    // end of the file.
    bool Next(std::wstring& line, size_t maxCharacters, bool& ended);

    // What a reader names when the file gave none of what it looks for: the
    // encoding it was read in, and whether it held no character at all.
    vantor::win::TextEncoding Encoding() const { return encoding_; }
    bool Empty() const { return !anyCharacter_; }

private:
    int Byte();
    bool Unit(char32_t& unit);  // false at the end, also within the unit
    long Character();           // -1 at the end
    long Peek();

    std::FILE* file_;
    vantor::win::TextEncoding encoding_ = vantor::win::TextEncoding::kWindows1252;
    char head_[4] = {};
    int headSize_ = 0;
    int headAt_ = 0;
    long peeked_ = -2;  // -2: nothing peeked
    bool anyCharacter_ = false;
};
