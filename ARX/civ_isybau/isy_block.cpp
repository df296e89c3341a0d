/*
 * Keeps ISYBAU lines as fixed-column records and moves them to and from extended data.
 * IsyBlockArray::AddLine offers a line to its last record and, when that record refuses it,
 * decides from the line digit and the key whether a new record starts or the line is rejected.
 * Fields are then read and written by line index and column. The key index is filled on demand by
 * FindByKey, so code that changes keys through SetField has to call KeysChanged before the next
 * search. Saved lines come back through the same AddLine rules.
 */
#include "isy_block.h"

#include "reb/record_number.h"
#include "reb/record_writer.h"
#include "result_buffers.h"
#include "xdata_xrecord.h"

#include "acad/dbopen.h"
#include "acad/resbuf.h"

#include <charconv>
#include <cmath>
#include <cwctype>
#include <string>
#include <string_view>

namespace isybau {

namespace {

constexpr int kCreatedLineLength = 80;

void CutLineEnds(CString& line)
{
    int length = line.GetLength();
    while (length > 0 && (line[length - 1] == L'\n' || line[length - 1] == L'\r'))
        --length;
    line.Truncate(length);
}

// An editor may have stripped the trailing blanks; the fields are still there.
void PadLine(CString& line)
{
    if (line.GetLength() < kCreatedLineLength)
        line += CString(L' ', kCreatedLineLength - line.GetLength());
}

// Only the line's letters are raised to upper case, so first and second must already be upper
// case: a line starting "ks" matches K and S.
bool LettersMatch(const wchar_t* line, wchar_t first, wchar_t second)
{
    if (!line || !line[0] || !line[1])
        return false;
    return static_cast<wchar_t>(std::towupper(line[0])) == first &&
           static_cast<wchar_t>(std::towupper(line[1])) == second;
}

// Records are kept as extended data under their type letters ("KS", "AL").
CString LettersApp(wchar_t first, wchar_t second)
{
    CString name(first);
    if (second != L' ')
        name += second;
    return name;
}

// Offers the texts an object keeps as extended data under app, in order,
// until take refuses one; false when the object cannot be opened.
template <class Take>
bool OfferStoredLines(const AcDbObjectId& id, const CString& app, Take take)
{
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk || !object)
        return false;
    resbuf* chain = object->xData(app);
    object->close();
    // The chain's first buffer holds the application name, so the texts begin at the next one. A
    // buffer that is not a string (1000) ends the walk. The chain is released below, so take must
    // copy what it wants to keep.
    for (resbuf* rb = chain ? chain->rbnext : nullptr; rb; rb = rb->rbnext)
        if (rb->restype != 1000 || !rb->resval.rstring || !take(rb->resval.rstring))
            break;
    if (chain)
        acutRelRb(chain);
    return true;
}

}  // namespace

bool BlankField(const IsyBlock& record, int line, int first, int last)
{
    CString field;
    record.GetField(line, first, last, field);
    return field.Trim(L' ').IsEmpty();
}

bool BlankOrZero(const IsyBlock& record, int line, int first, int last)
{
    CString field;
    record.GetField(line, first, last, field);
    // IsPlainNumber has to come first: LeadingDouble gives 0 for "abc" too, and such a field must
    // not pass as zero.
    return field.Trim(L' ').IsEmpty() || (IsPlainNumber(field) && LeadingDouble(field) == 0.0);
}

bool IsPlainNumber(const CString& field)
{
    CString text = field;
    text.Trim(L' ');
    return reb::IsNumberWord(std::wstring_view(text.GetString(), static_cast<size_t>(text.GetLength())));
}

