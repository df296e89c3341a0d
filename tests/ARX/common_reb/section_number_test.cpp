// The metres-or-thousandths rule of the section records, held against the
// full C-locale conversion of the leading decimal number of each word.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

#include "reb/record_number.h"

namespace {

// What the rule means: strtod of the leading decimal (sign, digits,
// fraction, exponent) in the C locale, metres when a point follows the
// integer digits, thousandths otherwise.
double Reference(const std::wstring& word)
{
    std::string narrow(word.begin(), word.end());
    const size_t sign = !narrow.empty() && (narrow[0] == '+' || narrow[0] == '-') ? 1 : 0;
    size_t i = sign;
    while (i < narrow.size() && narrow[i] >= '0' && narrow[i] <= '9')
        ++i;
    const bool metres = i < narrow.size() && narrow[i] == '.';
    // strtod also reads hexadecimal and "inf": the rule does not.
    if (narrow.find_first_of("xXiInN") != std::string::npos)
        narrow = narrow.substr(0, narrow.find_first_of("xXiInN"));
    const double value = std::strtod(narrow.c_str(), nullptr);
    return metres ? value : value / 1000.0;
}

TEST(SectionNumbers, AgreeBitForBitWithTheFullConversion)
{
    ASSERT_NE(std::setlocale(LC_NUMERIC, "C"), nullptr);
    const wchar_t* words[] = {
        L"12345", L"12.345", L"-12.345", L"+2.5x", L"12345.", L"1.5.7", L"12a45", L"-250",
        L"0", L"-0", L"-0.0", L".5", L"-.5", L".", L"-", L"", L"abc", L"0.1", L"0.3",
        L"000000000000000000000012.5",              // leading zeros beyond the fast digits
        L"9007199254740993",                        // 2^53 + 1 thousandths
        L"9007199254740993.",                       // and as metres
        L"123456789012345678",                      // eighteen digits
        L"1234567890123456789",                     // nineteen
        L"0.12345678901234567890123",               // 23 decimals
        L"4567890.123", L"99999999.999999", L"-9999999",
        L"1.5e3", L"15e2", L"1.5E-3x", L"2e", L"2e+", L"7.25e+1",
        L"1234567890123456789012345678901234567890",  // forty digits
    };
    for (const wchar_t* word : words) {
        const double got = reb::MetresOrThousandths(word);
        const double want = Reference(word);
        EXPECT_EQ(got, want) << word;
        EXPECT_EQ(std::signbit(got), std::signbit(want)) << word;
    }
}

}  // namespace
