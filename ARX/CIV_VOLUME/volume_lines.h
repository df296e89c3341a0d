#pragma once
// The lines a record reader walks: those of a file, or those of one block of
// a combined file held in memory. Lines keep their line ends.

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
    // Number of the line last returned, from 1.
    virtual int LineNumber() const = 0;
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

// Lines kept as Windows-1252 bytes, as read.
class LineBlock {
public:
    void Append(std::wstring_view line);
    void Clear();
    bool IsEmpty() const { return ends_.empty(); }
    size_t Count() const { return ends_.size(); }
    std::string_view Line(size_t i) const;

private:
    std::string bytes_;
    std::vector<size_t> ends_;
};

class BlockLines : public VolumeLines {
public:
    explicit BlockLines(const LineBlock& block) : block_(block) {}
    bool IsOpen() const override { return true; }
    bool Next(std::wstring_view& line) override;
    int LineNumber() const override { return static_cast<int>(next_); }

private:
    const LineBlock& block_;
    size_t next_ = 0;
    std::wstring wide_;
};

// True when the first significant columns of the line (as far as it reaches)
// hold no character above the blank.
bool IsBlankRecordLine(std::wstring_view line, size_t significantColumns);

// The integer value of columns 1-2.
int RecordType(std::wstring_view line);

// Moves to the next line of the given record type, skipping blank lines (35
// significant columns) and lines of other types.
bool NextRecordOfType(VolumeLines& lines, int type, std::wstring_view& line);
