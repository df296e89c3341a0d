// The alignment reactor and the lane-hatch reactor: when they rebuild, when
// they keep still, what an erase removes and undo brings back, their counter
// and their filing.

#include <fstream>
#include <functional>
#include <iterator>

#include <gtest/gtest.h>

#include "KeluaXrecord.h"
#include "acad/aced.h"
#include "acad/dbdict.h"
#include "acad/dbhatch.h"
#include "acad/dbpolyline.h"
#include "acad/hostsession.h"
#include "dxf_filing.h"
#include "lane_drawing_fixture.h"
#include "lane_entities.h"
#include "lane_hatch.h"
#include "lane_reactors.h"
#include "lanes_exports.h"
#include "reactor_switches.h"

namespace {

using lanes_test::LaneDrawingTest;

// The command is registered with a plain function, which cannot carry captures, so AsCommand parks
// the body here just before it runs the command.
std::function<void()> g_commandBody;
void RunCommandBody() { g_commandBody(); }

// Fixture for the reactor tests: it registers both reactor classes and a command that runs any
// body a test hands over, and it finds boundaries, hatches and counters through the drawing, so
// that lookups still work after a rebuild has replaced entities.
class LaneReactors : public LaneDrawingTest {
protected:
    void SetUp() override
    {
        LaneDrawingTest::SetUp();
        KELUAC3D_HAlignmentReactor::rxInit();
        C3D_LaneHatchReactor::rxInit();
        acedRegCmds->addCommand(L"VTEST_LANES", L"LANESTEP", L"LANESTEP", ACRX_CMD_MODAL, RunCommandBody);
    }
    void TearDown() override
    {
        // The command goes first. The reactor classes are unregistered only after the base
        // teardown, so they are still known while it runs.
        acedRegCmds->removeGroup(L"VTEST_LANES");
        LaneDrawingTest::TearDown();
        C3D_LaneHatchReactor::rxUninit();
        KELUAC3D_HAlignmentReactor::rxUninit();
    }

    // A road with a lane a side, drawn and hatched, watched by its reactor.
    AcDbObjectId WatchedRoad(const std::wstring& name)
    {
        // Each road starts 500 further along x, at 1000, 1500, 2000 and so on, so that the roads
        // of one test do not start on top of each other.
        const AcDbObjectId id = AddRoad(name, AcDbObjectId(), 1000.0 + 500.0 * roads_++, 2000.0);
        const CString handle = HandleTextOf(id);
        // Has to come before WriteLaneRows, because loading the site tree is what gives the new
        // alignment the dictionary for its lane rows.
        LoadLaneData();
        WriteLaneRows(handle, {{-1, L"L1", 3.5}, {1, L"R1", 3.5}});
        RunAccepted(id);
        Attach(id);
        return id;
    }
    void Attach(AcDbObjectId id)
    {
        // Lives to the end of the function and so keeps the reactors flag at 0 through
        // road->close(); closing a road opened for write could otherwise set off a rebuild while
        // attaching.
        ReactorsFlagScope quiet(0);
        AcDbObject* road = nullptr;
        ASSERT_EQ(acdbOpenAcDbObject(road, id, AcDb::kForWrite), Acad::eOk);
        EXPECT_EQ(addLanesReactor(road), 1);
        road->close();
    }
    // Runs body as one command, so that undo can take it back.
    void AsCommand(std::function<void()> body)
    {
        // The edit and whatever the reactors do in answer to it fall into the same command, so a
        // single undo covers both.
        g_commandBody = std::move(body);
        ASSERT_EQ(vantor::host::runCommand(L"LANESTEP"), vantor::host::CommandOutcome::kDone);
    }
    // Finds the boundary by the road's handle and the lane number, negative on the left and
    // positive on the right; a null id means that there is none. The object is closed before the
    // id is returned, so the caller can open it for write.
    AcDbObjectId Boundary(AcDbObjectId road, int number)
    {
        for (const AcDbObjectId& id : SelectTaggedFor(kLaneTag, HandleTextOf(road))) {
            AcDbObject* object = nullptr;
            acdbOpenAcDbObject(object, id, AcDb::kForRead);
            const int n = TaggedLaneNumber(object);
            object->close();
            if (n == number)
                return id;
        }
        return AcDbObjectId();
    }
    AcGePoint2d FirstVertex(AcDbObjectId polylineId)
    {
        // When the polyline does not open, the result is the default point.
        AcDbPolyline* polyline = nullptr;
        AcGePoint2d p;
        if (acdbOpenObject(polyline, polylineId, AcDb::kForRead) == Acad::eOk) {
            polyline->getPointAt(0, p);
            polyline->close();
        }
        return p;
    }
    std::vector<AcDbObjectId> Hatches(AcDbObjectId road)
    {
        return SelectTaggedFor(kLaneHatchTag, HandleTextOf(road));
    }
    // Reads the counter that the notifier stored under key keeps in the drawing. The result is -1
    // when the notifier cannot be opened, which stays distinct from a counter that has dropped to
    // 0.
    int Counter(const wchar_t* key)
    {
        NotifierReactorBase* notifier = nullptr;
        AcDbObject* object = nullptr;
        if (acdbOpenAcDbObject(object, FindNotifier(db(), key), AcDb::kForRead) != Acad::eOk)
            return -1;
        // The cast is unchecked: key must be the kKey of one of the notifier classes.
        notifier = static_cast<NotifierReactorBase*>(object);
        const int counter = notifier->counter();
        object->close();
        return counter;
    }
    bool HasDictionary(const CString& name)
    {
        AcDbDictionary* named = nullptr;
        db()->getNamedObjectsDictionary(named, AcDb::kForRead);
        const bool has = named->has(name);
        named->close();
        return has;
    }

