/*
 * Tests how tables of radius and widening are loaded, and when the widening computation consults
 * them. Each load goes through LoadRuWideningTable, and ExpectSection compares the sections it
 * filled. Complaints appear as message boxes, caught by the dialog driver, or in the host
 * transcript during a silent run. Driver, transcript, support path and working directory are
 * shared by the whole process, so tests clear what they inspect and put back the paths they
 * change.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "acad/hostsession.h"
#include "encoded_text.h"
#include "lane_widening.h"
#include "lanes_test_support.h"
#include "ru_widening_table.h"
#include "silent_run.h"
#include "test_output.h"
#include "win/ui.h"

namespace {

using namespace lanes_test;
using vantor::win::ui::DialogDriver;

// The lengths are asserted first because the loop indexes both sides. A failed ASSERT leaves only
// this helper, and the calling test goes on. Two empty lists state that the section holds no rows.
void ExpectSection(const RuWideningTable& table, int section, const std::vector<double>& radii,
                   const std::vector<double>& values)
{
    const RuWideningSection& s = table.sections[section];
    ASSERT_EQ(s.radii.length(), static_cast<int>(radii.size())) << section;
    ASSERT_EQ(s.values.length(), static_cast<int>(values.size())) << section;
    for (int k = 0; k < s.radii.length(); ++k) {
        EXPECT_DOUBLE_EQ(s.radii[k], radii[static_cast<size_t>(k)]) << section << " row " << k;
        EXPECT_DOUBLE_EQ(s.values[k], values[static_cast<size_t>(k)]) << section << " row " << k;
    }
}

TEST(RuWideningTable, RowsWithoutSectionGoToTheFirstInDescendingOrder)
{
    RuWideningTable table;
    ASSERT_TRUE(LoadRuWideningTable(table, L"ru_data_only.dat"));
    ExpectSection(table, 0, {150, 100, 50}, {0.3, 0.5, 0.9});
    // Rows that stand before any section line must not spill into the other sections.
    for (int section = 1; section < RuWideningTable::kSectionCount; ++section)
        ExpectSection(table, section, {}, {});
}

TEST(RuWideningTable, SectionLinesAndRows)
{
    RuWideningTable table;
    // Drops earlier output, so the message searched for below can only come from this load.
    vantor::host::clearTranscript();
    ASSERT_TRUE(LoadRuWideningTable(table, L"ru_sections.dat"));
    // A section line is never a row; an unknown name ("[ Automobil]") or a line
    // without "]" keeps the section; equal radii keep their file order. A
    // line that is no pair of numbers is named and passed over, never a row
    // of radius 0.
    ExpectSection(table, 0, {80}, {0.7});
    // Radii descend whatever their order in the file; the two rows of 60 show that the sort is
    // stable, 1.2 staying before 1.3.
    ExpectSection(table, 1, {200, 60, 60, 40, 30}, {0.1, 1.2, 1.3, 1.0, 2.0});
    ExpectSection(table, 2, {}, {});
    ExpectSection(table, 3, {}, {});
    ExpectSection(table, 4, {20}, {3.5});
    const std::wstring said = vantor::host::transcript();
    EXPECT_NE(said.find(L"ru_sections.dat, Zeile 14 \"  x=abc\": kein Radius=Verbreiterung in Metern; die Zeile "
                        L"wird \u00fcbergangen."),
              std::wstring::npos)
        << std::string(said.begin(), said.end());
}

TEST(RuWideningTable, MissingFileIsShownAtEveryLoad)
{
    DialogDriver& user = DialogDriver::Instance();
    user.Reset();
    // One answer for each of the two loads: outside a silent run the box is not held back the
    // second time.
    user.QueueMessage(IDOK);
    user.QueueMessage(IDOK);
    RuWideningTable table;
    // A row left from before: a failed load must also empty the table, or old widenings would be
    // used further on.
    table.sections[0].radii.append(1.0);
    table.sections[0].values.append(1.0);
    EXPECT_FALSE(LoadRuWideningTable(table, L"no_such_table.dat"));
    EXPECT_FALSE(LoadRuWideningTable(table, L"no_such_table.dat"));
    ExpectSection(table, 0, {}, {});
    ASSERT_EQ(user.Messages().size(), 2u);
    for (const auto& box : user.Messages()) {
        EXPECT_EQ(box.text, L"Error opening file no_such_table.dat");
        EXPECT_EQ(box.type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    }
    EXPECT_TRUE(user.AllAnswered());
}

TEST(RuWideningTable, MissingFileInASilentRunIsPrintedOnce)
{
    DialogDriver::Instance().Reset();
    vantor::host::clearTranscript();
    RuWideningTable table;
    {
        // The silent run lasts to the end of this block and covers both loads, so the second
        // failure adds nothing to the transcript.
        const SilentLaneRun silent;
        EXPECT_FALSE(LoadRuWideningTable(table, L"no_such_table.dat"));
        EXPECT_FALSE(LoadRuWideningTable(table, L"no_such_table.dat"));
    }
    EXPECT_TRUE(DialogDriver::Instance().Messages().empty());
    EXPECT_EQ(vantor::host::transcript(), L"\nError opening file no_such_table.dat\n");
}

TEST(RuWideningTable, ComputationReadsTheTableOnlyUnderRU)
{
    const Alignment alignment{Line(100), Arc(200, 100)};
    const LaneSet left = Left({{3.5, 1}});
    const LaneSet right = Right({{3.5, 1}});
    auto fullWidening = [&]() {
        Widenings out;
        ComputeLaneWidening(alignment.get(), 1, 1, 20, left.get(), right.get(), 0, 1, 50, out.get());
        // Five records are expected, and the fourth holds the full widening. Any other count gives
        // -1, which can't be taken for a widening of 0.
        return out.size() == 5 ? out[3].leftValues[0] : -1.0;
    };
    {
        // aro_razsru.dat beside the tests: 300 = 0.2, 100 = 0.6, so R 200 gives 0.4.
        const StandardScope standard(L"RU");
        EXPECT_NEAR(fullWidening(), 0.4, 1e-12);
    }

    const auto here = std::filesystem::current_path();
    const auto empty = vantor::test::outputDir() / "empty";
    std::filesystem::create_directories(empty);
    // With an empty working directory and no support path the table can't be found, so any attempt
    // to read it shows up as a message box.
    std::filesystem::current_path(empty);
    vantor::host::setSupportPath({});
    DialogDriver& user = DialogDriver::Instance();
    user.Reset();
    {
        const StandardScope standard(L"DEU");
        fullWidening();
    }
    // No box under DEU means that the table was not even looked for.
    EXPECT_TRUE(user.Messages().empty());
    user.QueueMessage(IDOK);
    {
        const StandardScope standard(L"RU");
        EXPECT_EQ(fullWidening(), 0.0);  // an empty table widens nothing above its rows
    }
    // One computation brings up one box, although the table is missing for the whole run.
    EXPECT_EQ(user.Messages().size(), 1u);
    vantor::host::setSupportPath({VANTOR_TEST_DIR});
    // The working directory is moved back before the folder is removed, since Windows refuses to
    // delete a directory that is in use as the current one.
    std::filesystem::current_path(here);
    std::filesystem::remove_all(empty);
}

// A table saved with a byte-order mark is read in its encoding; one that
// holds no row as read (another encoding, empty) is named, as a missing one
// is, rather than widening nothing without a word.
TEST(RuWideningTable, AMarkedTableIsReadAndOneHoldingNoRowIsNamed)
{
    using namespace vantor::test;
    const std::string text = "; Automobil\r\n[Automobil]\r\n300=0.2\r\n100=0.6\r\n";
    const std::filesystem::path dir = vantor::test::outputDir();
    vantor::host::setSupportPath({dir});
    DialogDriver::Instance().Reset();
    // Writes the bytes unchanged and loads them twice in one silent run. The temporary stream
    // closes at the end of its statement, so the file is complete before the first load. The
    // second load must neither double the rows nor repeat a message. Both return true even when no
    // row was found: false is for a file that can't be opened.
    const auto load = [&](const std::string& bytes) {
        std::ofstream(dir / "table.dat", std::ios::binary | std::ios::trunc) << bytes;
        vantor::host::clearTranscript();
        RuWideningTable table;
        const SilentLaneRun silent;
        EXPECT_TRUE(LoadRuWideningTable(table, L"table.dat"));
        EXPECT_TRUE(LoadRuWideningTable(table, L"table.dat"));
        return table;
    };
    // Every marked encoding of the same text must give the same two rows and no message.
    for (const EncodedText& encoded : markedEncodings(text)) {
        SCOPED_TRACE(encoded.encoding);
        ExpectSection(load(encoded.bytes), 0, {300, 100}, {0.2, 0.6});
        EXPECT_EQ(vantor::host::transcript(), L"");
    }
    // Files that open but yield no row, each with the reason the message has to give.
    const struct {
        const char* name;
        std::string bytes;
        const wchar_t* reason;
    } unread[] = {
        {"EBCDIC", ebcdicText(text), L"keine Zeile Radius=Verbreiterung in Metern (gelesen als Windows-1252)"},
        {"0 bytes", "", L"die Datei ist leer"},
    };
    for (const auto& c : unread) {
        SCOPED_TRACE(c.name);
        ExpectSection(load(c.bytes), 0, {}, {});
        // The whole transcript is compared, so a second message from the second load would fail
        // here.
        EXPECT_EQ(vantor::host::transcript(),
                  L"\n" + (dir / "table.dat").wstring() + L": " + c.reason + L"; ohne Tabelle wird nicht verbreitert.\n")
            << "named once in a silent run";
    }
    EXPECT_TRUE(DialogDriver::Instance().Messages().empty());
    // Later tests look for their tables beside the test sources, so the support path is set back.
    vantor::host::setSupportPath({VANTOR_TEST_DIR});
}

}  // namespace