// Copies the leading number into a narrow string and converts it with from_chars, which ignores
// the locale. "-12.5m" gives -12.5, "12,5" gives 12, and text without a digit gives 0.
double LeadingDouble(const wchar_t* text)
{
    if (!text)
        return 0.0;
    while (*text && std::iswspace(*text))
        ++text;
    // Only what strtod would take: sign, digits, one point, an exponent.
    std::string number;
    const wchar_t* p = text;
    if (*p == L'+' || *p == L'-')
        number += static_cast<char>(*p++);
    bool digits = false;
    while (*p >= L'0' && *p <= L'9') {
        number += static_cast<char>(*p++);
        digits = true;
    }
    if (*p == L'.') {
        number += '.';
        ++p;
        while (*p >= L'0' && *p <= L'9') {
            number += static_cast<char>(*p++);
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    // An exponent counts only with a digit after it, so "1.5E+" stays 1.5.
    if (*p == L'e' || *p == L'E') {
        std::string exponent = "e";
        const wchar_t* q = p + 1;
        if (*q == L'+' || *q == L'-')
            exponent += static_cast<char>(*q++);
        if (*q >= L'0' && *q <= L'9') {
            while (*q >= L'0' && *q <= L'9')
                exponent += static_cast<char>(*q++);
            number += exponent;
        }
    }
    const char* begin = number.c_str();
    // from_chars takes no leading plus, so the sign is skipped here and applied to the result. A
    // number out of range leaves value at 0, so "1e999" gives 0.
    const bool negative = *begin == '-';
    if (*begin == '+' || *begin == '-')
        ++begin;
    double value = 0.0;
    std::from_chars(begin, number.c_str() + number.size(), value);
    return negative ? -value : value;
}

int LeadingInt(const wchar_t* text)
{
    if (!text)
        return 0;
    while (*text && std::iswspace(*text))
        ++text;
    bool negative = false;
    if (*text == L'+' || *text == L'-')
        negative = *text++ == L'-';
    long long value = 0;
    // The loop stops once value reaches 2147483647, so the long long cannot overflow however many
    // digits follow. "99999999999" stops at 9999999999 and is then cut to 2147483647; the negative
    // limit is -2147483647.
    while (*text >= L'0' && *text <= L'9' && value < 0x7fffffffLL)
        value = value * 10 + (*text++ - L'0');
    if (value > 0x7fffffffLL)
        value = 0x7fffffffLL;
    return static_cast<int>(negative ? -value : value);
}

IsyBlock::IsyBlock(wchar_t first, wchar_t second, int keyLength)
    : letter1(first), letter2(second), keyLength(keyLength)
{
}

int IsyBlock::AddLine(const wchar_t* line, int sourceLine)
{
    if (!LettersMatch(line, letter1, letter2))
        return 0;
    CString text(line);
    // With key length -1 the line digit is not looked at: each line of the type is appended, and
    // neither its file line nor its read length is kept.
    if (keyLength == -1) {
        CutLineEnds(text);
        PadLine(text);
        Add(text);
        return static_cast<int>(GetSize());
    }
    if (text.GetLength() < 4)
        return 0;
    // Only the digits 1-9 number a line; any other character would grow the
    // record by dozens of empty lines.
    const int n = text[3] - L'0';
    if (n < 1 || n > 9)
        return 0;
    if (n <= GetSize()) {
        if (keyLength < 1 || !GetAt(n - 1).IsEmpty())
            return -n;
    }
    CutLineEnds(text);
    // Taken after the line ends are cut and before the padding, because CutNumber needs the length
    // the file had. Lines without a source line get -1, which makes CutNumber pass over them.
    const int readLength = text.GetLength();
    PadLine(text);
    if (n > GetSize())
        SetSize(n);
    ElementAt(n - 1) = text;
    if (static_cast<int>(sourceLines_.size()) < n) {
        sourceLines_.resize(static_cast<size_t>(n), 0);
        readLengths_.resize(static_cast<size_t>(n), -1);
    }
    sourceLines_[static_cast<size_t>(n - 1)] = sourceLine;
    readLengths_[static_cast<size_t>(n - 1)] = sourceLine > 0 ? readLength : -1;
    return n;
}

// index must lie in 0 to 8: the digit is '1' plus index, and 9 would write a colon.
CString IsyBlock::NewLine(int index) const
{
    CString line(L' ', kCreatedLineLength);
    line.SetAt(0, letter1);
    line.SetAt(1, letter2);
    line.SetAt(3, static_cast<wchar_t>(L'1' + index));
    return line;
}

void IsyBlock::InitLines(int count)
{
    RemoveAll();
    sourceLines_.clear();
    readLengths_.clear();
    for (int k = 0; k < count; ++k)
        Add(NewLine(k));
}

unsigned IsyBlock::CompleteLines(int count)
{
    if (GetSize() < count)
        SetSize(count);
    unsigned made = 0;
    for (int k = 0; k < count; ++k)
        if (GetAt(k).IsEmpty()) {
            ElementAt(k) = NewLine(k);
            made |= 1u << k;
        }
    return made;
}

int IsyBlock::SourceLine(int line) const
{
    return line >= 0 && line < static_cast<int>(sourceLines_.size()) ? sourceLines_[static_cast<size_t>(line)] : 0;
}

int IsyBlock::ReadLength(int line) const
{
    return line >= 0 && line < static_cast<int>(readLengths_.size()) ? readLengths_[static_cast<size_t>(line)] : -1;
}

int IsyBlock::FileLine(int line) const
{
    int found = SourceLine(line);
    for (int k = 0; found == 0 && k < static_cast<int>(sourceLines_.size()); ++k)
        found = sourceLines_[static_cast<size_t>(k)];
    return found;
}

int IsyBlock::SetField(int line, int first, int last, const CString& text)
{
    return SetField(line, first, last, text.GetString());
}

int IsyBlock::SetField(int line, int first, int last, const wchar_t* text)
{
    if (line < 0 || line >= GetSize() || first < 0 || first > last || last >= GetAt(line).GetLength())
        return 0;
    CString& target = ElementAt(line);
    const wchar_t* source = text ? text : L"";
    for (int column = first; column <= last; ++column) {
        // Text longer than the field is cut, and shorter text is followed by blanks so that no old
        // content remains: "AB" into columns 4 to 7 writes "AB" and two blanks.
        target.SetAt(column, *source ? *source : L' ');
        if (*source)
            ++source;
    }
    return last - first + 1;
}

int IsyBlock::SetFieldFormat(int line, int first, int last, const wchar_t* format, double value)
{
    // A number cut to its columns reads back as another number: it is not
    // written at all, and the caller refuses the record.
    if (!std::isfinite(value))
        return 0;
    const CString text = reb::FormattedNumber(format, value);
    if (text.GetLength() > last - first + 1)
        return 0;
    return SetField(line, first, last, text);
}

void IsyBlock::GetField(int line, int first, int last, CString& out) const
{
    out.Empty();
    if (first < 0 || line < 0 || line >= GetSize())
        return;
    const CString& source = GetAt(line);
    // A field running past the line's end gives the part that exists: columns 76 to 85 of an
    // 80-column line give four characters, and a field wholly beyond the end gives none.
    if (last > source.GetLength() - 1)
        last = source.GetLength() - 1;
    if (first <= last)
        out = source.Mid(first, last - first + 1);
}

int IsyBlock::GetInt(int line, int first, int last) const
{
    CString field;
    GetField(line, first, last, field);
    return LeadingInt(field);
}

double IsyBlock::GetDouble(int line, int first, int last) const
{
    CString field;
    GetField(line, first, last, field);
    return LeadingDouble(field);
}

wchar_t IsyBlock::GetChar(int line, int column) const
{
    CString field;
    GetField(line, column, column, field);
    return field.IsEmpty() ? L' ' : field[0];
}

// The key field starts at column 4 of the first line. With key length 10 and the field "  AB
// " the result is 8, the length once the two leading blanks are gone. Without a suffix key becomes
// "AB"; with one it is filled to 10 characters first, so the suffix starts at the same position
// for shorter keys too.
int IsyBlock::GetKey(CString& key, const wchar_t* suffix) const
{
    key.Empty();
    if (GetSize() > 0)
        GetField(0, 4, 3 + keyLength, key);
    key.TrimLeft(L' ');
    const int length = key.GetLength();
    if (!suffix) {
        key.TrimRight(L' ');
        return length;
    }
    while (key.GetLength() < keyLength)
        key += L' ';
    key += suffix;
    return length;
}

CString IsyBlock::TrimmedKey() const
{
    CString key;
    GetField(0, 4, 3 + keyLength, key);
    key.Trim(L' ');
    return key;
}

CString IsyBlock::AppName() const
{
    return LettersApp(letter1, letter2);
}

int IsyBlock::LoadXData(const AcDbObjectId& id)
{
    // Clearing waits until the object has been opened, so a failed open leaves the record as it
    // was. The call after the walk covers an object that opens but holds no texts: the record is
    // then emptied and the result is 0.
    bool cleared = false;
    const auto clear = [&] {
        if (!cleared) {
            RemoveAll();
            sourceLines_.clear();
            readLengths_.clear();
            cleared = true;
        }
    };
    if (!OfferStoredLines(id, AppName(), [&](const wchar_t* line) {
            clear();
            return AddLine(line) >= 1;
        }))
        return 0;
    clear();
    return static_cast<int>(GetSize());
}

int IsyBlock::SaveXData(const AcDbObjectId& id) const
{
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, id, AcDb::kForWrite) != Acad::eOk || !object)
        return 0;
    resbuf* chain = nullptr;
    for (INT_PTR k = GetSize() - 1; k >= 0; --k)
        chain = NewStringRb(GetAt(k), chain);
    SetEntityXData(object, AppName(), chain, true);
    object->close();
    return static_cast<int>(GetSize());
}