    // Counts the roads made by WatchedRoad, not those a test adds through AddRoad. The latest
    // watched road starts at x = 1000 + 500 * (roads_ - 1).
    int roads_ = 0;
};

// One setting of the switches: set is applied to a road that is already drawn and watched, before
// it is moved, and rebuilds tells whether the move must then redraw the lanes.
struct SwitchCase {
    const char* what;
    std::function<void(const CString& handle)> set;
    bool rebuilds;
};

// The switch is stored as text, which is why the cases can tell 0 from 00.
void Automation(const wchar_t* text)
{
    KeluaXrecord record(kLanesFamily, L"AUTOMATION_REACTOR", AcDb::kForWrite);
    record.Set(1, CString(text));
}

// Three switches can each stop the rebuild. AUTOMATION_REACTOR does so only with the exact text 0,
// so 00, off and an empty text still rebuild. REACTOR_ENABLED, kept per road, lets the rebuild
// through when unset or 1, and 2 blocks it just as 0 does.
TEST_F(LaneReactors, AlignmentChangeRebuildsOnlyWhenTheSwitchesAllowIt)
{
    const SwitchCase cases[] = {
        {"nothing set", [](const CString&) {}, true},
        {"flag 0", [](const CString&) { enableLanesReactor(0); }, false},
        {"AUTOMATION_REACTOR 0", [](const CString&) { Automation(L"0"); }, false},
        {"AUTOMATION_REACTOR 00", [](const CString&) { Automation(L"00"); }, true},
        {"AUTOMATION_REACTOR off", [](const CString&) { Automation(L"off"); }, true},
        {"AUTOMATION_REACTOR empty", [](const CString&) { Automation(L""); }, true},
        {"REACTOR_ENABLED 0", [](const CString& h) { WriteAlignmentReactorSwitch(h, 0); }, false},
        {"REACTOR_ENABLED 1", [](const CString& h) { WriteAlignmentReactorSwitch(h, 1); }, true},
        {"REACTOR_ENABLED 2", [](const CString& h) { WriteAlignmentReactorSwitch(h, 2); }, false},
    };
    int k = 0;
    for (const SwitchCase& c : cases) {
        CString name;
        name.Format(L"Achse %d", ++k);
        const AcDbObjectId road = WatchedRoad(std::wstring(name.GetString()));
        const AcGePoint2d before = FirstVertex(Boundary(road, -1));
        const AcDbObjectId hatch = Hatches(road).at(0);
        c.set(HandleTextOf(road));
        // Only y changes, from 2000 to 2100. WatchedRoad has already raised roads_, hence the - 1:
        // for the third road x = 1000 + 500 * 2 = 2000, its old start.
        MoveRoad(road, 1000.0 + 500.0 * (roads_ - 1), 2100.0);
        const bool moved = !FirstVertex(Boundary(road, -1)).isEqualTo(before);
        EXPECT_EQ(moved, c.rebuilds) << c.what;
        ASSERT_EQ(Hatches(road).size(), 1u) << c.what;
        // A rebuild makes a new hatch in place of the old one, so the count stays at 1 and a
        // changed id is the sign that it ran.
        EXPECT_EQ(Hatches(road)[0] != hatch, c.rebuilds) << c.what;
        // The flag and the automation record outlast the case and would decide the next one.
        // REACTOR_ENABLED needs no reset, because it belongs to this road's handle and the next
        // case draws a new road.
        enableLanesReactor(1);
        Automation(L"1");
    }
}

TEST_F(LaneReactors, UndoingAChangeStartsNoRebuild)
{
    const AcDbObjectId road = WatchedRoad(L"Achse 1");
    const AcGePoint2d before = FirstVertex(Boundary(road, 1));
    AsCommand([&] { MoveRoad(road, 1000.0, 2100.0); });
    // Taken after the move, so this is the hatch the reactor made, not the one WatchedRoad drew.
    const AcDbObjectId rebuiltHatch = Hatches(road).at(0);
    EXPECT_FALSE(FirstVertex(Boundary(road, 1)).isEqualTo(before));
    ASSERT_EQ(vantor::host::undo(), 1);
    EXPECT_TRUE(FirstVertex(Boundary(road, 1)).isEqualTo(before));
    ASSERT_EQ(Hatches(road).size(), 1u);
    // Undo must bring back the earlier hatch and remove the rebuilt one; a reactor that answered
    // the undo with a rebuild of its own would disturb the restored state.
    EXPECT_NE(Hatches(road)[0], rebuiltHatch);
}

TEST_F(LaneReactors, ErasedAlignmentTakesItsLanesAlongAndUndoBringsThemBack)
{
    const AcDbObjectId road = WatchedRoad(L"Achse 1");
    const AcDbObjectId other = WatchedRoad(L"Achse 2");
    // Kept as text before the erase, because the tagged entities and the lane dictionary are
    // looked up by it when the road is gone.
    const CString handle = HandleTextOf(road);
    EXPECT_EQ(Counter(KELUAC3D_HAlignmentReactor::kKey), 2);
    AsCommand([&] {
        AcDbObject* object = nullptr;
        ASSERT_EQ(acdbOpenAcDbObject(object, road, AcDb::kForWrite), Acad::eOk);
        object->erase();
        object->close();
    });
    EXPECT_TRUE(SelectTaggedFor(kLaneTag, handle).empty());
    EXPECT_TRUE(SelectTaggedFor(kLaneHatchTag, handle).empty());
    EXPECT_FALSE(HasDictionary(LaneDataDictionary(handle)));
    // The other road keeps its two boundaries: the erase clears only what carries the erased
    // road's handle.
    EXPECT_EQ(SelectTaggedFor(kLaneTag, HandleTextOf(other)).size(), 2u);
    EXPECT_EQ(Counter(KELUAC3D_HAlignmentReactor::kKey), 1);

    ASSERT_EQ(vantor::host::undo(), 1);
    EXPECT_EQ(SelectTaggedFor(kLaneTag, handle).size(), 2u);
    EXPECT_EQ(SelectTaggedFor(kLaneHatchTag, handle).size(), 1u);
    EXPECT_TRUE(HasDictionary(LaneDataDictionary(handle)));
    // The lane data is linked to the dictionary that holds it again.
    AcDbDictionary* named = nullptr;
    ASSERT_EQ(db()->getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
    AcDbObjectId data;
    const Acad::ErrorStatus found = named->getAt(LaneDataDictionary(handle), data);
    // Read while the dictionary is still open, since the pointer must not be used after close.
    const AcDbObjectId namedId = named->objectId();
    named->close();
    ASSERT_EQ(found, Acad::eOk);
    AcDbObject* object = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(object, data, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(object->hasPersistentReactor(namedId));
    EXPECT_EQ(object->ownerId(), namedId);
    object->close();
}

// The counter follows calls, not living reactors: three roads and one repeated attachment make 4,
// and the erase leaves 3 although only two roads remain.
TEST_F(LaneReactors, CounterCountsAttachmentsLessErasures)
{
    const AcDbObjectId a = WatchedRoad(L"Achse 1");
    WatchedRoad(L"Achse 2");
    WatchedRoad(L"Achse 3");
    // A second attachment to the same road replaces the first.
    Attach(a);
    AcDbObject* road = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(road, a, AcDb::kForRead), Acad::eOk);
    AcDbObjectIdArray reactors;
    road->getPersistentReactors(reactors);
    road->close();
    EXPECT_EQ(reactors.length(), 1);
    AsCommand([&] {
        AcDbObject* object = nullptr;
        ASSERT_EQ(acdbOpenAcDbObject(object, a, AcDb::kForWrite), Acad::eOk);
        object->erase();
        object->close();
    });
    EXPECT_EQ(Counter(KELUAC3D_HAlignmentReactor::kKey), 3);
}

TEST_F(LaneReactors, MovedBoundaryIsHatchedAgainInTheOldHatchsColourAndLayer)
{
    const AcDbObjectId road = WatchedRoad(L"Achse 1");
    const AcDbObjectId outer = Boundary(road, -1);
    {
        // The hatch is closed again before the boundary is edited; left open for write, it could
        // not be opened by the reactor that has to replace it.
        AcDbEntity* hatch = nullptr;
        ASSERT_EQ(acdbOpenAcDbEntity(hatch, Hatches(road).at(0), AcDb::kForWrite), Acad::eOk);
        hatch->setColorIndex(3);
        hatch->close();
    }
    AcDbPolyline* polyline = nullptr;
    ASSERT_EQ(acdbOpenObject(polyline, outer, AcDb::kForWrite), Acad::eOk);
    AcGePoint2d start;
    polyline->getPointAt(0, start);
    start.y += 1.0;
    // Vertex 0 is replaced by one 1.0 higher in y. Both steps happen within one open, so the
    // boundary is whole again when close lets the reactor rehatch it.
    polyline->removeVertexAt(0);
    polyline->addVertexAt(0, start);
    polyline->close();
    const auto hatches = Hatches(road);
    ASSERT_EQ(hatches.size(), 1u);
    AcDbHatch* hatch = nullptr;
    ASSERT_EQ(acdbOpenObject(hatch, hatches[0], AcDb::kForRead), Acad::eOk);
    Adesk::Int32 type = 0;
    AcGePoint2dArray loop;
    AcGeDoubleArray bulges;
    hatch->getLoopAt(0, type, loop, bulges);
    EXPECT_EQ(hatch->colorIndex(), 3);
    hatch->close();
    // The loop begins with the first vertex of boundary -1, so the moved point must turn up at
    // index 0.
    EXPECT_TRUE(loop[0].isEqualTo(start));
}

TEST_F(LaneReactors, BoundaryReactorHonoursAutomationButNotTheAlignmentSwitch)
{
    const AcDbObjectId road = WatchedRoad(L"Achse 1");
    auto touch = [&] {
        AcDbPolyline* polyline = nullptr;
        ASSERT_EQ(acdbOpenObject(polyline, Boundary(road, 1), AcDb::kForWrite), Acad::eOk);
        // Writing a bulge moves no vertex but still counts as a modification, which is enough to
        // trigger the reactor. The boundary is looked up afresh on each call.
        polyline->setBulgeAt(0, 0.0);
        polyline->close();
    };
    const AcDbObjectId first = Hatches(road).at(0);
    // This switch holds back only the alignment reactor, so the boundary's own reactor still
    // replaces the hatch. The automation record below stops that one too, and the hatch keeps its
    // id.
    WriteAlignmentReactorSwitch(HandleTextOf(road), 0);
    touch();
    const AcDbObjectId second = Hatches(road).at(0);
    EXPECT_NE(second, first);
    Automation(L"0");
    touch();
    EXPECT_EQ(Hatches(road).at(0), second);
}

TEST_F(LaneReactors, ErasedBoundaryOnlyLowersTheCounter)
{
    const AcDbObjectId road = WatchedRoad(L"Achse 1");
    // One for each of the road's two boundaries. Erasing one lowers the count to 1 and leaves the
    // existing hatch as it is.
    EXPECT_EQ(Counter(C3D_LaneHatchReactor::kKey), 2);
    const AcDbObjectId hatch = Hatches(road).at(0);
    AcDbObject* boundary = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(boundary, Boundary(road, 1), AcDb::kForWrite), Acad::eOk);
    boundary->erase();
    boundary->close();
    EXPECT_EQ(Counter(C3D_LaneHatchReactor::kKey), 1);
    EXPECT_EQ(Hatches(road).at(0), hatch);
}

TEST_F(LaneReactors, NotifierKeepsItsCounterThroughDxfAndStaysAProxyWithOtherGroups)
{
    WatchedRoad(L"Achse 1");
    WatchedRoad(L"Achse 2");
    const std::string path = vantor::test::outputPath("notifier_round_trip.dxf");
    ASSERT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), path));
    const std::string text = vantor::test::fileText(path);
    ASSERT_NE(vantor::host::openDrawing(path), nullptr);
    EXPECT_EQ(Counter(KELUAC3D_HAlignmentReactor::kKey), 2);

    const std::string marker = "KELUAC3D_HAlignmentReactor\n";
    const size_t at = text.find(marker);
    ASSERT_NE(at, std::string::npos);
    std::string damaged = text;
    // The group code may be written with or without a leading blank, so the padded form is tried
    // first.
    const size_t group = damaged.find(" 90\n", at) != std::string::npos ? damaged.find(" 90\n", at)
                                                                          : damaged.find("90\n", at);
    ASSERT_NE(group, std::string::npos);
    // Searching again from group skips the blank. The new code has the same length and the value
    // line below it is untouched, so only the group's type changes.
    damaged.replace(damaged.find("90", group), 2, "70");
    const std::string damagedPath = vantor::test::outputPath("notifier_group_70.dxf");
    // Binary mode writes the line ends as they stand in the string. The temporary stream is closed
    // at the end of this statement, so the file is complete before openDrawing reads it.
    std::ofstream(damagedPath, std::ios::binary) << damaged;
    // The host keeps the drawing open and the unreadable notifier a proxy, with a note.
    vantor::host::clearTranscript();
    std::wstring error;
    EXPECT_NE(vantor::host::openDrawing(damagedPath, &error), nullptr) << error;
    EXPECT_NE(vantor::host::transcript().find(L"stays a proxy"), std::wstring::npos);
}

