// The island notifiers: which changes of a watched curve rebuild which
// islands, what a rebuild erases, the switches that keep them still, the
// counter, and the notifiers' filing through a saved drawing.

#include <functional>

#include <gtest/gtest.h>

#include "KeluaXrecord.h"
#include "acad/acdocman.h"
#include "acad/aced.h"
#include "acad/dbline.h"
#include "acad/hostsession.h"
#include "dxf_filing.h"
#include "island_dialog.h"
#include "island_drawing.h"
#include "island_pick.h"
#include "island_reactors.h"
#include "island_record.h"
#include "islands_test_support.h"
#include "reactor_switches.h"

namespace {

using namespace islands_test;

// The command table takes a plain function, which cannot carry a test's locals, so the body waits
// here. A test must set it before it runs ISLANDSTEP.
std::function<void()> g_commandBody;
void RunCommandBody() { g_commandBody(); }

// Replaces the build step by one that merely notes its arguments, so the tests see which islands
// the notifiers want rebuilt without building any. Erasing the old auxiliaries is still done by
// the real code.
class IslandReactors : public IslandDrawingTest {
protected:
    void SetUp() override
    {
        IslandDrawingTest::SetUp();
        RegisterIslandReactors();
        acedRegCmds->addCommand(L"VTEST_ISLANDS", L"ISLANDSTEP", L"ISLANDSTEP", ACRX_CMD_MODAL, RunCommandBody);
        // The step captures this fixture, so TearDown has to reset the table before the fixture is
        // gone. The result is 0 for success unless a test sets buildResult_.
        IslandStepTable().build = [this](CPropertySheetIslands&, int type, int create, const AcDbHandle& main) {
            builds_.push_back({type, create, main});
            return buildResult_;
        };
    }
    void TearDown() override
    {
        ResetIslandSteps();
        acedRegCmds->removeGroup(L"VTEST_ISLANDS");
        IslandDrawingTest::TearDown();
        // Last of all, so that the notifier classes stay registered while the base fixture is torn
        // down.
        UnregisterIslandReactors();
    }

    struct Build {
        int type, create;
        AcDbHandle main;
    };

    // A straight polyline, 100 long, at height y. release() hands it over to the drawing.
    AcDbObjectId Curve(double y) { return Add(Polyline({{-50, y, 0}, {50, y, 0}}).release()); }

    // An island's main element with one tagged auxiliary, its type's keys
    // naming the curves.
    AcDbObjectId Island(int type, AcDbObjectId a, AcDbObjectId b = AcDbObjectId())
    {
        const AcDbObjectId main = Add(Polyline({{0, 0, 0}, {5, 5, 0}}).release());
        // The list of the island's handles starts with the main element. The separator left at its
        // end is cut off below, before the list is stored.
        CString handles = GetHandleString(main) + L";";
        AcDbObjectId aux;
        AddIslandEntity(aux, new AcDbLine(AcGePoint3d(), AcGePoint3d(1, 0, 0)), main.handle(), handles);
        handles.TrimRight(L";");
        // One entry per island, so back() is the auxiliary of the island made last.
        auxiliaries_.push_back(aux);
        CPropertySheetIslands sheet;
        // The stored types count from 0: 0 is the type 1 of the comments, 2 is type 3, and 3,
        // which goes to the default branch, is type 4.
        switch (type) {
        case 0:
            sheet.m_page1.handleA = a.handle();
            sheet.m_page1.handleB = b.handle();
            sheet.m_page1.handles = handles;
            sheet.m_page1.WriteIslandXdata(main);
            break;
        case 2:
            sheet.m_page3.handleAL = a.handle();
            sheet.m_page3.handles = handles;
            sheet.m_page3.WriteIslandXdata(main);
            break;
        default:
            sheet.m_page4.handleA = a.handle();
            sheet.m_page4.handleB = b.handle();
            sheet.m_page4.handles = handles;
            sheet.m_page4.radiusTriangularIslandSide = L"12";
            sheet.m_page4.WriteIslandXdata(main);
            // As the build does: the island follows both its curves.
            if (!b.isNull())
                AttachIslandNotifierByHandle4(b.handle());
            break;
        }
        return main;
    }

