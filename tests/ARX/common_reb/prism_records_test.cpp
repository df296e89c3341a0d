// DA57 control values and DA59 positions.

#include <gtest/gtest.h>

#include <string>

#include "record_files.h"
#include "reb/prism_records.h"

using namespace reb;
using namespace reb_test;

namespace {

// Checks the readers of "57" control values and "59" positions against small files built column by
// column. ReadDA57 writes into three variables of the caller, where a later record replaces an
// earlier one, and ReadDA59 fills a list of positions that the test frees. Both return the number
// of records, or minus the number of the faulty line.
TEST(DA57, LastRecordCountsAndNoRecordChangesNothing)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"control.reb");
    WriteBytes(path, CrLf({"57" + std::string(8, ' ') + Right("100", 10) + Right("200", 10) +
                               Right("300", 10),
                           "57ignored " + Right("1500", 10) + Right("2.5", 10) + Right("-3500", 10)}));
    double kobh = 0, kwyx = 0, kwz = 0;
    EXPECT_EQ(ReadDA57(path.c_str(), kobh, kwyx, kwz), 2);
    EXPECT_DOUBLE_EQ(kobh, 1.5);
    EXPECT_DOUBLE_EQ(kwyx, 2.5);
    EXPECT_DOUBLE_EQ(kwz, -3.5);

    WriteBytes(path, CrLf({"45      P1   1000  2000  3000"}));
    kobh = kwyx = kwz = 7.0;
    EXPECT_EQ(ReadDA57(path.c_str(), kobh, kwyx, kwz), 0);
    EXPECT_DOUBLE_EQ(kobh, 7.0);
    EXPECT_DOUBLE_EQ(kwz, 7.0);
}

struct PositionCase {
    const char* line;
    int result;
    const wchar_t* name;
    BYTE hasUpper;
    const wchar_t* upperCode;
    double upperValue;
    BYTE hasLower;
    const wchar_t* lowerCode;
    double lowerValue;
};

class DA59Position : public testing::TestWithParam<PositionCase> {};

TEST_P(DA59Position, Fields)
{
    const PositionCase& c = GetParam();
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"positions.reb");
    WriteBytes(path, CrLf({c.line}));
    PositionArray positions;
    EXPECT_EQ(ReadDA59(path.c_str(), positions), c.result) << c.line;
    // The position is in the list even when its Z value is faulty and the result is -1.
    ASSERT_EQ(positions.GetSize(), 1);
    const tcalcorder& p = *positions[0];
    EXPECT_STREQ(p.name, c.name);
    EXPECT_EQ(p.hasUpper, c.hasUpper);
    EXPECT_STREQ(p.upperCode, c.upperCode);
    EXPECT_DOUBLE_EQ(p.upperValue, c.upperValue);
    EXPECT_EQ(p.hasLower, c.hasLower);
    EXPECT_STREQ(p.lowerCode, c.lowerCode);
    EXPECT_DOUBLE_EQ(p.lowerValue, c.lowerValue);
    DeleteRecords(positions);
}

// Columns: 1-2 type, 3-8 name, 9 suffix, 41-42 upper code, 43-50 upper Z,
// 51-52 lower code, 53-60 lower Z.
const std::string kGap(31, ' ');  // columns 10 to 40

// Trailing blanks of the name go but leading ones stay, and a point joins the suffix: "P1" and "2"
// give "P1.2". The flags follow the code, not the value: the second line has no upper code, so
// hasUpper is 0 although 12.5 is read.
const std::string kLines[] = {
    "59P1    2" + kGap + "01  123450",
    "59  P 7  " + kGap + "    12.5  02   -1000",
    "59\x01\x01P3   " + kGap + "01     12a",
};

INSTANTIATE_TEST_SUITE_P(
    Prism, DA59Position,
    testing::Values(PositionCase{kLines[0].c_str(), 1, L"P1.2", 1, L"01", 123.45, 0, L"0", 0.0},
                    PositionCase{kLines[1].c_str(), 1, L"  P 7.", 0, L"0", 12.5, 1, L"02", -1.0},
                    PositionCase{kLines[2].c_str(), -1, L"P3.", 1, L"01", 0.0, 0, L"0", 0.0}));

TEST(DA59, LineEndingBeforeColumnNineIsAnError)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"positions.reb");
    WriteBytes(path, "59P1\n59P2    3" + kGap + "\r\n");
    PositionArray positions;
    // The first line ends at column 4, so reading stops there: no position is added, and the good
    // second line is not reached.
    EXPECT_EQ(ReadDA59(path.c_str(), positions), -1);
    EXPECT_EQ(positions.GetSize(), 0);
}

}  // namespace
