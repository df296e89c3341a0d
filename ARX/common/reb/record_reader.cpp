/*
 * Turns a file into lines and lines into the fields of chosen records. RecordLineSource fills a
 * byte buffer in chunks, cuts the next line from it and widens it into a string that the following
 * call overwrites; RecordFileReader tests the line's type and then cuts fields from that view at a
 * read position that moves right. NextRecord must therefore have returned true before fields are
 * taken, and their views last only until its next call. The first error is kept as a line number,
 * ends the reading and becomes the negative result.
 */
#include "reb/record_reader.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "reb/record_line.h"
#include "win/codepage.h"
#include "win/stdio.h"
#include "win/text_lines.h"

namespace reb {

namespace {

constexpr size_t kReadChunk = size_t{1} << 20;
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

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

size_t RecordLineLength(const char* bytes, size_t available, bool atEnd)
{
    return vantor::win::LineLength(bytes, available, atEnd, kMaxFragmentBytes);
}

RecordLineSource::RecordLineSource(const wchar_t* path)
{
    // A stale errno must not pass for this failure; a null path, or a failure that sets none, is
    // reported as ENOENT.
    errno = 0;
    file_ = path ? _wfopen(path, L"rb") : nullptr;
    if (!file_) {
        openError_ = errno ? errno : ENOENT;
        return;
    }
    // A small file is read whole into a buffer of its size: readers run over
    // the same file one after the other, and a chunk each would cost more
    // than the reading.
    struct stat info {};
    const bool regular = ::fstat(fileno(file_), &info) == 0 && S_ISREG(info.st_mode);
    if (regular)
        size_ = static_cast<unsigned long long>(info.st_size);
    // The extra byte leaves room when the whole file is held, so Fill still asks for at least one
    // byte and a result of 0 means the end of the file.
    if (regular && size_ < kReadChunk)
        capacity_ = static_cast<size_t>(size_) + 1;
    else
        capacity_ = kReadChunk;
    buffer_ = std::make_unique_for_overwrite<char[]>(capacity_);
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
    // Moving the unread tail to the front makes room for more; a pointer into the buffer taken
    // before this call no longer points at the same bytes.
    if (begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    const size_t got = std::fread(buffer_.get() + end_, 1, capacity_ - end_, file_);
    end_ += got;
    if (got == 0)
        atEof_ = true;
    return got > 0;
}

const wchar_t* RecordLineSource::Damage() const
{
    static const std::wstring tooLong =
        L"a line of " + std::to_wstring(kMaxFragmentBytes) + L" bytes or more, which no record is";
    if (tooLong_)
        return tooLong.c_str();
    return heldZero_ ? L"a zero byte, which no record holds" : nullptr;
}

bool RecordLineSource::Next(std::wstring_view& line)
{
    if (!file_)
        return false;
    size_t length = 0;
    bool ended = false;
    for (;;) {
        length = RecordLineLength(buffer_.get() + begin_, end_ - begin_, atEof_);
        if (length > 0) {
            const char last = buffer_[begin_ + length - 1];
            ended = last == '\n' || last == '\r';
            if (!skipRest_)
                break;
            // The rest of a line too long goes by in pieces, never held.
            begin_ += length;
            skipRest_ = !ended;
            continue;
        }
        // A failed Fill with bytes left over is not the end: the loop runs once more with atEof_
        // set, and a last line without a line end is taken as it is.
        if (!Fill() && end_ == begin_)
            return false;
    }
    const char* fragment = buffer_.get() + begin_;
    begin_ += length;
    // The pieces skipped above are not counted, so a line too long still counts as one line.
    ++lineNumber_;
    tooLong_ = !ended && length >= kMaxFragmentBytes;
    skipRest_ = tooLong_;
    // Editors that save as UTF-8 put a mark before the first record; it is
    // no part of the record's columns.
    if (lineNumber_ == 1 && length >= 3 && std::memcmp(fragment, kUtf8Mark, 3) == 0) {
        fragment += 3;
        length -= 3;
    }

    heldZero_ = std::memchr(fragment, '\0', length) != nullptr;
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
        // Damage is judged before the type, so a damaged line of another record type stops the
        // reading too.
        if (lines_.Damage()) {
            CountError();
            break;
        }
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
        contentEnd_ = static_cast<int>(line.size());
        while (contentEnd_ > 0 && (line[contentEnd_ - 1] == L'\r' || line[contentEnd_ - 1] == L'\n'))
            --contentEnd_;
        const std::wstring_view typeField = Cut(kind_.typeColumns);
        const int type = static_cast<int>(LeadingInteger(typeField));
        if (IsOwnType(type)) {
            type_ = type;
            return true;
        }
        if (ShiftedOwnType()) {
            // A record moved right by a column would lose every field.
            CountError();
            break;
        }
        // Tested after the reader's own types, so a reader of type 99 still gets its records.
        if (kind_.endsAt99 && typeField.size() >= 2 && typeField[0] == L'9' &&
            typeField[1] == L'9')
            break;
    }
    finished_ = true;
    line_ = {};
    return false;
}

bool RecordFileReader::IsOwnType(int type) const
{
    // Without the test for zero, a type field of "-1" would match an otherType left at -1.
    return type == kind_.type || (kind_.otherType >= 0 && type == kind_.otherType);
}

// With type 57 in two columns, " 57 " reads as 5 in the type columns but as 57 one column on. A
// digit right after, as in " 571", makes it part of a longer number, which is no shifted type. The
// length check makes sure that this following character exists.
bool RecordFileReader::ShiftedOwnType() const
{
    if (line_.empty() || !IsRecordBlank(line_[0]) ||
        line_.size() < static_cast<size_t>(kind_.typeColumns) + 2)
        return false;
    const std::wstring_view shifted = line_.substr(1, kind_.typeColumns);
    for (wchar_t c : shifted)
        if (c < L'0' || c > L'9')
            return false;
    const wchar_t after = line_[kind_.typeColumns + 1];
    return (after < L'0' || after > L'9') && IsOwnType(static_cast<int>(LeadingInteger(shifted)));
}

bool RecordFileReader::CutShort(int lastColumn, std::wstring_view token) const
{
    // Right-aligned digits that the line end cuts off read as a different
    // number (or point number); a value with written decimals stands as it
    // is, and a word may end before its field does.
    if (lastColumn <= contentEnd_ || token.empty() ||
        token.data() + token.size() != line_.data() + contentEnd_)
        return false;
    // In a field that the line end cuts, "123" gives 0 and is cut short, "1.23" gives 2 and "AB"
    // gives -1, so both of these stand.
    return checkNumberField(token) == 0;
}

// The position moves to lastColumn even past the end of the line, so later fields keep their
// columns: on a line of 15 characters, Cut(10), Cut(20) and Cut(30) give columns 1-10, columns
// 11-15 and nothing. It never moves back here; a column already passed gives an empty field.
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
    if (CountTokens(Cut(lastColumn), &token) == 1 && !CutShort(lastColumn, token))
        return true;
    CountError();
    return false;
}

bool RecordFileReader::OptionalToken(int lastColumn, std::wstring_view& token)
{
    if (CountTokens(Cut(lastColumn), &token) != 1)
        return false;
    if (!CutShort(lastColumn, token))
        return true;
    CountError();
    return false;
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

// False alone does not tell a blank field from a wrong one; LineHasError does.
bool RecordFileReader::OptionalNumber(int lastColumn, int impliedDecimals, double& value)
{
    std::wstring_view token;
    return OptionalToken(lastColumn, token) && ConvertNumber(token, impliedDecimals, value);
}

}  // namespace reb