    static void Touch(AcDbObjectId id)
    {
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForWrite), Acad::eOk);
        // The new colour differs from the old one whatever that was, so this is a real change each
        // time: 7 becomes 8, 200 becomes 1 and 256 (by layer) becomes 57. No geometry has to
        // change for a rebuild.
        entity->setColorIndex(static_cast<Adesk::UInt16>(entity->colorIndex() % 200 + 1));
        entity->close();
    }
    static void Switch(const wchar_t* value)
    {
        // The record is held just for this call, so it is closed again before a notifier reads the
        // switch.
        KeluaXrecord record(kIslandsFamily, L"AUTOMATION_REACTOR", AcDb::kForWrite);
        record.Set(1, CString(value));
    }
    // Gives -1 when the drawing has no such notifier, to tell that from a counter of 0.
    static int Counter(const wchar_t* key)
    {
        AcDbObject* object = nullptr;
        const AcDbObjectId id = FindNotifier(acdbHostApplicationServices()->workingDatabase(), key);
        if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk)
            return -1;
        const int counter = static_cast<NotifierReactorBase*>(object)->counter();
        object->close();
        return counter;
    }
    static int NotifiersOn(AcDbObjectId id)
    {
        AcDbObject* object = nullptr;
        EXPECT_EQ(acdbOpenObject(object, id, AcDb::kForRead), Acad::eOk);
        // Counts every persistent reactor on the object, whatever its class, so the tests compare
        // with the number before attaching. The array may be null when there are none.
        const AcDbVoidPtrArray* reactors = object->reactors();
        const int n = reactors ? reactors->length() : 0;
        object->close();
        return n;
    }

    std::vector<Build> builds_;
    std::vector<AcDbObjectId> auxiliaries_;
    int buildResult_ = 0;
};

TEST_F(IslandReactors, WhenAChangedCurveRebuilds)
{
    struct Case {
        const char* what;
        std::function<void(AcDbObjectId curve)> arrange;
        bool alignment;
        std::function<void(AcDbObjectId curve)> act;
        size_t builds;
    };
    const auto none = [](AcDbObjectId) {};
    // Only the text 0 switches the automation off; "nein" still rebuilds. An alignment also has a
    // switch of its own, which counts as on until it is written, and on a polyline that switch has
    // no effect. Erasing the curve is a change too, yet it starts no build.
    const Case cases[] = {
        {"a polyline edge", none, false, Touch, 1},
        {"automation switched off", [](AcDbObjectId) { Switch(L"0"); }, false, Touch, 0},
        {"any other switch text", [](AcDbObjectId) { Switch(L"nein"); }, false, Touch, 1},
        {"an alignment without its switch", none, true, Touch, 1},
        {"an alignment switched off",
         [](AcDbObjectId c) { WriteAlignmentReactorSwitch(GetHandleString(c), 0); }, true, Touch, 0},
        {"a polyline is never checked for the alignment switch",
         [](AcDbObjectId c) { WriteAlignmentReactorSwitch(GetHandleString(c), 0); }, false, Touch, 1},
        {"erasing the curve",
         none, false,
         [](AcDbObjectId c) {
             AcDbEntity* e = nullptr;
             ASSERT_EQ(acdbOpenAcDbEntity(e, c, AcDb::kForWrite), Acad::eOk);
             e->erase();
             e->close();
         },
         0},
    };
    // Curves, islands and notifiers of earlier cases stay in the drawing. A count of 1 therefore
    // also shows that a change rebuilds just the islands on the changed curve.
    for (const Case& c : cases) {
        // The switch is stored in the drawing, so a 0 from an earlier case would silence the later
        // ones.
        Switch(L"1");
        builds_.clear();
        const AcDbObjectId curve = c.alignment ? AddRoad({vantor::civil::lineSpec(100)}) : Curve(builds_.size());
        const AcDbObjectId main = Island(0, curve);
        ASSERT_EQ(AttachIslandNotifierByHandle1(curve.handle()), 1) << c.what;
        EXPECT_TRUE(builds_.empty()) << c.what << ": attaching is quiet";
        c.arrange(curve);
        c.act(curve);
        // Ends the test on a wrong count, because builds_[0] is read below.
        ASSERT_EQ(builds_.size(), c.builds) << c.what;
        if (c.builds == 1) {
            EXPECT_EQ(builds_[0].type, 0) << c.what;
            EXPECT_EQ(builds_[0].create, 0) << c.what;
            EXPECT_EQ(builds_[0].main, main.handle()) << c.what;
            EXPECT_TRUE(auxiliaries_.back().isErased()) << c.what << ": old auxiliaries go";
            EXPECT_FALSE(main.isErased()) << c.what;
        } else {
            // Without a build the old auxiliaries must stay, or the island would lose them with
            // nothing in their place.
            EXPECT_FALSE(auxiliaries_.back().isErased()) << c.what;
        }
    }
}

