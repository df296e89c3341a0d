#include "reb/record_number.h"

#include <charconv>

#include "reb/record_line.h"

namespace reb {

namespace {

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// The decimal number at the start of the word, as the C runtime's atof reads
// it (sign, digits, fraction, exponent); 0 when there is none.
double LeadingDecimal(std::wstring_view word)
{
    // Record fields are narrow; a longer run of digits adds nothing a double
    // can hold.
    char text[64];
    size_t n = 0;
    auto put = [&](wchar_t c) {
        if (n < sizeof text)
            text[n++] = static_cast<char>(c);
    };
    size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == L'+' || word[i] == L'-'))
        negative = word[i++] == L'-';
    size_t digits = 0;
    while (i < word.size() && IsDigit(word[i])) {
        put(word[i++]);
        ++digits;
    }
    if (i < word.size() && word[i] == L'.') {
        put(L'.');
        ++i;
        while (i < word.size() && IsDigit(word[i])) {
            put(word[i++]);
            ++digits;
        }
    }
    if (digits == 0 || n == sizeof text)
        return 0.0;
    if (i < word.size() && (word[i] == L'e' || word[i] == L'E')) {
        size_t j = i + 1;
        const size_t mark = n;
        put(L'e');
        if (j < word.size() && (word[j] == L'+' || word[j] == L'-'))
            put(word[j++]);
        const size_t start = j;
        while (j < word.size() && IsDigit(word[j]))
            put(word[j++]);
        if (j == start || n == sizeof text)
            n = mark;
    }
    double value = 0.0;
    std::from_chars(text, text + n, value);
    return negative ? -value : value;
}

}  // namespace

double MetresOrThousandths(std::wstring_view word)
{
    size_t i = 0;
    if (i < word.size() && (word[i] == L'+' || word[i] == L'-'))
        ++i;
    while (i < word.size() && IsDigit(word[i]))
        ++i;
    const bool metres = i < word.size() && word[i] == L'.';
    const double value = LeadingDecimal(word);
    return metres ? value : value / 1000.0;
}

std::wstring_view ColumnText(std::wstring_view line, int first, int last)
{
    const size_t from = static_cast<size_t>(first - 1);
    if (from >= line.size())
        return {};
    return line.substr(from, static_cast<size_t>(last - first + 1));
}

bool ColumnWord(std::wstring_view line, int first, int last, std::wstring_view& word)
{
    if (static_cast<int>(line.size()) < last)
        return false;
    return CountTokens(ColumnText(line, first, last), &word) == 1;
}

}  // namespace reb