IsyBlockArray::IsyBlockArray(const wchar_t* letters, int keyLength)
    : keyLength(keyLength),
      letter1(letters && letters[0] ? static_cast<wchar_t>(std::towupper(letters[0])) : L' '),
      letter2(letters && letters[0] && letters[1] ? static_cast<wchar_t>(std::towupper(letters[1])) : L' ')
{
}

IsyBlockArray::~IsyBlockArray()
{
    RemoveAll();
}

// The array owns its records, so they are deleted before the base class drops the pointers, and
// pointers taken from GetAt end here too. The index is emptied with them because it holds places
// in the array.
void IsyBlockArray::RemoveAll()
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
        delete GetAt(i);
    CTypedPtrArray<CPtrArray, IsyBlock*>::RemoveAll();
    keys_.clear();
    indexed_ = 0;
}

const FieldRule* IsyBlockArray::CutNumber(const IsyBlock& record, int line, bool judged) const
{
    // Numbers stand right-aligned in their fields, so a line whose trailing
    // blanks were stripped ends on a field's last column; a name may end
    // anywhere.
    const int length = record.ReadLength(line);
    if (length < 0)
        return nullptr;
    const int last = length - 1;
    // A line of 17 characters ends on column 16, so a number field in columns 14 to 19 counts as
    // cut. With 14 characters the line ends on column 13 before the field begins, which makes it
    // blank, not cut.
    for (const FieldRule& field : judged ? judgedNumbers : rules)
        if (field.number && field.line == line && field.first <= last && last < field.last)
            return &field;
    return nullptr;
}

