/*
 * Stores the cell values and formats of a workbook, and turns references, number formats and typed
 * texts into the forms it stores. Writes go through Sheet::setValue and Sheet::setFormat, which
 * find the row and then the cell, creating them when there is something to keep. A row's texts
 * share one buffer that cells point into by offset, so replaced bytes are counted and later
 * removed by compaction. Clearing a cell that has no format drops it, and its row once empty.
 * Lookups are quickest when cells arrive row by row and left to right.
 */
#include "workbook.h"

#include "win/codepage.h"
#include "win/system.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <new>

namespace vantor::office::detail {

namespace {

std::string utf8(std::wstring_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Where wchar_t has 16 bits, a character above FFFF comes as two units: D83D DE00 gives
        // 10000 + (3D << 10) + 200 = 1F600, all in hex, and the second unit is used up here too. A
        // wider wchar_t holds the character whole.
        if constexpr (sizeof(wchar_t) == 2) {
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
                c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                ++i;
            }
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

wchar_t localeChar(LCTYPE type, wchar_t fallback)
{
    wchar_t buffer[8] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, 8) > 0 && buffer[0])
        return buffer[0];
    return fallback;
}

// The row's cell at column, made blank when it is not there and make is set.
StoredCell* cellAt(Row& row, int column, bool make)
{
    // Cells are sorted by column with one cell per column, which the binary search relies on. The
    // pointer returned is good until the next insertion or removal in this row.
    auto& cells = row.cells;
    // Writers fill a row from left to right: the common case is an append.
    auto at = !cells.empty() && cells.back().column < column
                  ? cells.end()
                  : std::lower_bound(cells.begin(), cells.end(), column,
                                     [](const StoredCell& c, int col) { return c.column < col; });
    if (at != cells.end() && at->column == column)
        return &*at;
    if (!make)
        return nullptr;
    StoredCell blank{};
    blank.column = static_cast<std::uint16_t>(column);
    blank.kind = Cell::Kind::Blank;
    return &*cells.insert(at, blank);
}

// Finds the row or makes it. The last row is tried first, so filling a sheet downwards needs no
// search of the map; other rows take the ordinary lookup.
std::map<int, Row>::iterator rowAt(std::map<int, Row>& rows, int row)
{
    if (!rows.empty()) {
        const auto last = std::prev(rows.end());
        if (last->first == row)
            return last;
        if (last->first < row) {
            // A row once left is mostly done: it keeps no spare room.
            last->second.cells.shrink_to_fit();
            last->second.texts.shrink_to_fit();
            return rows.emplace_hint(rows.end(), row, Row{});
        }
    }
    return rows.try_emplace(row).first;
}

// Texts replaced leave their bytes behind until they are half the buffer.
void compactTexts(Row& row)
{
    // Both limits must be met: 3000 unused bytes are left alone, and so are 5000 in a buffer of
    // 12000, but 6000 of 12000 are removed. The copying is thus spread over many writes.
    if (row.unusedText < 4096 || row.unusedText * 2 < row.texts.size())
        return;
    std::string kept;
    kept.reserve(row.texts.size() - row.unusedText);
    for (StoredCell& cell : row.cells)
        if (cell.kind == Cell::Kind::Text) {
            // The text is read through the old offset before that is overwritten, and from the old
            // buffer, which stays in place until the loop ends.
            const std::string_view text = row.textOf(cell);
            cell.text.offset = static_cast<std::uint32_t>(kept.size());
            kept += text;
        }
    row.texts = std::move(kept);
    row.unusedText = 0;
}

} // namespace

void Sheet::setFormat(int row, int column, std::uint32_t format)
{
    // Format 0 is what a missing cell has anyway, so nothing is created for it; a blank cell that
    // loses its format is removed.
    if (format == 0) {
        const auto found = rows.find(row);
        if (found == rows.end())
            return;
        StoredCell* cell = cellAt(found->second, column, false);
        if (!cell)
            return;
        cell->format = 0;
        if (cell->kind == Cell::Kind::Blank) {
            found->second.cells.erase(found->second.cells.begin() + (cell - found->second.cells.data()));
            if (found->second.cells.empty())
                rows.erase(found);
        }
        return;
    }
    cellAt(rowAt(rows, row)->second, column, true)->format = format;
}

void Sheet::setValue(int row, int column, const Cell& value)
{
    auto at = value.kind == Cell::Kind::Blank ? rows.find(row) : rowAt(rows, row);
    if (at == rows.end())
        return;
    Row& held = at->second;
    StoredCell* cell = cellAt(held, column, value.kind != Cell::Kind::Blank);
    if (!cell)
        return;
    // Must come before the switch changes kind and length. The old text's bytes stay in the buffer
    // and are counted for compactTexts.
    if (cell->kind == Cell::Kind::Text)
        held.unusedText += cell->text.length;
    switch (value.kind) {
    case Cell::Kind::Blank:
        if (cell->format == 0) {
            held.cells.erase(held.cells.begin() + (cell - held.cells.data()));
            if (held.cells.empty())
                rows.erase(at);
            return;
        }
        cell->kind = Cell::Kind::Blank;
        break;
    case Cell::Kind::Number:
        cell->kind = Cell::Kind::Number;
        cell->number = value.number;
        break;
    case Cell::Kind::Text:
        if (held.texts.size() + value.text.size() > std::numeric_limits<std::uint32_t>::max())
            throw std::bad_alloc();
        cell->kind = Cell::Kind::Text;
        cell->text.offset = static_cast<std::uint32_t>(held.texts.size());
        cell->text.length = static_cast<std::uint32_t>(value.text.size());
        held.texts += value.text;
        break;
    }
    compactTexts(held);
}

