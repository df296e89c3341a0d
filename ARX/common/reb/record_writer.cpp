#include "reb/record_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "reb/record_line.h"
#include "reb/replacing_file.h"
#include "win/codepage.h"
#include "wide_text.h"

namespace reb {

namespace {

constexpr size_t kFlushChars = 1 << 16;

}  // namespace

std::wstring FixedText(double value, int decimals)
{
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value,
                                      std::chars_format::fixed, decimals);
    const char* first = text;
    // A small negative value, or a negative zero, rounds to "-0.000"; the
    // reader of a listing or record sees a sign where there is no value.
    if (*first == '-' && std::all_of(first + 1, static_cast<const char*>(result.ptr),
                                     [](char c) { return c == '0' || c == '.'; }))
        ++first;
    return std::wstring(first, static_cast<const char*>(result.ptr));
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

void RecordWriter::Literal(std::wstring_view text)
{
    if (file_)
        buffer_.append(text);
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
    const std::wstring value(text);
    CString reason;
    if (static_cast<int>(text.size()) > width)
        reason.Format(L"\"%s\" is wider than its %d columns", value.c_str(), width);
    else if (text.empty() && !mayBeEmpty)
        reason = L"the text is empty";
    else if (CountTokens(text) > 1 || (!text.empty() && IsRecordBlank(text.front())) ||
             (!text.empty() && IsRecordBlank(text.back())))
        reason.Format(L"\"%s\" holds blanks", value.c_str());
    else if (bool lossy = false; vantor::win::WideToAnsi(text, &lossy), lossy)
        reason.Format(L"\"%s\" holds characters that Windows-1252 text cannot hold",
                      value.c_str());
    if (!reason.IsEmpty()) {
        Refuse(fieldName, reason);
        return;
    }
    if (!file_)
        return;
    const size_t pad = static_cast<size_t>(width) - text.size();
    if (align == Align::Right)
        buffer_.append(pad, L' ');
    buffer_.append(text);
    if (align == Align::Left)
        buffer_.append(pad, L' ');
}

void RecordWriter::Number(double value, int decimals, int width, const wchar_t* fieldName)
{
    if (!std::isfinite(value)) {
        Refuse(fieldName, L"the value is not a finite number");
        return;
    }
    const std::wstring digits = ImpliedDecimalText(value, decimals);
    if (static_cast<int>(digits.size()) > width) {
        CString reason;
        reason.Format(L"%s is wider than its %d columns", FixedText(value, decimals).c_str(),
                      width);
        Refuse(fieldName, reason);
        return;
    }
    if (!file_)
        return;
    buffer_.append(static_cast<size_t>(width) - digits.size(), L' ');
    buffer_.append(digits);
}

void RecordWriter::EndLine()
{
    ++lines_;
    if (!file_)
        return;
    buffer_.append(L"\r\n");
    if (buffer_.size() >= kFlushChars)
        Flush();
}

bool RecordWriter::Flush()
{
    if (file_ && !buffer_.empty()) {
        WriteWideText(file_, buffer_.c_str());
        if (std::ferror(file_))
            writeFailed_ = true;
        buffer_.clear();
    }
    return !writeFailed_;
}

int WriteRecordFile(const wchar_t* path, int append, const wchar_t* recordName,
                    const std::function<void(RecordWriter&)>& emit, CString* error)
{
    {
        RecordWriter check(recordName, nullptr);
        emit(check);
        if (check.Refused()) {
            if (error)
                *error = check.Error();
            return kWriteRefused;
        }
    }
    ReplacingFile file;
    if (!file.Open(path, append == 1)) {
        if (error)
            *error = file.Reason().c_str();
        return kWriteOpenFailed;
    }
    int lines;
    bool written;
    {
        RecordWriter writer(recordName, file.Stream());
        emit(writer);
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
