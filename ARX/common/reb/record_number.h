#pragma once
// The number rule of the REB section records (DA54, DA66 and their
// neighbours): a word with digits before a decimal point is metres as
// written, any other word thousandths. Also the field rule their readers
// share: a field counts only when the line reaches its last column and it
// holds exactly one word.

#include <string_view>

namespace reb {

// "12.345" and "12345" both give 12.345; what follows the first number is
// ignored, and a word without any number gives 0.
double MetresOrThousandths(std::wstring_view word);

// True when the word is a number of the records' form: an optional sign,
// digits and at most one decimal point, at least one digit. "12a45",
// "1e308", "inf" and "nan" are not.
bool IsNumberWord(std::wstring_view word);

// The single word of columns first..last (1-based); false when the line does
// not reach last or the columns hold no word or several.
bool ColumnWord(std::wstring_view line, int first, int last, std::wstring_view& word);

// The number of words in columns first..last (0 when the line does not
// reach last), the first into word: a numeric field of several words is a
// damaged one ("21 000"), never an empty one.
int ColumnWords(std::wstring_view line, int first, int last, std::wstring_view& word);

// Whether the line (its line end included) ends inside columns first..last
// after something other than blanks: a record cut short in that field, whose
// digits would read as another number, never an absent field.
bool ColumnCutShort(std::wstring_view line, int first, int last);

// The text of columns first..last, as far as the line reaches.
std::wstring_view ColumnText(std::wstring_view line, int first, int last);

}  // namespace reb
