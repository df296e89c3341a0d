// Pages 1 and 2 as the user sees them: pictures by crossing angle, the
// number checks, Br presetting Rc and Rd, the layer and draw-as lists, and
// the pick handler's refusals.

#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "slanted_curve.h"
#include "acad/dbcircle.h"
#include "acad/dbline.h"
#include "acad/dbpolyline.h"
#include "acad/dbtext.h"
#include "acad/hostsession.h"
#include "dialog_islands.h"
#include "islands_frame.h"
#include "islands_msg.h"
#include "islands_test_support.h"

namespace {

using namespace islands_test;
using vantor::win::ui::DialogDriver;
using vantor::win::ui::DialogUser;

constexpr double kPi = 3.14159265358979323846;

DialogDriver& Driver() { return DialogDriver::Instance(); }

// Each test starts with an empty driver and civil objects available. The base fixture is set up
// first and torn down last, so the driver and the switch are set and reset while it is in place.
class IslandPageTest : public IslandDrawingTest {
protected:
    void SetUp() override
    {
        IslandDrawingTest::SetUp();
        Driver().Reset();
        SetIslandsCivilAvailable(1);
        SetIslandPagesEnabled(0, 0);
    }
    void TearDown() override
    {
        // Answers left over from a test that stopped half way must not reach the next test's
        // dialogs.
        Driver().Reset();
        SetIslandsCivilAvailable(0);
        IslandDrawingTest::TearDown();
    }