bool IsyBlockArray::SameType(const wchar_t* line) const
{
    return LettersMatch(line, letter1, letter2);
}

void IsyBlockArray::IndexKey(int index)
{
    // emplace leaves an existing entry alone. Records are entered in rising order, so a key held
    // twice leads to the first of them.
    keys_.emplace(std::wstring(GetAt(index)->TrimmedKey().GetString()), index);
}

void IsyBlockArray::IndexKeys()
{
    // A negative indexed_ asks for a full rebuild. Otherwise only records added since the last
    // search are entered, which spares a long file from being indexed anew at each search.
    if (indexed_ < 0) {
        keys_.clear();
        indexed_ = 0;
    }
    for (; indexed_ < GetSize(); ++indexed_)
        IndexKey(indexed_);
}

int IsyBlockArray::FindByKey(const wchar_t* text)
{
    const std::wstring wanted(text ? text : L"");
    // The second pass runs only after a stale hit. It works on an index rebuilt from the present
    // keys, so its answer can be relied on.
    for (int attempt = 0; attempt < 2; ++attempt) {
        IndexKeys();
        const auto found = keys_.find(wanted);
        if (found == keys_.end())
            return -1;
        // A record keyed before its first line arrived stays in the index
        // under its old key; such an entry sends us to a full rebuild.
        if (GetAt(found->second)->TrimmedKey() == wanted.c_str())
            return found->second;
        indexed_ = -1;
    }
    return -1;
}

