#pragma once
// Fixed-column record text: blanks, tokens and numbers with implied decimals.
// Shared by every record reader of the REB files, whatever its record type.

#include <optional>
#include <string_view>

namespace reb {

// Every control character and the space separate tokens.
constexpr bool IsRecordBlank(wchar_t c)
{
    return c >= 1 && c <= 32;
}

// Number of tokens in text; the first one (empty when there is none) into
// first when asked for.
int CountTokens(std::wstring_view text, std::wstring_view* first = nullptr);

// Rewrites the zero-terminated text in place: each token followed by exactly
// one blank, nothing else. The buffer must hold one character more than the
// text, for a blank after a last token. Returns the number of tokens; the new length into
// length when given.
int normalizeRecordLine(wchar_t* text, int* length = nullptr);

// Digits after the decimal point of a token (0 without one, or when the point
// is last), or -1 when the token is no number.
int checkNumberField(std::wstring_view token);

// The value of a numeric token: a token without decimal point stands for its
// digits divided by 10^impliedDecimals. Empty when the token is no number.
std::optional<double> ParseRecordNumber(std::wstring_view token, int impliedDecimals);

// Decimal integer value after leading blanks and an optional sign, up to the
// first other character (0 when there are no digits).
long long LeadingInteger(std::wstring_view text);

}  // namespace reb
