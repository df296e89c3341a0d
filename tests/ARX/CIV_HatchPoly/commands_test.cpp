// The create, edit and delete commands: what they store, replace and erase.

#include "slanted_curve.h"
#include "acad/dbcircle.h"
#include "acad/dbpolyline.h"
#include "hatch_commands.h"
#include "hatchpoly_msg.h"
#include "plugin_fixture.h"

using vantor::win::ui::DialogUser;
using namespace hatch_plugin_test;

namespace {

class HatchCommands : public PluginTest {
protected:
    // The handles of the entities that record n lists as drawn. Read them before an edit or a
    // delete, because the record goes away with its hatching.
    static std::vector<CString> Drawn(int n) { return Split(Text(n, hatch_key::kHandles)); }
    // The search goes on one character after each hit, so overlapping hits count: "aa" is found
    // twice in "aaa". An empty part is found at every position, three times in "ab", so a message
    // without text does not pass for one that was never printed.
    static size_t Count(const std::wstring& text, const CString& part)
    {
        size_t n = 0;
        for (size_t at = text.find(part.GetString()); at != std::wstring::npos; at = text.find(part.GetString(), at + 1))
            ++n;
        return n;
    }
    // The message without its line breaks, so that a search in the transcript depends on the words
    // alone.
    static CString Prompt(int number)
    {
        CString text = GetMsg('D', number);
        text.Replace(L"\n", L"");
        return text;
    }
};

TEST_F(HatchCommands, CancelStoresNothing)
{
    Driver().QueueDialog(200, [](DialogUser& u) { u.Cancel(); });
    EXPECT_EQ(HatchCommand(0), -1);
    EXPECT_TRUE(Records().empty());
    // Cancelling must not leave settings behind for the next run either.
    KeluaXrecord lastUsed(LastUsedName(kHatchName), AcDb::kForRead);
    EXPECT_FALSE(lastUsed.HasValue(hatch_key::kBoundaryType));
}

TEST_F(HatchCommands, DialogThatCannotBeShownEndsAsCancel)
{
    // The plug-in's resources without the settings dialog.
    vantor::win::ui::RegisterResourceModule(L"CIV_HatchPoly_res", "");
    // The same code as for Cancel, and nothing stored.
    EXPECT_EQ(HatchCommand(0), -1);
    EXPECT_TRUE(Records().empty());
}

// Settings left by older software with a spacing that draws nothing: the
// spacing is named with its record and key, and the default is shown and
// drawn, never a run that ends in "invalid settings".
TEST_F(HatchCommands, OlderSpacingThatDrawsNothingIsNamedAndTheDefaultUsed)
{
    const CString upper = Line({0, 10}, {20, 10});
    const CString lower = Line({0, 0}, {20, 0});
    KeluaXrecord older(L"KELUA_QZ", AcDb::kForWrite);
    ASSERT_TRUE(older.Set(L"FC_FILLCLR", 1, CString(L"3")));
    // Zero lies outside the accepted range, which starts above 0.
    ASSERT_TRUE(older.Set(L"FC_DELTA", 1, CString(L"0")));
    // Picking an edge closes the dialog and opens it again, so one command needs three answers:
    // one click for each edge, then the final one. The two inputs set below are used up in the
    // same order.
    Driver().QueueDialog(200, [](DialogUser& u) { u.Click(241); });
    Driver().QueueDialog(200, [](DialogUser& u) { u.Click(242); });
    Driver().QueueDialog(200, [](DialogUser& u) {
        EXPECT_EQ(u.Text(206), L"2.0");
        u.Ok();
    });
    vantor::host::setInput({L"#" + std::wstring(upper), L"#" + std::wstring(lower)});
    vantor::host::clearTranscript();
    EXPECT_EQ(HatchCommand(0), 0);
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    EXPECT_FALSE(Records().empty());
    const std::wstring said = vantor::host::transcript();
    // Exactly once, although the dialog is shown three times.
    EXPECT_EQ(Count(said, L"W\u00f6rterbuch KELUA_QZ, FC_DELTA \"0\": keine Zahl \u00fcber 0 bis 1e+06; es gilt 2.0."),
              1u)
        << std::string(said.begin(), said.end());
    EXPECT_EQ(Count(said, GetMsg('D', 10037)), 0u);
}

TEST_F(HatchCommands, ADensityForMoreThanAHundredThousandLinesIsSaidOnTheCommandLine)
{
    const CString upper = Line({0, 10}, {20, 10});
    const CString lower = Line({0, 0}, {20, 0});
    Driver().QueueDialog(200, [](DialogUser& u) { u.Click(241); });
    Driver().QueueDialog(200, [](DialogUser& u) { u.Click(242); });
    Driver().QueueDialog(200, [](DialogUser& u) {
        // A number above 0, so it is accepted as a spacing, but on an edge 20 long it would mean
        // 20 / 1e-7 = 200 million lines.
        u.Set(206, L"1e-7");
        u.Ok();
    });
    vantor::host::setInput({L"#" + std::wstring(upper), L"#" + std::wstring(lower)});
    vantor::host::clearTranscript();
    EXPECT_EQ(HatchCommand(0), 2);
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    EXPECT_TRUE(Records().empty());
    EXPECT_EQ(Count(vantor::host::transcript(), GetMsg('D', 10038)), 1u) << vantor::host::transcript();
    // The refusal has its own message; the general one must not appear beside it.
    EXPECT_EQ(Count(vantor::host::transcript(), GetMsg('D', 10037)), 0u);
}

TEST_F(HatchCommands, EditReplacesTheHatchingUnderTheLowestFreeNumber)
{
    // Strips 10 high with 20 between them: the second lies between y 30 and y 40.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Build(Line({0, 10.0 + 30 * i}, {20, 10.0 + 30 * i}), Line({0, 30.0 * i}, {20, 30.0 * i})), 0);
    const std::vector<CString> old = Drawn(3);
    // Read now, since record 3 no longer exists after the edit.
    const CString upper = Text(3, hatch_key::kEdgesUp);
    Driver().QueueDialog(200, [](DialogUser& u) {
        EXPECT_FALSE(u.Enabled(231)) << "an edge hatching stays one";
        EXPECT_EQ(u.Text(224), L" 1");
        u.Set(206, L"5");
        u.Ok();
    });
    vantor::host::setInput({L"#" + std::wstring(old[0])});
    EditHatchCommand();
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    // The new hatching got 4 because 3 was still taken when it was stored; the old record went
    // afterwards.
    EXPECT_EQ(Records(), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(LiveCount(old), 0);
    // The edit keeps the edges and changes only the spacing.
    EXPECT_EQ(Text(4, hatch_key::kEdgesUp), upper);
    EXPECT_EQ(Text(4, hatch_key::kDensity), L"5");
    // Each handle in the new record has to lead to a living entity.
    EXPECT_EQ(LiveCount(Drawn(4)), int(Drawn(4).size()));
}

TEST_F(HatchCommands, EditOfAFourPointHatchingReplacesItsHolder)
{
    ASSERT_EQ(BuildFourPoints({{0, 10}, {20, 10}, {20, 0}, {0, 0}}), 0);
    // Remembered to show later that the new hatching has a holder of its own and does not reuse
    // this one.
    const CString holder = Text(1, hatch_key::kPointsHolder);
    const std::vector<CString> old = Drawn(1);
    Driver().QueueDialog(200, [](DialogUser& u) {
        EXPECT_FALSE(u.Enabled(230)) << "a four-point hatching stays one";
        EXPECT_EQ(u.Text(226), L" 4");
        u.Click(221);  // now cut
        u.Ok();
    });
    // Any entity of the hatching will do for the pick, here the second one drawn.
    vantor::host::setInput({L"#" + std::wstring(old[1])});
    EditHatchCommand();
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    ASSERT_EQ(Records(), std::vector<int>{2});
    EXPECT_EQ(LiveCount(old), 0) << "the old holder went with its hatching";
    const CString replaced = Text(2, hatch_key::kPointsHolder);
    EXPECT_NE(replaced, holder);
    // The new holder needs its reactor too, or later changes to it would go unnoticed.
    EXPECT_TRUE(Watched(replaced));
    EXPECT_EQ(Text(2, hatch_key::kHatchType), L"CUT");
    EXPECT_EQ(LiveCount(Drawn(2)), int(Drawn(2).size()));
}

TEST_F(HatchCommands, EditCancelledKeepsTheHatching)
{
    ASSERT_EQ(Build(Line({0, 10}, {20, 10}), Line({0, 0}, {20, 0})), 0);
    const std::vector<CString> old = Drawn(1);
    Driver().QueueDialog(200, [](DialogUser& u) { u.Cancel(); });
    vantor::host::setInput({L"#" + std::wstring(old.back())});
    EditHatchCommand();
    EXPECT_EQ(Records(), std::vector<int>{1});
    // The old hatching may only be erased once the dialog ends with OK.
    EXPECT_EQ(LiveCount(old), int(old.size()));
}

TEST_F(HatchCommands, PicksThatFindNoHatchingAskAgain)
{
    const CString edge = Line({0, 10}, {20, 10});
    ASSERT_EQ(Build(edge, Line({0, 0}, {20, 0})), 0);
    vantor::host::clearTranscript();
    // Enter, a point into nothing, an edge (no hatching drew it), Escape.
    vantor::host::setInput({L"", L"500,500", L"#" + std::wstring(edge), L"*cancel*"});
    DeleteHatchCommand();
    // One prompt for each input: the first, and one more after each of the three picks that found
    // nothing. Escape answers the fourth and ends the command.
    EXPECT_EQ(Count(vantor::host::transcript(), Prompt(10025)), 4u) << vantor::host::transcript();
    EXPECT_EQ(Records(), std::vector<int>{1});
    // All inputs were read, so the command did not stop at an earlier one.
    EXPECT_EQ(vantor::host::pendingInput(), 0u);
}

TEST_F(HatchCommands, DeleteTakesRecordAndEntitiesButNotTheEdges)
{
    const CString upper = Line({0, 10}, {20, 10});
    const CString lower = Line({0, 0}, {20, 0});
    ASSERT_EQ(Build(upper, lower), 0);
    ASSERT_EQ(BuildFourPoints({{50, 10}, {70, 10}, {70, 0}, {50, 0}}), 0);
    const std::vector<CString> first = Drawn(1), second = Drawn(2);
    // One pick for each of the two commands below, the first on the edge hatching, the second on
    // the four-point one.
    vantor::host::setInput({L"#" + std::wstring(first[1]), L"#" + std::wstring(second[0])});
    DeleteHatchCommand();
    DeleteHatchCommand();
    EXPECT_TRUE(Records().empty());
    EXPECT_EQ(LiveCount(first) + LiveCount(second), 0) << "the four-point holder is the hatching's own";
    EXPECT_TRUE(Alive(upper));
    EXPECT_TRUE(Alive(lower));
    // Their reactors stay and find nothing when the edges change.
    Move(upper, 0, 1);
    EXPECT_TRUE(Records().empty());
}

}  // namespace

TEST_F(HatchCommands, PickedEdgesThatCannotServeAreNamed)
{
    const CString circle = Add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 5.0));
    // An arc in a slanted plane is an ellipse seen from above: no edge.
    const CString notInPlan = Add(vantor::test::newSlantedArcPolyline());
    // A refused pick does not end the command: the dialog returns after each one, and the -1 below
    // comes from the Cancel in the third.
    Driver().QueueDialog(200, [](DialogUser& u) { u.Click(241); });
    Driver().QueueDialog(200, [](DialogUser& u) { u.Click(242); });
    Driver().QueueDialog(200, [](DialogUser& u) { u.Cancel(); });
    vantor::host::setInput({L"#" + std::wstring(circle), L"#" + std::wstring(notInPlan)});
    vantor::host::clearTranscript();
    EXPECT_EQ(HatchCommand(0), -1);
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    CString refusedCircle, refusedSlanted;
    // The message takes the kind of entity and its handle, so the user can tell which pick was
    // refused.
    refusedCircle.Format(GetMsg('D', 10041).GetString(), L"CIRCLE", circle.GetString());
    refusedSlanted.Format(GetMsg('D', 10042).GetString(), L"LWPOLYLINE", notInPlan.GetString());
    EXPECT_EQ(Count(vantor::host::transcript(), refusedCircle), 1u) << vantor::host::transcript();
    // The slanted polyline has a message of its own: its kind is accepted as an edge, but its
    // position in space is not.
    EXPECT_EQ(Count(vantor::host::transcript(), refusedSlanted), 1u) << vantor::host::transcript();
    EXPECT_TRUE(Records().empty());
}
