// The report window: colour runs on the text, copy with and without a
// selection, export to a Windows-1252 text file with CR LF.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dialog_test_support.h"
#include "stdreport_dlg.h"
#include "win/ui/richedit.h"

using vantor::win::ui::DialogUser;

namespace lanes_test {
namespace {

namespace fs = std::filesystem;

// Lets a test write colour runs in braces. The values come in threes: start, end (exclusive) and
// colour code, with positions counted in the text where a line end is one character.
struct Runs {
    Runs(std::initializer_list<DWORD> values)
    {
        for (DWORD v : values)
            array.Add(v);
    }
    operator const CDWordArray&() const { return array; }
    CDWordArray array;
};

// Reads in binary mode so that CR LF and the code page bytes are compared exactly as they lie on
// disk.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class ReportWindow : public DialogTest {
protected:
    // The folder carries the test's name, so tests of this fixture don't share one. It is removed
    // first because an aborted run may have left files, which would upset the count of files in
    // the export test.
    void SetUp() override
    {
        DialogTest::SetUp();
        m_folder = fs::temp_directory_path() /
                   ("vantor_report_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        fs::remove_all(m_folder);
        DialogTest::TearDown();
    }
    fs::path m_folder;
};

// The letters lie at 0, 2 and 4, the line ends at 1, 3 and 5. The run 4-6 is red (2), then 4-5
// turns green (4), so only 5-6 stays red. Characters outside the runs keep the automatic colour.
TEST_F(ReportWindow, RunsAppliedAsColours)
{
    // Three one-letter lines; the later of two runs over a letter wins.
    stdreportDlg dlg(L"a\nb\nc\n", Runs({2, 3, 2, 4, 6, 2, 4, 5, 4}));
    Driver().QueueDialog(249, [&](DialogUser& user) {
        EXPECT_EQ(user.Caption(), L"*17660*");
        EXPECT_EQ(user.Text(224), L"*17668*");
        EXPECT_EQ(user.Text(225), L"*17669*");
        const HWND box = user.Item(269)->m_hWnd;
        EXPECT_EQ(vantor::win::ui::DefaultFace(box), L"Courier");
        std::wstring shown;
        for (const auto& run : vantor::win::ui::ColorRuns(box)) {
            shown += std::to_wstring(run.start) + L"-" + std::to_wstring(run.end) + L":";
            shown += run.autoColor ? L"auto " : (run.color == RGB(255, 0, 0) ? L"red " : L"green ");
        }
        EXPECT_EQ(shown, L"0-2:auto 2-3:red 3-4:auto 4-5:green 5-6:red ");
        user.Ok();
    });
    dlg.DoModal();
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    // The codes the runs above don't use. Code 8, past the last colour, falls back to black like
    // 0.
    const std::pair<DWORD, COLORREF> codes[] = {{0, RGB(0, 0, 0)},       {1, RGB(0, 0, 255)}, {3, RGB(255, 0, 255)},
                                                {5, RGB(0, 255, 255)}, {7, RGB(255, 255, 255)}, {8, RGB(0, 0, 0)}};
    for (const auto& [code, colour] : codes)
        EXPECT_EQ(ReportColour(code), colour) << code;
}

TEST_F(ReportWindow, CopyWithAndWithoutSelection)
{
    stdreportDlg dlg(L"Titel\nAchse 1\n", Runs({6, 13, 1}));
    Driver().QueueDialog(249, [&](DialogUser& user) {
        auto* box = static_cast<CRichEditCtrl*>(user.Item(269));
        // An empty selection: the copy then takes the whole text, with each line end as CR LF, and
        // the caret must be back at 3 afterwards.
        box->SetSel(3, 3);
        user.Click(224);
        EXPECT_EQ(vantor::win::ClipboardText(), L"Titel\r\nAchse 1\r\n");
        long start = -1, end = -1;
        box->GetSel(start, end);
        EXPECT_EQ(start, 3);
        EXPECT_EQ(end, 3);
        // Characters 6 to 11 are "Achse", without the blank and the number.
        box->SetSel(6, 11);
        user.Click(224);
        EXPECT_EQ(vantor::win::ClipboardText(), L"Achse");
        user.Ok();
    });
    dlg.DoModal();
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
}

TEST_F(ReportWindow, ExportWritesTheReportAsChosen)
{
    // The second run names the file; a slash would make it a folder.
    const CString text = L"\u00DCberpr\u00FCfung\nGebiet: Nord\nAchse: B 12/Nord\n";
    // In the text 20-24 covers "Nord" and 32-41 covers "B 12/Nord". The slash becomes an
    // underscore in the proposed name but stays in the exported text.
    stdreportDlg dlg(text, Runs({20, 24, 1, 32, 41, 1}));
    EXPECT_EQ(dlg.ProposedFileName(), L"B 12_Nord.TXT");
    const fs::path chosen = m_folder / "Bericht achse.txt";
    Driver().QueueDialog(249, [&](DialogUser& user) {
        // Changes only the text in the box, so the bytes read back below show that the export uses
        // the report handed to the dialog.
        static_cast<CRichEditCtrl*>(user.Item(269))->ReplaceSel(L"typed ");
        user.Click(225);
        user.Ok();
    });
    // The file dialog opens from the click on 225 inside DoModal, so its answer must already be
    // waiting.
    Driver().QueueFile(chosen.wstring());
    dlg.DoModal();
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    ASSERT_EQ(Driver().FileDialogs().size(), 1u);
    const auto& record = Driver().FileDialogs()[0];
    EXPECT_FALSE(record.open);
    EXPECT_EQ(record.proposedName, L"B 12_Nord.TXT");
    EXPECT_EQ(record.defaultExtension, L"TXT");
    EXPECT_EQ(record.filter, L"TXT *40551* (*.TXT)|*.TXT|*40550* *40551* (*.*)|*.*||");
    // Written under the name as chosen, in the system's code page, without
    // what was typed into the box.
    EXPECT_EQ(ReadBytes(chosen), "\xDC" "berpr\xFC" "fung\r\nGebiet: Nord\r\nAchse: B 12/Nord\r\n");
    // Exactly one file, so nothing was written under the proposed name as well.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1);
}

TEST_F(ReportWindow, FailedExportIsReported)
{
    // Without runs there is nothing to take a name from, and the proposal is empty.
    stdreportDlg dlg(L"x\n", Runs({}));
    EXPECT_EQ(dlg.ProposedFileName(), L"");
    Driver().QueueDialog(249, [&](DialogUser& user) {
        user.Click(225);
        // A failed export must leave the report open, so that the user can try another place.
        EXPECT_TRUE(user.IsOpen());
        user.Ok();
    });
    // The folder "missing" is never created, so the file can't be opened for writing.
    Driver().QueueFile((m_folder / "missing" / "r.txt").wstring());
    // Answers the error box that the failed export brings up.
    Driver().QueueMessage(IDOK);
    dlg.DoModal();
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    ASSERT_EQ(Driver().Messages().size(), 1u);
    EXPECT_EQ(Driver().Messages()[0].type & MB_ICONERROR, static_cast<UINT>(MB_ICONERROR));
}

}  // namespace
}  // namespace lanes_test
