// The one reading of a number typed into a dialog field: the whole text is
// one finite number within the field's limits, or it is no number at all.

#include <cmath>
#include <cwchar>
#include <string>

#include <gtest/gtest.h>

#include "leading_number.h"

namespace {

TEST(FieldNumber, WholeTextIsOneNumberWithinTheLimits)
{
    const FieldLimits any{FieldFloor::None, 1e9};
    const FieldLimits size{FieldFloor::AboveZero, 10000.0};
    const FieldLimits offset{FieldFloor::Zero, 1000.0};
    struct Case {
        const wchar_t* text;
        FieldLimits limits;
        double expected;  // NaN: refused
    };
    const double no = std::nan("");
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
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(value)) << value;
        else
            EXPECT_EQ(value, c.expected);
    }
}

TEST(FieldNumber, RefusalNamesTheFieldAndWhatWasTyped)
{
    EXPECT_EQ(std::wstring(FieldRefusal(L"Offset:", L"abc", L"Please enter a number above 0.")),
              L"Offset \"abc\": Please enter a number above 0.");
    EXPECT_EQ(std::wstring(FieldRefusal(L"Rc", L"", L"Bitte eine Zahl eingeben.")), L"Rc \"\": Bitte eine Zahl eingeben.");
}

}  // namespace
