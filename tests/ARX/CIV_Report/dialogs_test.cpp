// The three report dialogs, headless: lists, remembered choices, the output
// chooser, the OK rules, the corridor list and the point counts.
#include <filesystem>

#include "acad/acdocman.h"
#include "gls_report_dlg.h"
#include "points_report_dlg.h"
#include "report_drawing.h"
#include "report_frame.h"
#include "report_resources.h"
#include "section_report_dlg.h"
#include "win/shell.h"

using vantor::win::ui::DialogUser;

namespace report_test {
namespace {

// Operates the report dialogs 102, 103 and 117 without a window and checks what their controls
// show and what they remember. A test queues a callback by template number, DoModal runs it
// against the open dialog, and the choices are then read from the dialog object's members. Those
// members outlive DoModal, so showing the same object again tests what is kept between two
// showings. The report's resource handle has to be pushed while the dialogs run, and AllAnswered
// shows that no queued callback was left over.
std::vector<std::wstring> Lines(DialogUser& user, int id)
{
    auto* combo = static_cast<CComboBox*>(user.Item(id));
    std::vector<std::wstring> lines;
    for (int i = 0; i < combo->GetCount(); ++i) {
        CString line;
        combo->GetLBText(i, line);
        lines.push_back(W(line));
    }
    return lines;
}

class ReportDialogs : public ReportDrawing {
protected:
    void SetUp() override
    {
        ReportDrawing::SetUp();
        // Pushed on top of what the base class has set up, so TearDown has to pop it before the
        // base class takes its part down.
        acDocManager->pushResourceHandle(ReportResourceHandle());
    }
    void TearDown() override
    {
        acDocManager->popResourceHandle();
        ReportDrawing::TearDown();
    }
    static std::string Problems()
    {
        std::string all;
        for (const auto& p : Driver().Problems())
            all += p + "\n";
        return all;
    }
};

TEST_F(ReportDialogs, SitelessAlignmentsFirstAndSitesWithoutAlignmentsLeftOut)
{
    CExportPointsDlg dialog;
    Driver().QueueDialog(103, [&](DialogUser& user) {
        // The line for alignments without a site comes first and is the one selected at the start,
        // so list 263 shows its alignments.
        EXPECT_EQ(Lines(user, 261), (std::vector<std::wstring>{L"<ohne Standort>", L"Nord", L"Sued"}));
        EXPECT_EQ(Lines(user, 263), (std::vector<std::wstring>{L"Achse", L"Nebenachse", L"Zufahrt"}));
        EXPECT_EQ(W(user.Caption()), L"Punktliste");
        EXPECT_EQ(W(user.Text(228)), L"Auswahl (Standort, Achse, Punkte)");
        EXPECT_FALSE(user.Enabled(1));
        user.Select(261, L"Sued");
        EXPECT_EQ(Lines(user, 263), (std::vector<std::wstring>{L"S1"}));
        EXPECT_EQ(W(user.Text(263)), L"S1");
        user.Click(9);
        user.Cancel();
    });
    vantor::win::ClearCallLog();
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    // Site and alignment are stored as they are selected, so they are kept even after Cancel.
    EXPECT_EQ(W(dialog.chosenSite), L"Sued");
    EXPECT_EQ(W(dialog.chosenAlignment), L"S1");
    const auto help = vantor::win::HtmlHelpCalls();
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0].topic, L"/project-resources/C3D_015_002.html");
}

TEST_F(ReportDialogs, OutputChooserCutsReportExtensions)
{
    // Only a known ending in small letters is cut: ".TXT" and ".htm" stay in the path, while
    // ".html" goes as a whole.
    const struct {
        const wchar_t* chosen;
        const wchar_t* path;
    } cases[] = {
        {L"C:\\Berichte\\r.txt", L"C:\\Berichte\\r"},   {L"C:\\Berichte\\r.xls", L"C:\\Berichte\\r"},
        {L"C:\\Berichte\\r.xlsx", L"C:\\Berichte\\r"},  {L"C:\\Berichte\\r.html", L"C:\\Berichte\\r"},
        {L"C:\\Berichte\\r.TXT", L"C:\\Berichte\\r.TXT"}, {L"C:\\Berichte\\r.htm", L"C:\\Berichte\\r.htm"},
    };
    CMyDialog1 dialog;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.chosen));
        Driver().QueueFile(c.chosen);
        Driver().QueueDialog(102, [&](DialogUser& user) {
            user.Click(233);
            EXPECT_EQ(W(user.Text(100)), c.path);
            user.Hover(100);
            // The field shows the cut path, the tip the name as it was chosen, ending included.
            EXPECT_EQ(W(dialog.toolTip.ShownText()), c.chosen);
            user.Cancel();
        });
        dialog.DoModal();
        EXPECT_EQ(W(dialog.outputPath), c.path);
        EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    }
    ASSERT_FALSE(Driver().FileDialogs().empty());
}

