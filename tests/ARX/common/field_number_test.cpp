// The one reading of a number typed into a dialog field: the whole text is
// one finite number within the field's limits, or it is no number at all.

#include <cmath>
#include <cwchar>
#include <string>

#include <gtest/gtest.h>

#include "acad/hostsession.h"
#include "leading_number.h"
#include "stored_number.h"

namespace {

TEST(FieldNumber, WholeTextIsOneNumberWithinTheLimits)
{
    // FieldFloor::None lifts only the lower bound at zero. The limit still holds for the
    // magnitude, which is why -1e300 is refused below.
    const FieldLimits any{FieldFloor::None, 1e9};
    const FieldLimits size{FieldFloor::AboveZero, 10000.0};
    const FieldLimits offset{FieldFloor::Zero, 1000.0};
    struct Case {
        const wchar_t* text;
        FieldLimits limits;
        double expected;  // NaN: refused
    };
    const double no = std::nan("");
    // A single comma counts as the decimal point, so "2,75" is 2.75, but a comma next to a point
    // or a second comma is refused instead of being taken as grouping. The upper limit itself is
    // allowed: 1e9 passes and 1.000001e9 does not. 2.2250738585072014e-308 is the smallest normal
    // double and marks the edge to the refused subnormal values.
    const Case cases[] = {
        {L"12.5", any, 12.5},        {L"  3 ", any, 3.0},        {L"+2", any, 2.0},
        {L"-5", any, -5.0},          {L"32500000.25", any, 32500000.25},
        {L"1e9", any, 1e9},          {L"1.000001e9", any, no},   {L"+-2", any, no},
        {L"12 m", any, no},          {L"2,75", any, 2.75},         {L"abc", any, no},
        {L"", any, no},              {L"   ", any, no},          {L"nan", any, no},
        {L"inf", any, no},           {L"1e400", any, no},        {L"0x10", any, no},
        {L"0", size, no},            {L"-1", size, no},          {L"0.001", size, 0.001},
        {L"10000", size, 10000.0},   {L"20000", size, no},       {L"0", offset, 0.0},
        {L"-0.5", offset, no},       {L" 3,5 ", size, 3.5},      {L"-0,25", any, -0.25},
        {L",5", any, 0.5},           {L"1,000.5", any, no},      {L"1.000,5", any, no},
        {L"1,5,2", any, no},         {L"3,5m", any, no},         {L"1e309", any, no},
        {L"-1e300", any, no},        {L"12abc", any, no},        {L"4m", any, no},
        // Subnormal: no size a drawing holds, in any field.
        {L"1e-320", size, no},       {L"-1e-320", any, no},      {L"1e-320", offset, no},
        {L"2.2250738585072014e-308", size, 2.2250738585072014e-308},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << std::string(c.text, c.text + std::wcslen(c.text)) << '"');
        const double value = FieldNumber(c.text, c.limits);
        // NaN is unequal even to itself, so a refusal cannot be checked with EXPECT_EQ.
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(value)) << value;
        else
            EXPECT_EQ(value, c.expected);
    }
}

// A number read back from a drawing or a settings file is read as a typed
// one; a text its use cannot take is named with where it is kept and the
// default used.
TEST(StoredNumber, ReadAsTypedOrNamedWithTheDefault)
{
    const StoredKey where{L"W\u00f6rterbuch KELUA_TR", L"TRAKT_TEXT_HEIGHT"};
    // These limits also supply the range in the message: above zero and up to 1000 appears as
    // "über 0 bis 1000".
    const FieldLimits size{FieldFloor::AboveZero, 1000.0};
    struct Case {
        const wchar_t* text;
        double taken;
        bool named;
    };
    // 0.4 is the default handed in below, so it is the result wherever the text is refused. "0,3"
    // and " 2 " are accepted without a message.
    const Case cases[] = {
        {L"0.3", 0.3, false}, {L"0,3", 0.3, false}, {L" 2 ", 2.0, false}, {L"nan", 0.4, true},
        {L"1e309", 0.4, true}, {L"-5", 0.4, true},  {L"0", 0.4, true},    {L"abc", 0.4, true},
        {L"", 0.4, true},      {L"1e300", 0.4, true}, {L"1e-320", 0.4, true}, {L"4m", 0.4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << std::string(c.text, c.text + std::wcslen(c.text)) << '"');
        // Emptied for each row, otherwise the message of an earlier refusal could still be found.
        vantor::host::clearTranscript();
        EXPECT_EQ(StoredNumber(where, c.text, size, 0.4), c.taken);
        const std::wstring said = vantor::host::transcript();
        const std::wstring note = L"W\u00f6rterbuch KELUA_TR, TRAKT_TEXT_HEIGHT \"" + std::wstring(c.text) +
                                  L"\": keine Zahl \u00fcber 0 bis 1000; es gilt 0.4.";
        // Checked both ways: the message must appear for a refused text and must be absent for an
        // accepted one.
        EXPECT_EQ(said.find(note) != std::wstring::npos, c.named) << std::string(said.begin(), said.end());
    }
}

TEST(StoredNumber, WholeNumbersAsWritten)
{
    struct Case {
        const wchar_t* text;
        long long value;  // -99: refused
    };
    // The range is -3 to 255, so "-2" is taken while "-4" and "256" fall outside. Fractions,
    // exponents and hexadecimal are refused even where their value would be whole, as in "1e1".
    const Case cases[] = {
        {L"3", 3},     {L" 255 ", 255}, {L"+7", 7},    {L"-2", -2},   {L"0", 0},      {L"256", -99},
        {L"-4", -99},  {L"3,5", -99},   {L"1e1", -99}, {L"0x10", -99}, {L"abc", -99}, {L"", -99},
        {L"nan", -99}, {L"2abc", -99},  {L"99999999999999999999", -99},
    };
    for (const Case& c : cases) {
        // -99 lies outside the range, so finding it afterwards shows that a refusal leaves the
        // output argument untouched.
        long long value = -99;
        const bool taken = WholeNumber(c.text, -3, 255, value);
        EXPECT_EQ(taken, c.value != -99) << std::string(c.text, c.text + std::wcslen(c.text));
        EXPECT_EQ(value, c.value) << std::string(c.text, c.text + std::wcslen(c.text));
    }
    vantor::host::clearTranscript();
    // 300 is a whole number but above 255, so the default 82 is returned and the message gives the
    // range and that default.
    EXPECT_EQ(StoredWhole({L"W\u00f6rterbuch KELUA_QZ", L"FC_FILLCLR"}, L"300", 1, 255, 82), 82);
    const std::wstring said = vantor::host::transcript();
    EXPECT_NE(said.find(L"W\u00f6rterbuch KELUA_QZ, FC_FILLCLR \"300\": keine ganze Zahl von 1 bis 255; es gilt 82."),
              std::wstring::npos)
        << std::string(said.begin(), said.end());
}

TEST(FieldNumber, RefusalNamesTheFieldAndWhatWasTyped)
{
    // The label's own colon is dropped so that the typed text can follow it directly. A label
    // without one stays as it is, and an empty entry shows as a pair of quotes.
    EXPECT_EQ(std::wstring(FieldRefusal(L"Offset:", L"abc", L"Please enter a number above 0.")),
              L"Offset \"abc\": Please enter a number above 0.");
    EXPECT_EQ(std::wstring(FieldRefusal(L"Rc", L"", L"Bitte eine Zahl eingeben.")), L"Rc \"\": Bitte eine Zahl eingeben.");
}

}  // namespace
