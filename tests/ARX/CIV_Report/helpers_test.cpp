// Station text, column padding, file tests and the message file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "report_helpers.h"
#include "report_text.h"
#include "report_msg.h"
#include "report_test_support.h"
#include "test_output.h"

namespace report_test {
namespace {

TEST(ReportHelpers, FormatStation)
{
    const struct {
        double station;
        const wchar_t* text;
    } cases[] = {
        {0, L"0+000.000"},         {999.9996, L"1+000.000"}, {-0.5, L"-0-000.500"},
        {12345.678, L"12+345.678"}, {-12.345, L"-0-012.345"}, {-1234.5, L"-1-234.500"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(W(FormatStation(c.station)), c.text) << c.station;
}

// Numbers as "%.nf" gives them, except that one rounding to zero (a cross
// fall of -0.0004 %) shows no sign.
TEST(ReportHelpers, FixedNumbersShowNoSignOnZero)
{
    EXPECT_EQ(report::Fixed(-2.5, 3), L"-2.500");
    EXPECT_EQ(report::Fixed(-0.0004, 3), L"0.000");
    EXPECT_EQ(report::Fixed(-0.0, 2), L"0.00");
    // The double nearest to 0.0005 lies slightly above it, so three decimals round up here.
    EXPECT_EQ(report::Fixed(0.0005, 3), L"0.001");
}

TEST(ReportHelpers, PadColumn)
{
    // Centring puts the odd blank on the right: "ab" in 5 gets one before and two after. Text that
    // is too long stays whole when centred, but is cut to its first characters in the left and
    // right modes. Mode 7 with an empty text still fills the width with blanks.
    const struct {
        int mode;
        int width;
        const wchar_t* text;
        const wchar_t* out;
    } cases[] = {
        {kPadCentre, 6, L"ab", L"  ab  "}, {kPadCentre, 5, L"ab", L" ab  "}, {kPadCentre, 2, L"abcd", L"abcd"},
        {7, 4, L"", L"    "},             {kPadRight, 2, L"abcd", L"ab"},    {kPadRight, 5, L"ab", L"   ab"},
        {kPadLeft, 5, L"ab", L"ab   "},    {kPadLeft, 3, L"abcd", L"abc"},   {kPadLeft, 2, L"ab", L"ab"},
    };
    for (const auto& c : cases) {
        // The bar placed in front shows that PadColumn appends to the string and keeps what it
        // held.
        CString out(L"|");
        PadColumn(c.mode, c.width, c.text, out);
        EXPECT_EQ(W(out), std::wstring(L"|") + c.out) << c.mode << " " << c.width << " " << std::wstring(c.text);
    }
}

TEST(ReportHelpers, FileAndFolderTests)
{
    const std::filesystem::path folder = vantor::test::outputDir() / "civ_report_files";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "r.txt";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // checks below.
    std::ofstream(file) << "x";
    EXPECT_TRUE(FileExists(file.wstring().c_str(), 0));
    EXPECT_TRUE(FolderExists(folder.wstring().c_str()));
    // FolderExists is true for a plain file as well, so its result alone does not tell a folder
    // from a file.
    EXPECT_TRUE(FolderExists(file.wstring().c_str()));
    EXPECT_FALSE(FileExists((folder / "fehlt.txt").wstring().c_str(), 0));
    EXPECT_FALSE(FolderExists((folder / "fehlt").wstring().c_str()));
    std::filesystem::remove_all(folder);
}

TEST(ReportHelpers, MessagesAndTheSitelessNames)
{
    EXPECT_EQ(W(GetMsg(kReportContext, 331)), L"BA");
    EXPECT_EQ(W(GetMsg(0, 331)), L"BA");
    // A number with no message comes back between asterisks instead of as an empty text.
    EXPECT_EQ(W(GetMsg(kReportContext, 9999)), L"*9999*");
    // Windows-1252 in the file.
    EXPECT_EQ(W(GetMsg(kReportContext, 325)), L"Gef\u00e4lle");
    EXPECT_TRUE(IsSitelessName(L""));
    EXPECT_TRUE(IsSitelessName(L"*Keine*"));
    EXPECT_TRUE(IsSitelessName(GetMsg(kReportContext, 109)));
    EXPECT_FALSE(IsSitelessName(L"Baufeld"));
}

}  // namespace
}  // namespace report_test
