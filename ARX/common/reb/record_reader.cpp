#include "reb/record_reader.h"

#include <array>
#include <cstring>

#include "reb/record_line.h"
#include "win/codepage.h"
#include "win/stdio.h"

namespace reb {

namespace {

constexpr size_t kReadChunk = size_t{1} << 20;

// REB files are Windows-1252: one byte is one character.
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

}  // namespace

RecordLineSource::RecordLineSource(const wchar_t* path)
    : file_(path ? _wfopen(path, L"rb") : nullptr)
{
    if (file_) {
        buffer_.resize(kReadChunk);
        wide_.reserve(kMaxFragmentBytes + 1);
    }
}

RecordLineSource::~RecordLineSource()
{
    Close();
}

void RecordLineSource::Close()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
}

bool RecordLineSource::Fill()
{
    if (atEof_ || !file_)
        return false;
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    const size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
    end_ += got;
    if (got == 0)
        atEof_ = true;
    return got > 0;
}

bool RecordLineSource::Next(std::wstring_view& line)
{
    if (!file_)
        return false;
    const char* fragment = nullptr;
    size_t length = 0;
    for (;;) {
        const size_t available = end_ - begin_;
        const size_t window = available < kMaxFragmentBytes ? available : kMaxFragmentBytes;
        const char* start = buffer_.data() + begin_;
        if (const void* nl = std::memchr(start, '\n', window)) {
            length = static_cast<const char*>(nl) - start + 1;
            fragment = start;
            break;
        }
        if (available >= kMaxFragmentBytes || (atEof_ && available > 0)) {
            length = window;
            fragment = start;
            break;
        }
        if (!Fill() && end_ == begin_)
            return false;
    }
    begin_ += length;
    ++lineNumber_;

    // The C runtime's conversion ends the line at a zero byte.
    if (const void* zero = std::memchr(fragment, '\0', length))
        length = static_cast<const char*>(zero) - fragment;
    const auto& table = ByteToWide();
    wide_.resize(length);
    for (size_t i = 0; i < length; ++i)
        wide_[i] = table[static_cast<unsigned char>(fragment[i])];
    line = wide_;
    return true;
}

RecordFileReader::RecordFileReader(const wchar_t* path, RecordKind kind)
    : lines_(path), kind_(kind)
{
}

bool RecordFileReader::NextRecord()
{
    if (finished_ || errorLine_ || !lines_.IsOpen())
        return false;
    std::wstring_view line;
    while (lines_.Next(line)) {
        const size_t significant =
            line.size() < static_cast<size_t>(kind_.significantColumns) ? line.size()
                                                                        : kind_.significantColumns;
        bool blank = true;
        for (size_t i = 0; i < significant && blank; ++i)
            blank = line[i] <= 32;
        if (blank)
            continue;
        line_ = line;
        position_ = 0;
        const std::wstring_view typeField = Cut(kind_.typeColumns);
        const int type = static_cast<int>(LeadingInteger(typeField));
        if (type == kind_.type || (kind_.otherType >= 0 && type == kind_.otherType)) {
            type_ = type;
            return true;
        }
        if (kind_.endsAt99 && typeField.size() >= 2 && typeField[0] == L'9' &&
            typeField[1] == L'9')
            break;
    }
    finished_ = true;
    line_ = {};
    return false;
}

std::wstring_view RecordFileReader::Cut(int lastColumn)
{
    const int length = static_cast<int>(line_.size());
    const int from = position_ < length ? position_ : length;
    const int to = lastColumn < length ? lastColumn : length;
    if (lastColumn > position_)
        position_ = lastColumn;
    if (to <= from)
        return {};
    return line_.substr(from, to - from);
}

std::wstring_view RecordFileReader::Rest()
{
    return Cut(static_cast<int>(line_.size()));
}

bool RecordFileReader::Token(int lastColumn, std::wstring_view& token)
{
    if (CountTokens(Cut(lastColumn), &token) == 1)
        return true;
    CountError();
    return false;
}

bool RecordFileReader::OptionalToken(int lastColumn, std::wstring_view& token)
{
    return CountTokens(Cut(lastColumn), &token) == 1;
}

bool RecordFileReader::ConvertNumber(std::wstring_view token, int impliedDecimals, double& value)
{
    const std::optional<double> number = ParseRecordNumber(token, impliedDecimals);
    if (!number) {
        CountError();
        return false;
    }
    value = *number;
    return true;
}

bool RecordFileReader::Number(int lastColumn, int impliedDecimals, double& value)
{
    std::wstring_view token;
    return Token(lastColumn, token) && ConvertNumber(token, impliedDecimals, value);
}

bool RecordFileReader::OptionalNumber(int lastColumn, int impliedDecimals, double& value)
{
    std::wstring_view token;
    return OptionalToken(lastColumn, token) && ConvertNumber(token, impliedDecimals, value);
}

}  // namespace reb