TEST_F(IslandReactors, AFailedRebuildKeepsTheOldAuxiliaries)
{
    const AcDbObjectId curve = Curve(0);
    Island(0, curve);
    AttachIslandNotifierByHandle1(curve.handle());
    // Any result but 0 is to count as a failure; 3 serves as one. The build is still called once,
    // but the old auxiliaries are not erased after it.
    buildResult_ = 3;
    Touch(curve);
    ASSERT_EQ(builds_.size(), 1u);
    EXPECT_FALSE(auxiliaries_.back().isErased());
}

TEST_F(IslandReactors, UndoingAChangeStartsNoRebuild)
{
    const AcDbObjectId curve = Curve(0);
    Island(0, curve);
    AttachIslandNotifierByHandle1(curve.handle());
    // The change is made inside a command so that one undo takes it back as a whole.
    g_commandBody = [&] { Touch(curve); };
    ASSERT_EQ(vantor::host::runCommand(L"ISLANDSTEP"), vantor::host::CommandOutcome::kDone);
    ASSERT_EQ(builds_.size(), 1u);
    // Undo changes the curve once more. A rebuild here would add new changes in the middle of the
    // undo, so the count has to stay at 1.
    ASSERT_EQ(vantor::host::undo(), 1);
    EXPECT_EQ(builds_.size(), 1u);
}

TEST_F(IslandReactors, AttachingTwiceLeavesOneNotifierAndCountsTwo)
{
    const AcDbObjectId curve = Curve(0);
    const int before = NotifiersOn(curve);
    ASSERT_EQ(AttachIslandNotifierByHandle1(curve.handle()), 1);
    ASSERT_EQ(AttachIslandNotifierByHandle1(curve.handle()), 1);
    EXPECT_EQ(NotifiersOn(curve), before + 1);
    // The curve carries the notifier once, while the counter goes up with each attaching.
    EXPECT_EQ(Counter(L"C3D_ISLAND_NOTIFIER"), 2);
    ASSERT_EQ(AttachIslandNotifierByHandle4(curve.handle()), 1);
    EXPECT_EQ(NotifiersOn(curve), before + 2) << "one of each class";
    EXPECT_EQ(Counter(L"C3D_TRIANGULARISLAND_NOTIFIER"), 1);
    // A handle that names no object is answered with 0 instead of the 1 for success.
    EXPECT_EQ(AttachIslandNotifierByHandle3(AcDbHandle(0xFFFFF)), 0);
}

TEST_F(IslandReactors, ClassesServeTheirOwnTypes)
{
    // The type-4 island carries HANDLE_A, so the class of types 1 and 2
    // rebuilds it too; the type-3 island is the type-3 class's alone.
    const AcDbObjectId axis = AddRoad({vantor::civil::lineSpec(100)});
    // Island also attaches the type-4 notifier to the second curve, but only the axis is touched
    // below.
    const AcDbObjectId four = Island(3, axis, Curve(5));
    const AcDbObjectId three = Island(2, axis);
    AttachIslandNotifierByHandle1(axis.handle());
    AttachIslandNotifierByHandle4(axis.handle());
    // Attaching quiets only the attaching class; the other one saw a change.
    builds_.clear();
    Touch(axis);
    // Two builds of the same island: one from the class of types 1 and 2, one from the type-4
    // class. The type-3 island is on the axis too but has no notifier of its class yet.
    ASSERT_EQ(builds_.size(), 2u);
    EXPECT_EQ(builds_[0].main, four.handle());
    EXPECT_EQ(builds_[1].main, four.handle());
    EXPECT_EQ(builds_[0].type, 3);

    AttachIslandNotifierByHandle3(axis.handle());
    builds_.clear();
    Touch(axis);
    ASSERT_EQ(builds_.size(), 3u);
    // Counted over all three builds, because the order in which the classes are told is not part
    // of the rule.
    int threes = 0;
    for (const Build& b : builds_)
        if (b.main == three.handle()) {
            ++threes;
            EXPECT_EQ(b.type, 2);
        }
    EXPECT_EQ(threes, 1);
}

