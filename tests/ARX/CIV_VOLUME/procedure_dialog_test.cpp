// The procedure tab dialogs on the sample road of the drawing fixture: the
// drawing page's lists and their cascade, its OK checks in order, what OK
// stores, the REB-file page, and the command run from the answers.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "KeluaXrecord.h"
#include "material_defs_record.h"
#include "procedure_dlg.h"
#include "volume_drawing_fixture.h"
#include "volume_test_support.h"
#include "win/shell.h"

namespace {

using vantor::win::ui::DialogUser;
using volume_test::DrawingDriver;
using volume_test::Scratch;
using volume_test::VolumeDrawing;

// Id of the material tree, which the tests read as a list control; row 0 is the root and materials
// start at row 1.
constexpr int kTree = 4097;

// Plays a script of user actions in a procedure dialog. Run queues the script, opens the dialog
// and hands back its answer and choices; a test then looks at these, at the recorded messages and
// at the stored records.
class ProcedureDialog : public VolumeDrawing {
protected:
    void SetUp() override
    {
        VolumeDrawing::SetUp();
        AddCorridor();
        AddSampleLines({20, 40, 60, 80, 100});
        // Empties the log of help and shell calls, which the tests below count.
        vantor::win::ClearCallLog();
    }
    void TearDown() override
    {
        ReleaseDrawingSelection(held_);
        SetProcedureDialogRunner(nullptr);
        VolumeDrawing::TearDown();
    }
    static int TemplateOf(int procedure)
    {
        if (procedure == 3)
            return REB003Dlg::IDD;
        return procedure == 13 ? int{REB013Dlg::IDD} : int{REB033Dlg::IDD};
    }
    // Runs the dialog with the script; the choices it handed over.
    INT_PTR Run(int procedure, const std::function<void(DialogUser&)>& script, ProcedureChoices& choices)
    {
        // The script is queued first, because RunProcedureDialog returns when the dialog has
        // closed and so leaves no later moment to act in it.
        DrawingDriver().QueueDialog(TemplateOf(procedure), script);
        const INT_PTR answer = RunProcedureDialog(procedure, nullptr, choices);
        // Released as the command would, after the test has looked.
        ReleaseDrawingSelection(held_);
        held_ = choices.selection;
        return answer;
    }
    std::vector<std::wstring> Messages() const
    {
        std::vector<std::wstring> texts;
        for (const auto& m : DrawingDriver().Messages())
            texts.push_back(m.text);
        return texts;
    }
    static std::wstring Str(const CString& text) { return static_cast<LPCWSTR>(text); }
    // A material of two surfaces typed and clicked on the page.
    static void AddSurfaceMaterial(DialogUser& u, const wchar_t* name, int row)
    {
        u.Set(114, name);
        u.Click(100);
        u.ClickCell(kTree, row, 0);
        u.Select(121, L"EG");
        u.Click(103);
        u.Select(121, L"FG");
        u.Click(103);
    }
    DrawingSelection held_;
    static std::string Problems()
    {
        std::string all;
        for (const auto& p : DrawingDriver().Problems())
            all += p + "\n";
        return all;
    }
};

TEST_F(ProcedureDialog, FirstOpeningChoosesFirstEntriesAndTheWholeGroup)
{
    ProcedureChoices choices;
    // Nothing is stored yet, so the page fills itself: an alignment, its sample line group and
    // corridor, and the group's first and last station.
    const INT_PTR answer = Run(3, [](DialogUser& u) {
        EXPECT_EQ(u.Caption(), L"*50*");
        EXPECT_EQ(u.Text(2), L"*12*");
        EXPECT_EQ(u.Text(9), L"*13*");
        EXPECT_EQ(u.Text(119), L"*7*") << "the alignments of no site";
        EXPECT_EQ(u.Text(117), L"Achse");
        EXPECT_EQ(u.Text(118), L"Querprofile");
        EXPECT_EQ(u.Text(122), L"Strasse");
        auto* corridors = static_cast<CComboBox*>(u.Item(122));
        EXPECT_EQ(corridors->GetCount(), 1) << "only the baseline on Achse lists it";
        auto* shapes = static_cast<CComboBox*>(u.Item(120));
        ASSERT_EQ(shapes->GetCount(), 2) << "each code once";
        // The lists show stations with two decimals, the fields 151 and 156 the same stations with
        // three.
        EXPECT_EQ(u.Text(123), L"0+020.00");
        EXPECT_EQ(u.Text(124), L"0+100.00");
        EXPECT_EQ(u.Text(151), L"0+020.000");
        EXPECT_EQ(u.Text(156), L"0+100.000");
        EXPECT_EQ(static_cast<CListCtrl*>(u.Item(kTree))->GetItemCount(), 1) << "the root only";
        EXPECT_FALSE(u.Visible(135));
        // One change of alignment runs down the cascade: the group empties, the start station
        // falls back to 0+000.000 and the corridor list is filled anew.
        u.Select(117, L"Neben");
        EXPECT_EQ(u.Text(118), L"") << "Neben has no sample lines";
        EXPECT_EQ(u.Text(151), L"0+000.000");
        EXPECT_EQ(static_cast<CComboBox*>(u.Item(122))->GetCount(), 1) << "the second baseline";
        u.Click(9);
        u.Cancel();
    }, choices);
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_TRUE(DrawingDriver().AllAnswered()) << Problems();
    const auto help = vantor::win::HtmlHelpCalls();
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0].topic, L"/project-resources/C3D_005.html");
    EXPECT_TRUE(LoadRecordText(L"site").IsEmpty()) << "Cancel stores nothing";
}

