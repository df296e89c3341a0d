// A workbook as the spreadsheet holds it between Add and SaveAs: sheets of
// cells, each cell a number or a text with its number format.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantor::office::detail {

struct Cell {
    enum class Kind : std::uint8_t { Blank, Number, Text };
    Kind kind = Kind::Blank;
    double number = 0;
    std::string text; // UTF-8
};

// One cell as a row keeps it: 16 bytes, its text in the row's text buffer.
struct StoredCell {
    union {
        double number;
        struct {
            std::uint32_t offset;
            std::uint32_t length;
        } text;
    };
    std::uint32_t format; // index in Workbook::formats (0: "General")
    std::uint16_t column;
    Cell::Kind kind;
};

// A row's cells in column order. Reports write a million cells and more, so
// a cell costs its value and little else.
struct Row {
    std::vector<StoredCell> cells;
    std::string texts;
    std::size_t unusedText = 0; // bytes of texts replaced since

    std::string_view textOf(const StoredCell& cell) const
    {
        return std::string_view(texts).substr(cell.text.offset, cell.text.length);
    }
};

struct Sheet {
    std::string name;
    // By 0-based row; columns 0-based.
    std::map<int, Row> rows;

    void setFormat(int row, int column, std::uint32_t format);
    // Keeps the cell's format; a blank cell of no format is dropped.
    void setValue(int row, int column, const Cell& value);
};

struct Workbook {
    std::vector<Sheet> sheets;
    // The number formats as filed; the first one, empty, is "General".
    std::vector<std::string> formats{std::string()};

    std::uint32_t formatIndex(const std::string& code);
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
