#pragma once
// The lines of a message file as editors save it: Windows-1252, or UTF-8 or
// UTF-16 when the file starts with its byte-order mark; LF, CR LF and a lone
// CR each end a line.

#include <cstdio>
#include <string>

class MessageFileLines {
public:
    // Reads from file (not closed here) from its start.
    explicit MessageFileLines(std::FILE* file);
    // Up to maxCharacters characters of the next line, without its end;
    // ended is false when the line goes on in the next call. False at the
    // end of the file.
    bool Next(std::wstring& line, size_t maxCharacters, bool& ended);

private:
    enum class Encoding { kAnsi, kUtf8, kUtf16Le, kUtf16Be };
    int Byte();
    long Character();  // -1 at the end
    long Peek();

    std::FILE* file_;
    Encoding encoding_ = Encoding::kAnsi;
    unsigned char head_[3] = {};
    int headSize_ = 0;
    int headAt_ = 0;
    long peeked_ = -2;  // -2: nothing peeked
};
