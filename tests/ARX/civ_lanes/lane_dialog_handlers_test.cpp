// The lane dialog while the user works in it: vehicle rules, edits that
// recompute the preview, the check boxes' rules, OK and its refusals, the
// station pick and the dialog shown again.
#include <set>

#include "dialog_test_support.h"
#include "win/shell.h"

using vantor::win::ui::DialogUser;

namespace lanes_test {
namespace {

// The tests queue their answers first and then call DoModal, so a queued lambda runs while the
// modal dialog is open. Checks inside it see the live controls; checks after DoModal see what the
// dialog left behind. AllAnswered must be tested afterwards, because expectations in a lambda
// whose dialog never opened would not run and the test would pass empty.
class LaneDialogHandlers : public DialogTest {};

// The values the table shows, row by row.
std::vector<std::vector<std::wstring>> TableTexts(laneDlg& dlg)
{
    std::vector<std::vector<std::wstring>> rows;
    const int columns = dlg.wideningTable.GetHeaderCtrl()->GetItemCount();
    for (int row = 0; row < dlg.wideningTable.GetItemCount(); ++row) {
        rows.emplace_back();
        for (int column = 0; column < columns; ++column)
            rows.back().emplace_back(dlg.wideningTable.GetItemText(row, column));
    }
    return rows;
}

// The widenings of the dialog's inputs computed directly, with other lanes.
int ExpectedRowCount(LaneDialogInputs& in, int vehicleSet)
{
    // Computes into a list of its own, so the records the dialog filled stay untouched for the
    // comparison. Callers compare the row count, not the values.
    Widenings expected;
    ComputeLaneWidening(in.elements.get(), 0, vehicleSet, -1.0, in.left, in.right, in.startStation,
                        in.direction, in.designSpeed, expected.get());
    return expected.size();
}

TEST_F(LaneDialogHandlers, VehicleRules)
{
    struct Case {
        const wchar_t* standard;
        int vehicleCode;
        int click;
        std::set<int> checked;
        int vehicleSet;
    };
    // vehicleSet is a sum of bits, one per box. Under DEU 239 counts 1, 240 counts 2 and 245
    // counts 32, so 239 with 245 gives 33. Under CH, where 241 and 242 are hidden, 243 counts 4
    // and the sum with 239 is 5. The first case starts at 3, both bits set, and the click on a
    // third box must leave it at 3.
    const Case cases[] = {
        {L"DEU", 3, 241, {239, 240}, 3},   // at most two vehicles
        {L"DEU", 1, 239, {239}, 1},        // never none
        {L"DEU", 1, 245, {239, 245}, 33},  // a combination of two
        {L"A", 1, 240, {240}, 2},          // one vehicle only
        {L"RU", 1, 242, {242}, 8},
        {L"CH", 1, 243, {239, 243}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.standard) << " click " << c.click);
        StandardScope standard(c.standard);
        LaneDialogInputs in;
        in.vehicleCode = c.vehicleCode;
        auto dlg = in.Make();
        Driver().QueueDialog(214, [&](DialogUser& user) {
            user.Click(c.click);
            // Goes through the whole range of boxes, so a box that was wrongly left checked fails
            // as well as one that was wrongly cleared.
            for (int id = 239; id <= 246; ++id)
                EXPECT_EQ(user.Checked(id), c.checked.count(id) == 1) << id;
            EXPECT_EQ(dlg->vehicleSet, c.vehicleSet) << "read back for the preview";
            user.Cancel();
        });
        dlg->DoModal();
        EXPECT_TRUE(Driver().AllAnswered()) << Problems();
        Driver().Reset();
    }
}

TEST_F(LaneDialogHandlers, LaneWidthChangeRecomputesThePreview)
{
    StandardScope standard(L"DEU");
    LaneDialogInputs in;
    auto dlg = in.Make();
    Driver().QueueDialog(214, [&](DialogUser& user) {
        const auto before = TableTexts(*dlg);
        // ASSERT leaves the lambda, not the test. An empty table would make the later comparisons
        // of the table texts meaningless.
        ASSERT_FALSE(before.empty());
        user.Set(233, L"3.5004");  // not a change
        // The width is taken over when the focus leaves field 233, and the click on another
        // control does that. The field showed 3.5, and 0.0004 more must count as the same width,
        // without a recomputation.
        user.Click(274);
        EXPECT_FALSE(dlg->lanesChanged);
        EXPECT_EQ(TableTexts(*dlg), before);

        user.Set(233, L"4.25");
        user.Click(274);
        EXPECT_TRUE(dlg->lanesChanged);
        EXPECT_EQ(dlg->leftLanes[kLaneWidth][0], L"4.25");
        EXPECT_NE(TableTexts(*dlg), before) << "a wider lane widens less";
        user.Cancel();
    });
    dlg->DoModal();
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    // The dialog edits its own lane arrays, so the inputs still hold the old width and get the new
    // one here before the expected count is computed. The records in in.widenings are shared with
    // the dialog and keep the last preview even though it was cancelled.
    in.left[kLaneWidth][0] = L"4.25";
    EXPECT_EQ(in.widenings.size(), ExpectedRowCount(in, 1));
}

// A width that is not a positive number within reason is refused with a
// message, the field showing the old width again.
TEST_F(LaneDialogHandlers, AbsurdLaneWidthIsRefused)
{
    StandardScope standard(L"DEU");
    // -5 and 0 are not positive, abc is no number, 1e9 and 50.5 are too wide. 1e400 overflows a
    // double, and nan compares false with every bound, so a plain test against a lower and an
    // upper limit would let it through.
    for (const wchar_t* typed : {L"-5", L"0", L"abc", L"1e9", L"1e400", L"nan", L"50.5"}) {
        SCOPED_TRACE(std::string(typed, typed + std::wcslen(typed)));
        LaneDialogInputs in;
        auto dlg = in.Make();
        // The stored string and the text of the field are each compared with their own earlier
        // value, so the test does not depend on both being formatted alike.
        const std::wstring old = in.left[kLaneWidth][0].GetString();
        Driver().QueueScript("[message ok]\n");
        Driver().QueueDialog(214, [&](DialogUser& user) {
            const std::wstring shown = user.Text(233).GetString();
            user.Set(233, typed);
            user.Click(274);
            EXPECT_FALSE(dlg->lanesChanged);
            EXPECT_EQ(std::wstring(dlg->leftLanes[kLaneWidth][0].GetString()), old);
            EXPECT_EQ(std::wstring(user.Text(233).GetString()), shown);
            user.Cancel();
        });
        dlg->DoModal();
        EXPECT_TRUE(Driver().AllAnswered()) << Problems();
        Driver().Reset();
    }
}

TEST_F(LaneDialogHandlers, EditedTableIsRecomputedOnlyWhenTheUserAgrees)
{
    StandardScope standard(L"DEU");
    LaneDialogInputs in;
    auto dlg = in.Make();
    // The order of the answers matters: No goes to the question raised by the new design speed,
    // Yes to the one raised by the click on the vehicle box.
    Driver().QueueScript("[message no]\n[message yes]\n");
    Driver().QueueDialog(214, [&](DialogUser& user) {
        // Setting the cell text directly bypasses the cell editor, so the flag that an edit would
        // raise is set by hand. Without it the new speed would overwrite the table unasked.
        dlg->wideningTable.SetItemText(0, 2, L"9.999");
        dlg->tableEdited = true;
        user.Set(273, L"130");
        user.Click(274);
        EXPECT_EQ(dlg->designSpeed, 130.0);
        // The transition length follows the speed even when the table is kept: 0.1 * 130 * 7 =
        // 91.0, where the initial speed of 80 gives 56.0.
        EXPECT_EQ(user.Text(232), L"91.0");
        EXPECT_EQ(dlg->wideningTable.GetItemText(0, 2), L"9.999") << "No keeps the table";
        EXPECT_TRUE(dlg->tableEdited);

        user.Click(239);  // 239 stays checked; the preview is asked for again
        EXPECT_NE(dlg->wideningTable.GetItemText(0, 2), L"9.999");
        EXPECT_FALSE(dlg->tableEdited);
        user.Cancel();
    });
    dlg->DoModal();
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    ASSERT_EQ(Driver().Messages().size(), 2u);
    EXPECT_EQ(Driver().Messages()[0].text, L"*10120*");
    EXPECT_EQ(Driver().Messages()[0].caption, L"*10121*");
    EXPECT_EQ(Driver().Messages()[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
}

TEST_F(LaneDialogHandlers, KeepTheseValuesLocksTheParametersAndUnlocksTheCells)
{
    StandardScope standard(L"DEU");
    LaneDialogInputs in;
    auto dlg = in.Make();
    Driver().QueueDialog(214, [&](DialogUser& user) {
        user.ClickCell(226, 1, 2);
        EXPECT_EQ(user.Item(500), nullptr) << "computed values are not edited";
        // Box 238 switches computedWidenings off. From then on the inputs of the computation are
        // locked and the cells open for editing, so the two ways of setting a widening exclude
        // each other.
        user.Check(238, true);
        EXPECT_FALSE(dlg->computedWidenings);
        for (int id : {222, 236, 239, 240, 232, 273})
            EXPECT_FALSE(user.Enabled(id)) << id;
        user.ClickCell(226, 1, 2);
        ASSERT_NE(user.Item(500), nullptr);
        user.Type(L"0.5");
        user.Key(VK_RETURN);
        EXPECT_EQ(dlg->wideningTable.GetItemText(1, 2), L"0.5");
        EXPECT_TRUE(dlg->tableEdited);
        user.Ok();
    });
    EXPECT_EQ(dlg->DoModal(), IDOK);
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    EXPECT_FALSE(dlg->computedWidenings);
    EXPECT_EQ(dlg->result, laneDlg::kAccepted);
    // Guards the index 1 below; a shorter list must stop the test before it is read.
    ASSERT_GE(in.widenings.size(), 2);
    // Row 1 of the table is record 1, and column 2 is the first lane column. With a single left
    // lane that is leftValues[0].
    EXPECT_EQ(in.widenings[1].leftValues[0], 0.5) << "the kept value is in the records";
}

TEST_F(LaneDialogHandlers, DrawWideningsOffKeepsTheRows)
{
    StandardScope standard(L"DEU");
    LaneDialogInputs in;
    auto dlg = in.Make();
    Driver().QueueDialog(214, [&](DialogUser& user) {
        const auto rows = TableTexts(*dlg);
        user.Check(237, false);
        EXPECT_EQ(dlg->wideningTable.GetItemCount(), 0);
        EXPECT_FALSE(dlg->drawWidenings);
        for (int id : {218, 238, 226, 239, 232})
            EXPECT_FALSE(user.Enabled(id)) << id;
        // Only the table is emptied. The records stay, and that is why the same rows can be shown
        // again once the box is checked.
        EXPECT_EQ(in.widenings.size(), static_cast<int>(rows.size()));
        user.Check(237, true);
        EXPECT_EQ(TableTexts(*dlg), rows);
        EXPECT_TRUE(user.Enabled(226));
        user.Cancel();
    });
    dlg->DoModal();
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
}

TEST_F(LaneDialogHandlers, DisableLanes)
{
    StandardScope standard(L"DEU");
    LaneDialogInputs in;
    auto dlg = in.Make();
    Driver().QueueDialog(214, [&](DialogUser& user) {
        user.Check(271, true);
        for (int id : {233, 234, 217, 226, 237, 274, 290, 220})
            EXPECT_FALSE(user.Enabled(id)) << id;
        // OK, Cancel, help and the box itself must stay usable, or the user could neither leave
        // the dialog nor turn the lanes on again.
        for (int id : {1, 2, 231, 271})
            EXPECT_TRUE(user.Enabled(id)) << id;
        user.Check(271, false);
        for (int id : {233, 226, 239, 290, 219})
            EXPECT_TRUE(user.Enabled(id)) << id;
        user.Check(271, true);
        user.Ok();
    });
    EXPECT_EQ(dlg->DoModal(), IDOK);
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    EXPECT_FALSE(dlg->lanesEnabled);
    // No width was edited here; switching the lanes off counts as a change by itself.
    EXPECT_TRUE(dlg->lanesChanged);
}

TEST_F(LaneDialogHandlers, OkRefusesNameClashesAndBadLayerNames)
{
    StandardScope standard(L"DEU");
    LaneDialogInputs in;
    // The clashing alignment lies in Sued while the dialog ends with site Nord, so names are
    // compared across sites. The proposed name is the alignment's own, Achse 1, and the lane R1
    // would make it Achse 1 - R1.
    in.sites.Add(L"Sued", {L"Achse 1 - R1"});
    auto dlg = in.Make();
    Driver().QueueScript("[message ok]\n[message ok]\n");
    Driver().QueueDialog(214, [&](DialogUser& user) {
        user.Check(274, true);
        user.Ok();
        EXPECT_TRUE(user.IsOpen()) << "an alignment Achse 1 - R1 exists";
        // The new name removes the first reason for a refusal, so the second OK can fail on the
        // layer name alone and each refusal is tied to its own message.
        user.Set(279, L"Achse 1 neu");
        user.Set(217, L"Fahr*bahn");
        user.Hover(217);
        EXPECT_EQ(dlg->toolTip.ShownText(), L"Fahr*bahn") << "the tip follows the typed text";
        user.Ok();
        EXPECT_TRUE(user.IsOpen()) << "not a layer name";
        // The member already holds the refused text while the dialog is still open. It is fit for
        // use once DoModal has returned IDOK.
        EXPECT_EQ(dlg->leftLaneLayer, L"Fahr*bahn");
        user.Select(217, L"Fahrbahn");
        user.Hover(217);
        EXPECT_EQ(dlg->toolTip.ShownText(), L"Fahrbahn");
        user.Ok();
    });
    EXPECT_EQ(dlg->DoModal(), IDOK);
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    ASSERT_EQ(Driver().Messages().size(), 2u);
    EXPECT_EQ(Driver().Messages()[0].text, L"*10137*");
    EXPECT_EQ(Driver().Messages()[1].text, L"*9006*");
    // The mask compares the icon bits alone and leaves the buttons and other flags of the message
    // box open.
    EXPECT_EQ(Driver().Messages()[1].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(dlg->result, laneDlg::kAccepted);
    EXPECT_TRUE(dlg->lanesAsAlignments);
    EXPECT_EQ(dlg->laneAlignmentName, L"Achse 1 neu");
    EXPECT_EQ(dlg->siteName, L"Nord");
    EXPECT_EQ(dlg->rightLaneLayer, L"Fahrbahn");
    EXPECT_EQ(dlg->hatchLayer, L"Schraffur");
    EXPECT_EQ(dlg->alignmentStyle, L"Standard");
}

TEST_F(LaneDialogHandlers, StationPickEndsWithResultTwoAndTheDialogShowsAgain)
{
    StandardScope standard(L"DEU");
    LaneDialogInputs in;
    auto dlg = in.Make();
    // Control 224 is hidden when the dialog opens under DEU, so the click is sent to it with
    // SendClick instead of user.Click.
    Driver().QueueDialog(214, [&](DialogUser& user) { SendClick(user, 224); });
    // A station pick also ends with IDOK. A caller has to look at result to tell it from an
    // accepted dialog.
    ASSERT_EQ(dlg->DoModal(), IDOK);
    EXPECT_EQ(dlg->result, laneDlg::kPickStation);
    EXPECT_EQ(dlg->leftLaneLayer, L"Fahrbahn");
    const int rows = in.widenings.size();
    ASSERT_GE(rows, 2);

    // What the lane run does with the picked station before it shows the dialog again.
    auto* picked = new traz;
    picked->arcIndex = -1;
    picked->elementIndex = 0;
    picked->station = 1050.0;
    // The new record gets as many values on each side as its neighbour, so that each lane column
    // has a value in the inserted row.
    for (int i = 0; i < in.widenings[0].leftValues.length(); ++i)
        picked->leftValues.append(0.0);
    for (int i = 0; i < in.widenings[0].rightValues.length(); ++i)
        picked->rightValues.append(0.0);
    in.widenings.get()->InsertAt(1, picked);
    dlg->currentStation = 1050.0;
    // The flag makes the set-up ask before it recomputes. Unset, the inserted record would be
    // replaced by computed rows.
    dlg->tableEdited = true;

    // Keep the edited table: the set-up asks once for the keep-values check
    // box and once more when the draw-widenings rule applies it again.
    Driver().QueueScript("[message no]\n[message no]\n");
    Driver().QueueDialog(214, [&](DialogUser& user) {
        EXPECT_EQ(dlg->wideningTable.GetItemCount(), rows + 1);
        // The row is found by currentStation: the picked record at 1050.0 was inserted at index 1,
        // so the mark stands there.
        EXPECT_EQ(dlg->wideningTable.GetSelectionMark(), 1);
        EXPECT_EQ(dlg->wideningTable.GetItemText(1, 0), L"1+050.000");
        user.Ok();
    });
    EXPECT_EQ(dlg->DoModal(), IDOK);
    EXPECT_EQ(dlg->result, laneDlg::kAccepted);
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    EXPECT_EQ(in.widenings.size(), rows + 1);
}

TEST_F(LaneDialogHandlers, HelpAndTheStandardsSheet)
{
    StandardScope standard(L"DEU");
    LaneDialogInputs in;
    auto dlg = in.Make();
    // Clears calls logged earlier, since exactly one help call is expected below.
    vantor::win::ClearCallLog();
    Driver().QueueDialog(214, [&](DialogUser& user) {
        user.Click(231);
        // The sheet is modal inside the dialog, so its handler has to be queued before the click
        // on 220, which returns when the sheet has closed.
        Driver().QueueDialog(230, [&](DialogUser& sheet) {
            EXPECT_EQ(sheet.Caption(), L"Dialog");
            auto* picture = static_cast<CStatic*>(sheet.Item(216));
            BITMAP info{};
            ASSERT_NE(picture->GetBitmap(), nullptr);
            CBitmap::FromHandle(picture->GetBitmap())->GetBitmap(&info);
            EXPECT_EQ(info.bmWidth, 448);
            sheet.Ok();
        });
        user.Click(220);
        // Checked after the sheet has closed: the resource handle in force must again be that of
        // the lanes, or later resources would be loaded from the wrong module.
        EXPECT_EQ(AfxGetResourceHandle(), LanesResourceHandle()) << "pushed and popped";
        user.Cancel();
    });
    dlg->DoModal();
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    const auto calls = vantor::win::HtmlHelpCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].topic, L"/project-resources/C3D_011_003.html");
}

TEST_F(LaneDialogHandlers, AnsweredByADialogScript)
{
    StandardScope standard(L"DEU");
    LaneDialogInputs in;
    auto dlg = in.Make();
    // The block a vantor script writes after CIV_LANES.
    Driver().QueueScript(
        "[dialog 214]\n"
        "set 234 3.25\n"
        "check 240 1\n"
        "select 217 0\n"
        "check 290 0\n"
        "cell 226 1 2\n"
        "ok\n");
    // The cell line of the script clicks a computed cell, which opens no editor, so
    // computedWidenings stays true and tableEdited false. Box 240 adds 2 to the 1 of the box
    // checked at the start, which gives vehicle set 3.
    EXPECT_EQ(dlg->DoModal(), IDOK);
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    EXPECT_EQ(dlg->result, laneDlg::kAccepted);
    EXPECT_EQ(dlg->rightLanes[kLaneWidth][0], L"3.25");
    EXPECT_TRUE(dlg->lanesChanged);
    EXPECT_EQ(dlg->vehicleSet, 3);
    EXPECT_EQ(dlg->leftLaneLayer, L"0");
    EXPECT_FALSE(dlg->hatchLanes);
    EXPECT_TRUE(dlg->computedWidenings);
    EXPECT_FALSE(dlg->tableEdited);
    in.right[kLaneWidth][0] = L"3.25";
    EXPECT_EQ(in.widenings.size(), ExpectedRowCount(in, 3)) << "the records as last previewed";
}

}  // namespace
}  // namespace lanes_test
