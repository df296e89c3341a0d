// A workbook as the spreadsheet holds it between Add and SaveAs: sheets of
// cells, each cell a number or a text with its number format.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantor::office::detail {

struct Cell {
    enum class Kind { Blank, Number, Text };
    Kind kind = Kind::Blank;
    double number = 0;
    std::string text;   // UTF-8
    std::string format; // the number format as filed ("General" when empty)
};

struct Sheet {
    std::string name;
    // (row, column), both 0-based, in row order.
    std::map<std::pair<int, int>, Cell> cells;
};

struct Workbook {
    std::vector<Sheet> sheets;
};

// The sheet's limits: 1,048,576 rows and 16,384 columns (A to XFD).
inline constexpr int kRows = 1048576;
inline constexpr int kColumns = 16384;

struct CellRef {
    int row = 0;
    int column = 0;
};

// "B12" or "$B$12" (letters case ignored); nothing when it is no cell of
// the sheet.
std::optional<CellRef> parseCellRef(std::wstring_view text);

// A rectangle of cells from one or two references ("A1", "A1:C3").
struct CellRange {
    CellRef first;
    CellRef last;
};
std::optional<CellRange> parseRange(std::wstring_view first, std::wstring_view second);

// A number format written in the user's locale (decimal and thousands
// separators of the locale) in the form the file keeps ("." and ",").
std::string filedNumberFormat(std::wstring_view local);

// The cell a typed-in text makes: a number when the whole text reads as one
// (point as the decimal separator, as the server reads values), else a text.
Cell cellFromText(std::wstring_view text);

} // namespace vantor::office::detail
