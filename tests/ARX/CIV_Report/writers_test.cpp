// The text and HTML report files against golden files laid out by hand, and
// what every writer does with a file it cannot write.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "fault_injection.h"
#include "report_test_support.h"
#include "writer_fixtures.h"

namespace report_test {
namespace {

// Runs the text and HTML report writers on rows, sections and points and compares the bytes they
// leave on disk. A writer is given a path on drive R:, and the test reads the same file under
// WriterDir(), so SetUp has to select that drive before a writer runs. The lists start empty in
// each test, and a test fills what it needs, directly or through FilledFileWriters. TearDown frees
// the section and point lists and lifts a fixed report time, so that neither outlives the test
// that set it.
class ReportWriters : public ::testing::Test {
protected:
    void SetUp() override { UseWriterDrive(); }
    void TearDown() override
    {
        FixReportTime(std::nullopt);
        FreeSectionList(sections_);
        FreePointList(points_);
    }
    // The six text and HTML writers on the fixtures' rows, sections and points.
    std::vector<std::function<bool(const CString&)>> FilledFileWriters()
    {
        // The lambdas below reach these members through the fixture and read them only when
        // called. They are therefore usable just as long as the test object lives, and would see a
        // later change to the rows or lists.
        FillTextGls(gls_);
        FillSections(sections_);
        FillPoints(points_);
        return {
            [&](const CString& p) { return WriteGlsText(p, gls_); },
            [&](const CString& p) { return WriteQueText(p, sections_); },
            [&](const CString& p) { return WritePointsText(p, points_); },
            [&](const CString& p) { return WriteGlsHtml(p, gls_); },
            [&](const CString& p) { return WriteQueHtml(p, sections_); },
            [&](const CString& p) { return WritePointsHtml(p, points_); },
        };
    }

