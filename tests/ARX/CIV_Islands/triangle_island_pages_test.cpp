// Pages 3 and 4 as the user sees them: the mode lists choosing picture, rows
// and the OK button, the number checks, the side radius with its special
// entry, and the picks of the reference island and of A and B.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "acad/dbline.h"
#include "acad/hostsession.h"
#include "dialog_islands.h"
#include "island_record.h"
#include "islands_frame.h"
#include "islands_msg.h"
#include "islands_test_support.h"

namespace {

using namespace islands_test;
using vantor::win::ui::DialogDriver;
using vantor::win::ui::DialogUser;

// Driver() hands out one shared instance, so dialogs queued and messages recorded by one test
// would still be there for the next without a Reset.
DialogDriver& Driver() { return DialogDriver::Instance(); }

// Tests of what the user sees go through Show, which runs the real modal dialog. Tests of the
// picks build a property sheet without showing it and call PickCurve on its page directly.
class TriangleIslandPages : public IslandDrawingTest {
protected:
    void SetUp() override
    {
        IslandDrawingTest::SetUp();
        Driver().Reset();
        // These two settings are made by free functions, not on a sheet, so they are put to the
        // same values before a test whatever ran earlier.
        SetIslandsCivilAvailable(0);
        SetIslandPagesEnabled(0, 0);
    }
    void TearDown() override
    {
        Driver().Reset();
        // Input left over from a pick is dropped here, so that a prompt in a later test cannot
        // consume it.
        vantor::host::setInput({});
        IslandDrawingTest::TearDown();
    }

