// The island dialog through the dialog driver: the sheet in dialog 101, the
// disabled pages of an edit, the OK name check, a pick that shows the
// dialog again on its page, and the lists loaded only for a window.

#include <string>

#include <gtest/gtest.h>

#include "acad/dbline.h"
#include "acad/hostsession.h"
#include "civil/civil_layer.h"
#include "dialog_islands.h"
#include "island_dialog.h"
#include "islands_frame.h"
#include "islands_msg.h"
#include "islands_test_support.h"
#include "win/shell.h"

namespace {

using namespace islands_test;
using vantor::win::ui::DialogDriver;
using vantor::win::ui::DialogUser;

DialogDriver& Driver() { return DialogDriver::Instance(); }

// Each test starts with an empty dialog driver, civil objects marked available and no page
// disabled. A test that needs another state sets it before it creates the dialog.
class IslandDialogTest : public IslandDrawingTest {
protected:
    void SetUp() override
    {
        IslandDrawingTest::SetUp();
        Driver().Reset();
        SetIslandsCivilAvailable(1);
        SetIslandPagesEnabled(0, 0);
    }
    // The driver, the step table and the civil flag outlive a test, so each is put back here.
    // Without ResetIslandSteps a build step installed by one test would still be called in the
    // next, with references to locals that are gone.
    void TearDown() override
    {
        Driver().Reset();
        ResetIslandSteps();
        SetIslandsCivilAvailable(0);
        IslandDrawingTest::TearDown();
    }

    // Joins the driver's complaints into one text, so that a failed AllAnswered check prints what
    // went wrong instead of just false.
    static std::string Problems()
    {
        std::string all;
        for (const std::string& p : Driver().Problems())
            all += p + "\n";
        return all;
    }

    // The result of As is used without a check, so call this just from a handler queued for dialog
    // 101, while that dialog is open.
    static CPropertySheetIslands& SheetOf(DialogUser& user) { return user.As<CDialogIslands>()->Sheet(); }

