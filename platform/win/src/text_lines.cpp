#include "win/text_lines.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "win/stdio.h"

namespace vantor::win {

std::size_t LineLength(const char* bytes, std::size_t available, bool atEnd, std::size_t longest)
{
    const std::size_t window = available < longest ? available : longest;
    const void* lf = std::memchr(bytes, '\n', window);
    const std::size_t beforeLf = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - bytes) : window;
    if (const void* cr = std::memchr(bytes, '\r', beforeLf)) {
        const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(cr) - bytes);
        if (at + 1 < available)
            return bytes[at + 1] == '\n' ? at + 2 : at + 1;
        return atEnd ? at + 1 : 0;
    }
    if (lf)
        return beforeLf + 1;
    if (available >= longest || atEnd)
        return window;
    return 0;
}

bool ReadTextLines(const char* nativePath, std::string& bytes, std::size_t longest, LineFault& fault)
{
    bytes.clear();
    fault = LineFault{};
    FILE* file = OpenRegularFile(nativePath);
    if (!file)
        return false;
    // Grown as the lines pass, not reserved for the file's size: a line that
    // breaks the rules early costs no more than the bytes before it.
    // The line's end may follow its longest bytes: one more byte (two for
    // CR LF) is looked at before a line counts as too long.
    const std::size_t window = longest + 2;
    std::size_t at = 0;  // start of the line not yet judged
    std::size_t line = 0;
    bool atEnd = false;
    char chunk[1 << 16];
    while (fault.kind == LineFault::kNone) {
        std::size_t length = at < bytes.size() ? LineLength(bytes.data() + at, bytes.size() - at, atEnd, window) : 0;
        if (length == 0) {
            if (atEnd)
                break;
            const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
            bytes.append(chunk, got);
            atEnd = got < sizeof chunk;
            continue;
        }
        ++line;
        const std::string_view piece(bytes.data() + at, length);
        std::size_t content = length;
        while (content > 0 && (piece[content - 1] == '\n' || piece[content - 1] == '\r'))
            --content;
        if (const void* zero = std::memchr(piece.data(), '\0', length)) {
            fault = {LineFault::kZeroByte, line, static_cast<std::size_t>(static_cast<const char*>(zero) - bytes.data())};
        } else if (content > longest) {
            fault = {LineFault::kTooLong, line, at};
        }
        at += length;
    }
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (fault.kind != LineFault::kNone)
        bytes.clear();
    if (failed) {
        bytes.clear();
        errno = error ? error : EIO;
        return false;
    }
    return true;
}

std::string ShortQuote(std::string_view text, std::size_t max)
{
    if (text.size() <= max)
        return std::string(text);
    return std::string(text.substr(0, max)) + "...";
}

}  // namespace vantor::win
