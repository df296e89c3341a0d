#pragma once
// Writing REB record files: fixed-width fields, numbers with implied
// decimals, CR LF line ends. A record whose value does not fit its field is
// refused, and then nothing at all is written, so a file is never left with
// shifted columns or half its records.

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "win/cstring.h"

namespace reb {

// Writer results besides the number of lines written.
constexpr int kWriteNothing = 0;       // no records given; the file is untouched
constexpr int kWriteOpenFailed = -1;   // the file could not be opened
constexpr int kWriteRefused = -2;      // a record could not be written as read back

enum class Align { Right, Left };

// Builds the lines of one record type, as Windows-1252 bytes gathered into
// large writes.
class RecordWriter {
public:
    // recordName names the records in error texts ("DA45").
    RecordWriter(const wchar_t* recordName, std::FILE* file);
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // Text written as it is (record types, fixed markers).
    void Literal(std::wstring_view text);
    // A text padded with blanks to width; refused when it is wider, or when
    // it holds blanks, characters outside Windows-1252 or (unless
    // mayBeEmpty) nothing, as it would not read back as the same text.
    void Token(std::wstring_view text, int width, Align align, const wchar_t* fieldName,
               bool mayBeEmpty = false);
    // The value with the given decimals, the point dropped (implied
    // decimals), blanks in front to width; refused when wider or not finite.
    void Number(double value, int decimals, int width, const wchar_t* fieldName);
    // Refuses the current record for a reason of the caller's.
    void Refuse(const wchar_t* fieldName, const CString& reason);
    // Ends the line with CR LF.
    void EndLine();

    bool Refused() const { return !error_.IsEmpty(); }
    const CString& Error() const { return error_; }
    int Lines() const { return lines_; }
    // Writes what is still buffered (nothing once a record was refused);
    // false when the file refused it.
    bool Flush();

private:
    std::wstring recordName_;
    std::FILE* file_;
    void Append(std::wstring_view text);

    std::string buffer_;
    CString error_;
    int lines_ = 0;
    bool writeFailed_ = false;
};

// Runs emit into a file beside the target that replaces it once complete
// and none of its records was refused (starting with the target's bytes
// when append is 1), so a refused record or a failed write leaves the
// target as it was.
// Returns the lines written, kWriteOpenFailed or kWriteRefused (the reason
// into error when given).
int WriteRecordFile(const wchar_t* path, int append, const wchar_t* recordName,
                    const std::function<void(RecordWriter&)>& emit, CString* error);

// Whether Number would take value into width columns with these decimals.
bool NumberFits(double value, int decimals, int width);

// "%.nf" of value in the C locale, except that a value which rounds to zero
// is written without a sign: the reader of a listing or record would see a
// sign where there is no value. Every record, listing and report writes its
// numbers through it.
std::wstring FixedText(double value, int decimals);
// The same into text of kFixedChars characters, for writers of millions of
// numbers; its length (0 when it does not fit).
constexpr size_t kFixedChars = 400;
size_t FixedChars(double value, int decimals, char* text);
// The same rule for a writer whose fields each give their printf format of
// one double ("%8.3f", "%.1f%%"): value in that format, and a value that
// the format writes as zero written as zero is, without a sign.
CString FormattedNumber(const wchar_t* format, double value);

// The decimal digits of value into text, reusing its room (no allocation
// once it has some: millions of point numbers are written this way).
void AssignDecimal(std::wstring& text, long long value);

// The digits of value in fixed notation with the point dropped ("%.3f" of
// -1.5 gives -1500), in the C locale.
std::wstring ImpliedDecimalText(double value, int decimals);

}  // namespace reb