    // Shows the dialog on page (0 or 1) after prepare, runs the user's
    // actions and cancels.
    void Show(int page, const std::function<void(CPropertySheetIslands&)>& prepare,
              const std::function<void(DialogUser&, CIslandPage&)>& act)
    {
        // Declared before the dialog, so it is destroyed after it.
        IslandsResourceScope resources;
        CDialogIslands dialog(nullptr, page);
        // The values have to be in the sheet before DoModal, because the pages fill their controls
        // from them when the dialog opens.
        prepare(dialog.Sheet());
        bool shown = false;
        // The callback runs inside DoModal. It may therefore hold shown and act by reference: both
        // outlive that call.
        Driver().QueueDialog(101, [&](DialogUser& user) {
            shown = true;
            act(user, *dialog.Sheet().IslandPage(page));
            // An action may already have closed the dialog. If it did so by anything but a cancel,
            // the check on DoModal's result below fails.
            if (user.IsOpen())
                user.Cancel();
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // If the dialog never came up, none of the checks in act would run and the test would pass
        // for nothing.
        EXPECT_TRUE(shown);
    }

    // Types text into the edit and leaves it for a check box of the page.
    static void Enter(DialogUser& user, int id, const std::wstring& text)
    {
        user.Set(id, text);
        // The number check runs when the edit loses the focus, so the focus needs a visible
        // control to go to. 201 serves where the page shows it, 235 otherwise.
        const int elsewhere = user.Item(201) != nullptr && user.Item(201)->IsWindowVisible() ? 201 : 235;
        user.Item(elsewhere)->SetFocus();
    }

    // Compares bitmap handles, not pixels. A bitmap the page does not hold counts as not shown, so
    // a missing picture cannot match an empty control.
    static bool Shows(DialogUser& user, CIslandPage& page, int control, UINT bitmap)
    {
        auto* picture = static_cast<CStatic*>(user.Item(control));
        return page.Bitmap(bitmap) != nullptr && picture->GetBitmap() == static_cast<HBITMAP>(*page.Bitmap(bitmap));
    }
};

// With nothing prepared, both pages show the picture of a nearly square crossing, 111 and 114, the
// same as for 0.5 pi in the next test. The Ra controls are therefore disabled, and so are the
// letters and OK.
TEST_F(IslandPageTest, FreshPages)
{
    struct Case {
        int page;
        int picture;
        UINT bitmap;
        int ra[3];
        int letters[4];
    };
    const Case cases[] = {
        {0, 205, 111, {228, 227, 224}, {213, 222, 215, 217}},
        {1, 291, 114, {253, 255, 254}, {237, 238, 239, 240}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        Show(c.page, [](CPropertySheetIslands&) {}, [&](DialogUser& user, CIslandPage& page) {
            EXPECT_TRUE(Shows(user, page, c.picture, c.bitmap));
            // Through the page: 253 also names the sheet's frame in dialog 101.
            for (int id : c.ra)
                EXPECT_FALSE(page.GetDlgItem(id)->IsWindowEnabled()) << id;
            for (int id : c.letters)
                EXPECT_FALSE(user.Enabled(id)) << id;
            EXPECT_FALSE(user.Enabled(IDOK));
        });
    }
}

// Each angle is shown in two dialogs, one per page, and only the page on show gets it. The picture
// must therefore follow that page's own crossingAngle.
TEST_F(IslandPageTest, PictureAndRaByCrossingAngle)
{
    struct Case {
        double angle;
        UINT page1, page2;
        bool raEnabled;
    };
    // The middle band runs from 0.4 pi to 0.6 pi, that is 72 to 108 degrees, and both limits
    // belong to it. Just outside, 0.39 pi (70.2 degrees) gives 110 and 113, and 0.61 pi (109.8
    // degrees) gives 112 and 115, and Ra opens for input.
    const Case cases[] = {
        {0.4 * kPi, 111, 114, false}, {0.6 * kPi, 111, 114, false}, {0.39 * kPi, 110, 113, true},
        {0.61 * kPi, 112, 115, true}, {0.5 * kPi, 111, 114, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        Show(0, [&](CPropertySheetIslands& sheet) { sheet.m_page1.crossingAngle = c.angle; },
             [&](DialogUser& user, CIslandPage& page) {
                 EXPECT_TRUE(Shows(user, page, 205, c.page1));
                 EXPECT_EQ(user.Enabled(224), c.raEnabled);
                 EXPECT_EQ(user.Enabled(228), c.raEnabled);
             });
        Show(1, [&](CPropertySheetIslands& sheet) { sheet.m_page2.crossingAngle = c.angle; },
             [&](DialogUser& user, CIslandPage& page) {
                 EXPECT_TRUE(Shows(user, page, 291, c.page2));
                 EXPECT_EQ(user.Enabled(254), c.raEnabled);
             });
    }
}

// A field left holding no number it takes is refused naming the field and
// what was typed, and shows its old text again; a whole number is
// reformatted. Text after the number ("15m", "2,5") is no number: it would
// build from another than the one meant.
TEST_F(IslandPageTest, NumberChecks)
{
    struct Case {
        const char* what;
        int page;
        int edit;
        const wchar_t* typed;
        const wchar_t* shown;
        const wchar_t* refusal;  // null: taken
    };
    // The reasons come from the message table, so the test holds for whatever wording the table
    // has.
    const std::wstring aboveZero = GetIslandMsg(45027).GetString();
    const std::wstring atLeast50 = GetIslandMsg(45132).GetString();
    // On a refusal, shown is the text the field had before: 12 for Rc on page 1, 12.5 on page 2. A
    // single comma is read as the decimal point, so 12,5 is taken as 12.5, while 1,000.5 with both
    // signs is refused. For Ra the limit itself is taken: 49.9 fails and 50.000 becomes 50.
    const Case cases[] = {
        {"Rc reformatted", 0, 207, L"12.50", L"12.5", nullptr},
        {"Rd zero", 0, 206, L"0", L"12", L"Rd \"0\": "},
        {"Rc negative", 0, 207, L"-3", L"12", L"Rc \"-3\": "},
        {"Rc a word", 0, 207, L"abc", L"12", L"Rc \"abc\": "},
        {"Rc beyond double", 0, 207, L"1e400", L"12", L"Rc \"1e400\": "},
        {"Rc with a unit", 0, 207, L"15m", L"12", L"Rc \"15m\": "},
        {"Rc with a decimal comma", 0, 207, L"12,5", L"12.5", nullptr},
        {"Rc with a comma and a point", 0, 207, L"1,000.5", L"12", L"Rc \"1,000.5\": "},
        {"page 2 Rr zero", 1, 257, L"0", L"0.75", L"Rr \"0\": "},
        {"page 2 Rc a word", 1, 251, L"x", L"12.5", L"Rc \"x\": "},
        {"page 2 Ra below 50", 1, 254, L"49.9", L"50", L"Ra \"49.9\": "},
        {"page 2 Ra at 50", 1, 254, L"50.000", L"50", nullptr},
        {"page 2 Br infinite", 1, 252, L"1e999", L"10", L"Br \"1e999\": "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The driver collects messages across dialogs, and the count below is per case.
        Driver().Reset();
        Show(c.page,
             [&](CPropertySheetIslands& sheet) {
                 // Ra only takes input where the angle uses it.
                 sheet.m_page1.crossingAngle = sheet.m_page2.crossingAngle = 0.3 * kPi;
             },
             [&](DialogUser& user, CIslandPage&) {
                 // The answer must be queued before Enter, because the message box comes up inside
                 // it, as the focus leaves the edit.
                 if (c.refusal != nullptr)
                     Driver().QueueMessage(IDOK);
                 Enter(user, c.edit, c.typed);
                 EXPECT_EQ(std::wstring(user.Text(c.edit)), c.shown);
                 if (c.refusal != nullptr) {
                     // After a refusal the focus is back in the edit, although Enter had moved it
                     // to the check box.
                     EXPECT_EQ(::GetFocus(), user.Item(c.edit)->m_hWnd);
                 }
             });
        // An assertion that ends the test, because the next check reads the first message.
        ASSERT_EQ(Driver().Messages().size(), c.refusal != nullptr ? 1u : 0u);
        if (c.refusal != nullptr) {
            // The whole text is field, typed input and reason, such as Rc "abc": followed by
            // message 45027. Only Ra, edit 254, has the limit of 50; the other fields here must be
            // above zero.
            EXPECT_EQ(Driver().Messages()[0].text, c.refusal + (c.edit == 254 ? atLeast50 : aboveZero));
        }
    }
}

// Both radii become the width plus 2.5: 10 gives 12.5, 7.5 gives 10 and 8.25 gives 10.75. Edit 251
// is Rc and 260 is Rd.
TEST_F(IslandPageTest, RoadWidthPresetsBothRadii)
{
    struct Case {
        const wchar_t* width;
        const wchar_t* radius;
    };
    for (const Case& c : {Case{L"10", L"12.5"}, Case{L"7.5", L"10"}, Case{L"8.25", L"10.75"}}) {
        Show(1, [](CPropertySheetIslands&) {}, [&](DialogUser& user, CIslandPage& page) {
            Enter(user, 252, c.width);
            EXPECT_EQ(std::wstring(user.Text(251)), c.radius);
            EXPECT_EQ(std::wstring(user.Text(260)), c.radius);
            // The cast holds because Show was called for page index 1.
            auto& page2 = static_cast<CPropertyPage2&>(page);
            EXPECT_EQ(std::wstring(page2.roadWidth), c.width);
            // The widths 7.5 and 8.25 prove this: the edit already reads 10 or 10.75 while the
            // member still holds 12.5. With width 10 both are the same.
            EXPECT_EQ(std::wstring(page2.rc), L"12.5") << "the field changes at the next exchange";
        });
    }
    // Nothing resets the driver between the three widths, so this covers them all.
    EXPECT_TRUE(Driver().Messages().empty());
}

// A stored drawAs selects the list entry of the same index, if there is one. Without civil objects
// the list has one entry, so a stored 1 selects nothing, and a stored 2 lies beyond the two
// entries otherwise offered. The stored value is kept in both cases, so merely showing the page
// does not alter an island.
TEST_F(IslandPageTest, LayerAndDrawAsLists)
{
    struct Case {
        const char* what;
        int civil;
        const wchar_t* layer;
        int drawAs;
        const wchar_t* shownLayer;
        int drawAsEntries;
        int drawAsSelected;
        bool civilGroupShown;
    };
    const Case cases[] = {
        {"empty layer: the island layer, added", 1, L"", 0, L"Insel", 2, 0, false},
        {"a layer of the drawing", 1, L"0", 1, L"0", 2, 1, true},
        {"without civil objects", 0, L"", 1, L"Insel", 1, CB_ERR, false},
        {"feature line from a stored island", 1, L"", 2, L"Insel", 2, CB_ERR, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before Show, because the list is filled as the dialog opens. TearDown sets it back
        // to 0.
        SetIslandsCivilAvailable(c.civil);
        Show(0,
             [&](CPropertySheetIslands& sheet) {
                 sheet.m_page1.layer = c.layer;
                 sheet.m_page1.drawAs = c.drawAs;
             },
             [&](DialogUser& user, CIslandPage& page) {
                 auto* layers = static_cast<CComboBox*>(user.Item(226));
                 EXPECT_EQ(std::wstring(user.Text(226)), c.shownLayer);
                 // The edit text alone could be free text; finding it in the list shows that the
                 // layer was really added as an entry.
                 EXPECT_NE(layers->FindStringExact(-1, c.shownLayer), CB_ERR);
                 auto* drawAs = static_cast<CComboBox*>(user.Item(289));
                 EXPECT_EQ(drawAs->GetCount(), c.drawAsEntries);
                 EXPECT_EQ(drawAs->GetCurSel(), c.drawAsSelected);
                 EXPECT_EQ(user.Visible(288), c.civilGroupShown);
                 EXPECT_EQ(page.Settings().drawAs, c.drawAs) << "the value stays";
             });
    }
}

TEST_F(IslandPageTest, AlignmentOutputShowsTheCivilLists)
{
    AddRoad({vantor::civil::lineSpec(100)});
    Show(0, [](CPropertySheetIslands&) {}, [&](DialogUser& user, CIslandPage&) {
        // The site list stays hidden until an alignment is chosen as output below.
        EXPECT_FALSE(user.Visible(300));
        user.Select(289, std::wstring(GetIslandMsg(45081)));
        EXPECT_TRUE(user.Visible(288));
        EXPECT_TRUE(user.Visible(303)) << "label styles for alignments";
        auto* sites = static_cast<CComboBox*>(user.Item(300));
        // Without this, an empty list would pass the next check for nothing: its count minus one
        // is -1, the same value GetCurSel gives for no selection.
        ASSERT_GT(sites->GetCount(), 0);
        // The last entry is the one preselected, here as for the styles below.
        EXPECT_EQ(sites->GetCurSel(), sites->GetCount() - 1);
        auto* styles = static_cast<CComboBox*>(user.Item(302));
        ASSERT_GT(styles->GetCount(), 0);
        EXPECT_EQ(styles->GetCurSel(), styles->GetCount() - 1);
    });
}

TEST_F(IslandPageTest, HatchSwitchesEnableTheirPatterns)
{
    Show(1, [](CPropertySheetIslands&) {}, [&](DialogUser& user, CIslandPage& page) {
        auto& page2 = static_cast<CPropertyPage2&>(page);
        EXPECT_TRUE(user.Enabled(264));
        user.Check(245, false);
        user.Check(247, false);
        EXPECT_FALSE(user.Enabled(264));
        EXPECT_FALSE(user.Enabled(266));
        EXPECT_FALSE(user.Enabled(263));
        // Unlike a number typed into an edit, a switch reaches its member at once, while the
        // dialog is still open. Its pattern stays, so switching the hatch on again can offer it.
        EXPECT_EQ(page2.drawHatch1, 0);
        EXPECT_EQ(page2.drawHatch2, 0);
        EXPECT_EQ(std::wstring(page2.hatch2Type), L"ANSI31") << "patterns kept";
    });
}

// The pick handler clears the slot first; only curves are taken, and a
// refused pick is named.
TEST_F(IslandPageTest, PicksTakeCurvesOnly)
{
    // The line runs up the y axis from 0 to 100, so the pick point 0,40 lies on it.
    const AcDbObjectId line = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 100, 0)));
    const AcDbObjectId text = Add(new AcDbText(AcGePoint3d(5, 5, 0), L"A", AcDbObjectId::kNull, 2.5, 0));
    const AcDbObjectId circle = Add(new AcDbCircle(AcGePoint3d(20, 20, 0), AcGeVector3d::kZAxis, 5));
    // An arc in a slanted plane is an ellipse seen from above: no curve of the plan.
    const AcDbObjectId slanted = Add(vantor::test::newSlantedArcPolyline(true));
    // Builds the prompt's answer from the entity's handle and a point: handle 2A gives "#2A 0,40".
    // A handle has at most 16 hex digits, so 20 characters hold it with its end mark.
    auto pick = [](AcDbObjectId id) {
        ACHAR buffer[20];
        id.handle().getIntoAsciiBuffer(buffer, 20);
        return L"#" + std::wstring(buffer) + L" 0,40";
    };
    // A refusal names the curve by kind and handle.
    auto refused = [](int message, const wchar_t* kind, AcDbObjectId id) {
        ACHAR buffer[20];
        id.handle().getIntoAsciiBuffer(buffer, 20);
        CString text;
        text.Format(GetIslandMsg(message).GetString(), (std::wstring(kind) + L" " + buffer).c_str());
        return std::wstring(text.GetString());
    };
    struct Case {
        const char* what;
        std::wstring answer;  // empty: the prompt is cancelled
        bool taken;
        std::wstring said;  // its refusal, empty for none
    };
    const Case cases[] = {
        {"a line", pick(line), true, L""},
        {"a text", pick(text), false, refused(45135, L"TEXT", text)},
        {"a circle", pick(circle), false, refused(45135, L"CIRCLE", circle)},
        {"an arc in a slanted plane", pick(slanted), false, refused(45136, L"LWPOLYLINE", slanted)},
        {"cancelled", L"", false, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPropertySheetIslands sheet;
        CPropertyPage1& page = sheet.m_page1;
        // The slot starts with values of an earlier pick, so a refused or cancelled pick has to be
        // seen emptying it.
        page.curveA = Polyline({{0, 0, 0}, {1, 0, 0}});
        page.handleA = AcDbHandle(L"77");
        page.pickPointA = AcGePoint3d(1, 2, 0);
        // With no answer queued the prompt counts as cancelled.
        vantor::host::setInput(c.answer.empty() ? std::vector<std::wstring>{} : std::vector<std::wstring>{c.answer});
        // Otherwise the refusal of an earlier case could satisfy the search below.
        vantor::host::clearTranscript();
        page.PickCurve(208);
        if (!c.said.empty())
            EXPECT_NE(vantor::host::transcript().find(c.said), std::wstring::npos) << vantor::host::transcript();
        EXPECT_EQ(static_cast<bool>(page.curveA), c.taken);
        EXPECT_EQ(page.handleA.isNull(), !c.taken);
        if (c.taken) {
            // The line is the one entity taken, so its handle can be named here directly.
            EXPECT_EQ(page.handleA, line.handle());
            EXPECT_NEAR(page.pickPointA.y, 40.0, 1e-9);
            // Extended by 200 at both ends.
            AcGePoint3d start;
            page.curveA->getStartPoint(start);
            EXPECT_NEAR(start.y, -200.0, 1e-6);
        } else {
            // A z of -1 marks the slot as having no pick point.
            EXPECT_DOUBLE_EQ(page.pickPointA.z, -1.0);
        }
        // Refusals go to the command line, not into a message box.
        EXPECT_TRUE(Driver().Messages().empty());
    }
}

}  // namespace
