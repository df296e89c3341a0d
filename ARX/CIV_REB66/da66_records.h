#pragma once
// This plug-in's DA66 records (cross-section points): code, station, running
// number and up to four offset/elevation pairs a line, in millimetres.
//
// Columns (1-based): 1-2 "66"; 3-9 code; 10 blank; 11-18 station (10-18
// above 99999.999); 19-20 running number; 21 blank; pairs at 22-36, 37-51,
// 52-66, 67-81, each offset 7, elevation 7 (right-aligned), a blank.

#include <string>

#include "section_set.h"
#include "win/cstring.h"

namespace civreb66 {

constexpr int kReb66Written = 1;
constexpr int kReb66NoSet = 0;
constexpr int kReb66OpenFailed = -1;
constexpr int kReb66Refused = -2;  // a value does not fit its columns; nothing written

// "%.3f" of value without the decimal point (a value that rounds to zero
// without its sign), blanks in front to width; a longer text is not cut.
std::wstring FormatThousandths(double value, int width);

// Writes the set's sections and, once written, frees its stations. A code,
// station or pair wider than its columns refuses the whole file (the old
// file stays, the set keeps its entries), with the sample line named in
// error.
int writeReb66File(const wchar_t* path, tsectionset* set, CString* error = nullptr);

// Fills the set from the file; the number of DA66 lines read, 0 when the
// file cannot be opened (error then says why) or holds none. A line holding
// a zero byte is refused like a field that is no number. Out-of-order continuation lines are reported on the
// command line (message 322). A field holding a word that is no number
// refuses the file: kReb66Refused, the set unchanged, file, line and columns
// into error.
int readReb66File(const wchar_t* path, tsectionset* set, CString* error = nullptr);

}  // namespace civreb66