    // The buffer starts zeroed, so a tab that GetItem cannot read gives an empty text and the
    // comparison fails cleanly.
    static std::wstring TabText(DialogUser& user, int index)
    {
        wchar_t text[120] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 120;
        SheetOf(user).GetTabControl()->GetItem(index, &item);
        return text;
    }
};

// The handler is queued first because DoModal returns after the dialog has closed; all checks on
// live controls therefore sit inside the lambda, and what outlasts the dialog is checked
// afterwards.
TEST_F(IslandDialogTest, NewIslandOpensOnPageOneWithNoTabDisabled)
{
    // Declared before the dialog, so the resources are still in place when the dialog is
    // destroyed.
    IslandsResourceScope resources;
    CDialogIslands dialog(nullptr, 0);
    Driver().QueueDialog(101, [&](DialogUser& user) {
        EXPECT_EQ(std::wstring(user.Caption()), L"Verkehrsinsel");
        EXPECT_EQ(std::wstring(user.Text(IDCANCEL)), L"Abbrechen");
        EXPECT_EQ(std::wstring(user.Text(9)), L"Hilfe");
        EXPECT_EQ(SheetOf(user).GetActiveIndex(), 0);
        const wchar_t* captions[] = {L"Typ 1", L"Typ 2", L"Typ 3", L"Typ 4"};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(TabText(user, i), captions[i]);
        EXPECT_FALSE(user.Enabled(IDOK)) << "no curve picked";
        // Tab moves into the pages.
        EXPECT_TRUE(SheetOf(user).GetExStyle() & WS_EX_CONTROLPARENT);
        // Help leaves the dialog open, which is why Cancel still has to follow. The topic it asked
        // for is read from the recorded calls after DoModal.
        user.Click(9);
        user.Cancel();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    ASSERT_FALSE(vantor::win::HtmlHelpCalls().empty());
    EXPECT_EQ(vantor::win::HtmlHelpCalls().back().topic, L"project-resources/C3D_016.html");
}

// The second argument of SetIslandPagesEnabled is the zero-based page that stays usable: 2 leaves
// "Typ 3" alone and gives the other three captions the suffix " - Disabled".
TEST_F(IslandDialogTest, EditedTypeThreeKeepsTheOtherPagesDisabled)
{
    SetIslandPagesEnabled(1, 2);
    IslandsResourceScope resources;
    CDialogIslands dialog(nullptr, 2);
    Driver().QueueDialog(101, [&](DialogUser& user) {
        EXPECT_EQ(SheetOf(user).GetActiveIndex(), 2);
        EXPECT_EQ(TabText(user, 0), L"Typ 1 - Disabled");
        EXPECT_EQ(TabText(user, 1), L"Typ 2 - Disabled");
        EXPECT_EQ(TabText(user, 2), L"Typ 3");
        EXPECT_EQ(TabText(user, 3), L"Typ 4 - Disabled");
        // Turning to a disabled page must bounce back. The tab control and the sheet's own current
        // page are both checked, since a tab that jumps back while the sheet keeps the wrong page
        // would show mismatched contents.
        for (int page : {0, 1, 3}) {
            user.Page(page);
            EXPECT_EQ(SheetOf(user).GetActiveIndex(), 2) << "back from page " << page;
            EXPECT_EQ(SheetOf(user).CurrentPage(), 2);
        }
        user.Cancel();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
}

// The name matters just for a civil outline: it is refused when empty or already borne by an
// alignment in the site, unless it is the edited island's own name. With drawAs 0 an empty name
// passes.
TEST_F(IslandDialogTest, OkChecksTheNameOfACivilOutline)
{
    AddRoad({vantor::civil::lineSpec(100)});  // "Road 1" in the site tree
    struct Case {
        const char* what;
        int drawAs;
        const wchar_t* ownName;  // the edited island's name ("" for a new one)
        const wchar_t* typed;
        bool refused;
    };
    const Case cases[] = {
        {"alignment without a name", 1, L"", L"", true},
        {"polyline without a name", 0, L"", L"", false},
        {"alignment named as one in the site", 1, L"", L"Road 1", true},
        {"the edited island keeps its own name", 1, L"Road 1", L"Road 1", false},
        {"a new name", 1, L"", L"Insel 7", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the messages of the previous case, so the count of 1 or 0 below belongs to this
        // case alone.
        Driver().Reset();
        IslandsResourceScope resources;
        CDialogIslands dialog(nullptr, 3);
        CPropertyPage4& page = dialog.Sheet().m_page4;
        // The page is filled before DoModal, as for an island being edited. Handles for A and B
        // are part of that, because OK is disabled while no curve is picked.
        page.drawAs = c.drawAs;
        page.nameMainElement = c.ownName;
        page.handleA = AcDbHandle(L"1A");
        page.handleB = AcDbHandle(L"1B");
        Driver().QueueDialog(101, [&](DialogUser& user) {
            EXPECT_EQ(SheetOf(user).GetActiveIndex(), 3);
            // A polyline's page hides the civil group with its name.
            EXPECT_EQ(user.Visible(358), c.drawAs != 0);
            if (c.drawAs != 0)
                user.Set(358, c.typed);
            // The answer has to be queued before Ok, since the message box comes up inside that
            // call.
            if (c.refused)
                Driver().QueueMessage(IDOK);
            user.Ok();
            // A refused OK keeps the dialog open with the focus in the name field. The handler
            // must then cancel it, or DoModal would have no end; that is why a refused case
            // returns IDCANCEL.
            EXPECT_EQ(user.IsOpen(), c.refused);
            if (c.refused) {
                EXPECT_EQ(::GetFocus(), user.Item(358)->m_hWnd);
                user.Cancel();
            }
        });
        EXPECT_EQ(dialog.DoModal(), c.refused ? IDCANCEL : IDOK);
        const auto& messages = Driver().Messages();
        ASSERT_EQ(messages.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(messages[0].text, std::wstring(GetIslandMsg(45097)));
        }
        EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    }
}

// The lists come with the first window only: without civil objects none of
// them is asked for, and a rebuild without a window loads nothing at all.
TEST_F(IslandDialogTest, ListsLoadedForAWindowOnly)
{
    // Gives the drawing a site, so an empty site list below means that the list was not loaded,
    // not that there was nothing to list.
    AddRoad({vantor::civil::lineSpec(100)});
    struct Case {
        const char* what;
        int civil;
        int mode;
        bool layers, styles;
    };
    // Layers need no civil objects, so the second case still loads them while styles and sites
    // stay empty. Mode 2 rebuilds without a window and loads none of the lists, although civil
    // objects are available.
    const Case cases[] = {
        {"civil objects available", 1, 0, true, true},
        {"no civil objects", 0, 0, true, false},
        {"silent rebuild", 1, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Driver().Reset();
        SetIslandsCivilAvailable(c.civil);
        bool layers = false, styles = false, sites = false;
        // Notes which lists are filled. With a window the dialog handler calls it; in mode 2 no
        // dialog opens, so the build step is the place where the sheet can be seen.
        auto take = [&](CPropertySheetIslands& sheet) {
            layers = sheet.m_layers.GetSize() > 0;
            styles = sheet.m_alignmentStyles.GetSize() > 0 && sheet.m_labelStyleSets.GetSize() > 0
                     && sheet.m_featureLineStyles.GetSize() > 0;
            sites = sheet.m_sites.GetSize() > 0;
        };
        // Replaces the real build step. Its 0 is what RunIslandDialog hands back in mode 2,
        // whereas a cancelled dialog gives -1.
        IslandStepTable().build = [&](CPropertySheetIslands& sheet, int, int, const AcDbHandle&) {
            take(sheet);
            return 0;
        };
        // Queued in mode 2 as well, where it must stay unused; the dialog count of 0 below proves
        // that, and AllAnswered is not asked in this test.
        Driver().QueueDialog(101, [&](DialogUser& user) {
            take(SheetOf(user));
            user.Cancel();
        });
        EXPECT_EQ(RunIslandDialog(0, c.mode, AcDbHandle()), c.mode == 2 ? 0 : -1);
        EXPECT_EQ(Driver().Dialogs().size(), c.mode == 2 ? 0u : 1u);
        EXPECT_EQ(layers, c.layers);
        EXPECT_EQ(styles, c.styles);
        EXPECT_EQ(sites, c.styles);
        EXPECT_TRUE(Driver().Messages().empty());
    }
}

// SetUp has marked civil objects as available, but the layer behind them is stopped. The first
// load has to find that out, report it once, set the flag to 0 and leave the polyline as the one
// entry to choose.
TEST_F(IslandDialogTest, FailingConnectionShowsItsMessageOnce)
{
    vantor::civil::stopCivilLayer();
    IslandsResourceScope resources;
    CDialogIslands dialog(nullptr, 0);
    Driver().QueueMessage(IDOK);
    Driver().QueueDialog(101, [&](DialogUser& user) {
        EXPECT_EQ(static_cast<CComboBox*>(user.Item(289))->GetCount(), 1) << "polyline only";
        // Control 208 closes the dialog with its own id as the result, so the same dialog object
        // can be shown a second time.
        user.Click(208);
    });
    Driver().QueueDialog(101, [&](DialogUser& user) { user.Cancel(); });
    EXPECT_EQ(dialog.DoModal(), 208);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Restarted ahead of the ASSERT below: a failing ASSERT leaves the test at once and would keep
    // the layer stopped for the tests that follow.
    vantor::civil::startCivilLayer();
    ASSERT_EQ(Driver().Messages().size(), 1u) << "lists load once";
    EXPECT_EQ(Driver().Messages()[0].text, std::wstring(GetIslandMsg(42052)));
    EXPECT_TRUE(Driver().Messages()[0].type & MB_ICONERROR);
    EXPECT_EQ(IslandsCivilAvailable(), 0);
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
}

// After a pick on page 2 the dialog shows page 2 again with what was typed.
TEST_F(IslandDialogTest, PickOnPageTwoReopensThereWithItsValues)
{
    const AcDbObjectId axis = Add(new AcDbLine(AcGePoint3d(0, -50, 0), AcGePoint3d(0, 50, 0)));
    const CString handle = [&] {
        ACHAR text[20];
        axis.handle().getIntoAsciiBuffer(text, 20);
        return CString(text);
    }();
    // Answers the pick that runs between the two dialogs: the axis by its handle, touched at (3,
    // 10). It must be in place before the first dialog closes.
    vantor::host::setInput({L"#" + std::wstring(handle) + L" 3,10"});
    Driver().QueueDialog(101, [&](DialogUser& user) {
        user.Page(1);
        user.Set(252, L"7.5");
        user.Set(257, L"1.25");
        user.Click(241);
    });
    // Points into the second dialog's sheet, so it is valid in that handler and not after
    // RunIslandDialog has returned.
    CPropertyPage2* page = nullptr;
    Driver().QueueDialog(101, [&](DialogUser& user) {
        page = &SheetOf(user).m_page2;
        EXPECT_EQ(SheetOf(user).GetActiveIndex(), 1);
        EXPECT_EQ(std::wstring(user.Text(252)), L"7.5");
        EXPECT_EQ(std::wstring(user.Text(251)), L"10");
        EXPECT_EQ(std::wstring(user.Text(260)), L"10");
        EXPECT_EQ(std::wstring(user.Text(257)), L"1.25");
        EXPECT_TRUE(user.Enabled(237)) << "A picked";
        EXPECT_FALSE(user.Enabled(238));
        EXPECT_EQ(page->handleA, axis.handle());
        ASSERT_TRUE(page->curveA);
        // The pick at (3, 10) lies 3 beside the axis x = 0; the page keeps the point on the curve,
        // (0, 10, 0).
        EXPECT_NEAR(page->pickPointA.y, 10.0, 1e-9);
        EXPECT_NEAR(page->pickPointA.x, 0.0, 1e-9);
        EXPECT_NEAR(page->pickPointA.z, 0.0, 1e-9);
        user.Cancel();
    });
    EXPECT_EQ(RunIslandDialog(0, 0, AcDbHandle()), -1);
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    // Nothing left over shows that the pick really consumed the input.
    EXPECT_EQ(vantor::host::pendingInput(), 0u);
}

}  // namespace