TEST_F(ReportDialogs, ClearingThePathDisablesOkExceptInTheGlsDialog)
{
    CMyDialog3 gls;
    // Set on the object before it is shown, so OK starts enabled and only the change of the path
    // could turn it off.
    gls.outputPath = L"R:\\gls";
    gls.chosenAlignment = L"Achse";
    Driver().QueueDialog(117, [](DialogUser& user) {
        EXPECT_TRUE(user.Enabled(1));
        user.Set(100, L"");
        EXPECT_TRUE(user.Enabled(1));
        user.Cancel();
    });
    gls.DoModal();
    CMyDialog1 sections;
    sections.outputPath = L"R:\\que";
    sections.chosenAlignment = L"Achse";
    Driver().QueueDialog(102, [](DialogUser& user) {
        EXPECT_TRUE(user.Enabled(1));
        user.Set(100, L"");
        EXPECT_FALSE(user.Enabled(1));
        user.Set(100, L"R:\\x");
        EXPECT_TRUE(user.Enabled(1));
        user.Cancel();
    });
    sections.DoModal();
    CExportPointsDlg points;
    points.outputPath = L"R:\\pkt";
    Driver().QueueDialog(103, [](DialogUser& user) {
        EXPECT_TRUE(user.Enabled(1));
        user.Set(100, L"");
        EXPECT_FALSE(user.Enabled(1));
        user.Cancel();
    });
    points.DoModal();
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
}

