// The import and export dialogs, run headless against a drawing with a site,
// alignments without a site and sample-line groups.

#include "civil/aecc_interfaces.h"
#include "plugin_resources.h"
#include "reb066_dlg.h"
#include "reb066out_dlg.h"
#include "reb66_fixture.h"
#include "test_output.h"
#include "win/shell.h"
#include "win/ui/commdlg.h"

namespace civreb66::test {
namespace {

using vantor::win::ui::DialogDriver;
using vantor::win::ui::DialogUser;

// The drawing holds two alignments that a dialog must keep apart: Zufahrt inside the site Nord,
// and alignment_, called Achse, without a site. Achse also carries two sample-line groups.
class Dialogs : public Reb66Session {
protected:
    void SetUp() override
    {
        Reb66Session::SetUp();
        AddSurfaces();
        AcDbObjectId site, other, group;
        ASSERT_EQ(vantor::civil::addSite(Db(), L"Nord", site), Acad::eOk);
        vantor::civil::NewAlignment spec;
        spec.name = L"Zufahrt";
        spec.site = site;
        ASSERT_EQ(vantor::civil::addAlignmentFromElements(Db(), spec, {0.0, 0.0}, 0.0,
                                                          {vantor::civil::lineSpec(50.0)}, other),
                  Acad::eOk);
        // Profile is created before Alt, so a test can tell alphabetical order from the order of
        // creation.
        ASSERT_EQ(vantor::civil::addSampleLineGroup(alignment_, L"Profile", group), Acad::eOk);
        ASSERT_EQ(vantor::civil::addSampleLineGroup(alignment_, L"Alt", group), Acad::eOk);
        ASSERT_EQ(ConnectCivil(), 1);
    }

    // Message box texts in the order they appeared. Comparing the whole list also shows that no
    // further box came up.
    std::vector<std::wstring> Boxes()
    {
        std::vector<std::wstring> texts;
        for (const auto& m : DialogDriver::Instance().Messages())
            texts.push_back(m.text);
        return texts;
    }
};

TEST_F(Dialogs, ImportDialogChecksItsChoiceAndListsSitelessAlignmentsFirst)
{
    reb066Dlg dialog(L"", L"", nullptr);
    const CString noSite = GetMessageText(9);
    // The lambda plays the user and runs once DoModal opens dialog 102, so it must be queued
    // before that call. Inside it the dialog is live: a refused Ok leaves it open and the script
    // goes on.
    DialogDriver::Instance().QueueDialog(102, [&](DialogUser& user) {
        EXPECT_EQ(user.Caption(), L"DA66 - read cross sections");
        EXPECT_EQ(user.Text(103), noSite) << "message 9's entry sorts first";
        EXPECT_EQ(user.Text(104), L"Achse");
        user.Ok();
        EXPECT_TRUE(user.IsOpen());
        // Choosing a site refills the alignment list, so Achse gives way to Zufahrt without a
        // choice in field 104.
        user.Select(103, L"Nord");
        EXPECT_EQ(user.Text(104), L"Zufahrt");
        user.Set(101, L"C:\\data\\road.d66");
        user.Ok();
    });
    {
        PluginResourceScope resources;
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }
    // IDOK alone does not say how the dialog closed: mode 1 is the OK button, mode 2 the button
    // for picking an alignment in the drawing. A caller has to look at both.
    EXPECT_EQ(dialog.m_closeMode, 1);
    EXPECT_EQ(dialog.m_site, L"Nord");
    EXPECT_EQ(dialog.m_alignment, L"Zufahrt");
    EXPECT_EQ(dialog.m_file, L"C:\\data\\road.d66");
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"Input file was not specified!DA66"}));
}