    GlsData gls_;
    SectionList sections_;
    PointList points_;
};

TEST_F(ReportWriters, FilesEqualTheirGoldenFiles)
{
    GlsData textGls;
    FillTextGls(textGls);
    GlsData htmlGls;
    FillHtmlGls(htmlGls);
    GlsData flatGls;
    RowSpec a;
    a.label = L"A";
    a.grade = 1;
    a.profile = 2;
    a.notes = L"x";
    a.horType = 0;
    a.horLength = 10;
    AddRow(flatGls, a);
    RowSpec d;
    d.distance = 10;
    d.notes = L"y";
    d.horType = 0;
    d.horLength = 10;
    AddRow(flatGls, d);
    // The copy keeps grade 1, profile 2 and the horizontal length of 10 from the first row. Only
    // the label, the station and the notes differ.
    RowSpec b = a;
    b.label = L"B";
    b.station = 10;
    b.notes = L"z";
    AddRow(flatGls, b);
    GlsData emptyGls;
    SectionList oneSection;
    FillSections(sections_);
    FillSections(oneSection, true);
    FillPoints(points_);
    PointList noPoints;

    // The lambdas hold references to the data above, so those objects have to stay in place until
    // the loop has ended.
    const struct {
        const char* file;
        std::function<bool(const CString&)> write;
    } cases[] = {
        {"gls.txt", [&](const CString& p) { return WriteGlsText(p, textGls); }},
        {"gls_empty.txt", [&](const CString& p) { return WriteGlsText(p, emptyGls); }},
        {"que.txt", [&](const CString& p) { return WriteQueText(p, sections_); }},
        {"que_one.txt", [&](const CString& p) { return WriteQueText(p, oneSection); }},
        {"points.txt", [&](const CString& p) { return WritePointsText(p, points_); }},
        {"points_empty.txt", [&](const CString& p) { return WritePointsText(p, noPoints); }},
        {"gls.html", [&](const CString&) { return WriteGlsHtml(L"R:\\gls & co.html", htmlGls); }},
        {"gls_flat.html", [&](const CString& p) { return WriteGlsHtml(p, flatGls); }},
        {"que.html", [&](const CString& p) { return WriteQueHtml(p, sections_); }},
        {"points.html", [&](const CString& p) { return WritePointsHtml(p, points_); }},
        {"points_empty.html", [&](const CString& p) { return WritePointsHtml(p, noPoints); }},
    };
    for (const auto& c : cases) {
        // The HTML case is written under a name holding an ampersand, while its golden file keeps
        // the plain name. This is why its lambda ignores the path it is given and why the name to
        // read back differs from c.file.
        const std::string written = c.file == std::string("gls.html") ? "gls & co.html" : c.file;
        // An older, longer file is replaced whole.
        std::ofstream(WriterDir() / written, std::ios::binary) << std::string(20000, 'x');
        const CString path = CString(L"R:\\") + CString(written.c_str());
        ASSERT_TRUE(c.write(path)) << c.file;
        EXPECT_EQ(ReadBytes(WriterDir() / written), Golden(c.file)) << c.file;
    }
    // TearDown knows only the fixture's own lists, so this local one is freed here.
    FreeSectionList(oneSection);
}

TEST_F(ReportWriters, TimeThatCannotBeReadShowsZeroDateAndMinusOneTime)
{
    // A default ReportTime stands for a clock that gave nothing. The points stay unfilled, since
    // only the date and time in the heading are looked at.
    FixReportTime(ReportTime{});
    ASSERT_TRUE(WritePointsText(L"R:\\no_time.txt", points_));
    ASSERT_TRUE(WritePointsHtml(L"R:\\no_time.html", points_));
    const std::string text = ReadBytes(WriterDir() / "no_time.txt");
    EXPECT_NE(text.find("* Datum  : 00.00.0000\r\n* Zeit   : -1:-1:-1\r\n"), std::string::npos) << text;
    const std::string html = ReadBytes(WriterDir() / "no_time.html");
    EXPECT_NE(html.find("<td>00.00.0000</td>"), std::string::npos);
    EXPECT_NE(html.find("<td>-1:-1:-1</td>"), std::string::npos);
}

TEST_F(ReportWriters, NumbersIgnoreADecimalCommaLocale)
{
    FillPoints(points_);
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The text is copied because the next setlocale call may overwrite the string that the pointer
    // refers to.
    const std::string saved = previous ? previous : "C";
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no German locale";
    const bool written = WritePointsText(L"R:\\points.txt", points_);
    // The locale is restored before the first assertion, as a failing ASSERT returns at once and
    // would leave later tests running with decimal commas.
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_TRUE(written);
    // This is the golden file of the plain run, so a value such as 1.5 written as 1,5 would show
    // up as a difference.
    EXPECT_EQ(ReadBytes(WriterDir() / "points.txt"), Golden("points.txt"));
}

TEST_F(ReportWriters, FileThatCannotBeOpenedIsReportedAndNotMade)
{
    const auto writers = FilledFileWriters();
    // A folder left by an earlier run would let the writers succeed.
    std::filesystem::remove_all(WriterDir() / "missing");
    for (const auto& write : writers)
        EXPECT_FALSE(write(L"R:\\missing\\r.txt"));
    EXPECT_FALSE(std::filesystem::exists(WriterDir() / "missing"));
}

// A report cut short by a full disk is a failure and leaves the older file
// whole, with nothing beside it.
TEST_F(ReportWriters, AReportCutShortKeepsTheOlderFile)
{
    const auto writers = FilledFileWriters();
    const std::filesystem::path folder = WriterDir() / "full";
    for (size_t k = 0; k < writers.size(); ++k) {
        SCOPED_TRACE(k);
        // A fresh folder for each writer keeps one writer's leftovers out of the next one's file
        // count.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "r.txt", std::ios::binary) << "older report";
        // The lambda turns the writer's bool into a number, so the expected 0 is a writer that
        // returned false.
        EXPECT_EQ(vantor::test::runWithFileSizeLimit(
                      100, [&] { return writers[k](L"R:\\full\\r.txt") ? 1 : 0; }),
                  0);
        EXPECT_EQ(ReadBytes(folder / "r.txt"), "older report");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()),
                  1);
        // Without the limit the report replaces it.
        EXPECT_TRUE(writers[k](L"R:\\full\\r.txt"));
        // The finished report has to be larger than the limit of 100, or the limited run above
        // would have had nothing to cut short.
        EXPECT_GT(ReadBytes(folder / "r.txt").size(), 100u);
    }
}

}  // namespace
}  // namespace report_test