// A boundary turned into a slanted plane would leave its side out of the
// hatch: it is named and nothing is hatched; a plane a hair off level is plan.
TEST_F(LaneReactors, BoundaryNotInPlanIsNamedInsteadOfHatchingOneSide)
{
    struct Case {
        const char* what;
        double x;
        AcGeVector3d normal;
        bool hatched;
    };
    // The normal (0.6, 0, 0.8) has length 1 and leans about 37 degrees. The hair of 1e-10 still
    // adds up to 1e-10 * 32500000 = 0.003 across the distance from the origin, and that must pass
    // as plan.
    const Case cases[] = {
        {"level, near the origin", 1000.0, AcGeVector3d(0, 0, 1), true},
        {"a hair off level, national grid", 32500000.0, AcGeVector3d(1e-10, 0, 1), true},
        {"slanted, near the origin", 1000.0, AcGeVector3d(0.6, 0, 0.8), false},
        {"slanted, national grid", 32500000.0, AcGeVector3d(0.6, 0, 0.8), false},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CString name;
        name.Format(L"Achse %d", ++k);
        const AcDbObjectId road = AddRoad(std::wstring(name.GetString()), AcDbObjectId(), c.x, 5600000.0);
        const CString handle = HandleTextOf(road);
        LoadLaneData();
        WriteLaneRows(handle, {{-1, L"L1", 3.5}, {1, L"R1", 3.5}});
        RunAccepted(road);
        const AcDbObjectId left = Boundary(road, -1);
        AcDbPolyline* polyline = nullptr;
        ASSERT_EQ(acdbOpenObject(polyline, left, AcDb::kForWrite), Acad::eOk);
        polyline->setNormal(c.normal);
        polyline->close();
        // Counted, and the transcript cleared, only after the boundary is closed, so that anything
        // its reactor did or said about the new normal stays out of the checks on HatchLanes.
        const size_t hatches = Hatches(road).size();
        vantor::host::clearTranscript();
        const int vertices = HatchLanes(handle, 1, L"0");
        EXPECT_EQ(vertices > 0, c.hatched);
        // HatchLanes adds a hatch beside those already there, so success shows as exactly one
        // more.
        EXPECT_EQ(Hatches(road).size(), hatches + (c.hatched ? 1 : 0));
        const std::wstring said = vantor::host::transcript();
        if (c.hatched) {
            EXPECT_EQ(said.find(L"not in plan"), std::wstring::npos) << said;
        } else {
            EXPECT_NE(said.find(L"Lane boundary " + std::wstring(HandleTextOf(left).GetString()) + L" is not in plan"),
                      std::wstring::npos)
                << said;
        }
    }
}

}  // namespace