    // The page index counts from zero: 2 shows m_page3 and 3 shows m_page4. prepare fills the
    // sheet before any window exists, which is how stored values reach the controls; act then
    // works on the open dialog as a user would.
    void Show(int page, const std::function<void(CPropertySheetIslands&)>& prepare,
              const std::function<void(DialogUser&, CIslandPage&)>& act)
    {
        // Declared before the dialog so that it is destroyed after it; the resources stay in place
        // for the dialog's whole life.
        IslandsResourceScope resources;
        CDialogIslands dialog(nullptr, page);
        prepare(dialog.Sheet());
        bool shown = false;
        // The handler has to be queued first, because DoModal does not return until the dialog
        // closes. It captures locals by reference, which holds because it runs inside the DoModal
        // call below.
        Driver().QueueDialog(101, [&](DialogUser& user) {
            shown = true;
            act(user, *dialog.Sheet().IslandPage(page));
            // An act that leaves the dialog open is ended by Cancel, otherwise DoModal would wait
            // on. An act that closed it with OK would fail the IDCANCEL check.
            if (user.IsOpen())
                user.Cancel();
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // Without this check a dialog whose handler did not run would skip every expectation
        // inside act and still pass.
        EXPECT_TRUE(shown);
    }

    // Compares bitmap handles, not pixels: the control must hold the very bitmap the page loaded.
    // The null test comes first because the handle is read through the pointer.
    static bool Shows(DialogUser& user, CIslandPage& page, int control, UINT bitmap)
    {
        auto* picture = static_cast<CStatic*>(user.Item(control));
        return page.Bitmap(bitmap) != nullptr && picture->GetBitmap() == static_cast<HBITMAP>(*page.Bitmap(bitmap));
    }

    // Builds the answer to an entity prompt as handle and point: handle 2B with "0,20" gives "#2B
    // 0,20". Naming the entity by handle keeps the pick clear even where several entities lie on
    // the same spot.
    static std::wstring PickOf(AcDbObjectId id, const char* point)
    {
        ACHAR buffer[20];
        // A 64-bit handle has at most 16 hex digits, so 20 characters hold it with its terminator.
        id.handle().getIntoAsciiBuffer(buffer, 20);
        std::wstring out = L"#" + std::wstring(buffer) + L" ";
        for (const char* c = point; *c; ++c)
            out += static_cast<wchar_t>(*c);
        return out;
    }

    // A closed outline standing in for an island of type, its edge B named.
    AcDbObjectId AddIsland(int type, AcDbHandle edgeB)
    {
        // The third vertex carries a bulge of -0.1 on purpose: the reference pick takes the first
        // three vertices and must drop the bulge of the last, which a straight segment here could
        // not show.
        const AcDbObjectId id =
            Add(Polyline({{0, 10, 0.2}, {-3, 20, 0}, {-1, 40, -0.1}, {1, 40, 0}, {3, 20, 0}}, true).release());
        KeluaXdata xdata(id, AcDb::kForWrite);
        xdata.SetValue(island_key::kTag, 1);
        // The stored type counts from zero, so AddIsland(2, ...) makes a type-3 island.
        xdata.SetValue(island_key::kType, type);
        // The outline is the island's only entity here, so it names itself as the main element.
        xdata.SetValue(island_key::kMainElement, id.handle());
        xdata.SetValue(island_key::kHandleB, edgeB);
        return id;
    }
};

TEST_F(TriangleIslandPages, FreshPages)
{
    Show(2, [](CPropertySheetIslands&) {}, [](DialogUser& user, CIslandPage& page) {
        EXPECT_TRUE(Shows(user, page, 263, 117));
        // The rows of the starting modes, right edge 0 and reference 0. The hidden ones below
        // include 303 and 301, which appear when the right edge or the reference changes to 1.
        for (int id : {278, 304, 233, 250, 260, 230, 247, 253})
            EXPECT_TRUE(user.Visible(id)) << id;
        for (int id : {265, 266, 301, 268, 269, 302, 279, 303})
            EXPECT_FALSE(user.Visible(id)) << id;
        EXPECT_FALSE(user.Enabled(IDOK));
        EXPECT_EQ(static_cast<CComboBox*>(user.Item(254))->GetCount(), 2);
        EXPECT_EQ(std::wstring(user.Text(272)), L"6.5");
        EXPECT_EQ(std::wstring(user.Text(260)), L"35.0");
        EXPECT_FALSE(user.Checked(273));
        EXPECT_TRUE(user.Checked(277));
    });
    Show(3, [](CPropertySheetIslands&) {}, [](DialogUser& user, CIslandPage& page) {
        EXPECT_TRUE(Shows(user, page, 324, 237));
        // The side radius starts at the special entry's text, not at a number.
        EXPECT_EQ(std::wstring(user.Text(336)), std::wstring(GetIslandMsg(45115)));
        EXPECT_FALSE(user.Enabled(IDOK));
        EXPECT_FALSE(user.Enabled(366));
        EXPECT_EQ(std::wstring(user.Text(389)), L"6.00");
    });
}

// The two mode lists: picture, rows and the OK rule of each list.
TEST_F(TriangleIslandPages, ModeListsChoosePictureRowsAndOk)
{
    struct Case {
        const char* what;
        bool islandPicked, curvesPicked, rightEdgePicked;
        int rightEdge, reference;  // chosen in this order
        UINT picture;
        bool ok;
    };
    // The picture follows from the two lists alone: right edge and reference 0,0 give 117; 1,0
    // give 119; 0,1 give 118; 1,1 give 116. OK also needs the picks that the chosen modes call
    // for.
    const Case cases[] = {
        {"island T picked", true, false, false, 0, 0, 117, true},
        {"right edge to pick, none picked", true, false, false, 1, 0, 119, false},
        {"right edge picked", true, false, true, 1, 0, 119, true},
        {"by curves, only T picked", true, false, false, 0, 1, 118, false},
        {"by curves picked", false, true, false, 0, 1, 118, true},
        {"by curves and right edge", false, true, true, 1, 1, 116, true},
        {"nothing picked", false, false, false, 0, 0, 117, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show(2,
             [&](CPropertySheetIslands& sheet) {
                 CPropertyPage3& p = sheet.m_page3;
                 // The handles are made up and no entity is added for them. Edge B goes with both
                 // ways of giving the reference, so either flag sets it.
                 p.handleB = c.islandPicked || c.curvesPicked ? AcDbHandle(L"2B") : AcDbHandle();
                 if (c.islandPicked) {
                     p.handleT = AcDbHandle(L"2C");
                     // The curve is set without handleAL, as after a pick of T. With reference 1
                     // and only T picked, OK must therefore stay disabled although curveAL exists:
                     // the missing handle decides.
                     p.curveAL = Polyline({{0, 0, 0}, {0, 10, 0}});
                 }
                 if (c.curvesPicked) {
                     p.handleAL = AcDbHandle(L"2D");
                     p.curveAL = Polyline({{0, 0, 0}, {0, 10, 0}});
                 }
                 if (c.rightEdgePicked)
                     p.handleBR = AcDbHandle(L"2E");
             },
             [&](DialogUser& user, CIslandPage& page) {
                 // Entries are chosen by their message text. The second choice must keep the
                 // effect of the first, since picture 116 needs both lists at 1.
                 user.Select(254, std::wstring(GetIslandMsg(c.rightEdge == 1 ? 45056 : 45055)));
                 user.Select(256, std::wstring(GetIslandMsg(c.reference == 1 ? 45059 : 45058)));
                 EXPECT_TRUE(Shows(user, page, 263, c.picture));
                 EXPECT_EQ(user.Visible(303), c.rightEdge == 1);
                 EXPECT_EQ(user.Visible(260), c.rightEdge == 0);
                 EXPECT_EQ(user.Visible(301), c.reference == 1);
                 EXPECT_EQ(user.Visible(304), c.reference == 0);
                 EXPECT_EQ(user.Enabled(IDOK), c.ok);
                 // The fields are read while the dialog is still open, so a choice in a list has
                 // to reach the page at once.
                 auto& p = static_cast<CPropertyPage3&>(page);
                 EXPECT_EQ(p.withRightEdgeRO, c.rightEdge);
                 EXPECT_EQ(p.typeOfReference, c.reference);
             });
    }
}

// No right edge is picked here, so mode 1 lacks a pick and disables OK. Going back to mode 0 must
// work the rule out again, not leave the button as it was.
TEST_F(TriangleIslandPages, RightEdgeModeBackToMadeEnablesOkAgain)
{
    Show(2,
         [](CPropertySheetIslands& sheet) {
             sheet.m_page3.handleT = AcDbHandle(L"2C");
             sheet.m_page3.handleB = AcDbHandle(L"2B");
             sheet.m_page3.curveAL = Polyline({{0, 0, 0}, {0, 10, 0}});
         },
         [](DialogUser& user, CIslandPage&) {
             EXPECT_TRUE(user.Enabled(IDOK));
             user.Select(254, std::wstring(GetIslandMsg(45056)));
             EXPECT_FALSE(user.Enabled(IDOK));
             user.Select(254, std::wstring(GetIslandMsg(45055)));
             EXPECT_TRUE(user.Enabled(IDOK));
         });
}

TEST_F(TriangleIslandPages, NumberChecks)
{
    struct Case {
        int page;
        int edit;
        const wchar_t* typed;
        // A refused entry brings back the earlier text, as 0 typed over 6.5 shows 6.5 again. An
        // accepted one is rewritten as a plain number, so 30.50 becomes 30.5.
        const wchar_t* shown;  // the edit's text afterwards
        bool refused;
        const wchar_t* name;  // as the refusal names the field
    };
    // Offsets (Ab, L, m1, m2, n1, n2) take 0, as their builds do.
    const Case cases[] = {
        {2, 272, L"0", L"6.5", true, L"Brl"},      {2, 253, L"-2", L"5.0", true, L"Brr"},
        {2, 257, L"abc", L"5.5", true, L"Br"},     {2, 258, L"30.50", L"30.5", false, L"Rra"},
        {2, 275, L"0", L"0", false, L"Ab"},        {2, 275, L"-0.5", L"0.5", true, L"Ab"},
        {2, 260, L"1e400", L"35.0", true, L"L"},   {2, 260, L"40", L"40", false, L"L"},
        {3, 389, L"0", L"6.00", true, L"M"},       {3, 392, L"-1", L"0.40", true, L"m1"},
        {3, 374, L"x", L"0.60", true, L"m2"},      {3, 395, L"0", L"6.00", true, L"N"},
        {3, 398, L"0.50", L"0.5", false, L"n1"},   {3, 400, L"0", L"0", false, L"n2"},
        {3, 400, L"0.6 m", L"0.60", true, L"n2"},  {3, 402, L"abc", L"0.50", true, L"r"},
        {3, 395, L"8", L"8", false, L"N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        // SetUp resets once for the whole test, but the message count below is meant for a single
        // row.
        Driver().Reset();
        // Through the page: 253 also names the sheet's frame in dialog 101.
        Show(c.page, [](CPropertySheetIslands&) {}, [&](DialogUser& user, CIslandPage& page) {
            // The refusal opens a message box while the focus is moving, so its answer must be
            // waiting before the edit is left.
            if (c.refused)
                Driver().QueueMessage(IDOK);
            CWnd* edit = page.GetDlgItem(c.edit);
            edit->SetFocus();
            edit->SetWindowText(c.typed);
            // Moving the focus away sets off the check. The control that receives it has to belong
            // to the page shown: 273 on page index 2, 325 on index 3.
            user.Item(c.page == 2 ? 273 : 325)->SetFocus();
            CString shown;
            edit->GetWindowText(shown);
            EXPECT_EQ(std::wstring(shown), c.shown);
            if (c.refused) {
                // After a refusal the focus is back in the edit, ready for a new value.
                EXPECT_EQ(::GetFocus(), edit->m_hWnd);
            }
        });
        // An ASSERT, because the text check below reads the first message and needs one to exist.
        ASSERT_EQ(Driver().Messages().size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(Driver().Messages()[0].text,
                      std::wstring(c.name) + L" \"" + c.typed + L"\": " + GetIslandMsg(45027).GetString());
        }
    }
}

// Leaving N checks N and keeps the field of M.
TEST_F(TriangleIslandPages, LeavingNChecksN)
{
    // M and N get different values, 7 and 9.5, so a check of N that read M's edit or wrote M's
    // field would show in one of the two comparisons.
    Show(3, [](CPropertySheetIslands&) {}, [](DialogUser& user, CIslandPage& page) {
        user.Set(389, L"7");
        user.Item(325)->SetFocus();
        user.Set(395, L"9.5");
        user.Item(325)->SetFocus();
        auto& p = static_cast<CPropertyPage4&>(page);
        EXPECT_EQ(std::wstring(p.lengthM), L"7");
        EXPECT_EQ(std::wstring(p.lengthN), L"9.5");
    });
    EXPECT_TRUE(Driver().Messages().empty());
}

TEST_F(TriangleIslandPages, SideRadius)
{
    // The page keeps the special entry as this text in the same string field that otherwise holds
    // the number.
    const std::wstring straight = static_cast<const wchar_t*>(GetIslandMsg(45115));
    struct Case {
        const char* what;
        const wchar_t* before;
        std::wstring typed;  // empty: the special entry chosen from the list
        std::wstring field;
        bool refused;
    };
    // Two limits are tried: 1e400 does not fit a double at all, while 1e300 does but is still
    // refused. 1e9 is accepted and comes back as 1e+09.
    const Case cases[] = {
        {"a number kept", L"", L"12", L"12", false},
        {"reformatted", L"", L"12.50", L"12.5", false},
        {"zero", L"12", L"0", L"12", true},
        {"a word", L"12", L"bogen", L"12", true},
        {"beyond doubles", L"12", L"1e400", L"12", true},
        {"its largest", L"", L"1e9", L"1e+09", false},
        {"beyond a drawing", L"12", L"1e300", L"12", true},
        {"the special entry after a number", L"12", L"", straight, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Driver().Reset();
        CString field;
        Show(3,
             [&](CPropertySheetIslands& sheet) {
                 // An empty value leaves the page's own starting text in place.
                 if (*c.before)
                     sheet.m_page4.radiusTriangularIslandSide = c.before;
             },
             [&](DialogUser& user, CIslandPage& page) {
                 if (c.refused)
                     Driver().QueueMessage(IDOK);
                 if (c.typed.empty())
                     user.Select(336, straight);
                 else
                     user.Set(336, c.typed);
                 user.Item(325)->SetFocus();
                 EXPECT_EQ(std::wstring(user.Text(336)), c.field);
                 // Copied out because the dialog and its page are destroyed when Show returns.
                 field = static_cast<CPropertyPage4&>(page).radiusTriangularIslandSide;
             });
        EXPECT_EQ(std::wstring(field), c.field);
        ASSERT_EQ(Driver().Messages().size(), c.refused ? 1u : 0u);
        if (c.refused) {
            // This field gives its own reason, SideRadiusReason, where the other number fields use
            // message 45027.
            EXPECT_EQ(Driver().Messages()[0].text, L"R \"" + c.typed + L"\": " + SideRadiusReason().GetString());
        }
    }
}

// The pick of T clears T, AL and B first and takes drop islands only.
TEST_F(TriangleIslandPages, ReferenceIslandPick)
{
    const AcDbObjectId edge = Add(Polyline({{-50, 0, 0}, {50, 0, 0}}).release());
    const AcDbObjectId gone = Add(Polyline({{-50, 0, 0}, {50, 0, 0}}).release());
    // The handle is noted before the erase, so that an island can later name an edge that no
    // longer exists.
    const AcDbHandle goneHandle = gone.handle();
    AcDbEntity* erased = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(erased, gone, AcDb::kForWrite), Acad::eOk);
    erased->erase();
    erased->close();
    const AcDbObjectId plain = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 30, 0)));
    const AcDbObjectId type1 = AddIsland(0, edge.handle());
    const AcDbObjectId type2 = AddIsland(1, edge.handle());
    const AcDbObjectId type3 = AddIsland(2, edge.handle());
    const AcDbObjectId type4 = AddIsland(3, edge.handle());
    const AcDbObjectId edgeGone = AddIsland(0, goneHandle);
    struct Case {
        const char* what;
        AcDbObjectId picked;  // null: the prompt is cancelled
        bool taken;
        bool withB;
    };
    // taken and withB differ in one row: an island whose edge is gone is still accepted, but gives
    // no curve for B.
    const Case cases[] = {
        {"a type-1 island", type1, true, true},     {"a type-2 island", type2, true, true},
        {"a type-3 island", type3, false, false},   {"a type-4 island", type4, false, false},
        {"a line without island data", plain, false, false},
        {"an island whose edge is gone", edgeGone, true, false},
        {"cancelled", AcDbObjectId(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPropertySheetIslands sheet;
        CPropertyPage3& page = sheet.m_page3;
        // Every slot is filled with stale values first. A pick that failed to clear one would
        // leave 71, 72 or 73 behind, or a reference point with z 0.
        page.curveAL = Polyline({{0, 0, 0}, {1, 0, 0}});
        page.handleAL = AcDbHandle(L"71");
        page.curveB = Polyline({{0, 0, 0}, {1, 0, 0}});
        page.handleB = AcDbHandle(L"72");
        page.handleT = AcDbHandle(L"73");
        page.referencePoint = AcGePoint3d(5, 5, 0);
        // An empty input list stands for a cancelled prompt.
        vantor::host::setInput(c.picked.isNull() ? std::vector<std::wstring>{}
                                                 : std::vector<std::wstring>{PickOf(c.picked, "0,20")});
        // PickCurve takes the control number of the row; 304 is the row of the reference island T.
        page.PickCurve(304);
        EXPECT_TRUE(page.handleAL.isNull()) << "AL comes from T, not from a pick";
        EXPECT_EQ(page.handleT, c.taken ? c.picked.handle() : AcDbHandle());
        EXPECT_EQ(static_cast<bool>(page.curveAL), c.taken);
        EXPECT_EQ(static_cast<bool>(page.curveB), c.withB);
        if (!c.taken) {
            EXPECT_TRUE(page.handleB.isNull());
            // A z of -1 marks a reference point that is not set.
            EXPECT_DOUBLE_EQ(page.referencePoint.z, -1.0);
            continue;
        }
        // The handle of B is taken from the island's data even when no curve can be read for it,
        // so goneHandle is expected in that row.
        EXPECT_EQ(page.handleB, c.withB ? edge.handle() : goneHandle);
        // An outline without a nose gives its first three vertices, the last
        // without its bulge, extended by 200 m at both ends.
        EXPECT_NEAR(page.referencePoint.x, 0.0, 1e-12);
        // The reference point is the outline's first vertex, (0, 10).
        EXPECT_NEAR(page.referencePoint.y, 10.0, 1e-12);
        const std::vector<V> al = VerticesOf(*page.curveAL);
        ASSERT_GE(al.size(), 3u);
        EXPECT_DOUBLE_EQ(al.back().bulge, 0.0);
        double length = 0.0;
        // The parameter of the last vertex is the vertex count less one, so this distance is the
        // length of the whole curve.
        page.curveAL->getDistAtParam(page.curveAL->numVerts() - 1, length);
        // The two extensions alone make 400. The outline's own segments between them add about 30,
        // so a curve that had lost them would fail.
        EXPECT_GT(length, 400.0);
        EXPECT_TRUE(page.CurvesComplete()) << "the handles make OK available";
    }
}

// The pick of A or B resets the slot's pick point; a cancelled prompt leaves
// the curve unpicked and OK disabled.
TEST_F(TriangleIslandPages, AxisPicks)
{
    const AcDbObjectId a = Add(new AcDbLine(AcGePoint3d(0, -50, 0), AcGePoint3d(0, 50, 0)));
    const AcDbObjectId b = Add(new AcDbLine(AcGePoint3d(-50, 0, 0), AcGePoint3d(50, 0, 0)));
    CPropertySheetIslands sheet;
    CPropertyPage4& page = sheet.m_page4;
    // The answers are used in order, one for each PickCurve call. Both points lie 1 unit off their
    // line.
    vantor::host::setInput({PickOf(a, "1,-20"), PickOf(b, "20,1")});
    page.PickCurve(368);
    page.PickCurve(369);
    EXPECT_EQ(page.handleA, a.handle());
    EXPECT_EQ(page.handleB, b.handle());
    EXPECT_NEAR(page.pickPointA.y, -20.0, 1e-9);
    // The stored point is on the curve, not where the pick was made: (1, -20) becomes (0, -20) on
    // the vertical line.
    EXPECT_NEAR(page.pickPointA.x, 0.0, 1e-9);
    EXPECT_NEAR(page.pickPointB.x, 20.0, 1e-9);
    EXPECT_TRUE(page.CurvesComplete());

    // A is already picked at this stage, so the cancelled prompt shows that the old curve, handle
    // and point are cleared and not restored. B keeps its pick, yet the page is incomplete without
    // A.
    vantor::host::setInput({});
    page.PickCurve(368);
    EXPECT_FALSE(page.curveA);
    EXPECT_TRUE(page.handleA.isNull());
    EXPECT_DOUBLE_EQ(page.pickPointA.z, -1.0);
    EXPECT_FALSE(page.CurvesComplete());
}

}  // namespace
