#pragma once
// Fields of the volume procedures' record files and number text of their
// listing. Readers: a field is present when the line (its line end
// included) reaches the field's last column, usable when it holds exactly
// one word; numbers with a decimal point are metres, without one
// thousandths. Writers: lengths in millimetres as whole numbers right-aligned
// in their columns, names right-aligned in columns 3-9; a value that does not
// fit its columns refuses the whole file.
//
// The field and number rule itself is ARX/common/reb's (ColumnWord,
// MetresOrThousandths); this file holds what the volume records add to it.

#include <functional>
#include <string>
#include <string_view>

#include "reb/record_writer.h"
#include "volume_lines.h"
#include "volume_records.h"
#include "win/cstring.h"

// A number field: absent (the line ends before it, or it holds no word or
// several), a number (sign, digits, at most one point) into value, a word
// that is no number of that form ("1e308", "inf", "12a45"), or cut short (the
// line ends inside it after something: "-10" of "-10000" reads as another
// number).
enum class NumberField { Absent, Number, NotANumber, CutShort };
NumberField ReadNumberWord(std::wstring_view line, int first, int last, double& value);

// A usable number field into value; false (value untouched) otherwise. A
// word that is no number refuses the lines, naming the columns.
bool ReadNumberField(VolumeLines& lines, std::wstring_view line, int first, int last, double& value);
// Refuses the lines for the word in columns first..last, which is no number
// or which the line end cuts short.
void RefuseNumberField(VolumeLines& lines, std::wstring_view line, int first, int last);
// Refuses the lines when the line ends inside columns first..last after
// something (a name or code cut short); true then.
bool RefuseCutShort(VolumeLines& lines, std::wstring_view line, int first, int last);
// A number field, 0 when absent or refused.
double NumberFieldOrZero(VolumeLines& lines, std::wstring_view line, int first, int last);
// The integer value of a one-word field of digits, 0 otherwise; any other
// word refuses the lines.
int IntegerFieldOrZero(VolumeLines& lines, std::wstring_view line, int first, int last);
// Hands the lines' refusal to the run, unless an earlier reader refused.
void NoteRefusal(const VolumeLines& lines, VolumeContext& context);

// A usable name field (columns 3-9) into name; false otherwise.
bool ReadNameField(std::wstring_view line, CString& name);

// Writes value x 1000 rounded ("%width.0f"); blank when blankWhenZero and
// the value is 0. Refused when wider than width or not finite.
void WriteMillimetres(reb::RecordWriter& writer, double value, int width,
                      const wchar_t* fieldName, bool blankWhenZero);
// A name trimmed of blanks, right-aligned in 7 columns. Refused when it
// would not read back as itself: empty, wider than 7, holding blanks.
void WriteRecordName(reb::RecordWriter& writer, const CString& name, const wchar_t* fieldName);

using RecordEmitter = std::function<void(reb::RecordWriter&)>;

// Writer results of the volume records.
constexpr int kVolumeWritten = 1;
constexpr int kVolumeNotWritten = 0;  // the file cannot be opened, or no context
constexpr int kVolumeRefused = reb::kWriteRefused;

// Checks every record emit makes and, when none is refused, opens path with
// mode ("wb" or "ab") and writes them. kVolumeRefused leaves the file as it
// was, with the record and field into error.
int WriteVolumeRecords(const wchar_t* path, const wchar_t* mode, const wchar_t* recordName,
                       const RecordEmitter& emit, CString* error);
// A writer without a context: the file is opened and closed again.
int WriteNoContext(const wchar_t* path, const wchar_t* mode);

// "%.3f" of value with blanks in front to width + 1 characters; a longer text
// stays whole.
std::wstring FormatFixed3(double value, int width);
