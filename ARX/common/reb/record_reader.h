#pragma once
// Reading REB record files: lines, record types, fields by column, syntax
// errors. One reader object per file and record type.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace reb {

// Stations written with three decimals agree to half their last digit.
constexpr double kStationTolerance = 0.0005;

// Longest piece of a line handed out at once. No record comes near it: a
// longer line is handed out as this much of its start, marked TooLong, and
// the rest of it is passed over unread.
constexpr size_t kMaxFragmentBytes = 16382;

// Length of the line at the start of bytes, its end included, as every
// reader cuts lines (win/text_lines.h): LF, CR LF or a CR alone, which old
// Mac editors and some exporters write; at most kMaxFragmentBytes. 0 when
// the bytes do not tell yet and more may follow (atEnd false).
size_t RecordLineLength(const char* bytes, size_t available, bool atEnd);

// The lines of a file as wide text, each with its line end (CR and LF are
// blanks to the fields). A UTF-8 mark at the start of the file is dropped.
class RecordLineSource {
public:
    static constexpr size_t kMaxFragmentBytes = reb::kMaxFragmentBytes;

    explicit RecordLineSource(const wchar_t* path);
    ~RecordLineSource();
    RecordLineSource(const RecordLineSource&) = delete;
    RecordLineSource& operator=(const RecordLineSource&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    // errno of a failed open, 0 when open.
    int OpenError() const { return openError_; }
    // The next line, valid until the following call; false at the end.
    bool Next(std::wstring_view& line);
    // Number of the line last returned, from 1.
    int LineNumber() const { return lineNumber_; }
    // Whether the line last returned holds a zero byte, which no record
    // holds: a reader refuses the line rather than lose what follows it.
    bool HeldZero() const { return heldZero_; }
    // Whether the line last returned is longer than kMaxFragmentBytes: a
    // reader refuses it at once, whatever its length.
    bool TooLong() const { return tooLong_; }
    // Why the line last returned is no record's line ("a zero byte, ..."),
    // or null.
    const wchar_t* Damage() const;
    // Bytes in the file, 0 when it is no regular file.
    unsigned long long Size() const { return size_; }
    void Close();

private:
    bool Fill();

    std::FILE* file_ = nullptr;
    std::unique_ptr<char[]> buffer_;
    size_t capacity_ = 0;
    size_t begin_ = 0;
    size_t end_ = 0;
    bool atEof_ = false;
    unsigned long long size_ = 0;
    std::wstring wide_;
    int lineNumber_ = 0;
    bool heldZero_ = false;
    bool tooLong_ = false;
    bool skipRest_ = false;  // the rest of a line too long is still ahead
    int openError_ = 0;
};

// What a reader takes from a file: its record type (and an optional second
// one), how many columns hold the type, how many leading columns must hold
// something for a line to be looked at, and whether a "99" line ends the data
// (readers of files already cut into blocks go on past it).
struct RecordKind {
    int type;
    int typeColumns;
    int significantColumns;
    int otherType = -1;
    bool endsAt99 = true;
};

// The common reading procedure: skips blank lines and records of other types,
// stops at a "99" line and after the first line with a syntax error, and
// cuts the fields of the current record by column. A line that holds the
// reader's own type moved right by one column, a zero byte or more bytes
// than any record is a syntax error.
class RecordFileReader {
public:
    RecordFileReader(const wchar_t* path, RecordKind kind);

    bool IsOpen() const { return lines_.IsOpen(); }
    // Moves to the next record of the reader's type; false at the end of the
    // data. The read position then stands after the type field.
    bool NextRecord();
    int Type() const { return type_; }
    int LineNumber() const { return lines_.LineNumber(); }
    // Records of lineBytes each that the file could hold: what a reader of
    // millions of records reserves room for.
    std::size_t RecordsAbout(int lineBytes) const
    {
        return static_cast<std::size_t>(lines_.Size() / static_cast<unsigned>(lineBytes));
    }
    std::wstring_view Line() const { return line_; }
    int LineLength() const { return static_cast<int>(line_.size()); }

    // Fields run from the read position to their last column (1-based) and
    // are empty past the end of the line.
    std::wstring_view Cut(int lastColumn);
    void SkipTo(int lastColumn) { Cut(lastColumn); }
    void Seek(int column) { position_ = column - 1; }
    std::wstring_view Rest();

    // Required fields: exactly one token, else a syntax error is counted and
    // false returned (value left alone). Digits without decimals that the
    // line end cuts short (the line ends inside the field, right after
    // them) are a syntax error too.
    bool Token(int lastColumn, std::wstring_view& token);
    bool Number(int lastColumn, int impliedDecimals, double& value);
    // Optional fields: false when blank or of several tokens; a single token
    // that is no number, or that the line end cuts short, is still a syntax
    // error.
    bool OptionalToken(int lastColumn, std::wstring_view& token);
    bool OptionalNumber(int lastColumn, int impliedDecimals, double& value);

    void CountError() { errorLine_ = errorLine_ ? errorLine_ : LineNumber(); }
    bool LineHasError() const { return errorLine_ != 0; }
    // The reader's result: count, or minus the line of the syntax error.
    int Result(int count) const { return errorLine_ ? -errorLine_ : count; }
    void Close() { lines_.Close(); }

private:
    bool ConvertNumber(std::wstring_view token, int impliedDecimals, double& value);
    bool IsOwnType(int type) const;
    bool ShiftedOwnType() const;
    bool CutShort(int lastColumn, std::wstring_view token) const;

    RecordLineSource lines_;
    RecordKind kind_;
    std::wstring_view line_;
    int position_ = 0;
    int contentEnd_ = 0;  // the line's length without its CR LF
    int type_ = 0;
    int errorLine_ = 0;
    bool finished_ = false;
};

}  // namespace reb