TEST_F(Dialogs, ImportDialogReopensWithThePickedAlignment)
{
    // One dialog object is run twice. The first run ends at the pick button; the test then enters
    // the picked names as a caller would, and the second run must show them together with the file
    // name typed earlier. The two scripts are used in the order they were queued.
    reb066Dlg dialog(L"", L"", nullptr);
    DialogDriver::Instance().QueueDialog(102, [](DialogUser& user) {
        user.Set(101, L"x.d66");
        user.Click(107);
    });
    DialogDriver::Instance().QueueDialog(102, [](DialogUser& user) {
        EXPECT_EQ(user.Text(103), L"Nord");
        EXPECT_EQ(user.Text(104), L"Zufahrt");
        EXPECT_EQ(user.Text(101), L"x.d66");
        user.Cancel();
    });
    PluginResourceScope resources;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_closeMode, 2);
    dialog.m_site = L"Nord";
    dialog.m_alignment = L"Zufahrt";
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(Dialogs, FileFieldsBrowseViewAndSaveWithThe066Filter)
{
    const std::wstring present = CString(vantor::test::outputPath("dialog field.d66").c_str()).GetString();
    std::ofstream(vantor::test::outputPath("dialog field.d66")) << "66\n";
    const std::wstring missing = CString(vantor::test::outputPath("no such.d66").c_str()).GetString();
    // A file left by an earlier run would make the missing case meaningless.
    std::filesystem::remove(vantor::test::outputPath("no such.d66"));
    // The calls are counted below, so earlier entries in the log have to go first.
    vantor::win::ClearCallLog();

    reb066Dlg in(L"", L"", nullptr);
    // The answer for the file picker is queued before the click on button 100 that opens it.
    DialogDriver::Instance().QueueFile(missing);
    DialogDriver::Instance().QueueDialog(102, [&](DialogUser& user) {
        user.Click(100);
        EXPECT_EQ(user.Text(101), missing.c_str());
        user.Click(102);  // Notepad itself says the file is missing
        user.Set(101, L"");
        user.Click(102);
        EXPECT_EQ(vantor::win::ShellExecuteCalls().size(), 1u) << "an empty field shows nothing";
        user.Set(101, present.c_str());
        user.Click(102);
        user.Cancel();
    });
    reb066OutDlg out(L"", L"", L"", CStringArray(), nullptr);
    DialogDriver::Instance().QueueFile(present);
    DialogDriver::Instance().QueueDialog(107, [&](DialogUser& user) {
        user.Click(109);
        EXPECT_EQ(user.Text(101), present.c_str());
        user.Cancel();
    });
    {
        PluginResourceScope resources;
        EXPECT_EQ(in.DoModal(), IDCANCEL);
        EXPECT_EQ(out.DoModal(), IDCANCEL);
    }
    // The picked name reaches m_file although the dialog was cancelled, so a caller must check the
    // result of DoModal before it uses the field.
    EXPECT_EQ(out.m_file, present.c_str()) << "the save picker names the output file";
    const auto shell = vantor::win::ShellExecuteCalls();
    // Three clicks on the view button give two calls, since the one with an empty field starts
    // nothing.
    ASSERT_EQ(shell.size(), 2u);
    EXPECT_EQ(shell[0].file, L"notepad.exe");
    EXPECT_EQ(shell[0].parameters, missing);
    EXPECT_EQ(shell[1].parameters, present);
    const auto& files = DialogDriver::Instance().FileDialogs();
    ASSERT_EQ(files.size(), 2u);
    const std::wstring filter = L"066 files (*.066); D66 files (*.D66)|*.066; *.D66|All files (*.*)|*.*||";
    for (const auto& file : files) {
        EXPECT_EQ(file.filter, filter);
        EXPECT_EQ(file.defaultExtension, L"066");
    }
    // Both pickers share filter and extension and differ in the question about overwriting, which
    // only makes sense when saving.
    EXPECT_TRUE(files[0].open);
    EXPECT_FALSE(files[0].flags & OFN_OVERWRITEPROMPT);
    EXPECT_FALSE(files[1].open);
    EXPECT_TRUE(files[1].flags & OFN_OVERWRITEPROMPT);
    EXPECT_TRUE(DialogDriver::Instance().AllAnswered());
}

