// The lane dialog as it opens: vehicle boxes by standard, transition texts,
// lists, lane-alignment controls, hatch colour.
#include <set>

#include "acad/cmcolor.h"
#include "dialog_test_support.h"

using vantor::win::ui::DialogUser;

namespace lanes_test {
namespace {

// The controls exist while DoModal runs, so their state is read in the queued lambda; members of
// the dialog object can also be read after it has closed.
class LaneDialogSetup : public DialogTest {};

TEST_F(LaneDialogSetup, VehicleBoxesByStandard)
{
    // One opening of the dialog: standard and vehicle code go in, and the hidden boxes, the
    // checked boxes and two labels are expected.
    struct Case {
        const wchar_t* standard;
        int vehicleCode;
        std::set<int> hidden;  // of 221, 222, 235, 239-247
        std::set<int> checked;
        std::wstring text239;
        std::wstring text247;
    };
    // The code is a sum of bits over the boxes: DEU 5 is 1 + 4, so 239 and 241. SLO 24 is 8 + 16,
    // and with 242 hidden these fall on 243 and 244. Under A one vehicle is allowed, so of code 5
    // just 239 is checked. RU 0x201 hides all vehicle boxes and checks none. The unlisted XYZ
    // hides nothing, checks nothing even with code 1 and shows plain labels.
    const Case cases[] = {
        {L"DEU", 5, {242, 246}, {239, 241}, L"*10160*", L"*10111*"},
        {L"A", 5, {242, 243, 244, 245, 246, 235}, {239}, L"*10166*", L"*10139*"},
        {L"CH", 3, {241, 242, 245, 246, 222}, {239, 240}, L"*10169*", L"*10111*"},
        {L"RU", 4, {243, 244, 245, 246, 235}, {241}, L"*10154*", L"*10139*"},
        {L"RU", 0x201, {239, 240, 241, 242, 243, 244, 245, 246, 235, 221}, {}, L"*10154*", L"*10139*"},
        {L"POL", 1, {239, 240, 241, 242, 243, 244, 245, 246, 221, 235, 247}, {}, L"*10154*", L"*10139*"},
        {L"SLO", 24, {242, 245, 246}, {243, 244}, L"*10150*", L"*10111*"},
        {L"XYZ", 1, {}, {}, L"BUS3 (11.7m)", L"Vehicle combination"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.standard) << " " << c.vehicleCode);
        StandardScope standard(c.standard);
        LaneDialogInputs in;
        in.vehicleCode = c.vehicleCode;
        auto dlg = in.Make();
        Driver().QueueDialog(214, [&](DialogUser& user) {
            // Each listed control is tested both ways: those missing from the hidden set must be
            // visible.
            for (int id : {221, 222, 235, 239, 240, 241, 242, 243, 244, 245, 246, 247})
                EXPECT_EQ(user.Visible(id), c.hidden.count(id) == 0) << id;
            for (int id = 239; id <= 246; ++id)
                EXPECT_EQ(user.Checked(id), c.checked.count(id) == 1) << id;
            // The labels are compared even where the box is hidden, as with POL, so the texts are
            // expected whatever the visibility.
            EXPECT_EQ(std::wstring(user.Text(239)), c.text239);
            EXPECT_EQ(std::wstring(user.Text(247)), c.text247);
            user.Cancel();
        });
        EXPECT_EQ(dlg->DoModal(), IDCANCEL);
        EXPECT_TRUE(Driver().AllAnswered()) << Problems();
        Driver().Reset();
    }
}

TEST_F(LaneDialogSetup, SwissRulesHideTheTransitionLength)
{
    StandardScope standard(L"CH");
    LaneDialogInputs in;
    auto dlg = in.Make();
    Driver().QueueDialog(214, [&](DialogUser& user) {
        // Among these are the transition length 232, its compute box 236 and the design speed 273,
        // which the computed length depends on.
        for (int id : {222, 236, 232, 272, 273})
            EXPECT_FALSE(user.Visible(id)) << id;
        for (int id : {239, 240, 243, 244})
            EXPECT_TRUE(user.Visible(id)) << id;
        EXPECT_EQ(user.Text(243), L"*10171*");
        EXPECT_EQ(user.Text(244), L"*10172*");
        user.Cancel();
    });
    dlg->DoModal();
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
}

TEST_F(LaneDialogSetup, TransitionLengthComputedOrTyped)
{
    struct Case {
        double transitionLength;
        bool computeChecked;
        std::wstring transitionText;
        bool transitionEnabled;
    };
    // A negative length asks for the computed one, shown with one decimal: 0.1 * 80 * 7 = 56.0. A
    // length given by the caller is kept, and the box that computes it stays unchecked.
    const Case cases[] = {
        {-1.0, true, L"56.0", false},     // 0.1 * 80 * 7
        {40.0, false, L"40.000000", true},  // typed lengths are shown in full
    };
    StandardScope standard(L"DEU");
    for (const Case& c : cases) {
        LaneDialogInputs in;
        in.transitionLength = c.transitionLength;
        auto dlg = in.Make();
        Driver().QueueDialog(214, [&](DialogUser& user) {
            EXPECT_EQ(user.Checked(236), c.computeChecked);
            EXPECT_EQ(std::wstring(user.Text(232)), c.transitionText);
            EXPECT_EQ(user.Enabled(232), c.transitionEnabled);
            // Length and speed are never open together: the speed serves the computed length, so
            // it is locked as soon as the length is typed.
            EXPECT_EQ(user.Enabled(273), !c.transitionEnabled);
            EXPECT_EQ(user.Text(273), L"80.0");
            EXPECT_EQ(user.Text(233), L"3.5");
            EXPECT_EQ(user.Text(234), L"3.5");
            user.Cancel();
        });
        dlg->DoModal();
        // The computed text is ready in both cases, also when 40 was given and field 232 shows
        // that instead.
        EXPECT_EQ(dlg->computedTransitionText, L"56.0");
        EXPECT_TRUE(Driver().AllAnswered()) << Problems();
        Driver().Reset();
    }
}

TEST_F(LaneDialogSetup, CaptionListsAndPreselections)
{
    StandardScope standard(L"DEU");
    LaneDialogInputs in;
    in.siteName = L"Sued";  // no such site
    in.style = L"Basic";
    auto dlg = in.Make();
    Driver().QueueDialog(214, [&](DialogUser& user) {
        // The caption shows the site name as it was passed in, although no such site exists; the
        // list below falls back to its first entry.
        EXPECT_EQ(user.Caption(), L"*10101* (*10102*Sued *10103*Achse 1)");
        EXPECT_EQ(user.Text(278), L"*9003*") << "entry 0: the alignments of no site";
        EXPECT_EQ(user.Text(217), L"Fahrbahn");
        EXPECT_EQ(user.Text(219), L"Schraffur");
        EXPECT_EQ(user.Text(282), L"Basic");
        EXPECT_EQ(user.Text(283), L"Standard");
        EXPECT_EQ(user.Text(279), L"Achse 1") << "no base: the alignment's name";
        EXPECT_EQ(user.Text(2), L"*9005*");
        // These four controls stay hidden under DEU. Other tests reach 224 and 225 with SendClick.
        for (int id : {224, 225, 229, 230})
            EXPECT_FALSE(user.Visible(id)) << id;
        for (int id : {217, 233, 234, 271, 291})
            EXPECT_TRUE(user.Visible(id)) << id;
        user.Cancel();
    });
    dlg->DoModal();
    // The unknown name is dropped from the member although the dialog was cancelled, so this does
    // not depend on OK.
    EXPECT_TRUE(dlg->siteName.IsEmpty());
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
}

TEST_F(LaneDialogSetup, LaneAlignmentControlsFollowTheirCheckBoxUnlessAlignmentsExist)
{
    StandardScope standard(L"DEU");
    const int controls[] = {276, 277, 280, 281, 285, 286, 287, 288, 278, 279, 282, 283};
    // The second base stands for lane alignments that exist already. Then box 274 can still be
    // checked, but the controls behind it stay locked.
    for (const wchar_t* base : {L"", L"Achse 1"}) {
        LaneDialogInputs in;
        in.laneAlignmentBase = base;
        auto dlg = in.Make();
        Driver().QueueDialog(214, [&](DialogUser& user) {
            for (int id : controls)
                EXPECT_FALSE(user.Enabled(id)) << id;
            user.Check(274, true);
            // Comparing the first character with the terminator is true just when there is no base
            // name.
            for (int id : controls)
                EXPECT_EQ(user.Enabled(id), *base == L'\0') << id;
            user.Cancel();
        });
        dlg->DoModal();
        EXPECT_EQ(dlg->laneAlignmentsExist, *base != L'\0');
        EXPECT_TRUE(Driver().AllAnswered()) << Problems();
        Driver().Reset();
    }
}

TEST_F(LaneDialogSetup, HatchColourSwatchAndColourDialog)
{
    StandardScope standard(L"DEU");
    LaneDialogInputs in;
    in.hatchColor = 1;  // red
    auto dlg = in.Make();
    Driver().QueueScript("[color 3]\n");
    Driver().QueueDialog(214, [&](DialogUser& user) {
        // Colour index 1 is red and index 3 is green, so the swatch has to turn from RGB 255,0,0
        // to 0,255,0 while the dialog is open.
        EXPECT_EQ(dlg->hatchColorSwatch.Color(), RGB(255, 0, 0));
        user.Click(291);
        EXPECT_EQ(dlg->hatchColor, 3);
        EXPECT_EQ(dlg->hatchColorSwatch.Color(), RGB(0, 255, 0));
        // Without hatching, its layer list 219 and its colour button 291 have nothing to act on
        // and are locked.
        user.Check(290, false);
        EXPECT_FALSE(user.Enabled(219));
        EXPECT_FALSE(user.Enabled(291));
        user.Cancel();
    });
    dlg->DoModal();
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    EXPECT_EQ(Driver().Colors().size(), 1u);
}

TEST_F(LaneDialogSetup, PicturesOnTheirFace)
{
    StandardScope standard(L"DEU");
    LaneDialogInputs in;
    auto dlg = in.Make();
    Driver().QueueDialog(214, [&](DialogUser& user) {
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        for (int slot = 0; slot < 7; ++slot) {
            BYTE bits[16 * 16 * 4];
            // The call returns the number of bytes copied. A full buffer of 16 * 16 * 4 = 1024
            // bytes shows that the bitmap has at least that size, so the reads below stay within
            // copied data.
            ASSERT_EQ(dlg->bitmaps[slot].GetBitmapBits(sizeof bits, bits), sizeof bits) << slot;
            // The placeholder is white inside a black frame.
            const BYTE* inside = bits + (5 * 16 + 5) * 4;
            // The bytes of a 32-bit pixel lie in the order blue, green, red, hence GetBValue for
            // the first one.
            const bool onFace = inside[0] == GetBValue(face) && inside[1] == GetGValue(face) &&
                                inside[2] == GetRValue(face);
            // The first two slots keep their white ground; from slot 2 on white is replaced by the
            // button face colour.
            EXPECT_EQ(onFace, slot >= 2) << slot;
            EXPECT_EQ(bits[0], 0) << "black stays";
        }
        // The icon shows the very handle held in slot 2, not a copy, so the bitmap has to outlive
        // its use by the control.
        EXPECT_EQ(dlg->siteIcon.GetBitmap(), static_cast<HBITMAP>(dlg->bitmaps[2].GetSafeHandle()));
        user.Cancel();
    });
    dlg->DoModal();
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
}

}  // namespace
}  // namespace lanes_test