int IsyBlockArray::AddLine(const wchar_t* line, int sourceLine)
{
    if (!SameType(line))
        return 0;
    int r = -1;
    if (GetSize() > 0) {
        const int last = static_cast<int>(GetSize()) - 1;
        r = GetAt(last)->AddLine(line, sourceLine);
        if (r == 1 && indexed_ > last)
            IndexKey(last);
        if (r >= 0)
            return r;
        if (r != -1 && keyLength != 0)
            return r;
    }
    if (keyLength > 0) {
        CString key;
        const CString text(line);
        int first = 4;
        while (first < text.GetLength() && text[first] == L' ')
            ++first;
        const int lastColumn = 3 + keyLength < text.GetLength() ? 3 + keyLength : text.GetLength() - 1;
        if (first <= lastColumn)
            key = text.Mid(first, lastColumn - first + 1);
        // Trailing blanks stay: only a key filling its whole field can equal
        // a stored (trimmed) key.
        if (FindByKey(key) >= 0)
            return r;
    }
    IsyBlock* block = new IsyBlock(letter1, letter2, keyLength);
    Add(block);
    return block->AddLine(line, sourceLine);
}

int IsyBlockArray::SaveXData(const AcDbObjectId& id, const std::vector<const IsyBlock*>& records) const
{
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, id, AcDb::kForWrite) != Acad::eOk || !object)
        return 0;
    resbuf* chain = nullptr;
    // Records and their lines both run backwards, so the chain starts with the first record's
    // first line. Nothing marks the borders between records; LoadXData finds them again from the
    // line digits and keys.
    for (auto record = records.rbegin(); record != records.rend(); ++record)
        for (INT_PTR k = (*record)->GetSize() - 1; k >= 0; --k)
            chain = NewStringRb((*record)->GetAt(k), chain);
    SetEntityXData(object, LettersApp(letter1, letter2), chain, true);
    object->close();
    return static_cast<int>(records.size());
}

int IsyBlockArray::LoadXData(const AcDbObjectId& id)
{
    // Unlike the load of a single record, this drops the old records before the object is opened,
    // so a failed open leaves the array empty. A stored line that AddLine does not accept ends the
    // loading.
    RemoveAll();
    OfferStoredLines(id, LettersApp(letter1, letter2), [&](const wchar_t* line) { return AddLine(line) >= 1; });
    return static_cast<int>(GetSize());
}

int IsyBlockArray::NewBlock(int lines)
{
    IsyBlock* block = new IsyBlock(letter1, letter2, keyLength);
    if (lines >= 1)
        block->InitLines(lines);
    // The caller writes the new record's key later through SetField, so the index has to be
    // rebuilt before the next search. The result is the record's place in the array, not a line
    // count.
    indexed_ = -1;
    return static_cast<int>(Add(block));
}

}  // namespace isybau