// The codes run like this: 1 is proposed and 5 entered, so 6 is proposed next; 5 is refused as
// taken, an empty code is refused, and 7 is accepted. Editing the first entry from 5 to 3 frees 5,
// which becomes the next proposal.
TEST_F(Dialogs, ExportCodesAreProposedCheckedAndEditedInPlace)
{
    reb066OutDlg dialog(L"", L"", L"", CStringArray(), nullptr);
    DialogDriver::Instance().QueueDialog(107, [](DialogUser& user) {
        EXPECT_EQ(user.Caption(), L"DA66 - write cross sections");
        EXPECT_EQ(user.Text(106), L"Alt") << "the first group alphabetically";
        EXPECT_FALSE(user.Enabled(100));
        user.SelectIndex(111, 0);  // Gelaende
        EXPECT_TRUE(user.Enabled(100));
        // The script for the inner dialog is queued from within the outer one, just before the
        // click that opens it.
        DialogDriver::Instance().QueueDialog(109, [](DialogUser& code) {
            EXPECT_EQ(code.Text(101), L"1") << "message 313";
            code.Set(101, L"5");
            code.Ok();
        });
        user.Click(100);
        // This script fails the test if it ever runs: a surface already in the list must not open
        // the code dialog again.
        DialogDriver::Instance().QueueDialog(109, [](DialogUser&) { ADD_FAILURE() << "no second add"; });
        user.Click(100);
        // The unused script has to go, or the next code dialog would run it. The message boxes
        // compared at the end all appear after this point.
        DialogDriver::Instance().Reset();
        user.SelectIndex(111, 1);  // Planum
        DialogDriver::Instance().QueueDialog(109, [](DialogUser& code) {
            EXPECT_EQ(code.Text(101), L"6");
            code.Set(101, L"5");
            code.Ok();
            EXPECT_TRUE(code.IsOpen()) << "code in use";
            code.Set(101, L"");
            code.Ok();
            EXPECT_TRUE(code.IsOpen()) << "empty code";
            EXPECT_FALSE(code.Set(101, L"x7")) << "a digit-only field takes no other text";
            code.Set(101, L"7");
            code.Ok();
        });
        user.Click(100);
        // Editing the first entry: its own code is taken, a new one is placed where it was.
        DialogDriver::Instance().QueueDialog(109, [](DialogUser& code) {
            EXPECT_EQ(code.Text(101), L"5");
            code.Ok();
            EXPECT_TRUE(code.IsOpen());
            code.Set(101, L"3");
            code.Ok();
        });
        user.DoubleClickRow(112, 0);
        user.Set(101, L"out.d66");
        user.Ok();
    });
    {
        PluginResourceScope resources;
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }
    ASSERT_EQ(dialog.m_entries.GetSize(), 2);
    // An edited entry keeps its row, so the list stays in the order of adding and is not sorted by
    // code.
    EXPECT_EQ(std::wstring(dialog.m_entries[0].GetString()), L"3  [Gelaende]");
    EXPECT_EQ(std::wstring(dialog.m_entries[1].GetString()), L"7  [Planum]");
    EXPECT_EQ(dialog.m_nextCode, L"5") << "the edited entry's former code";
    EXPECT_EQ(dialog.m_group, L"Alt");
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"This surface code is already in use!",
                                                  L"Surface code was not specified!",
                                                  L"This surface code is already in use!"}));
}

TEST_F(Dialogs, ExportDialogRefusesAnIncompleteChoice)
{
    reb066OutDlg dialog(L"", L"", L"", CStringArray(), nullptr);
    // File name given and group preset, only the surface is missing, so exactly one complaint may
    // appear and the dialog stays open until cancelled.
    DialogDriver::Instance().QueueDialog(107, [](DialogUser& user) {
        user.Set(101, L"out.d66");
        user.Ok();
        EXPECT_TRUE(user.IsOpen());
        user.Cancel();
    });
    PluginResourceScope resources;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"No surface was chosen!"}));
}

}  // namespace
}  // namespace civreb66::test
