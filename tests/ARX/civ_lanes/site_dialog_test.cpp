// The site and alignment dialog: preselection, the lists, OK and the pick
// button with and without a choice, tips and help.
#include "dialog_test_support.h"
#include "site_dlg.h"
#include "win/shell.h"

using vantor::win::ui::DialogUser;

namespace lanes_test {
namespace {

// Each test scripts the user's actions with QueueDialog first and then calls DoModal, which runs
// them; AllAnswered afterwards shows that no scripted dialog was left over. The four sites are
// added in a fixed order because tests compare indices: *9003* is 0, Nord 1, Leer 2 and Sued 3.
// Achse 2 stands in two sites at different places, and Leer has no alignments.
class SiteDialog : public DialogTest {
protected:
    SiteDialog()
    {
        sites.Add(L"*9003*", {L"Achse 0"});
        sites.Add(L"Nord", {L"Achse 1", L"Achse 2"});
        sites.Add(L"Leer", {});
        sites.Add(L"Sued", {L"Achse 2", L"Zufahrt mit einem langen Namen"});
    }
    Sites sites;
};

TEST_F(SiteDialog, Preselection)
{
    struct Case {
        const wchar_t* site;
        const wchar_t* alignment;
        const wchar_t* shownSite;
        const wchar_t* shownAlignment;
    };
    // An unknown or empty site name falls back to the first site and its first alignment. A site
    // that is found is kept even when it has no alignments: Leer with Achse 1 shows Leer and an
    // empty alignment.
    const Case cases[] = {
        {L"", L"", L"*9003*", L"Achse 0"},
        {L"Sued", L"Achse 2", L"Sued", L"Achse 2"},
        {L"Nord", L"Achse 2", L"Nord", L"Achse 2"},
        {L"nord", L"achse 2", L"*9003*", L"Achse 0"},  // names match exactly
        {L"Leer", L"Achse 1", L"Leer", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.site) << "/" << std::wstring(c.alignment));
        siteDlg dlg(c.site, c.alignment, sites.get());
        Driver().QueueDialog(236, [&](DialogUser& user) {
            EXPECT_EQ(std::wstring(user.Text(217)), c.shownSite);
            EXPECT_EQ(std::wstring(user.Text(219)), c.shownAlignment);
            user.Cancel();
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.resultMode, siteDlg::kNothingChosen);
        EXPECT_TRUE(Driver().AllAnswered()) << Problems();
        // The driver is cleared so that a dialog left unanswered in one case cannot be taken by
        // the next.
        Driver().Reset();
    }
}

TEST_F(SiteDialog, TextsPicturesAndTips)
{
    siteDlg dlg(L"Sued", L"Zufahrt mit einem langen Namen", sites.get());
    Driver().QueueDialog(236, [&](DialogUser& user) {
        EXPECT_EQ(user.Caption(), L"*10008*");
        EXPECT_EQ(user.Text(216), L"*10002*");
        EXPECT_EQ(user.Text(218), L"*10003*");
        EXPECT_EQ(user.Text(2), L"*9005*");
        EXPECT_EQ(user.Text(225), L"*9004*");
        EXPECT_TRUE(user.Visible(225));
        EXPECT_NE(static_cast<CStatic*>(user.Item(222))->GetBitmap(), nullptr);
        EXPECT_NE(static_cast<CButton*>(user.Item(224))->GetBitmap(), nullptr);
        // The tip of a list is the full text of its current choice, so a name too long for the box
        // can still be read; the tip of the button is a fixed text.
        user.Hover(219);
        EXPECT_EQ(dlg.toolTip.ShownText(), L"Zufahrt mit einem langen Namen");
        user.Hover(224);
        EXPECT_EQ(dlg.toolTip.ShownText(), L"*10012*");
        // The tip has to follow a choice made while the dialog is open: it was built with Sued and
        // must now say Nord.
        user.Select(217, L"Nord");
        user.Hover(217);
        EXPECT_EQ(dlg.toolTip.ShownText(), L"Nord");
        user.Click(225);
        user.Cancel();
    });
    // The log is emptied before the dialog runs, so the single help call counted below can only
    // come from the click on 225.
    vantor::win::ClearCallLog();
    dlg.DoModal();
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    const auto calls = vantor::win::HtmlHelpCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].topic, L"/project-resources/C3D_011_003.html");
}

TEST_F(SiteDialog, ChangingTheSiteKeepsTheAlignmentNameForPreselection)
{
    siteDlg dlg(L"Nord", L"Achse 2", sites.get());
    Driver().QueueDialog(236, [&](DialogUser& user) {
        // Achse 2 is the second alignment of Nord but the first of Sued, so keeping the index
        // instead of the name would show the wrong one. The site *9003* has no Achse 2 and shows
        // its first alignment.
        user.Select(217, L"Sued");
        EXPECT_EQ(user.Text(219), L"Achse 2");
        user.Select(217, L"*9003*");
        EXPECT_EQ(user.Text(219), L"Achse 0");
        user.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    EXPECT_EQ(dlg.resultMode, siteDlg::kAlignmentChosen);
    EXPECT_EQ(dlg.siteIndex, 0);
    EXPECT_EQ(dlg.alignmentIndex, 0);
    EXPECT_EQ(dlg.siteName, L"*9003*");
    EXPECT_EQ(dlg.alignmentName, L"Achse 0");
}

TEST_F(SiteDialog, OkAndPickNeedASiteAndAnAlignment)
{
    siteDlg dlg(L"Leer", L"", sites.get());
    Driver().QueueDialog(236, [&](DialogUser& user) {
        // With no alignment to choose, both buttons leave the dialog open. OK has still stored the
        // site by then: index 2 and the name Leer, with -1 for the alignment.
        user.Click(224);
        EXPECT_TRUE(user.IsOpen()) << "the pick button does nothing";
        user.Ok();
        EXPECT_TRUE(user.IsOpen());
        EXPECT_EQ(dlg.siteIndex, 2);
        EXPECT_EQ(dlg.siteName, L"Leer");
        EXPECT_EQ(dlg.alignmentIndex, -1);
        user.Select(217, L"Sued");
        user.Select(219, L"Zufahrt mit einem langen Namen");
        user.Click(224);
    });
    // The pick button also ends the dialog with IDOK; only resultMode tells a pick from a
    // confirmed choice.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    EXPECT_EQ(dlg.resultMode, siteDlg::kPickAlignment);
    EXPECT_EQ(dlg.siteIndex, 3);
    EXPECT_EQ(dlg.alignmentIndex, 1);

    // Shown again after the pick; Cancel leaves the mode as it was.
    Driver().QueueDialog(236, [&](DialogUser& user) {
        EXPECT_EQ(user.Text(219), L"Zufahrt mit einem langen Namen");
        user.Cancel();
    });
    // The same object is shown a second time and preselects what was chosen before. Since Cancel
    // keeps the old resultMode, a caller must look at the return value of DoModal first.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.resultMode, siteDlg::kPickAlignment);
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
}

// With no sites at all there is nothing to preselect, so siteIndex stays -1 and neither OK nor the
// pick button closes the dialog.
TEST_F(SiteDialog, EmptyTreeOnlyCancels)
{
    Sites none;
    siteDlg dlg(L"", L"", none.get());
    Driver().QueueDialog(236, [&](DialogUser& user) {
        user.Ok();
        user.Click(224);
        EXPECT_TRUE(user.IsOpen());
        user.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    EXPECT_EQ(dlg.siteIndex, -1);
}

}  // namespace
}  // namespace lanes_test
