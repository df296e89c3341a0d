#pragma once
// The fixed-column records of an ISYBAU exchange file: one record (up to nine
// numbered lines of one record type) and the records of one type in file
// order. Columns count from 0; every access stays inside the existing line.

#include "win/mfc.h"

#include <string>
#include <unordered_map>
#include <vector>

class AcDbObjectId;

namespace isybau {

class IsyBlock : public CStringArray {
public:
    IsyBlock(wchar_t first, wchar_t second, int keyLength);

    // > 0: stored as that line number (header records: the new line count);
    // 0: not this record's type or no line number; -n: line n is taken.
    // Lines shorter than 80 columns are padded with blanks, so that a file
    // whose trailing blanks an editor stripped gives every field.
    // sourceLine is the line's number in its file (0: not from a file).
    int AddLine(const wchar_t* line, int sourceLine = 0);
    // n new lines of the type letters, the line digit and blanks to 80 columns.
    void InitLines(int count);
    // Makes lines 1 to count present and not empty (a stored record with
    // fewer lines is padded); a longer record keeps its further lines. The
    // lines it made: bit k for line index k.
    unsigned CompleteLines(int count);
    // The file line that line index came from; 0 when not read from a file.
    int SourceLine(int line) const;
    // The same, or the record's first line read when it lacks that line.
    int FileLine(int line) const;
    // The line's length as its file had it (before padding); -1 when it
    // was not read from a file.
    int ReadLength(int line) const;

    // The field width, or 0 (nothing changed) when the field does not lie
    // inside the existing line.
    int SetField(int line, int first, int last, const CString& text);
    int SetField(int line, int first, int last, const wchar_t* text);
    // 0, leaving the field as it was, also for a value that is not finite or
    // whose text does not fit the field. A value written as zero has no sign.
    int SetFieldFormat(int line, int first, int last, const wchar_t* format, double value);
    void GetField(int line, int first, int last, CString& out) const;
    // The leading number of the field; 0 when it holds none.
    int GetInt(int line, int first, int last) const;
    double GetDouble(int line, int first, int last) const;
    // One column; a blank when the line is too short.
    wchar_t GetChar(int line, int column) const;
    // The key without leading blanks; the result is its length before the
    // trailing blanks are cut (no suffix) or the suffix appended.
    int GetKey(CString& key, const wchar_t* suffix = nullptr) const;
    // Line 0's key field without blanks on either side.
    CString TrimmedKey() const;

    // The record's lines from or to the object's extended data under its
    // type letters; the resulting line count, 0 when it cannot be opened.
    int LoadXData(const AcDbObjectId& id);
    int SaveXData(const AcDbObjectId& id) const;
    CString AppName() const;

    wchar_t letter1;
    wchar_t letter2;
    int keyLength;

private:
    CString NewLine(int index) const;

    std::vector<int> sourceLines_;
    std::vector<int> readLengths_;
};

// A field the import reads: a number or a name, which the record must hold
// or may leave blank. A number with an export format must fit its columns
// written that way: the import takes nothing the export cannot write back.
struct FieldRule {
    int line;
    int first;
    int last;
    bool number;
    bool required;
    const wchar_t* format = nullptr;
};

class IsyBlockArray : public CTypedPtrArray<CPtrArray, IsyBlock*> {
public:
    IsyBlockArray(const wchar_t* letters, int keyLength);
    ~IsyBlockArray();
    IsyBlockArray(const IsyBlockArray&) = delete;
    IsyBlockArray& operator=(const IsyBlockArray&) = delete;

    // > 0 stored, 0 not this type, < 0 rejected.
    int AddLine(const wchar_t* line, int sourceLine = 0);
    int NewBlock(int lines);
    // The first record whose trimmed key equals text (case-sensitive), or -1.
    int FindByKey(const wchar_t* text);
    void RemoveAll();
    // To be called after keys were changed through SetField, before FindByKey.
    void KeysChanged() { indexed_ = -1; }
    // Several records of this type kept on one object as extended data under
    // the type's letters, one line after the other; LoadXData replaces the
    // array's records by those stored (the number of records).
    int SaveXData(const AcDbObjectId& id, const std::vector<const IsyBlock*>& records) const;
    int LoadXData(const AcDbObjectId& id);
    // The line is of this array's type (its two letters).
    bool SameType(const wchar_t* line) const;

    int keyLength;
    wchar_t letter1;
    wchar_t letter2;
    // What the import reads of each record of this type.
    std::vector<FieldRule> rules;
    // Number fields the import reads and judges itself, record by record.
    std::vector<FieldRule> judgedNumbers;
    // The number field (of rules, or of judgedNumbers) in which the
    // record's line, as its file had it, stops short of the field's last
    // column: digits were cut off. Null when there is none.
    const FieldRule* CutNumber(const IsyBlock& record, int line, bool judged = false) const;

private:
    void IndexKeys();
    void IndexKey(int index);

    // Trimmed key -> first record holding it; records below indexed_ are in.
    std::unordered_map<std::wstring, int> keys_;
    int indexed_ = 0;
};

// The field holds nothing but blanks (or lies beyond the line's end).
bool BlankField(const IsyBlock& record, int line, int first, int last);
// Blank, or the number 0: a size field that stands for its partner's value.
bool BlankOrZero(const IsyBlock& record, int line, int first, int last);

// A field that holds one plain decimal number between blanks: a sign,
// digits and one point, no exponent, no comma.
bool IsPlainNumber(const CString& field);

// The C run time's leading-number conversion, always with '.'.
double LeadingDouble(const wchar_t* text);
int LeadingInt(const wchar_t* text);

}  // namespace isybau
