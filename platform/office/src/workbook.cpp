#include "workbook.h"

#include "win/codepage.h"
#include "win/system.h"

#include <charconv>
#include <cmath>

namespace vantor::office::detail {

namespace {

std::string utf8(std::wstring_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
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

} // namespace

std::optional<CellRef> parseCellRef(std::wstring_view text)
{
    std::size_t i = 0;
    if (i < text.size() && text[i] == L'$')
        ++i;
    long column = 0;
    const std::size_t letters = i;
    while (i < text.size() && ((text[i] >= L'A' && text[i] <= L'Z') || (text[i] >= L'a' && text[i] <= L'z'))) {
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
    return CellRange{{std::min(a->row, b->row), std::min(a->column, b->column)},
                     {std::max(a->row, b->row), std::max(a->column, b->column)}};
}

std::string filedNumberFormat(std::wstring_view local)
{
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
