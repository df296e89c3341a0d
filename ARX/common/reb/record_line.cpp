/*
 * Splits record text into tokens and turns them into numbers. A numeric token first goes through
 * checkNumberField, which settles how many decimals are written; ParseRecordNumber then gathers
 * the digits into one integer and divides once by a power of ten, leaving longer or larger numbers
 * to std::from_chars. The functions share nothing but constants, and apart from
 * normalizeRecordLine, which edits its buffer, they only read the text they are given.
 */
#include "reb/record_line.h"

#include <charconv>
#include <string>

namespace reb {

namespace {

// Indexed by the exponent. 1e22 is the last power of ten a double holds exactly, so a longer table
// would break the exact division of the fast path.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxExactPow10 = 22;
// Digits that an unsigned 64-bit integer holds without overflow.
constexpr int kMaxFastDigits = 18;

// The full conversion for what the fast path cannot take exactly.
double ConvertSlowly(std::wstring_view token)
{
    std::string narrow;
    narrow.reserve(token.size());
    for (wchar_t c : token)
        narrow.push_back(static_cast<char>(c));  // only sign, digits and point get here
    const char* first = narrow.data();
    const char* last = first + narrow.size();
    // std::from_chars accepts a minus sign but no plus sign.
    if (first != last && *first == '+')
        ++first;
    double value = 0.0;
    if (std::from_chars(first, last, value).ec != std::errc())
        return 0.0;  // no digits at all, as the C runtime converts it
    return value;
}

}  // namespace

int CountTokens(std::wstring_view text, std::wstring_view* first)
{
    int count = 0;
    size_t i = 0;
    const size_t n = text.size();
    if (first)
        *first = {};
    while (i < n) {
        while (i < n && IsRecordBlank(text[i]))
            ++i;
        if (i == n)
            break;
        const size_t start = i;
        while (i < n && !IsRecordBlank(text[i]))
            ++i;
        if (count == 0 && first)
            *first = text.substr(start, i - start);
        ++count;
    }
    return count;
}

int normalizeRecordLine(wchar_t* text, int* length)
{
    int count = 0;
    wchar_t* read = text;
    wchar_t* write = text;
    bool more = *read != L'\0';
    // write never overtakes read before the last token ends, so no second buffer is needed: "  12
    // 7" becomes "12 7 ", length 5, two tokens.
    while (more) {
        while (*read && IsRecordBlank(*read))
            ++read;
        if (!*read)
            break;
        while (*read && !IsRecordBlank(*read))
            *write++ = *read++;
        // The blank may land on the terminator when nothing was dropped.
        more = *read != L'\0';
        *write++ = L' ';
        if (more)
            ++read;
        ++count;
    }
    *write = L'\0';
    if (length)
        *length = static_cast<int>(write - text);
    return count;
}

int checkNumberField(std::wstring_view token)
{
    size_t i = 0;
    if (!token.empty() && (token[0] == L'+' || token[0] == L'-'))
        i = 1;
    int decimals = 0;
    for (; i < token.size(); ++i) {
        const wchar_t c = token[i];
        // A second point finds decimals already set and fails: "1.5.2" gets 3 at its first point
        // and -1 at the next.
        if (c == L'.' && decimals == 0)
            decimals = static_cast<int>(token.size() - i - 1);
        else if (c < L'0' || c > L'9')
            return -1;
    }
    return decimals;
}

std::optional<double> ParseRecordNumber(std::wstring_view token, int impliedDecimals)
{
    const int decimals = checkNumberField(token);
    if (decimals < 0)
        return std::nullopt;
    // "12345" with three implied decimals is 12345 / 1000 = 12.345, while "12.5" is 125 / 10
    // whatever is implied.
    const int scale = decimals > 0 ? decimals : impliedDecimals;

    size_t i = 0;
    bool negative = false;
    if (!token.empty() && (token[0] == L'+' || token[0] == L'-')) {
        negative = token[0] == L'-';
        i = 1;
    }
    // Beyond 18 digits the mantissa may wrap around, which is defined for unsigned integers and
    // does no harm: the digit count then sends the token to ConvertSlowly.
    unsigned long long mantissa = 0;
    int digits = 0;
    for (; i < token.size(); ++i) {
        const wchar_t c = token[i];
        if (c == L'.')
            continue;
        mantissa = mantissa * 10 + static_cast<unsigned>(c - L'0');
        ++digits;
    }
    double value;
    if (digits <= kMaxFastDigits && mantissa < (1ull << 53) && scale <= kMaxExactPow10) {
        // An exact integer over an exact power of ten rounds as the full
        // conversion of the decimal text does.
        value = static_cast<double>(mantissa) / kPow10[scale];
        return negative ? -value : value;
    }
    value = ConvertSlowly(token);
    // A written point has already placed the decimals in the conversion, so only a token without
    // decimals is still to be scaled.
    if (decimals == 0)
        value /= (impliedDecimals <= kMaxExactPow10 ? kPow10[impliedDecimals] : 1.0);
    return value;
}

long long LeadingInteger(std::wstring_view text)
{
    size_t i = 0;
    while (i < text.size() && IsRecordBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    long long value = 0;
    constexpr long long kLimit = 1'000'000'000'000'000'000LL;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        if (value < kLimit)
            value = value * 10 + (text[i] - L'0');
    }
    return negative ? -value : value;
}

}  // namespace reb
