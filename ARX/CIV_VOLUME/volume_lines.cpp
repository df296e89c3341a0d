#include "volume_lines.h"

#include <array>
#include <cstring>

#include "win/stdio.h"

#include "reb/record_line.h"
#include "win/codepage.h"

namespace {

const std::array<wchar_t, 256>& ByteToWide()
{
    static const std::array<wchar_t, 256> table = [] {
        std::array<wchar_t, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[b] = vantor::win::AnsiCharToWide(static_cast<char>(b));
        return t;
    }();
    return table;
}

constexpr size_t kSignificantColumns = 35;

}  // namespace

RawFileLines::RawFileLines(const wchar_t* path, long long offset)
    : file_(path ? _wfopen(path, L"rb") : nullptr)
{
    if (file_ && offset > 0 && fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (file_)
        buffer_.resize(size_t{1} << 20);
    offset_ = offset;
}

RawFileLines::~RawFileLines()
{
    if (file_)
        std::fclose(file_);
}

bool RawFileLines::Next(std::string_view& line)
{
    if (!file_)
        return false;
    constexpr size_t kMax = reb::RecordLineSource::kMaxFragmentBytes;
    for (;;) {
        const size_t available = end_ - begin_;
        const size_t window = available < kMax ? available : kMax;
        const char* start = buffer_.data() + begin_;
        size_t length = 0;
        if (const void* nl = std::memchr(start, '\n', window))
            length = static_cast<const char*>(nl) - start + 1;
        else if (available >= kMax || (atEof_ && available > 0))
            length = window;
        if (length > 0) {
            begin_ += length;
            offset_ += static_cast<long long>(length);
            line = std::string_view(start, length);
            if (const void* zero = std::memchr(start, '\0', length))
                line = line.substr(0, static_cast<const char*>(zero) - start);
            return true;
        }
        if (atEof_)
            return false;
        if (begin_ > 0) {
            std::memmove(buffer_.data(), buffer_.data() + begin_, available);
            end_ = available;
            begin_ = 0;
        }
        const size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
        end_ += got;
        if (got == 0)
            atEof_ = true;
    }
}

void BlockRangeLines::Convert(std::string_view bytes, std::wstring_view& line)
{
    const auto& table = ByteToWide();
    wide_.resize(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        wide_[i] = table[static_cast<unsigned char>(bytes[i])];
    line = wide_;
}

bool BlockRangeLines::NextBytes(std::string_view& bytes)
{
    while (!done_ && raw_.Next(bytes)) {
        if (IsBlankRecordLine(bytes, kSignificantColumns))
            continue;
        if (RecordType(bytes) == 99)
            break;
        ++number_;
        return true;
    }
    done_ = true;
    return false;
}

bool BlockRangeLines::Next(std::wstring_view& line)
{
    std::string_view bytes;
    if (!NextBytes(bytes))
        return false;
    Convert(bytes, line);
    return true;
}

bool BlockRangeLines::NextOfType(int type, size_t significant, bool stopAt99,
                                 std::wstring_view& line)
{
    std::string_view bytes;
    while (NextBytes(bytes)) {
        if (IsBlankRecordLine(bytes, significant))
            continue;
        if (stopAt99 && bytes.size() >= 2 && bytes[0] == '9' && bytes[1] == '9')
            break;
        if (RecordType(bytes) != type)
            continue;
        Convert(bytes, line);
        return true;
    }
    return false;
}

bool VolumeLines::NextOfType(int type, size_t significant, bool stopAt99, std::wstring_view& line)
{
    while (Next(line)) {
        if (IsBlankRecordLine(line, significant))
            continue;
        if (stopAt99 && line.size() >= 2 && line[0] == L'9' && line[1] == L'9')
            return false;
        if (RecordType(line) == type)
            return true;
    }
    return false;
}

bool IsBlankRecordLine(std::wstring_view line, size_t significantColumns)
{
    const size_t n = line.size() < significantColumns ? line.size() : significantColumns;
    for (size_t i = 0; i < n; ++i)
        if (line[i] > L' ')
            return false;
    return true;
}

bool IsBlankRecordLine(std::string_view bytes, size_t significantColumns)
{
    // Bytes up to the blank are the same characters in wide text.
    const size_t n = bytes.size() < significantColumns ? bytes.size() : significantColumns;
    for (size_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(bytes[i]) > ' ')
            return false;
    return true;
}

int RecordType(std::string_view bytes)
{
    // The type's digits are ASCII.
    const size_t end = bytes.size() < 2 ? bytes.size() : 2;
    size_t i = 0;
    while (i < end && static_cast<unsigned char>(bytes[i]) <= ' ' && bytes[i] != 0)
        ++i;
    bool negative = false;
    if (i < end && (bytes[i] == '+' || bytes[i] == '-'))
        negative = bytes[i++] == '-';
    int value = 0;
    for (; i < end && bytes[i] >= '0' && bytes[i] <= '9'; ++i)
        value = value * 10 + (bytes[i] - '0');
    return negative ? -value : value;
}

int RecordType(std::wstring_view line)
{
    return static_cast<int>(reb::LeadingInteger(line.substr(0, 2)));
}

bool NextRecordOfType(VolumeLines& lines, int type, std::wstring_view& line)
{
    return lines.NextOfType(type, kSignificantColumns, false, line);
}
