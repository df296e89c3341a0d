/*
 * Reads two kinds of fixed-column records, control values and positions with an upper and a lower
 * limit. RecordFileReader picks the matching lines and keeps the read position, so fields have to
 * be taken from left to right. A field error does not leave the loop at once: the rest of that
 * record is still read, then NextRecord returns false and Result gives minus the line number
 * instead of the count.
 */
#include "reb/prism_records.h"

#include "reb/record_line.h"
#include "reb/record_reader.h"

namespace reb {

namespace {

constexpr int kNameEnd = 8;
constexpr int kSuffixColumn = 9;

// Columns 3 to 8 without leading control characters (leading blanks stay)
// and without trailing blanks, a full stop, the suffix of column 9.
CString PositionName(std::wstring_view line)
{
    std::wstring_view text = line.substr(2, kNameEnd - 2);
    while (!text.empty() && text.front() >= 1 && text.front() < 32)
        text.remove_prefix(1);
    while (!text.empty() && IsRecordBlank(text.back()))
        text.remove_suffix(1);
    CString name(text.data(), static_cast<int>(text.size()));
    name.AppendChar(L'.');
    const wchar_t suffix = line[kSuffixColumn - 1];
    // The line end belongs to the line and is below 33, so a line of eight columns and a line feed
    // passes the length check and gets no suffix.
    if (suffix >= 33)
        name.AppendChar(suffix);
    return name;
}

void ReadLimit(RecordFileReader& in, int codeEnd, BYTE& has, CString& code, double& value)
{
    std::wstring_view token;
    // A horizon code is a name: it may end before its two columns do.
    if (CountTokens(in.Cut(codeEnd), &token) == 1) {
        code = CString(token.data(), static_cast<int>(token.size())).Left(2);
        has = 1;
    }
    in.OptionalNumber(codeEnd + 8, 3, value);
}

}  // namespace

int ReadDA57(const wchar_t* path, double& kobh, double& kwyx, double& kwz)
{
    RecordFileReader in(path, RecordKind{57, 2, 35});
    if (!in.IsOpen())
        return 0;
    int count = 0;
    while (in.NextRecord()) {
        ++count;
        in.SkipTo(10);
        in.Number(20, 3, kobh);
        in.Number(30, 3, kwyx);
        in.Number(40, 3, kwz);
    }
    return in.Result(count);
}

int ReadDA59(const wchar_t* path, PositionArray& positions)
{
    DeleteRecords(positions);
    RecordFileReader in(path, RecordKind{59, 2, 35});
    if (!in.IsOpen())
        return 0;
    int count = 0;
    while (in.NextRecord()) {
        ++count;
        if (in.LineLength() < kSuffixColumn) {
            in.CountError();
            continue;
        }
        auto* position = new tcalcorder;
        position->name = PositionName(in.Line());
        positions.Add(position);
        // From here the codes stand in columns 41-42 and 51-52, the values in 43-50 and 53-60.
        in.SkipTo(40);
        ReadLimit(in, 42, position->hasUpper, position->upperCode, position->upperValue);
        ReadLimit(in, 52, position->hasLower, position->lowerCode, position->lowerValue);
    }
    return in.Result(count);
}

}  // namespace reb
