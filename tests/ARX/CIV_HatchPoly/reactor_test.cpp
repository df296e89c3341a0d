// The rebuilding reactor: changed edges rebuild their hatchings once each,
// erased edges leave the lists, a hatching without a whole list goes.

#include "acad/hostsession.h"
#include "dxf_filing.h"
#include "plugin_fixture.h"
#include "reactor_switches.h"

using namespace hatch_plugin_test;

namespace {

// Each test builds hatchings, changes an edge once and then compares records, entities and the
// notifier's counter. A rebuild shows in two ways: the entities drawn before are erased, and the
// record has moved to another number, because the new one is written while the old number is still
// taken.
class HatchReactor : public PluginTest {
protected:
    // The records' drawn entities, record by record.
    static std::vector<CString> Drawn(int n) { return Split(Text(n, hatch_key::kHandles)); }
    // Writes the drawing's own switch for automatic rebuilding. It is a text: "0" stops rebuilds,
    // while a missing entry or another text such as "off" leaves them running.
    static void SetSwitch(const wchar_t* text)
    {
        KeluaXrecord sw(kSlopeFamily, AcDb::kForWrite);
        ASSERT_TRUE(sw.Set(L"AUTOMATION_REACTOR", 1, CString(text)));
    }
};

TEST_F(HatchReactor, MovedEdgeOfTwoHatchingsRebuildsEachOnce)
{
    const CString upper = Line({0, 10}, {20, 10});
    ASSERT_EQ(Build(upper, Line({0, 0}, {20, 0})), 0);
    // The density is what tells the two hatchings apart later, since their record numbers change:
    // the first has the default 2.0, this one 4.0.
    ASSERT_EQ(Build(upper, Line({0, 0}, {20, -4}), 0, L"4.0"), 0);
    const std::vector<CString> first = Drawn(1), second = Drawn(2);

    Move(upper, 0, 1);

    // Record 1 went to 3, then record 2 to the freed 1; a pass that went on
    // at 3 would meet its own rebuild and move it on to 2.
    EXPECT_EQ(Records(), (std::vector<int>{1, 3}));
    EXPECT_EQ(LiveCount(first) + LiveCount(second), 0);
    EXPECT_EQ(Text(3, hatch_key::kDensity), L"2.0");
    EXPECT_EQ(Text(1, hatch_key::kDensity), L"4.0");
    for (int n : {1, 3}) {
        EXPECT_EQ(Text(n, hatch_key::kEdgesUp), upper);
        for (const CString& h : Drawn(n))
            EXPECT_TRUE(Alive(h));
    }
    // The last-used settings are those of the hatching rebuilt last.
    EXPECT_EQ(Text(LastUsedName(kHatchName), hatch_key::kDensity), L"4.0");
    // Rebuilding must hand the flag back as it found it, or the next edit of an edge would go
    // unnoticed.
    EXPECT_EQ(g_reactorsEnabled, 1);
}

TEST_F(HatchReactor, SwitchOffLeavesHatchingsAsTheyAre)
{
    struct Case {
        const wchar_t* text;  // null: no switch at all
        bool rebuilt;
    };
    for (const Case& c : {Case{L"0", false}, Case{L"1", true}, Case{L"off", true}, Case{nullptr, true}}) {
        SCOPED_TRACE(c.text ? c.text : L"(none)");
        // Every case needs a fresh drawing, as the switch and the records are stored in it. The
        // first pass takes down what gtest set up, and gtest takes down the last one.
        TearDown();
        SetUp();
        if (c.text)
            SetSwitch(c.text);
        const CString upper = Line({0, 10}, {20, 10});
        ASSERT_EQ(Build(upper, Line({0, 0}, {20, 0})), 0);
        const std::vector<CString> before = Drawn(1);
        Move(upper, 0, 1);
        // Without a rebuild all the old entities must still be there; with one, none of them.
        EXPECT_EQ(LiveCount(before), c.rebuilt ? 0 : int(before.size()));
        // Only the count is checked, because the number differs: an untouched hatching stays at 1
        // and a rebuilt one moves to 2.
        EXPECT_EQ(Records().size(), 1u);
    }
}

TEST_F(HatchReactor, ErasedUpperEdgeOfTwoLeavesOneAndRebuilds)
{
    const CString a = Line({0, 10}, {10, 10});
    const CString b = Line({10, 10}, {20, 10});
    // Two handles joined by a semicolon form one upper edge list, so the list is still usable
    // after one of them goes.
    ASSERT_EQ(Build(a + L";" + b, Line({0, 0}, {20, 0})), 0);
    const std::vector<CString> before = Drawn(1);

    Erase(a);

    // Asserted before the first entry is read, since indexing an empty vector would be undefined.
    // The number itself is left open.
    ASSERT_EQ(Records().size(), 1u);
    const int n = Records()[0];
    EXPECT_EQ(Text(n, hatch_key::kEdgesUp), b);
    EXPECT_EQ(LiveCount(before), 0);
    EXPECT_GT(LiveCount(Drawn(n)), 0);
}

TEST_F(HatchReactor, ErasedOnlyLowerEdgeTakesHatchingAndRecord)
{
    const CString lower = Line({0, 0}, {20, 0});
    const CString upper = Line({0, 10}, {20, 10});
    ASSERT_EQ(Build(upper, lower), 0);
    const std::vector<CString> drawn = Drawn(1);
    const int counter = NotifierCounter();
    // Empties the transcript so that the search below sees only what the erasure says.
    vantor::host::clearTranscript();

    Erase(lower);

    EXPECT_TRUE(Records().empty());
    EXPECT_EQ(LiveCount(drawn), 0);
    EXPECT_TRUE(Alive(upper));
    // The count falls by one for the erased lower edge; the upper edge is still there.
    EXPECT_EQ(NotifierCounter(), counter - 1);
    // Named once, with its record, its entities and the erased edge.
    const std::wstring said = vantor::host::transcript();
    const std::wstring named = L"CIV_HATCHPOLY_1 mit ihren " + std::to_wstring(drawn.size()) + L" Objekten";
    // The first and the last find agree when the text occurs once, but also when it is absent, as
    // both are then npos. The next check rules that out.
    EXPECT_EQ(said.find(named), said.rfind(named)) << said;
    EXPECT_NE(said.find(named), std::wstring::npos) << said;
    EXPECT_NE(said.find(L"untere Kante ist gel\u00f6scht: " + std::wstring(lower.GetString())), std::wstring::npos)
        << said;
}

TEST_F(HatchReactor, ErasedEdgeOfTwoRewritesEachListFromItsOwnHandles)
{
    const CString shared = Line({0, 10}, {10, 10});
    const CString ownA = Line({10, 10}, {20, 10});
    const CString ownB = Line({10, 10}, {20, 12});
    SetSwitch(L"0");  // the lists alone, without rebuilds
    ASSERT_EQ(Build(shared + L";" + ownA, Line({0, 0}, {20, 0})), 0);
    // The shared edge is first in one list and last in the other, so removing it is tried at both
    // ends, and neither list may keep a stray semicolon.
    ASSERT_EQ(Build(ownB + L";" + shared, Line({0, -1}, {20, -1})), 0);

    Erase(shared);

    // With rebuilding off the records keep their numbers, so 1 and 2 can be read directly.
    EXPECT_EQ(Text(1, hatch_key::kEdgesUp), ownA);
    EXPECT_EQ(Text(2, hatch_key::kEdgesUp), ownB);
}

TEST_F(HatchReactor, UneraseOnlyCounts)
{
    const CString lower = Line({0, 0}, {20, 0});
    ASSERT_EQ(Build(Line({0, 10}, {20, 10}), lower), 0);
    SetSwitch(L"0");
    Erase(lower);  // record 1 goes with its only lower edge
    ASSERT_TRUE(Records().empty());
    // A second hatching gives the last-used record new edges. It takes number 1, freed by the
    // first, so a record brought back by mistake would show up as a further number.
    ASSERT_EQ(Build(Line({0, 30}, {20, 30}), Line({0, 20}, {20, 20})), 0);
    const CString lastUsed = Text(LastUsedName(kHatchName), hatch_key::kEdgesDown);
    const int counter = NotifierCounter();

    AcDbEntity* entity = nullptr;
    // The last argument allows an erased object to be opened; without it the call would fail.
    // Passing false to erase below then brings the edge back.
    ASSERT_EQ(acdbOpenObject(entity, ObjectOfHandle(lower), AcDb::kForWrite, true), Acad::eOk);
    entity->erase(false);
    entity->close();

    // The counter rises again for the returned edge, but the hatching that went with it is not
    // restored and the last-used settings stay.
    EXPECT_EQ(NotifierCounter(), counter + 1);
    EXPECT_EQ(Records(), std::vector<int>{1});
    EXPECT_EQ(Text(LastUsedName(kHatchName), hatch_key::kEdgesDown), lastUsed);
}

TEST_F(HatchReactor, MovedFourPointHolderRebuildsAndSurvives)
{
    ASSERT_EQ(BuildFourPoints({{0, 10}, {20, 10}, {20, 0}, {0, 0}}), 0);
    const CString holder = Text(1, hatch_key::kPointsHolder);
    ASSERT_FALSE(holder.IsEmpty());
    ASSERT_TRUE(Watched(holder));
    std::vector<CString> before = Drawn(1);
    // The holder is one of the drawn entities itself, so a rebuild that erased its whole old list
    // would erase the polyline being edited. The assertion also makes the later removal from the
    // list valid.
    ASSERT_NE(std::find(before.begin(), before.end(), holder), before.end());

    // Drags the corner (20, 10) out to (30, 10), as a grip edit would, in place on the holder.
    Change(holder, [](AcDbEntity* e) { static_cast<AcDbPolyline*>(e)->setPointAt(1, AcGePoint2d(30, 10)); });

    ASSERT_EQ(Records(), std::vector<int>{2});
    EXPECT_TRUE(Alive(holder)) << "the holder just edited stays";
    const std::vector<CString> after = Drawn(2);
    EXPECT_NE(std::find(after.begin(), after.end(), holder), after.end());
    EXPECT_EQ(LiveCount(after), int(after.size()));
    // Takes the surviving holder out of the old list; what remains is the old hatching proper, and
    // all of it must be gone.
    before.erase(std::find(before.begin(), before.end(), holder));
    EXPECT_EQ(LiveCount(before), 0);
}

TEST_F(HatchReactor, AttachingKeepsTheCallersFlag)
{
    const CString edge = Line({0, 0}, {1, 1});
    // Both states are tried, because attaching switches rebuilding off for its own write and must
    // then restore what the caller had, not simply switch it on.
    for (int flag : {0, 1}) {
        g_reactorsEnabled = flag;
        EXPECT_TRUE(AttachNotifierByHandle(edge));
        EXPECT_EQ(g_reactorsEnabled, flag);
    }
    EXPECT_TRUE(Watched(edge));
    // No entity in this small drawing has that handle, so there is nothing to attach to and the
    // call reports failure.
    EXPECT_FALSE(AttachNotifierByHandle(L"FFFFF"));
}

TEST_F(HatchReactor, SolidOnlyHatchingsAreWatchedAndRebuilt)
{
    const CString upper = Line({0, 10}, {20, 10});
    const CString lower = Line({0, 0}, {20, 0});
    CHatchPoly& hatch = TheHatch();
    hatch.copyFromDCT_LDD();
    hatch.m_holderHandlesEdgesUp = upper;
    hatch.m_holderHandlesEdgesDown = lower;
    // With pattern lines off and the solid fill on, this checks that attaching the notifier does
    // not hang on lines being drawn.
    hatch.m_patternLines = 0;
    hatch.m_patternSolid = 1;
    ASSERT_EQ(hatch.createHatchPoly(), 0);
    EXPECT_TRUE(Watched(upper));
    EXPECT_TRUE(Watched(lower));
    const std::vector<CString> before = Drawn(1);
    Move(lower, 0, -1);
    EXPECT_EQ(LiveCount(before), 0);
    EXPECT_EQ(Records(), std::vector<int>{2});
}

TEST_F(HatchReactor, NotifierKeepsItsCounterThroughDxf)
{
    ASSERT_EQ(Build(Line({0, 10}, {20, 10}), Line({0, 0}, {20, 0})), 0);
    const int counter = NotifierCounter();
    // One count for each of the two edges. Fixing the value here keeps the comparison after
    // reloading from passing on two zeros.
    ASSERT_EQ(counter, 2);
    const std::string path = vantor::test::outputPath("hatch_notifier.dxf");
    ASSERT_EQ(Db()->dxfOut(vantor::test::wide(path).c_str()), Acad::eOk);
    // The first argument leaves the database empty, as reading a file into it requires, and the
    // second keeps it apart from the current document.
    AcDbDatabase reloaded(false, true);
    ASSERT_EQ(reloaded.dxfIn(vantor::test::wide(path).c_str()), Acad::eOk);
    AcDbObject* object = nullptr;
    ASSERT_EQ(acdbOpenObject(object, FindNotifier(&reloaded, KELUACIV_HatchPolyReactor::kKey), AcDb::kForRead),
              Acad::eOk);
    ASSERT_NE(KELUACIV_HatchPolyReactor::cast(object), nullptr);
    EXPECT_EQ(KELUACIV_HatchPolyReactor::cast(object)->counter(), counter);
    object->close();
}

}  // namespace
