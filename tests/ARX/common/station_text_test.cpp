/*
 * Checks the conversion between a station in metres and its text of kilometres, sign and metres,
 * such as 1+234.500 for 1234.5. FormatChainage writes the text, ReadStationText reads it leniently
 * and gives 0 for what it cannot read, and StationNumber accepts only a whole valid text and gives
 * NaN otherwise. Each test runs a table of values through these functions, which keep no state the
 * tests have to set up.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "station_text.h"

namespace {

TEST(StationText, ChainageAndBack)
{
    struct Case {
        double station;
        const wchar_t* text;
    };
    // A negative station has the minus in both places, and keeps it when the kilometres are 0:
    // -0.5 gives -0-000.500. Rounding comes before the split, or 999.9996 would become 0+1000.000.
    const Case cases[] = {
        {1234.5, L"1+234.500"},   {45.12, L"0+045.120"},  {12000.0, L"12+000.000"},
        {-1234.5, L"-1-234.500"}, {-0.5, L"-0-000.500"},  {0.0, L"0+000.000"},
        {999.9996, L"1+000.000"},  // rounded to the millimetre first
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::wstring(FormatChainage(c.station)), c.text) << c.station;
        // Half a millimetre is what rounding may cost: 999.9996 comes back as 1000, which is
        // 0.0004 off.
        EXPECT_NEAR(ReadStationText(c.text), c.station, 5e-4) << c.station;
    }
}

// Stations beyond what an int holds in kilometres keep their kilometres and
// metres (no wrapped "-2147483648+..."), either way.
TEST(StationText, ChainageBeyondAnIntOfKilometres)
{
    EXPECT_EQ(std::wstring(FormatChainage(3e9 + 12.25)), L"3000000+012.250");
    // The kilometres are the lowest value a 32-bit int holds, and the remaining 5 metres must
    // still appear without a sign of their own.
    EXPECT_EQ(std::wstring(FormatChainage(-2147483648.0 * 1000.0 - 5.0)), L"-2147483648-005.000");
    const std::wstring far = FormatChainage(1e300).GetString();
    EXPECT_EQ(far.substr(0, 4), L"1000") << far;
    EXPECT_EQ(far.find(L'-'), std::wstring::npos) << far;
}

TEST(StationText, PlainNumbersAndOddTexts)
{
    struct Case {
        const wchar_t* text;
        double value;
    };
    // A plus after an e belongs to the exponent, so 1.2e+3 is 1200, while 2+5 is 2 kilometres and
    // 5 metres.
    const Case cases[] = {
        {L"1234.5", 1234.5}, {L"50.01", 50.01},   {L"1.2e+3", 1200.0},  {L"1.5E-1", 0.15},
        {L"  12", 12.0},     {L"-5", -5.0},       {L"+7", 7.0},         {L"abc", 0.0},
        {L"", 0.0},          {L"2+5", 2005.0},    {L"0+120", 120.0},    {L"NULL", 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ReadStationText(c.text), c.value) << std::wstring(c.text);
}

// A station typed into a table cell is read whole, as a number field is.
TEST(StationText, TypedStationIsReadWholeOrIsNone)
{
    struct Case {
        const wchar_t* text;
        double value;  // NaN: no station
    };
    const double no = std::nan("");
    // A comma counts as the decimal sign, so 1,000.5 has two and is refused. A minus between the
    // parts needs one in front: -1-020 is valid, 1-234 is not. The largest station accepted is
    // 1000000+000; one metre more gives NaN.
    const Case cases[] = {
        {L"1+234.500", 1234.5}, {L" 0+020,5 ", 20.5}, {L"12,5", 12.5},   {L"-0-012.300", -12.3},
        {L"1+2x", no},          {L"12 m", no},        {L"12abc", no},    {L"1.5+020", no},
        {L"1+nan", no},         {L"1e309", no},       {L"", no},         {L"1,000.5", no},
        // The sign is the whole station's, the metres below 1000 after it.
        {L"-0+420", -420.0},    {L"-1+020", -1020.0}, {L"-1-020", -1020.0}, {L"0+120,5", 120.5},
        {L"1+000", 1000.0},     {L" -0 + 420 ", -420.0}, {L"1-234", no},  {L"0+1500", no},
        {L"0+-5", no},          {L"-0+-5", no},       {L"1e-320", no},   {L"0+1e-320", no},
        {L"1000000+000", 1e9},  {L"1000000+001", no}, {L"-1000001+000", no},
    };
    for (const Case& c : cases) {
        const double value = StationNumber(c.text);
        // NaN is not equal to itself, so these cases need a test of their own.
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(value)) << std::wstring(c.text) << " " << value;
        else
            EXPECT_NEAR(value, c.value, 1e-9) << std::wstring(c.text);
    }
}

}  // namespace