TEST_F(ReportDialogs, GlsListsAndTheSecondCorridorKeptOverAPick)
{
    CMyDialog3 dialog;
    dialog.chosenAlignment = L"Zufahrt";
    Driver().QueueDialog(117, [&](DialogUser& user) {
        EXPECT_EQ(W(user.Caption()), L"Gradientenliste");
        // Two profiles and no sample-line group: OK stays off.
        EXPECT_EQ(Lines(user, 112), (std::vector<std::wstring>{L"P1", L"P2"}));
        EXPECT_TRUE(Lines(user, 262).empty());
        EXPECT_EQ(Lines(user, 113), (std::vector<std::wstring>{L"Strasse", L"Nebenstrasse"}));
        user.Set(100, L"R:\\gls");
        // A path is not enough: Zufahrt has no sample-line group, and the GLS dialog needs one.
        EXPECT_FALSE(user.Enabled(1));
        user.Select(263, L"Achse");
        // Selecting another alignment empties the corridor list and refills the lists of groups
        // and profiles, where an entry is selected at once.
        EXPECT_TRUE(Lines(user, 113).empty());
        EXPECT_EQ(W(user.Text(262)), L"Querprofile");
        EXPECT_EQ(W(user.Text(112)), L"Gradiente");
        EXPECT_TRUE(user.Enabled(1));
        user.Click(125);
    });
    EXPECT_EQ(dialog.DoModal(), kPickProfileResult);
    Driver().QueueDialog(117, [&](DialogUser& user) {
        user.Select(113, L"Nebenstrasse");
        // Switched off just before the pick to show that the boxes, unlike the corridor, are not
        // kept: in the next showing all three are on again.
        user.Check(274, false);
        user.Click(126);
    });
    EXPECT_EQ(dialog.DoModal(), kPickAlignmentResult);
    Driver().QueueDialog(117, [&](DialogUser& user) {
        EXPECT_EQ(W(user.Text(113)), L"Nebenstrasse");
        EXPECT_EQ(W(user.Text(263)), L"Achse");
        for (int box : {274, 275, 276})
            EXPECT_TRUE(user.Checked(box)) << box;
        user.Check(275, false);
        user.Ok();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Of the three boxes only 275 was cleared, and it is the one behind outputWorkbook.
    EXPECT_EQ(dialog.outputText, 1);
    EXPECT_EQ(dialog.outputWorkbook, 0);
    EXPECT_EQ(dialog.outputHtml, 1);
    EXPECT_EQ(W(dialog.chosenProfile), L"Gradiente");
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
}

TEST_F(ReportDialogs, SectionListsFollowSiteAndAlignment)
{
    CMyDialog1 dialog;
    Driver().QueueDialog(102, [&](DialogUser& user) {
        EXPECT_EQ(Lines(user, 268), (std::vector<std::wstring>{L"Gelaende"}));
        EXPECT_EQ(W(user.Text(262)), L"Querprofile");
        user.Select(263, L"Zufahrt");
        EXPECT_TRUE(Lines(user, 262).empty());
        // One selection runs down the chain: site Nord leads to alignment N1 and that to the group
        // Nordprofile, with no further click.
        user.Select(261, L"Nord");
        EXPECT_EQ(W(user.Text(262)), L"Nordprofile");
        user.Set(100, L"R:\\q");
        EXPECT_TRUE(user.Enabled(1));
        user.Ok();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(W(dialog.chosenSite), L"Nord");
    EXPECT_EQ(W(dialog.chosenAlignment), L"N1");
    EXPECT_EQ(W(dialog.chosenSampleLineGroup), L"Nordprofile");
    EXPECT_EQ(W(dialog.chosenSurface), L"Gelaende");
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
}

TEST_F(ReportDialogs, PointCountTexts)
{
    CExportPointsDlg dialog;
    Driver().QueueDialog(103, [&](DialogUser& user) {
        EXPECT_EQ(Lines(user, 102), (std::vector<std::wstring>{L"Alle", L"Eins", L"<ausgewählte Punkte>"}));
        EXPECT_EQ(W(user.Text(102)), L"Alle");
        EXPECT_EQ(W(user.Text(105)), L"5 Punkte");
        user.Select(102, L"Eins");
        // The line of a point group keeps the plural even for one point; the singular below
        // belongs to the picked points.
        EXPECT_EQ(W(user.Text(105)), L"1 Punkte");
        user.Cancel();
    });
    dialog.DoModal();
    const struct {
        int picked;
        const wchar_t* text;
    } cases[] = {{5, L"5 Punkte"}, {1, L"1 Punkt"}};
    for (const auto& c : cases) {
        // Index 2 is the third line above, the picked points. With a count set there the dialog
        // opens on that line instead of on Alle.
        dialog.pointGroups.GetAt(2)->pointCount = c.picked;
        Driver().QueueDialog(103, [&](DialogUser& user) {
            EXPECT_EQ(W(user.Text(102)), L"<ausgewählte Punkte>");
            EXPECT_EQ(W(user.Text(105)), c.text);
            user.Cancel();
        });
        dialog.DoModal();
        // The shown line is not the chosen one until OK.
        EXPECT_EQ(W(dialog.chosenPointGroup), L"Alle");
    }
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
}

TEST_F(ReportDialogs, WithoutConnectionNothingIsListedAndOkStaysOff)
{
    ReleaseRoadwayDocument();
    // Repeated until it no longer reports 1, so that no reference is still held when the layer
    // stops.
    while (kelua_c3d_releaseAeccObject() == 1) {
    }
    vantor::civil::stopCivilLayer();
    CExportPointsDlg dialog;
    // With a path given, the missing lists are the only reason left for OK to stay off.
    dialog.outputPath = L"R:\\p";
    Driver().QueueDialog(103, [&](DialogUser& user) {
        EXPECT_TRUE(Lines(user, 261).empty());
        EXPECT_TRUE(Lines(user, 102).empty());
        EXPECT_FALSE(user.Enabled(1));
        user.Cancel();
    });
    dialog.DoModal();
    EXPECT_EQ(dialog.listsLoaded, 0);
    vantor::civil::startCivilLayer();
    // Both objects were given back above; they are fetched again so that the fixture can take
    // itself down as usual.
    ASSERT_EQ(kelua_c3d_getAeccObject(&document_, &database_), 1);
}

// A dialog that cannot be shown ends the command instead of being shown again.
class MissingTemplateDialog : public CReportDialog {
public:
    // No template has the number 9999, so showing the dialog fails; the other settings are just
    // enough to construct it.
    MissingTemplateDialog()
        : CReportDialog(9999, {201, 202, kPickSecondResult, L"", {L"", L"", L"", L""}, nullptr, {0, 0, 0, 0}, 0,
                               true},
                        nullptr)
    {
    }

protected:
    void FillOwnLists() override {}
    void FillAfterSiteChange() override {}
    bool OkRuleHolds() const override { return false; }
};

TEST_F(ReportDialogs, DialogThatCannotBeShownEndsTheCommand)
{
    MissingTemplateDialog dialog;
    int handled = 0;
    // The callback would get a dialog's result. A count of 0 shows that the failure ends the loop
    // before any result is handled.
    RunReportDialog(dialog, [&](INT_PTR) {
        ++handled;
        return true;
    });
    EXPECT_EQ(handled, 0);
    EXPECT_NE(vantor::host::transcript().find(L"Der Berichtsdialog kann nicht angezeigt werden."), std::wstring::npos);
}

}  // namespace
}  // namespace report_test