TEST_F(ProcedureDialog, StartAndEndRulesPerPage)
{
    ProcedureChoices choices;
    Run(3, [](DialogUser& u) {
        // End is moved to 60 first, so that choosing 60 as Start puts both on one station. That is
        // refused and Start returns to its last valid value, 20.
        u.Select(124, L"0+060.00");
        u.Select(123, L"0+060.00");
        EXPECT_EQ(u.Text(123), L"0+020.00") << "Start on End snaps back";
        u.Select(123, L"0+040.00");
        EXPECT_EQ(u.Text(151), L"0+040.000");
        // Start is 40 by now, so End at 20 would reverse the range and goes back to 60. The two
        // rules differ: Start may not equal End, but End may equal Start, as the next step shows.
        u.Select(124, L"0+020.00");
        EXPECT_EQ(u.Text(124), L"0+060.00") << "End before Start snaps back";
        u.Select(124, L"0+040.00");
        EXPECT_EQ(u.Text(156), L"0+040.000") << "End on Start gives one line";
        u.Cancel();
    }, choices);

    // 21.013 takes a reversed pair, and its OK refuses it.
    DrawingDriver().QueueMessage(IDOK);
    Run(13, [](DialogUser& u) {
        EXPECT_EQ(u.Caption(), L"*60*");
        // A listing name gets OK past the output check, so the reversed pair, 80 to 40, is what it
        // stops at.
        u.Set(113, L"x.vol");
        u.Select(123, L"0+080.00");
        u.Select(124, L"0+040.00");
        EXPECT_EQ(u.Text(124), L"0+040.00");
        // The refused OK leaves the dialog open, so the script has to cancel it.
        u.Click(1);
        EXPECT_TRUE(u.IsOpen());
        u.Cancel();
    }, choices);
    EXPECT_EQ(Messages(), std::vector<std::wstring>{L"*33*"});
    EXPECT_TRUE(DrawingDriver().AllAnswered()) << Problems();
}