// An erased curve rebuilds nothing; each island on it is named once, by the
// class of its type, though the class of types 1 and 2 finds a type-4
// island too.
TEST_F(IslandReactors, AnErasedCurveNamesEachIslandOnItOnce)
{
    const AcDbObjectId axis = AddRoad({vantor::civil::lineSpec(100)});
    // One island for each notifier class, all on the axis.
    const AcDbObjectId islands[] = {Island(0, axis, Curve(5)), Island(2, axis), Island(3, axis, Curve(8))};
    AttachIslandNotifierByHandle1(axis.handle());
    AttachIslandNotifierByHandle3(axis.handle());
    AttachIslandNotifierByHandle4(axis.handle());
    // Stands on two other curves, so the erased axis must not bring up its name.
    const AcDbObjectId other = Island(0, Curve(9), Curve(10));
    // Cleared after the last attaching, which can itself start builds and messages in the other
    // classes.
    builds_.clear();
    vantor::host::clearTranscript();
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(entity, axis, AcDb::kForWrite), Acad::eOk);
    entity->erase();
    entity->close();
    EXPECT_TRUE(builds_.empty());
    const std::wstring said = vantor::host::transcript();
    const std::wstring curve = GetHandleString(axis).GetString();
    for (const AcDbObjectId& island : islands) {
        const std::wstring line = L"Insel bleibt, wie sie ist; eine ihrer Kurven ist gel\u00f6scht: " +
                                  std::wstring(GetHandleString(island).GetString()) + L", gel\u00f6schte Kurve " + curve;
        const size_t at = said.find(line);
        EXPECT_NE(at, std::wstring::npos) << std::string(said.begin(), said.end());
        // Searches on from just behind the first hit. If there was none, at + 1 wraps round to 0
        // and this finds nothing either, so just the check above fails.
        EXPECT_EQ(said.find(line, at + 1), std::wstring::npos) << "named twice";
    }
    // The blank before and the comma after keep a short handle from matching inside a longer one,
    // such as 5A in 15A.
    EXPECT_EQ(said.find(L" " + std::wstring(GetHandleString(other).GetString()) + L","), std::wstring::npos);
}

TEST_F(IslandReactors, BadStoredTypeRebuildsNothing)
{
    const AcDbObjectId curve = Curve(0);
    const AcDbObjectId main = Island(0, curve);
    {
        // The stored types used here go from 0 to 3, so 9 names no island. The block ends the
        // write access before the notifier has to read the island.
        KeluaXdata xdata(main, AcDb::kForWrite);
        xdata.SetValue(island_key::kType, 9);
    }
    AttachIslandNotifierByHandle1(curve.handle());
    Touch(curve);
    EXPECT_TRUE(builds_.empty());
    EXPECT_FALSE(auxiliaries_.back().isErased());
}

TEST_F(IslandReactors, NotifiersFollowThroughASavedDrawing)
{
    const AcDbObjectId curve = Curve(0);
    const AcDbObjectId main = Island(0, curve);
    AttachIslandNotifierByHandle1(curve.handle());
    // Attached twice so that the counter is 2, a value that a notifier newly made on loading would
    // not have.
    AttachIslandNotifierByHandle1(curve.handle());
    const std::string path = vantor::test::outputPath("island_notifiers.dxf");
    ASSERT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), path));
    const std::string text = vantor::test::fileText(path);
    EXPECT_NE(text.find("C3D_ISLAND_NOTIFIER"), std::string::npos);
    // The first text is the notifier's key in the drawing, this one its class; both have to be
    // filed for the notifier to come back.
    EXPECT_NE(text.find("KELUAC3D_IslandReactor"), std::string::npos);

    ASSERT_NE(vantor::host::openDrawing(path), nullptr);
    EXPECT_EQ(Counter(L"C3D_ISLAND_NOTIFIER"), 2);
    // Object ids belong to the drawing they were made in, while handles are saved with it. The
    // curve is therefore looked up again by its handle.
    const AcDbObjectId reloaded = ObjectOfHandle(curve.handle());
    Touch(reloaded);
    // Nothing was attached after loading, so this build comes from the link that was read from the
    // file.
    ASSERT_EQ(builds_.size(), 1u);
    EXPECT_EQ(builds_[0].main, main.handle());
}

}  // namespace
