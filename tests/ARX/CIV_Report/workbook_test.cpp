// The workbooks: written for the outside reader (checked by openpyxl through
// CTest), and a save that fails leaves neither file nor application behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "office/office_servers.h"
#include "report_test_support.h"
#include "win/paths.h"
#include "win/system.h"
#include "writer_fixtures.h"

namespace report_test {
namespace {

class ReportWorkbooks : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseWriterDrive();
        Driver().Reset();
        vantor::office::registerSpreadsheetApplication();
    }
    void TearDown() override
    {
        EXPECT_EQ(vantor::office::liveSpreadsheetObjects(), 0);
        vantor::office::revokeSpreadsheetApplication();
        FixReportTime(std::nullopt);
        FreeSectionList(sections_);
        FreePointList(points_);
        Driver().Reset();
    }
    // Where openpyxl_check.py wants the workbook, as a host path; run alone,
    // beside the other writers' files.
    static CString OutsidePath(const char* name)
    {
        const char* out = std::getenv("VANTOR_XLSX_OUT");
        if (out != nullptr)
            return CString(vantor::win::HostPath(out).c_str());
        std::filesystem::remove(WriterDir() / name);
        return CString(L"R:\\") + CString(name);
    }
    GlsData gls_;
    SectionList sections_;
    PointList points_;
};

TEST_F(ReportWorkbooks, GlsForOutsideReader)
{
    const CString path = OutsidePath("gls.xlsx");
    FillTextGls(gls_);
    EXPECT_TRUE(WriteGlsExcel(path, gls_));
}

TEST_F(ReportWorkbooks, SectionsForOutsideReader)
{
    const CString path = OutsidePath("que.xlsx");
    FillSections(sections_);
    EXPECT_TRUE(WriteQueExcel(path, sections_));
}

TEST_F(ReportWorkbooks, PointsForOutsideReader)
{
    const CString path = OutsidePath("points 100%.xlsx");
    FillPoints(points_);
    EXPECT_TRUE(WritePointsExcel(path, points_));
}

// With a decimal comma the local format is "0,000", which the sheet files
// as three decimals, as it does "0.000" with a decimal point.
TEST_F(ReportWorkbooks, PointsWithDecimalCommaForOutsideReader)
{
    const CString path = OutsidePath("points comma 100%.xlsx");
    FillPoints(points_);
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L",");
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, L".");
    const bool written = WritePointsExcel(path, points_);
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L".");
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, L",");
    EXPECT_TRUE(written);
}

TEST_F(ReportWorkbooks, FailingSaveLeavesNoFileAndNoApplication)
{
    FillPoints(points_);
    // A folder of the workbook's name: the save cannot create the file.
    const auto blocked = WriterDir() / "blocked.xlsx";
    std::filesystem::remove_all(blocked);
    std::filesystem::create_directories(blocked);
    EXPECT_FALSE(WritePointsExcel(L"R:\\blocked.xlsx", points_));
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
    EXPECT_TRUE(std::filesystem::is_empty(blocked));
    // A missing folder.
    EXPECT_FALSE(WritePointsExcel(L"R:\\missing\\r.xlsx", points_));
    EXPECT_FALSE(std::filesystem::exists(WriterDir() / "missing"));
    EXPECT_TRUE(Driver().Messages().empty());
    std::filesystem::remove_all(blocked);
}

TEST_F(ReportWorkbooks, ApplicationThatCannotStartIsShownInABox)
{
    vantor::office::revokeSpreadsheetApplication();
    FillPoints(points_);
    Driver().QueueMessage(IDOK);
    std::filesystem::remove(WriterDir() / "nostart.xlsx");
    EXPECT_FALSE(WritePointsExcel(L"R:\\nostart.xlsx", points_));
    ASSERT_EQ(Driver().Messages().size(), 1u);
    EXPECT_EQ(Driver().Messages()[0].text, L"Couldn't start Excel and get Application object.");
    EXPECT_EQ(Driver().Messages()[0].type, static_cast<UINT>(MB_OK));
    EXPECT_FALSE(std::filesystem::exists(WriterDir() / "nostart.xlsx"));
    vantor::office::registerSpreadsheetApplication();
}

}  // namespace
}  // namespace report_test
