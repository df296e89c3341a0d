#pragma once
// The lines a record reader walks: those of a file, or those of one block of
// a combined file held in memory. Lines keep their line ends.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "reb/record_reader.h"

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
};

class FileLines : public VolumeLines {
public:
    explicit FileLines(const wchar_t* path) : source_(path) {}
    bool IsOpen() const override { return source_.IsOpen(); }
    bool Next(std::wstring_view& line) override { return source_.Next(line); }
    int LineNumber() const override { return source_.LineNumber(); }

private:
    reb::RecordLineSource source_;
};

// The lines of a file as Windows-1252 bytes, cut as RecordLineSource cuts
// them (long lines in fragments, a zero byte ends a line), from a byte
// offset on.
class RawFileLines {
public:
    explicit RawFileLines(const wchar_t* path, long long offset = 0);
    ~RawFileLines();
    RawFileLines(const RawFileLines&) = delete;
    RawFileLines& operator=(const RawFileLines&) = delete;
    bool IsOpen() const { return file_ != nullptr; }
    bool Next(std::string_view& line);
    // Offset in the file of the line that Next returns next.
    long long Offset() const { return offset_; }

private:
    std::FILE* file_ = nullptr;
    std::vector<char> buffer_;
    size_t begin_ = 0;
    size_t end_ = 0;
    bool atEof_ = false;
    long long offset_ = 0;
};

// One block of a combined file, read again from the file itself: the lines
// from an offset up to the first "99" record, blank lines left out. Nothing
// of the block is copied, so a block costs no memory of its size.
class BlockRangeLines : public VolumeLines {
public:
    BlockRangeLines(const wchar_t* path, long long offset) : raw_(path, offset) {}
    bool IsOpen() const override { return raw_.IsOpen(); }
    bool Next(std::wstring_view& line) override;
    int LineNumber() const override { return number_; }
    // Looks at the bytes, converting only the line it returns.
    bool NextOfType(int type, size_t significant, bool stopAt99, std::wstring_view& line) override;

private:
    bool NextBytes(std::string_view& bytes);
    void Convert(std::string_view bytes, std::wstring_view& line);

    RawFileLines raw_;
    int number_ = 0;
    bool done_ = false;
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
