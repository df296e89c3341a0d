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

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr size_t kMaxExactPow10 = 22;
// Digits that an unsigned 64-bit integer holds without overflow.
constexpr size_t kMaxFastDigits = 18;

}  // namespace

double MetresOrThousandths(std::wstring_view word)
{
    // Section records hold hundreds of these words a station: the usual
    // short ones are taken as an integer over a power of ten, which rounds
    // exactly as the full conversion does; the rest go the full way.
    size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == L'+' || word[i] == L'-'))
        negative = word[i++] == L'-';
    unsigned long long mantissa = 0;
    size_t digits = 0;
    while (i < word.size() && IsDigit(word[i])) {
        mantissa = mantissa * 10 + static_cast<unsigned>(word[i++] - L'0');
        ++digits;
    }
    const bool metres = i < word.size() && word[i] == L'.';
    size_t decimals = 0;
    if (metres) {
        ++i;
        while (i < word.size() && IsDigit(word[i])) {
            mantissa = mantissa * 10 + static_cast<unsigned>(word[i++] - L'0');
            ++decimals;
        }
    }
    digits += decimals;
    const bool exponent = i < word.size() && (word[i] == L'e' || word[i] == L'E');
    double value;
    if (digits == 0) {
        value = 0.0;
    } else if (!exponent && digits <= kMaxFastDigits && mantissa < (1ull << 53) &&
               decimals <= kMaxExactPow10) {
        value = static_cast<double>(mantissa) / kPow10[decimals];
        if (negative)
            value = -value;
    } else {
        value = LeadingDecimal(word);
    }
    return metres ? value : value / 1000.0;
}

bool IsNumberWord(std::wstring_view word)
{
    return word.find_first_of(L"0123456789") != std::wstring_view::npos && checkNumberField(word) >= 0;
}

std::wstring_view ColumnText(std::wstring_view line, int first, int last)
{
    const size_t from = static_cast<size_t>(first - 1);
    if (from >= line.size())
        return {};
    return line.substr(from, static_cast<size_t>(last - first + 1));
}

int ColumnWords(std::wstring_view line, int first, int last, std::wstring_view& word)
{
    if (static_cast<int>(line.size()) < last)
        return 0;
    return CountTokens(ColumnText(line, first, last), &word);
}

bool ColumnCutShort(std::wstring_view line, int first, int last)
{
    return static_cast<int>(line.size()) < last && CountTokens(ColumnText(line, first, last)) > 0;
}

bool ColumnWord(std::wstring_view line, int first, int last, std::wstring_view& word)
{
    return ColumnWords(line, first, last, word) == 1;
}

}  // namespace reb