// Formats are appended and keep their places, so an index held by a cell stays valid. The empty
// code is found at index 0.
std::uint32_t Workbook::formatIndex(const std::string& code)
{
    const auto found = std::find(formats.begin(), formats.end(), code);
    if (found != formats.end())
        return static_cast<std::uint32_t>(found - formats.begin());
    formats.push_back(code);
    return static_cast<std::uint32_t>(formats.size() - 1);
}

std::optional<CellRef> parseCellRef(std::wstring_view text)
{
    std::size_t i = 0;
    if (i < text.size() && text[i] == L'$')
        ++i;
    long column = 0;
    const std::size_t letters = i;
    while (i < text.size() && ((text[i] >= L'A' && text[i] <= L'Z') || (text[i] >= L'a' && text[i] <= L'z'))) {
        // Columns count in base 26 without a zero: XFD gives 24, then 24*26+6 = 630, then 630*26+4
        // = 16384, the last column. Clearing bit 0x20 folds lower case to upper. Checking the
        // limit at each letter keeps long input from overflowing.
        column = column * 26 + ((text[i] & ~0x20) - L'A' + 1);
        if (column > kColumns)
            return std::nullopt;
        ++i;
    }
    if (i == letters)
        return std::nullopt;
    if (i < text.size() && text[i] == L'$')
        ++i;
    long row = 0;
    const std::size_t digits = i;
    while (i < text.size() && text[i] >= L'0' && text[i] <= L'9') {
        row = row * 10 + (text[i] - L'0');
        if (row > kRows)
            return std::nullopt;
        ++i;
    }
    // Row 0 and leftover characters are refused, so "A0" and "A1x" name no cell. The result is
    // 0-based: "B12" is row 11, column 1.
    if (i == digits || i != text.size() || row == 0)
        return std::nullopt;
    return CellRef{static_cast<int>(row - 1), static_cast<int>(column - 1)};
}

std::optional<CellRange> parseRange(std::wstring_view first, std::wstring_view second)
{
    if (second.empty()) {
        const std::size_t colon = first.find(L':');
        if (colon != std::wstring_view::npos) {
            second = first.substr(colon + 1);
            first = first.substr(0, colon);
        } else {
            second = first;
        }
    }
    const auto a = parseCellRef(first);
    const auto b = parseCellRef(second);
    if (!a || !b)
        return std::nullopt;
    // Corners may come in any order: "C3:A1" gives first A1 and last C3, so loops over the range
    // can count upwards.
    return CellRange{{std::min(a->row, b->row), std::min(a->column, b->column)},
                     {std::max(a->row, b->row), std::max(a->column, b->column)}};
}

std::string filedNumberFormat(std::wstring_view local)
{
    // With a comma as decimal and a point as thousands separator, #.##0,00 becomes #,##0.00.
    // Points and commas inside quotes are left as they are.
    const wchar_t decimal = localeChar(LOCALE_SDECIMAL, L'.');
    const wchar_t thousands = localeChar(LOCALE_STHOUSAND, L',');
    std::wstring filed;
    bool quoted = false;
    for (std::size_t i = 0; i < local.size(); ++i) {
        const wchar_t c = local[i];
        if (c == L'"') {
            quoted = !quoted;
        } else if (!quoted && c == L'\\' && i + 1 < local.size()) {
            // An escaped character is shown as it is.
            filed += c;
            filed += local[++i];
            continue;
        } else if (!quoted && c == decimal) {
            filed += L'.';
            continue;
        } else if (!quoted && c == thousands) {
            filed += L',';
            continue;
        }
        filed += c;
    }
    return utf8(filed);
}

Cell cellFromText(std::wstring_view text)
{
    Cell cell;
    if (text.empty())
        return cell;
    std::string narrow = utf8(text);
    double value = 0;
    const char* begin = narrow.data();
    const char* end = begin + narrow.size();
    // from_chars ignores the locale but takes no leading plus, so one is skipped and "+5" is 5.
    // The whole text must be used up, so "12a" stays a text, as do "+" alone, "1e999", which is
    // out of range, and "nan", which is not finite.
    if (*begin == '+')
        ++begin;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (begin != end && error == std::errc() && stop == end && std::isfinite(value)) {
        cell.kind = Cell::Kind::Number;
        cell.number = value;
        return cell;
    }
    cell.kind = Cell::Kind::Text;
    cell.text = std::move(narrow);
    return cell;
}

} // namespace vantor::office::detail
