/*
 * Reads and writes the single fields of the volume records under one common rule for bad input. On
 * the reading side ReadNumberWord sorts a field into one of four cases, and the functions built on
 * it turn damaged ones into a refusal on the lines, which NoteRefusal carries to the context. On
 * the writing side a value that does not fit makes the RecordWriter refuse. WriteVolumeRecords
 * then translates the outcome of the whole file into this module's result codes.
 */
#include "volume_fields.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "reb/record_line.h"
#include "reb/record_number.h"
#include "win/stdio.h"

// Sets value only for Number. "12.5" gives 12.5 and "12500" also gives 12.5, while "12 5" is two
// words and therefore NotANumber.
NumberField ReadNumberWord(std::wstring_view line, int first, int last, double& value)
{
    std::wstring_view word;
    const int words = reb::ColumnWords(line, first, last, word);
    if (words == 0)
        return reb::ColumnCutShort(line, first, last) ? NumberField::CutShort : NumberField::Absent;
    // A damaged digit would otherwise read as thousandths of what precedes
    // it, and a blank among digits drop the field.
    if (words > 1 || !reb::IsNumberWord(word))
        return NumberField::NotANumber;
    value = reb::MetresOrThousandths(word);
    return NumberField::Number;
}

void RefuseNumberField(VolumeLines& lines, std::wstring_view line, int first, int last)
{
    const std::wstring_view text = reb::ColumnText(line, first, last);
    CString word(text.data(), static_cast<int>(text.size()));
    word.Trim();
    CString reason;
    if (reb::ColumnCutShort(line, first, last))
        reason.Format(L"columns %d-%d hold \"%s\", cut short by the end of the line", first, last,
                      word.GetString());
    else
        reason.Format(L"columns %d-%d hold \"%s\", which is not a number", first, last, word.GetString());
    lines.Refuse(reason);
}

// For fields that are not numbers by nature: a field that is complete or simply missing returns
// false and refuses nothing.
bool RefuseCutShort(VolumeLines& lines, std::wstring_view line, int first, int last)
{
    if (!reb::ColumnCutShort(line, first, last))
        return false;
    RefuseNumberField(lines, line, first, last);
    return true;
}

bool ReadNumberField(VolumeLines& lines, std::wstring_view line, int first, int last, double& value)
{
    switch (ReadNumberWord(line, first, last, value)) {
    case NumberField::Number:
        return true;
    case NumberField::NotANumber:
    case NumberField::CutShort:
        RefuseNumberField(lines, line, first, last);
        return false;
    // An absent field is no error: false comes back without a refusal.
    default:
        return false;
    }
}

// The 0 alone does not tell a missing field from a damaged one; the refusal on the lines does.
double NumberFieldOrZero(VolumeLines& lines, std::wstring_view line, int first, int last)
{
    double value = 0.0;
    ReadNumberField(lines, line, first, last, value);
    return value;
}

int IntegerFieldOrZero(VolumeLines& lines, std::wstring_view line, int first, int last)
{
    std::wstring_view word;
    const int words = reb::ColumnWords(line, first, last, word);
    if (words == 0) {
        RefuseCutShort(lines, line, first, last);
        return 0;
    }
    // A decimal point is refused as well, so "12.5" does not quietly become 12.
    if (words > 1 || !reb::IsNumberWord(word) || word.find(L'.') != std::wstring_view::npos) {
        RefuseNumberField(lines, line, first, last);
        return 0;
    }
    return static_cast<int>(reb::LeadingInteger(word));
}

void NoteRefusal(const VolumeLines& lines, VolumeContext& context)
{
    // The first refusal stays, so the message names the earliest fault found.
    if (context.refusal.IsEmpty())
        context.refusal = lines.Refusal();
}

bool ReadNameField(std::wstring_view line, CString& name)
{
    std::wstring_view word;
    if (!reb::ColumnWord(line, 3, 9, word))
        return false;
    name = CString(word.data(), static_cast<int>(word.size()));
    return true;
}

void WriteMillimetres(reb::RecordWriter& writer, double value, int width,
                      const wchar_t* fieldName, bool blankWhenZero)
{
    // Keeps the field's full width in blanks, or the columns after it would shift.
    if (blankWhenZero && value == 0.0) {
        writer.Literal(std::wstring(static_cast<size_t>(width), L' '));
        return;
    }
    const double scaled = value * 1000.0;
    // Tested after scaling, so a finite value that overflows when multiplied by 1000 is refused
    // too.
    if (!std::isfinite(scaled)) {
        writer.Refuse(fieldName, L"the value is not a finite number");
        return;
    }
    const std::wstring digits = reb::FixedText(scaled, 0);
    if (static_cast<int>(digits.size()) > width) {
        CString reason;
        reason.Format(L"%s is wider than its %d columns", reb::FixedText(value, 3).c_str(), width);
        writer.Refuse(fieldName, reason);
        return;
    }
    // 12.3456 becomes 12345.6 and then "12346"; width 9 puts four blanks in front.
    writer.Literal(std::wstring(static_cast<size_t>(width) - digits.size(), L' ') + digits);
}

void WriteRecordName(reb::RecordWriter& writer, const CString& name, const wchar_t* fieldName)
{
    CString trimmed = name;
    // Only blanks at the ends go; blanks inside the name reach Token.
    trimmed.Trim(L' ');
    writer.Token(std::wstring_view(trimmed.GetString(), trimmed.GetLength()), 7,
                 reb::Align::Right, fieldName);
}

int WriteVolumeRecords(const wchar_t* path, const wchar_t* mode, const wchar_t* recordName,
                       const RecordEmitter& emit, CString* error)
{
    const bool append = mode && std::wstring_view(mode) == L"ab";
    const int result = reb::WriteRecordFile(path, append ? 1 : 0, recordName, emit, error);
    // Tested before the general failure, so a refusal keeps its own code instead of turning into
    // kVolumeNotWritten.
    if (result == reb::kWriteRefused)
        return kVolumeRefused;
    return result < 0 ? kVolumeNotWritten : kVolumeWritten;
}

int WriteNoContext(const wchar_t* path, const wchar_t* mode)
{
    // Opening has an effect of its own: "wb" leaves an empty file, "ab" creates a missing one. A
    // null path or mode opens nothing.
    if (FILE* file = path && mode ? _wfopen(path, mode) : nullptr)
        std::fclose(file);
    return kVolumeNotWritten;
}

std::wstring FormatFixed3(double value, int width)
{
    std::wstring text = reb::FixedText(value, 3);
    // The test also keeps the unsigned subtraction from wrapping. With width 8, "12.500" gets
    // three blanks; "12345.678" already has 9 characters and stays, and only longer texts push the
    // columns apart.
    if (static_cast<int>(text.size()) <= width)
        text.insert(0, static_cast<size_t>(width + 1) - text.size(), L' ');
    return text;
}
