#pragma once
// The lines a record reader walks: those of a file, or those of one block of
// a combined file held in memory. Lines keep their line ends.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "reb/record_reader.h"
#include "win/cstring.h"

// The type a block gives a line holding a zero byte, which no record holds:
// the reader that meets it refuses it at its line.
constexpr int kZeroByteLine = -100;  // no two columns spell it, and a signed char holds it
inline const wchar_t* const kZeroByteRefusal = L"a zero byte, which no record holds";
// The same for a line longer than any record (kept as its first piece).
constexpr int kTooLongLine = -101;

// Why a block's line of a damaged type is refused; null for a record's line.
const wchar_t* DamagedLineRefusal(int type);

class VolumeLines {
public:
    virtual ~VolumeLines() = default;
    virtual bool IsOpen() const = 0;
    // The next line, valid until the following call; false at the end.
    virtual bool Next(std::wstring_view& line) = 0;
    // Number of the line last returned, from 1; at the end, the number of lines.
    virtual int LineNumber() const = 0;
    // The next line of the record type, passing over blank lines (nothing
    // above the blank in the first significant columns) and other types; with
    // stopAt99 a "99" line ends the lines.
    virtual bool NextOfType(int type, size_t significant, bool stopAt99, std::wstring_view& line);
    // "FILE:LINE" of the line last returned, as a refusal names it.
    virtual CString Where() const = 0;

    // Keeps the first reason the lines are refused for, after where it stands.
    void Refuse(const CString& reason);
    const CString& Refusal() const { return refusal_; }

private:
    CString refusal_;
};

class FileLines : public VolumeLines {
public:
    explicit FileLines(const wchar_t* path) : source_(path), path_(path ? path : L"") {}
    bool IsOpen() const override { return source_.IsOpen(); }
    bool Next(std::wstring_view& line) override;
    int LineNumber() const override { return source_.LineNumber(); }
    CString Where() const override;

private:
    reb::RecordLineSource source_;
    CString path_;
};

// A whole file as Windows-1252 bytes, mapped from the page cache (read in
// one go where the file cannot be mapped), cut into lines as
// RecordLineSource cuts them: CR, LF or CR LF end a line, a line too long
// for any record is marked.
class RebFileBytes {
public:
    explicit RebFileBytes(const wchar_t* path);
    ~RebFileBytes();
    RebFileBytes(const RebFileBytes&) = delete;
    RebFileBytes& operator=(const RebFileBytes&) = delete;
    bool IsOpen() const { return open_; }
    // The next line, valid as long as the object; false at the end. A line
    // of kMaxFragmentBytes or more comes as that much of its start, with
    // tooLong set, and its rest is passed over.
    bool Next(std::string_view& line, bool& tooLong);

private:
    bool open_ = false;
    void* mapped_ = nullptr;
    size_t mappedSize_ = 0;
    std::string read_;
    std::string_view rest_;
};

// One block of a combined file: its lines up to the "99" record, blank lines
// left out, as views into the file's bytes, each with its record type. The
// splitter gathers it in its single pass over the file; each reader then
// walks the types and touches only the bytes of its own records.
class RebBlock {
public:
    explicit RebBlock(const wchar_t* path = nullptr) : path_(path ? path : L"") {}
    void Clear()
    {
        lines_.clear();
        types_.clear();
        numbers_.clear();
    }
    // fileLine: the line's number in the file, for refusals.
    void Add(std::string_view bytes, int type, int fileLine = 0)
    {
        lines_.push_back(bytes);
        types_.push_back(static_cast<signed char>(type));
        numbers_.push_back(fileLine);
    }
    const CString& Path() const { return path_; }
    int FileLine(size_t index) const { return numbers_[index]; }
    size_t Count() const { return lines_.size(); }
    std::string_view Line(size_t index) const { return lines_[index]; }
    // RecordType of the line: a two-column number, -9 to 99.
    int Type(size_t index) const { return types_[index]; }

private:
    CString path_;
    std::vector<std::string_view> lines_;
    std::vector<signed char> types_;
    std::vector<int> numbers_;
};

class BlockLines : public VolumeLines {
public:
    explicit BlockLines(const RebBlock& block) : block_(block) {}
    bool IsOpen() const override { return true; }
    bool Next(std::wstring_view& line) override;
    int LineNumber() const override { return static_cast<int>(next_); }
    // Looks at the bytes, converting only the line it returns.
    bool NextOfType(int type, size_t significant, bool stopAt99, std::wstring_view& line) override;
    CString Where() const override;

private:
    void Convert(std::string_view bytes, std::wstring_view& line);

    const RebBlock& block_;
    size_t next_ = 0;
    std::wstring wide_;
};

// True when the first significant columns of the line (as far as it reaches)
// hold no character above the blank.
bool IsBlankRecordLine(std::wstring_view line, size_t significantColumns);

// The integer value of columns 1-2.
int RecordType(std::wstring_view line);
// The same on Windows-1252 bytes.
bool IsBlankRecordLine(std::string_view bytes, size_t significantColumns);
int RecordType(std::string_view bytes);

// Moves to the next line of the given record type, skipping blank lines (35
// significant columns) and lines of other types.
bool NextRecordOfType(VolumeLines& lines, int type, std::wstring_view& line);