TEST_F(ProcedureDialog, OkChecksInOrderThenStoresTheChoices)
{
    // Four answers for the four refused attempts; the final OK passes without a message.
    for (int i = 0; i < 4; ++i)
        DrawingDriver().QueueMessage(IDOK);
    ProcedureChoices choices;
    // The script clears one obstacle at a time, so the messages show the order of the checks:
    // output, then material, then the material's surfaces. Message 29 comes from the add button,
    // as the name holds a ";", which ends a material in the stored text.
    const INT_PTR answer = Run(3, [](DialogUser& u) {
        u.Set(173, L"base");
        u.Click(1);  // 109: a base name alone is no output
        u.Set(116, L"out.13d");
        u.Click(1);  // 18: no material
        u.Set(114, L"Bad;Name");
        u.Click(100);  // 29
        u.Set(114, L"Cut");
        u.Click(100);
        // Surfaces go to the chosen row, so Cut has to be picked before button 103 adds EG.
        u.ClickCell(kTree, 1, 0);
        u.Select(121, L"EG");
        u.Click(103);
        u.Click(1);  // 21: one surface
        u.Select(121, L"FG");
        u.Click(103);
        u.Click(1);
    }, choices);
    ASSERT_EQ(answer, IDOK) << Problems();
    EXPECT_EQ(Messages(), (std::vector<std::wstring>{L"*109*", L"*18*", L"*29*", L"*21*"}));
    // MB_ICONMASK cuts out the icon bits, as the type also holds the buttons. The missing output
    // is shown as an error, the bad name as a warning.
    EXPECT_EQ(DrawingDriver().Messages()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(DrawingDriver().Messages()[2].type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_EQ(choices.page, 0);
    EXPECT_EQ(Str(choices.combinedName), L"out.13d");
    EXPECT_EQ(Str(choices.baseName), L"base");
    EXPECT_EQ(Str(choices.alignment), L"Achse");
    EXPECT_NE(choices.selection.corridor, nullptr);
    EXPECT_EQ(choices.selection.firstIndex, 0);
    EXPECT_EQ(choices.selection.lastIndex, 4);
    EXPECT_EQ(Str(LoadRecordText(L"alignment")), L"Achse");
    EXPECT_EQ(Str(LoadRecordText(L"slGroup")), L"Querprofile");
    EXPECT_EQ(Str(LoadRecordText(L"corridor")), L"Strasse");
    CString stored;
    LoadMaterialDefs(stored, 13);
    EXPECT_EQ(stored, choices.materials) << "21.013 shares the tree";
    EXPECT_FALSE(stored.IsEmpty());

    // The next opening, on 21.013, shows the stored tree and choices.
    Run(13, [](DialogUser& u) {
        EXPECT_EQ(u.Text(117), L"Achse");
        EXPECT_EQ(static_cast<CListCtrl*>(u.Item(kTree))->GetItemCount(), 4) << "root, Cut and its two surfaces";
        EXPECT_FALSE(u.Visible(122)) << "no corridor on 21.013";
        u.Cancel();
    }, choices);
    EXPECT_TRUE(DrawingDriver().AllAnswered()) << Problems();
}

TEST_F(ProcedureDialog, ControlValuesComeFromTheRecordAtOk)
{
    ProcedureChoices choices;
    const INT_PTR answer = Run(33, [](DialogUser& u) {
        EXPECT_EQ(u.Caption(), L"*70*");
        // Queued inside the script, before button 163 opens this second dialog, so the driver has
        // its answers ready. The values are checked in choices after OK.
        DrawingDriver().QueueDialog(136, [](DialogUser& s) {
            s.Set(155, L"1.5");
            s.Set(161, L"2");
            s.Ok();
        });
        u.Click(163);
        u.Set(113, L"x.vol");
        u.Set(114, L"Layer");
        u.Click(100);
        u.ClickCell(kTree, 1, 0);
        // One surface is enough for 33, while 3 refuses such a material with message 21.
        u.Select(121, L"FG");
        u.Click(103);
        u.Click(1);
    }, choices);
    ASSERT_EQ(answer, IDOK) << Problems();
    EXPECT_DOUBLE_EQ(choices.kwx, 1.5);
    EXPECT_EQ(choices.kwrw, 2);
    EXPECT_DOUBLE_EQ(choices.koaz, 0.0) << "21.033 takes no KOAZ";
    CString stored;
    LoadMaterialDefs(stored, 33);
    EXPECT_EQ(Str(stored).find(L"Layer"), 0u) << "a single surface is a 21.033 material";
    LoadMaterialDefs(stored, 3);
    EXPECT_TRUE(stored.IsEmpty());
}

TEST_F(ProcedureDialog, RebFilePageKeepsItsEntriesAndNeedsAListing)
{
    DrawingDriver().QueueMessage(IDOK);
    ProcedureChoices choices;
    const INT_PTR answer = Run(13, [](DialogUser& u) {
        u.Select(148, L"*52*");
        EXPECT_FALSE(u.Visible(121)) << "the drawing page is hidden";
        u.Set(101, L"a.050");
        u.Set(105, L"a.066");
        u.Set(110, L"a.067");
        u.Set(111, L"a.068");
        // Button 104 opens the file named in field 105, seen below as a call of notepad.exe with
        // a.066.
        u.Click(104);
        // A trip to the drawing page and back, with an entry made there, must not disturb the
        // fields of the file page.
        u.Select(148, L"*51*");
        u.Set(114, L"typed");
        u.Select(148, L"*52*");
        EXPECT_EQ(u.Text(105), L"a.066");
        u.Click(1);  // 109: no listing
        u.Set(113, L"a.vol");
        u.Click(1);
    }, choices);
    ASSERT_EQ(answer, IDOK) << Problems();
    EXPECT_EQ(Messages(), std::vector<std::wstring>{L"*109*"});
    EXPECT_EQ(choices.page, 1);
    EXPECT_EQ(Str(choices.rebPoints), L"a.066");
    EXPECT_EQ(Str(choices.rebControl), L"a.067");
    EXPECT_EQ(Str(choices.rebPositions), L"a.068");
    EXPECT_EQ(Str(choices.rebVolName), L"a.vol");
    const auto shell = vantor::win::ShellExecuteCalls();
    ASSERT_EQ(shell.size(), 1u);
    EXPECT_EQ(shell[0].file, L"notepad.exe");
    EXPECT_EQ(shell[0].parameters, L"a.066");
    EXPECT_TRUE(LoadRecordText(L"site").IsEmpty()) << "the file page stores nothing";
}

TEST_F(ProcedureDialog, PickersOfferTheirExtensions)
{
    ProcedureChoices choices;
    // Answers are used up in the order queued: two picked files, then a cancel, matching the three
    // clicks below.
    DrawingDriver().QueueFile(L"/tmp/picked.050");
    DrawingDriver().QueueFile(L"/tmp/picked.7d");
    DrawingDriver().QueueFileCancel();
    Run(33, [](DialogUser& u) {
        // The page has to be switched first, since the pages share ids: on the drawing page 100
        // adds a material and 114 is its name, here both open file pickers.
        u.Select(148, L"*52*");
        u.Click(100);
        EXPECT_EQ(u.Text(101), L"/tmp/picked.050");
        u.Click(114);
        EXPECT_EQ(u.Text(117), L"/tmp/picked.7d");
        u.Click(112);
        EXPECT_EQ(u.Text(113), L"") << "Cancel leaves the field";
        u.Cancel();
    }, choices);
    const auto& files = DrawingDriver().FileDialogs();
    ASSERT_EQ(files.size(), 3u);
    // A filter is made of pairs of label and patterns, split by "|" and closed by "||"; the two
    // labels for the extension share one pattern list.
    EXPECT_EQ(files[0].filter, L"050 *3* (*.050); D50 *3* (*.D50)|*.050; *.D50|*4* *3* (*.*)|*.*||");
    EXPECT_EQ(files[1].filter, L"7D *3* (*.7D); 7D *3* (*.7D)|*.7D; *.7D|*4* *3* (*.*)|*.*||");
    // The listing is written, so its picker is a save dialog: it adds VOL to a name without an
    // extension and asks before replacing a file.
    EXPECT_FALSE(files[2].open);
    EXPECT_EQ(files[2].defaultExtension, L"VOL");
    EXPECT_TRUE(files[2].flags & OFN_OVERWRITEPROMPT);
}

}  // namespace
