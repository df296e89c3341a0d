#include "volume_fields.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "reb/record_line.h"
#include "win/stdio.h"

namespace {

// "%.nf" in the C locale.
std::wstring Fixed(double value, int decimals)
{
    char text[400];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return std::wstring(text, result.ptr);
}

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// The decimal number at the start of the word, as the C runtime's atof
// reads it (sign, digits, fraction, exponent); 0 when there is none.
double LeadingDecimal(std::wstring_view word)
{
    // Sign, digits, fraction and exponent fit a short buffer: record fields
    // are narrow, and a longer run of digits adds nothing a double can hold.
    char text[64];
    size_t n = 0;
    auto put = [&](wchar_t c) {
        if (n < sizeof text)
            text[n++] = static_cast<char>(c);
    };
    size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == L'+' || word[i] == L'-'))
        negative = word[i++] == L'-';
    size_t digits = 0;
    while (i < word.size() && IsDigit(word[i])) {
        put(word[i++]);
        ++digits;
    }
    if (i < word.size() && word[i] == L'.') {
        put(L'.');
        ++i;
        while (i < word.size() && IsDigit(word[i])) {
            put(word[i++]);
            ++digits;
        }
    }
    if (digits == 0 || n == sizeof text)
        return 0.0;
    if (i < word.size() && (word[i] == L'e' || word[i] == L'E')) {
        size_t j = i + 1;
        const size_t mark = n;
        put(L'e');
        if (j < word.size() && (word[j] == L'+' || word[j] == L'-'))
            put(word[j++]);
        const size_t start = j;
        while (j < word.size() && IsDigit(word[j]))
            put(word[j++]);
        if (j == start || n == sizeof text)
            n = mark;
    }
    double value = 0.0;
    std::from_chars(text, text + n, value);
    return negative ? -value : value;
}

}  // namespace

RecordField CutField(std::wstring_view line, int first, int last)
{
    RecordField field;
    field.present = static_cast<int>(line.size()) >= last;
    const size_t from = static_cast<size_t>(first - 1);
    if (from < line.size())
        field.text = line.substr(from, static_cast<size_t>(last - first + 1));
    return field;
}

bool FieldWord(const RecordField& field, std::wstring_view& word)
{
    return field.present && reb::CountTokens(field.text, &word) == 1;
}

double VolumeNumber(std::wstring_view word)
{
    size_t i = 0;
    if (i < word.size() && (word[i] == L'+' || word[i] == L'-'))
        ++i;
    while (i < word.size() && IsDigit(word[i]))
        ++i;
    const bool metres = i < word.size() && word[i] == L'.';
    const double value = LeadingDecimal(word);
    return metres ? value : value / 1000.0;
}

bool ReadNumberField(std::wstring_view line, int first, int last, double& value)
{
    std::wstring_view word;
    if (!FieldWord(CutField(line, first, last), word))
        return false;
    value = VolumeNumber(word);
    return true;
}

double NumberFieldOrZero(std::wstring_view line, int first, int last)
{
    double value = 0.0;
    ReadNumberField(line, first, last, value);
    return value;
}

int IntegerFieldOrZero(std::wstring_view line, int first, int last)
{
    std::wstring_view word;
    if (!FieldWord(CutField(line, first, last), word))
        return 0;
    return static_cast<int>(reb::LeadingInteger(word));
}

bool ReadNameField(std::wstring_view line, CString& name)
{
    std::wstring_view word;
    if (!FieldWord(CutField(line, 3, 9), word))
        return false;
    name = CString(word.data(), static_cast<int>(word.size()));
    return true;
}

void WriteMillimetres(reb::RecordWriter& writer, double value, int width,
                      const wchar_t* fieldName, bool blankWhenZero)
{
    if (blankWhenZero && value == 0.0) {
        writer.Literal(std::wstring(static_cast<size_t>(width), L' '));
        return;
    }
    const double scaled = value * 1000.0;
    if (!std::isfinite(scaled)) {
        writer.Refuse(fieldName, L"the value is not a finite number");
        return;
    }
    const std::wstring digits = Fixed(scaled, 0);
    if (static_cast<int>(digits.size()) > width) {
        CString reason;
        reason.Format(L"%s is wider than its %d columns", Fixed(value, 3).c_str(), width);
        writer.Refuse(fieldName, reason);
        return;
    }
    writer.Literal(std::wstring(static_cast<size_t>(width) - digits.size(), L' ') + digits);
}

void WriteRecordName(reb::RecordWriter& writer, const CString& name, const wchar_t* fieldName)
{
    CString trimmed = name;
    trimmed.Trim(L' ');
    writer.Token(std::wstring_view(trimmed.GetString(), trimmed.GetLength()), 7,
                 reb::Align::Right, fieldName);
}

int WriteVolumeRecords(const wchar_t* path, const wchar_t* mode, const wchar_t* recordName,
                       const RecordEmitter& emit, CString* error)
{
    const bool append = mode && std::wstring_view(mode) == L"ab";
    const int result = reb::WriteRecordFile(path, append ? 1 : 0, recordName, emit, error);
    if (result == reb::kWriteRefused)
        return kVolumeRefused;
    return result < 0 ? kVolumeNotWritten : kVolumeWritten;
}

int WriteNoContext(const wchar_t* path, const wchar_t* mode)
{
    if (FILE* file = path && mode ? _wfopen(path, mode) : nullptr)
        std::fclose(file);
    return kVolumeNotWritten;
}

std::wstring FormatFixed3(double value, int width)
{
    std::wstring text = Fixed(value, 3);
    if (static_cast<int>(text.size()) <= width)
        text.insert(0, static_cast<size_t>(width + 1) - text.size(), L' ');
    return text;
}
