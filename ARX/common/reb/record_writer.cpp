#include "reb/record_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "reb/record_line.h"
#include "reb/replacing_file.h"
#include "win/codepage.h"

namespace reb {

namespace {

constexpr size_t kFlushChars = 1 << 16;

}  // namespace

size_t FixedChars(double value, int decimals, char* text)
{
    const auto result = std::to_chars(text, text + kFixedChars, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return 0;
    size_t length = static_cast<size_t>(result.ptr - text);
    if (*text == '-' && std::all_of(text + 1, result.ptr, [](char c) { return c == '0' || c == '.'; })) {
        std::memmove(text, text + 1, --length);
    }
    return length;
}

std::wstring FixedText(double value, int decimals)
{
    char text[kFixedChars];
    const size_t length = FixedChars(value, decimals, text);
    return std::wstring(text, text + length);
}

CString FormattedNumber(const wchar_t* format, double value)
{
    CString text;
    text.Format(format, value);
    if (std::signbit(value) && std::isfinite(value)) {
        // Compared as written, so that digits of the format's own text count
        // for nothing.
        CString zero, magnitude;
        zero.Format(format, 0.0);
        magnitude.Format(format, -value);
        if (magnitude == zero)
            return zero;
    }
    return text;
}

void AssignDecimal(std::wstring& text, long long value)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    text.assign(digits, result.ptr);
}

std::wstring ImpliedDecimalText(double value, int decimals)
{
    std::wstring digits = FixedText(value, decimals);
    std::erase(digits, L'.');
    return digits;
}

bool NumberFits(double value, int decimals, int width)
{
    return std::isfinite(value) &&
           static_cast<int>(ImpliedDecimalText(value, decimals).size()) <= width;
}

RecordWriter::RecordWriter(const wchar_t* recordName, std::FILE* file)
    : recordName_(recordName), file_(file)
{
    if (file_)
        buffer_.reserve(kFlushChars + 256);
}

RecordWriter::~RecordWriter()
{
    Flush();
}

void RecordWriter::Append(std::wstring_view text)
{
    // Millions of fields go through here: plain ASCII needs no code page look-up.
    if (std::all_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x80; }))
        for (wchar_t c : text)
            buffer_.push_back(static_cast<char>(c));
    else
        buffer_.append(vantor::win::WideToAnsi(text));
}

void RecordWriter::Literal(std::wstring_view text)
{
    if (file_)
        Append(text);
}

void RecordWriter::Refuse(const wchar_t* fieldName, const CString& reason)
{
    if (Refused())
        return;
    error_.Format(L"%s record %d, %s: %s", recordName_.c_str(), lines_ + 1, fieldName,
                  reason.GetString());
}

void RecordWriter::Token(std::wstring_view text, int width, Align align,
                         const wchar_t* fieldName, bool mayBeEmpty)
{
    // Millions of tokens go through here: plain ASCII needs no code page look-up.
    const bool ascii = std::all_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x80; });
    CString reason;
    if (static_cast<int>(text.size()) > width)
        reason.Format(L"\"%s\" is wider than its %d columns", std::wstring(text).c_str(), width);
    else if (text.empty() && !mayBeEmpty)
        reason = L"the text is empty";
    else if (CountTokens(text) > 1 || (!text.empty() && IsRecordBlank(text.front())) ||
             (!text.empty() && IsRecordBlank(text.back())))
        reason.Format(L"\"%s\" holds blanks", std::wstring(text).c_str());
    else if (bool lossy = false; !ascii && (vantor::win::WideToAnsi(text, &lossy), lossy))
        reason.Format(L"\"%s\" holds characters that Windows-1252 text cannot hold",
                      std::wstring(text).c_str());
    if (!reason.IsEmpty()) {
        Refuse(fieldName, reason);
        return;
    }
    if (!file_)
        return;
    const size_t pad = static_cast<size_t>(width) - text.size();
    if (align == Align::Right)
        buffer_.append(pad, ' ');
    Append(text);
    if (align == Align::Left)
        buffer_.append(pad, ' ');
}

void RecordWriter::Number(double value, int decimals, int width, const wchar_t* fieldName)
{
    if (!std::isfinite(value)) {
        Refuse(fieldName, L"the value is not a finite number");
        return;
    }
    char text[kFixedChars];
    const size_t length = FixedChars(value, decimals, text);
    const size_t digits = length - (std::find(text, text + length, '.') != text + length ? 1 : 0);
    if (static_cast<int>(digits) > width) {
        CString reason;
        reason.Format(L"%s is wider than its %d columns", FixedText(value, decimals).c_str(),
                      width);
        Refuse(fieldName, reason);
        return;
    }
    if (!file_)
        return;
    buffer_.append(static_cast<size_t>(width) - digits, ' ');
    for (size_t i = 0; i < length; ++i)
        if (text[i] != '.')
            buffer_.push_back(text[i]);
}

void RecordWriter::EndLine()
{
    ++lines_;
    if (!file_)
        return;
    buffer_.append("\r\n");
    if (buffer_.size() >= kFlushChars)
        Flush();
}

bool RecordWriter::Flush()
{
    // A refused record file is given up: nothing more of it is written.
    if (file_ && !buffer_.empty() && !Refused()) {
        std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
        if (std::ferror(file_))
            writeFailed_ = true;
        buffer_.clear();
    }
    return !writeFailed_;
}

int WriteRecordFile(const wchar_t* path, int append, const wchar_t* recordName,
                    const std::function<void(RecordWriter&)>& emit, CString* error)
{
    // One pass writes and checks: a refused record leaves the temporary file
    // behind unused, the target as it was.
    const auto refused = [&](const RecordWriter& writer) {
        if (error)
            *error = writer.Error();
        return kWriteRefused;
    };
    ReplacingFile file;
    if (!file.Open(path, append == 1)) {
        // Where the records would be refused too, that is the answer.
        RecordWriter check(recordName, nullptr);
        emit(check);
        if (check.Refused())
            return refused(check);
        if (error)
            *error = file.Reason().c_str();
        return kWriteOpenFailed;
    }
    int lines;
    bool written;
    {
        RecordWriter writer(recordName, file.Stream());
        emit(writer);
        if (writer.Refused()) {
            file.Discard();
            return refused(writer);
        }
        written = writer.Flush();
        lines = writer.Lines();
    }
    // A failed write leaves the stream's error set, so Commit refuses too and
    // keeps the system's reason.
    if (!file.Commit() || !written) {
        if (error)
            error->Format(L"%s: the file could not be written completely: %s", recordName, file.Reason().c_str());
        return kWriteOpenFailed;
    }
    return lines;
}

}  // namespace reb
