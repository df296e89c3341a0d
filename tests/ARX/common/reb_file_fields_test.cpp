/*
 * Checks the helpers that connect a dialog field with a file: building the filter text, filling
 * the field from an open or save dialog, showing the named file in Notepad and testing whether a
 * file opens. No real dialog or Notepad appears. The tests queue the user's answer in DialogDriver
 * before the call and afterwards read which dialogs or shell calls were recorded. Driver and call
 * log are shared by the process, so they are cleared before each test and, inside loops, before
 * each case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "reb_file_fields.h"
#include "win/shell.h"
#include "win/ui/commdlg.h"
#include "win/ui/driver.h"

namespace {

using vantor::win::ui::DialogDriver;

// A plug-in whose words differ from the defaults, so the filter shows where
// each word came from.
CString Words(int number)
{
    // The filters ask for numbers 3 and 4 alone. A request for another number would put a question
    // mark into the text and fail the comparison.
    switch (number) {
    case 3: return L"Dateien";
    case 4: return L"Alle";
    default: return L"?";
    }
}

// A filter is a chain of description and pattern parts, each ended by a bar, with one more bar at
// the end. For 050 and D50 the description names each type with its own pattern, and the pattern
// part joins both with a semicolon. A group names its types once, separated by commas, but its
// pattern part still needs semicolons.
TEST(RebFileFilters, WordsAndPatternsOfPairsAndGroups)
{
    struct Case {
        CString filter;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {PairFileFilter(Words, L"050", L"D50"),
         L"050 Dateien (*.050); D50 Dateien (*.D50)|*.050; *.D50|Alle Dateien (*.*)|*.*||"},
        // A single type is still offered as a pair, twice the same.
        {PairFileFilter(Words, L"7D", L"7D"),
         L"7D Dateien (*.7D); 7D Dateien (*.7D)|*.7D; *.7D|Alle Dateien (*.*)|*.*||"},
        {GroupFileFilter(Words, {L"045", L"030", L"D45", L"D30"}),
         L"045,030,D45,D30 Dateien (*.045,*.030,*.D45,*.D30)|*.045; *.030; *.D45; *.D30|"
         L"Alle Dateien (*.*)|*.*||"},
        {GroupFileFilter(Words, {L"TXT"}), L"TXT Dateien (*.TXT)|*.TXT|Alle Dateien (*.*)|*.*||"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.filter, c.expected);
}

// Uses a real window with a real edit control, because the helpers reach the field through the
// dialog and its control id.
class RebFileFields : public ::testing::Test {
protected:
    static constexpr int kField = 101;

    void SetUp() override
    {
        DialogDriver::Instance().Reset();
        vantor::win::ClearCallLog();
        // Must succeed before the field is created, which needs this window as its parent.
        ASSERT_TRUE(m_dialog.CreateEx(0, L"#32770", L"host", WS_POPUP, CRect(0, 0, 400, 300),
                                      nullptr, 0));
        ASSERT_TRUE(m_field.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 20), &m_dialog, kField));
    }
    void TearDown() override
    {
        DialogDriver::Instance().Reset();
        vantor::win::ClearCallLog();
    }

    CString Field()
    {
        CString text;
        // Read back through the dialog by id, the same way a plug-in's dialog would see the text.
        m_dialog.GetDlgItemText(kField, text);
        return text;
    }

    // Declared before the field, so it is destroyed after it.
    CWnd m_dialog;
    CEdit m_field;
};

TEST_F(RebFileFields, OpenAndSaveDialogsFillTheFieldAndThePath)
{
    struct Case {
        bool save;
        DWORD flags;
    };
    // Opening asks only to hide the read-only box; saving also asks before an existing file is
    // overwritten.
    for (const Case c : {Case{false, OFN_HIDEREADONLY}, Case{true, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT}}) {
        // Without this the second round would find two recorded dialogs and fail the size check.
        DialogDriver::Instance().Reset();
        DialogDriver::Instance().QueueFile(L"/tmp/chosen.066");
        CString path = L"before";
        EXPECT_TRUE(PickPairFileIntoField(m_dialog, kField, Words, L"066", L"D66", c.save, nullptr,
                                          &path));
        EXPECT_EQ(Field(), L"/tmp/chosen.066");
        EXPECT_EQ(path, L"/tmp/chosen.066");
        const auto& files = DialogDriver::Instance().FileDialogs();
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].open, !c.save);
        // The first type of the pair is the extension added to a name typed without one.
        EXPECT_EQ(files[0].defaultExtension, L"066");
        EXPECT_EQ(files[0].proposedName, L"") << "no initial name";
        // Masked, so that other flags of the dialog do not matter here.
        EXPECT_EQ(files[0].flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT), c.flags);
        EXPECT_EQ(files[0].filter, PairFileFilter(Words, L"066", L"D66").GetString());
    }
}

TEST_F(RebFileFields, CancelLeavesFieldAndPath)
{
    m_dialog.SetDlgItemText(kField, L"kept.050");
    // A cancelled dialog must return FALSE and write neither the field nor the path, so both start
    // with a text that would show a change.
    DialogDriver::Instance().QueueFileCancel();
    CString path = L"kept";
    EXPECT_FALSE(PickFileIntoField(m_dialog, kField, GroupFileFilter(Words, {L"TXT"}), L"TXT", true,
                                   &m_dialog, &path));
    EXPECT_EQ(Field(), L"kept.050");
    EXPECT_EQ(path, L"kept");
    // The queued cancel was used up, which proves that the dialog was opened and that the
    // unchanged field is not due to an early return.
    EXPECT_TRUE(DialogDriver::Instance().AllAnswered());
}

TEST_F(RebFileFields, NotepadShowsTheFieldWhenThereIsSomethingToShow)
{
    // The blanks in the folder name are intended: they show that the name reaches Notepad without
    // quotes.
    const auto folder = std::filesystem::temp_directory_path() / "vantor reb fields";
    std::filesystem::create_directories(folder);
    const std::wstring existing = (folder / "with blanks.d66").wstring();
    std::ofstream(folder / "with blanks.d66") << "66 record\n";
    const std::wstring missing = (folder / "missing.d66").wstring();

    // AnyName needs only a field that is not empty, ReadableFile also a file that opens. The
    // missing file is therefore shown under the first and not under the second.
    struct Case {
        std::wstring text;
        NotepadOn when;
        bool shown;
    };
    const Case cases[] = {
        {L"", NotepadOn::AnyName, false},
        {L"", NotepadOn::ReadableFile, false},
        // Notepad itself reports a name it cannot open.
        {missing, NotepadOn::AnyName, true},
        {missing, NotepadOn::ReadableFile, false},
        {existing, NotepadOn::ReadableFile, true},
    };
    for (const Case& c : cases) {
        vantor::win::ClearCallLog();
        m_dialog.SetDlgItemText(kField, c.text.c_str());
        ViewFieldInNotepad(m_dialog, kField, c.when);
        const auto calls = vantor::win::ShellExecuteCalls();
        // Ends the test on a wrong count, since the checks below read the first call.
        ASSERT_EQ(calls.size(), c.shown ? 1u : 0u) << c.text;
        if (!c.shown)
            continue;
        EXPECT_EQ(calls[0].owner, m_dialog.m_hWnd);
        EXPECT_EQ(calls[0].operation, L"open");
        EXPECT_EQ(calls[0].file, L"notepad.exe");
        EXPECT_EQ(calls[0].parameters, c.text) << "unquoted, blanks and all";
        EXPECT_EQ(calls[0].directory, L"C:\\");
        EXPECT_EQ(calls[0].showCommand, SW_SHOWNORMAL);
    }
    std::filesystem::remove_all(folder);
}

TEST(FileOpensForReading, OnlyAFileThatOpens)
{
    const auto folder = std::filesystem::temp_directory_path() / "vantor_reb_fields_read";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "present.txt") << "x";
    EXPECT_TRUE(FileOpensForReading((folder / "present.txt").wstring().c_str()));
    EXPECT_FALSE(FileOpensForReading((folder / "absent.txt").wstring().c_str()));
    // An empty name counts as a file that does not open, so callers need no check of their own.
    EXPECT_FALSE(FileOpensForReading(L""));
    std::filesystem::remove_all(folder);
}

}  // namespace
