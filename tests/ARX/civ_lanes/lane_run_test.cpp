// The lane run: boundaries, tags, hatch and stored lane data, reuse of the
// boundaries drawn before, lane alignments.

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "KeluaXrecord.h"
#include "acad/dbhatch.h"
#include "acad/dbpolyline.h"
#include "acad/dbsortents.h"
#include "civil/db_alignment.h"
#include "acad/hostsession.h"
#include "drawing_helpers.h"
#include "dxf_filing.h"
#include "lane_drawing_fixture.h"
#include "lane_entities.h"
#include "lane_reactors.h"
#include "lanes_test_support.h"
#include "reactor_switches.h"
#include "widening_store.h"

namespace {

using lanes_test::LaneDrawingTest;

// Fixture that runs the lane drawing on a road and reads the result back from the drawing.
// TwoLaneRoad sets handle_, and the helpers that look up boundaries, hatches and stored texts
// search under that handle, so they answer for the road set up last.
class LaneRun : public LaneDrawingTest {
protected:
    // A sited road of lines, arcs and spirals with two lanes a side.
    AcDbObjectId TwoLaneRoad(AcDbObjectId site = AcDbObjectId(), const std::wstring& name = L"Achse 1",
                             double x = 1000.0, double y = 2000.0)
    {
        // A null site adds Nord here, so a test that has already made Nord must pass its id in.
        const AcDbObjectId id = AddRoad(name, site.isNull() ? AddSite(L"Nord") : site, x, y);
        handle_ = HandleTextOf(id);
        LoadLaneData();
        // Negative numbers lie left of the axis and positive ones right, and the magnitude grows
        // outwards: -2 and 2 are the 3.0 m outer lanes, -1 and 1 the 3.5 m inner ones.
        WriteLaneRows(handle_, {{-2, L"L2", 3.0}, {-1, L"L1", 3.5}, {1, L"R1", 3.5}, {2, L"R2", 3.0}});
        return id;
    }
    // The drawing is searched at each call and nothing is cached, so a call after a rerun shows
    // what that run left behind.
    std::vector<AcDbObjectId> Boundaries() const { return SelectTaggedFor(kLaneTag, handle_); }
    std::vector<AcDbObjectId> Hatches() const { return SelectTaggedFor(kLaneHatchTag, handle_); }
    int LaneNumber(AcDbObjectId id) const
    {
        // Expects the id of an object that can be opened for reading; the callers take theirs from
        // Boundaries.
        AcDbObject* object = nullptr;
        acdbOpenAcDbObject(object, id, AcDb::kForRead);
        const int number = TaggedLaneNumber(object);
        object->close();
        return number;
    }
    // Gives the first boundary tagged with the number, or a null id when there is none. Tests use
    // the null id as the sign that a lane's boundary is gone, so it has to be checked before the
    // id is opened.
    AcDbObjectId BoundaryOfLane(int number) const
    {
        for (const AcDbObjectId& id : Boundaries())
            if (LaneNumber(id) == number)
                return id;
        return AcDbObjectId();
    }
    std::wstring DxfName(AcDbObjectId id) const
    {
        AcDbObject* object = nullptr;
        acdbOpenAcDbObject(object, id, AcDb::kForRead);
        // The name is copied into a string before the object is closed. It tells the two kinds of
        // boundary apart: LWPOLYLINE for a polyline, AECC_ALIGNMENT for a lane alignment.
        const std::wstring name = object->isA()->dxfName();
        object->close();
        return name;
    }
    AcGePoint2d FirstVertex(AcDbObjectId id) const
    {
        AcDbPolyline* polyline = nullptr;
        AcGePoint2d p;
        // The typed open fails for anything but a polyline, a lane alignment included, and the
        // point then keeps its default value.
        if (acdbOpenObject(polyline, id, AcDb::kForRead) == Acad::eOk) {
            polyline->getPointAt(0, p);
            polyline->close();
        }
        return p;
    }
    CString Text(const wchar_t* key) const
    {
        // Reads from the road's stored lane data, so an assertion on the text sees what the run
        // saved and not what its LaneRunData held.
        KeluaXrecord record(LaneDataDictionary(handle_), key, AcDb::kForRead);
        CString text;
        record.Get(1, &text, 0);
        return text;
    }

    // Handle text of the road under test. A test that builds its road without TwoLaneRoad has to
    // set it before using the helpers.
    CString handle_;
};

TEST_F(LaneRun, TwoLanesASideAreDrawnTaggedAndHatchedAtTheBack)
{
    const AcDbObjectId road = TwoLaneRoad();
    // The result counts the boundaries: two lanes on each of two sides make 4. Marking the
    // widenings as edited and not computed is what gets them stored, which the end of this test
    // checks; the next test leaves the flags alone and finds nothing stored.
    EXPECT_EQ(RunAccepted(road, [](LaneRunData& run) {
                  run.wideningsComputed = false;
                  run.wideningsEdited = true;
              }),
              4);
    const auto boundaries = Boundaries();
    ASSERT_EQ(boundaries.size(), 4u);
    // A set drops duplicates, so four boundaries and four different numbers together prove one
    // boundary per lane.
    std::set<int> numbers;
    for (const AcDbObjectId& id : boundaries) {
        numbers.insert(LaneNumber(id));
        EXPECT_EQ(DxfName(id), L"LWPOLYLINE");
    }
    EXPECT_EQ(numbers, (std::set<int>{-2, -1, 1, 2}));
    // Widened in the curve: the outer boundary runs in chords there.
    AcDbPolyline* outer = nullptr;
    ASSERT_EQ(acdbOpenObject(outer, BoundaryOfLane(-2), AcDb::kForRead), Acad::eOk);
    EXPECT_GT(outer->numVerts(), 20u);
    outer->close();

    const auto hatches = Hatches();
    ASSERT_EQ(hatches.size(), 1u);
    AcDbHatch* hatch = nullptr;
    ASSERT_EQ(acdbOpenObject(hatch, hatches[0], AcDb::kForRead), Acad::eOk);
    EXPECT_STREQ(hatch->patternName(), L"SOLID");
    Adesk::Int32 type = 0;
    AcGePoint2dArray loop;
    AcGeDoubleArray bulges;
    hatch->getLoopAt(0, type, loop, bulges);
    // The draw order table is reached through the hatch, so it is fetched while the hatch is still
    // open. It is an object opened in its own right and gets its own close further down.
    AcDbSortentsTable* order = GetSortentsTable(hatch);
    hatch->close();
    // The hatch covers the outer lanes: it starts on the outermost left boundary.
    EXPECT_TRUE(loop[0].isEqualTo(FirstVertex(BoundaryOfLane(-2))));
    ASSERT_NE(order, nullptr);
    AcDbObjectIdArray drawn;
    // The full draw order runs from the bottom up, so the entity at index 0 is drawn first and
    // lies behind the others.
    order->getFullDrawOrder(drawn);
    order->close();
    EXPECT_EQ(drawn[0], hatches[0]);

    EXPECT_STREQ(Text(L"LANES_DRAW_EXTENSIONS"), L"1");
    lanes_test::Widenings stored;
    EXPECT_GE(ReadWidenings(handle_, nullptr, stored.get()), 1);
}

TEST_F(LaneRun, ComputedWideningsAreNotStored)
{
    const AcDbObjectId road = TwoLaneRoad();
    RunAccepted(road);
    lanes_test::Widenings stored;
    // -3 is the answer for a road without stored widenings; a stored set gives 1 or more, as in
    // the test before.
    EXPECT_EQ(ReadWidenings(handle_, nullptr, stored.get()), -3);
}

TEST_F(LaneRun, RerunReusesTheBoundaries)
{
    const AcDbObjectId road = TwoLaneRoad();
    RunAccepted(road);
    const AcDbObjectId outer = BoundaryOfLane(2);
    const AcDbObjectId oldHatch = Hatches().at(0);
    RunAccepted(road);
    EXPECT_EQ(BoundaryOfLane(2), outer);
    ASSERT_EQ(Hatches().size(), 1u);
    // The outer boundary keeps its object id, while the hatch is made anew. One hatch with a
    // different id means that the old one was removed and not left underneath.
    EXPECT_NE(Hatches()[0], oldHatch);
}

// Each lane keeps the boundary of its number, so that what was built on it
// follows; only a missing boundary is drawn anew (on its side's layer, else
// the other side's), only one whose lane is gone is erased, and the
// outermost of each side is watched for the hatch.
TEST_F(LaneRun, EachLaneKeepsTheBoundaryOfItsNumber)
{
    // One change and its expected outcome by lane number: a kept lane must show the same object id
    // as before, a made lane a new one, and a gone lane none at all.
    struct Case {
        const char* what;
        std::vector<int> erased;                  // boundaries the user erased before the rerun
        std::function<void(LaneRunData&)> tweak;  // the dialog's change; none: a silent rerun
        std::vector<int> kept, made, gone;
        // Compared for made lanes, so it stays empty in a case that makes none.
        const wchar_t* madeLayer;
    };
    // The four right lane arrays run in parallel, and one index across them describes one lane. An
    // entry goes into each of them, since a shorter array would shift or lose a value of lane 3.
    // The options are stored after the arrays are complete.
    const auto addRight3 = [](LaneRunData& run) {
        CStringArray* right = run.rightLanes;
        right[0].Add(L"3");
        right[1].Add(L"R3");
        right[2].Add(L"2.5");
        right[3].Add(L"1");
        StoreAcceptedLaneOptions(run, true);
    };
    // Index 1 is the second lane from the axis, so lane 2 is taken out of all four arrays and lane
    // 1 stays at index 0.
    const auto dropRight2 = [](LaneRunData& run) {
        for (int k = 0; k < 4; ++k)
            run.rightLanes[k].RemoveAt(1);
        StoreAcceptedLaneOptions(run, true);
    };
    // The last two cases differ in where the layer comes from. With -2 erased, boundary -1 is
    // still there and gives Links. With -2 and -1 erased, no left boundary is left to ask, so the
    // new ones land on Rechts.
    const Case cases[] = {
        {"another lane", {}, addRight3, {-2, -1, 1, 2}, {3}, {}, L"Rechts"},
        {"a lane less", {}, dropRight2, {-2, -1, 1}, {}, {2}, L""},
        {"the outer left boundary erased", {-2}, {}, {-1, 1, 2}, {-2}, {}, L"Links"},
        {"both left boundaries erased", {-2, -1}, {}, {1, 2}, {-2, -1}, {}, L"Rechts"},
    };
    // The hatch's watcher is a class of its own, registered as the plug-in does.
    C3D_LaneHatchReactor::rxInit();
    // One site serves all eight roads, four cases at two places each.
    const AcDbObjectId site = AddSite(L"Nord");
    int n = 0;
    for (const Case& c : cases) {
        // Near the origin and on the national grid.
        for (const AcGePoint2d& at : {AcGePoint2d(1000.0, 2000.0), AcGePoint2d(32500000.0, 5600000.0)}) {
            ++n;
            // The counter gives each road its own name and shifts it by 1000 m in x: the first
            // starts at x 2000, the second at 32502000. Large coordinates leave fewer digits for
            // the fraction, which could upset a search for old boundaries by position.
            const AcDbObjectId road = TwoLaneRoad(site, L"Achse " + std::to_wstring(n), at.x + 1000.0 * n, at.y);
            RunAccepted(road, [](LaneRunData& run) {
                run.leftLayer = L"Links";
                run.rightLayer = L"Rechts";
            });
            std::map<int, AcDbObjectId> before;
            // The ids are noted before anything is erased; afterwards BoundaryOfLane could no
            // longer supply them for comparison.
            for (int lane : {-2, -1, 1, 2})
                before[lane] = BoundaryOfLane(lane);
            for (int lane : c.erased) {
                AcDbObject* boundary = nullptr;
                ASSERT_EQ(acdbOpenAcDbObject(boundary, before[lane], AcDb::kForWrite), Acad::eOk) << c.what;
                boundary->erase();
                boundary->close();
            }
            // A case without a tweak holds an empty function, which tests false and must not be
            // called.
            if (c.tweak)
                RunAccepted(road, c.tweak);
            else
                RunSilently(road);
            for (int lane : c.kept)
                EXPECT_EQ(BoundaryOfLane(lane), before[lane]) << c.what << ": lane " << lane;
            for (int lane : c.made) {
                const AcDbObjectId made = BoundaryOfLane(lane);
                ASSERT_FALSE(made.isNull()) << c.what << ": lane " << lane;
                // Lane 3 has no entry in the map and yields a null id here, so the comparison
                // matters for the lanes erased before the rerun.
                EXPECT_NE(made, before[lane]) << c.what << ": lane " << lane;
                AcDbEntity* entity = nullptr;
                ASSERT_EQ(acdbOpenAcDbEntity(entity, made, AcDb::kForRead), Acad::eOk);
                ACHAR* layer = entity->layer();
                EXPECT_STREQ(layer, c.madeLayer) << c.what << ": lane " << lane;
                acutDelString(layer);
                entity->close();
            }
            for (int lane : c.gone)
                EXPECT_TRUE(BoundaryOfLane(lane).isNull()) << c.what << ": lane " << lane;
            for (int side : {-1, 1}) {
                // Multiplying by the side lets one comparison serve both sides. For side -1, lanes
                // -1, -2 and 1 give 1, 2 and -1 against a start of 0, so -2 wins and lanes of the
                // other side drop out as negative.
                int outermost = 0;
                for (const AcDbObjectId& id : Boundaries())
                    if (LaneNumber(id) * side > outermost * side)
                        outermost = LaneNumber(id);
                AcDbObject* boundary = nullptr;
                ASSERT_EQ(acdbOpenAcDbObject(boundary, BoundaryOfLane(outermost), AcDb::kForRead), Acad::eOk);
                EXPECT_TRUE(WatchedByLaneHatch(boundary)) << c.what << ": lane " << outermost;
                boundary->close();
            }
            EXPECT_EQ(Hatches().size(), 1u) << c.what;
        }
    }
    C3D_LaneHatchReactor::rxUninit();
}

TEST_F(LaneRun, LaneAlignmentsAndBackToPolylines)
{
    const AcDbObjectId road = TwoLaneRoad();
    // A name base together with a lane site makes the run draw lane alignments in place of
    // polylines.
    auto asAlignments = [](LaneRunData& run) {
        run.nameBase = L"Achse 1";
        run.laneSite = L"Nord";
    };
    EXPECT_EQ(RunAccepted(road, asAlignments), 4);
    ASSERT_EQ(Boundaries().size(), 4u);
    for (const AcDbObjectId& id : Boundaries())
        EXPECT_EQ(DxfName(id), L"AECC_ALIGNMENT");
    {
        // The block ends the connection before the silent rebuild. The lane's name is the name
        // base, a dash and the lane name, so lane -2 is found as Achse 1 - L2.
        CivilConnection connection;
        IAeccAlignment* lane = nullptr;
        ASSERT_EQ(kelua_c3d_getAlignmentPtr(L"Nord", L"Achse 1 - L2", &lane), 1);
        // Starts at -1 so that a call that leaves the value alone cannot pass for station 0.
        double start = -1.0;
        lane->get_StartingStation(&start);
        EXPECT_EQ(start, 0.0);
        lane->Release();
    }
    EXPECT_EQ(Hatches().size(), 1u);
    // A silent rebuild finds the name base again and keeps the alignments.
    const AcDbObjectId outer = BoundaryOfLane(-2);
    RunSilently(road);
    EXPECT_EQ(BoundaryOfLane(-2), outer);

    // Without a name base the same road goes back to polylines; four boundaries in total show that
    // no alignment stayed behind beside them.
    RunAccepted(road, [](LaneRunData& run) { run.nameBase.Empty(); });
    ASSERT_EQ(Boundaries().size(), 4u);
    for (const AcDbObjectId& id : Boundaries())
        EXPECT_EQ(DxfName(id), L"LWPOLYLINE");
}

TEST_F(LaneRun, AnUnrelatedAlignmentOfTheLaneNameIsLeftAlone)
{
    const AcDbObjectId north = AddSite(L"Nord");
    // The stranger bears the very name that lane L1 would get from the name base Achse 1, but it
    // carries no lane of this road.
    const AcDbObjectId stranger = AddRoad(L"Achse 1 - L1", north, 0.0, 0.0);
    AeccDbAlignment* before = nullptr;
    ASSERT_EQ(acdbOpenObject(before, stranger, AcDb::kForRead), Acad::eOk);
    // The length is taken as a number while the alignment is open, so it can be compared after the
    // run.
    const double length = before->geometry().length();
    before->close();
    const AcDbObjectId road = TwoLaneRoad(north);
    RunAccepted(road, [](LaneRunData& run) {
        run.nameBase = L"Achse 1";
        run.laneSite = L"Nord";
    });
    AeccDbAlignment* after = nullptr;
    ASSERT_EQ(acdbOpenObject(after, stranger, AcDb::kForRead), Acad::eOk);
    EXPECT_DOUBLE_EQ(after->geometry().length(), length);
    after->close();
    CivilConnection connection;
    IAeccAlignment* lane = nullptr;
    // The name was taken, so the lane alignment is expected under the same name with (2) added,
    // and the stranger keeps its geometry.
    ASSERT_EQ(kelua_c3d_getAlignmentPtr(L"Nord", L"Achse 1 - L1 (2)", &lane), 1);
    lane->Release();
}

TEST_F(LaneRun, AStoredReactorSwitchOutlastsARunWithLaneAlignments)
{
    const AcDbObjectId road = TwoLaneRoad();
    // The switch is written before the run, so a run that put its own value there would turn the 0
    // into something else.
    WriteAlignmentReactorSwitch(handle_, 0);
    RunAccepted(road, [](LaneRunData& run) {
        run.nameBase = L"Achse 1";
        run.laneSite = L"Nord";
    });
    EXPECT_EQ(ReadAlignmentReactorSwitch(handle_), 0);
}

// The elements cover 500 to 600, 600 to 650 and 650 to 750. Station 620 falls into the arc, index
// 1. A second pick 0.0000001 away counts as the same station and adds nothing. Station 900 is past
// the end, is pulled back to 750 and belongs to the last line, index 2.
TEST_F(LaneRun, PickedWideningGetsTheElementOfItsStation)
{
    LaneRunData run;
    lanes_test::Alignment elements({lanes_test::Line(100), lanes_test::Arc(200, 50), lanes_test::Line(100)});
    for (int i = 0; i < elements.get()->GetSize(); ++i)
        run.elements.Add(new taxel(elements[i]));
    run.startStation = 500.0;
    run.endStation = 750.0;
    // One right lane gives the new widening one right value, which starts out as no breakpoint
    // until a width is entered.
    run.rightLanes[0].Add(L"1");
    InsertPickedWidening(run, 620.0);
    InsertPickedWidening(run, 620.0000001);
    InsertPickedWidening(run, 900.0);
    ASSERT_EQ(run.widenings.GetSize(), 2);
    EXPECT_EQ(run.widenings[0]->elementIndex, 1);
    EXPECT_EQ(run.widenings[1]->elementIndex, 2);
    EXPECT_DOUBLE_EQ(run.widenings[1]->station, 750.0);
    EXPECT_TRUE(IsNoBreakpoint(run.widenings[0]->rightValues[0]));
}

// Whether p lies on the boundary (a polyline or a lane alignment).
bool OnBoundary(AcDbObjectId id, const AcGePoint2d& p)
{
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
        return false;
    bool on = false;
    // The closest point is sought without extending the polyline, so a point beyond its end does
    // not count. The distance is measured in plan and must stay below 1e-6.
    if (auto* polyline = AcDbPolyline::cast(entity)) {
        AcGePoint3d nearest;
        on = polyline->getClosestPointTo(AcGePoint3d(p.x, p.y, 0), nearest, false) == Acad::eOk &&
             std::hypot(nearest.x - p.x, nearest.y - p.y) < 1e-6;
    } else if (auto* lane = AeccDbAlignment::cast(entity)) {
        // For an alignment the sideways offset takes the place of the distance, and a point for
        // which no station is found is not on it.
        double station = 0.0, offset = 0.0;
        on = lane->geometry().stationOffset(p.x, p.y, station, offset) && std::fabs(offset) < 1e-6;
    }
    entity->close();
    return on;
}

// The hatch between the lanes, without widenings, on roads of one to five
// elements (three straights too): every vertex of its outline lies on one
// of the two boundaries, as polylines and as lane alignments.
TEST_F(LaneRun, HatchVerticesLieOnTheLaneBoundariesForEveryElementCount)
{
    using vantor::civil::arcSpec;
    using vantor::civil::lineSpec;
    // Lengths come last in each element and the radius first, so arcSpec(200, 80) is 80 m of arc.
    // The -300 arcs turn the other way, which takes the outline through a change of curve.
    const std::vector<std::vector<vantor::civil::ElementSpec>> roads = {
        {lineSpec(200)},
        {lineSpec(100), arcSpec(200, 80)},
        {lineSpec(100), arcSpec(200, 80), lineSpec(50)},
        {lineSpec(100), lineSpec(50), lineSpec(70)},
        {lineSpec(100), arcSpec(200, 80), lineSpec(50), arcSpec(-300, 60)},
        {lineSpec(100), arcSpec(200, 80), lineSpec(50), arcSpec(-300, 60), lineSpec(40)},
    };
    const AcDbObjectId site = AddSite(L"Nord");
    int n = 0;
    for (const auto& elements : roads)
        for (const bool asAlignments : {false, true}) {
            // All twelve roads lie at the same place. Setting handle_ for each road keeps their
            // boundaries and hatches apart, and the road's own name as name base keeps the lane
            // alignments apart.
            const std::wstring name = L"Achse " + std::to_wstring(++n);
            SCOPED_TRACE(testing::Message() << elements.size() << " elements"
                                            << (asAlignments ? " as alignments" : " as polylines"));
            const AcDbObjectId road = AddRoad(name, site, 1000.0, 2000.0, elements);
            handle_ = HandleTextOf(road);
            LoadLaneData();
            WriteLaneRows(handle_, {{-1, L"L1", 3.5}, {1, L"R1", 3.0}});
            EXPECT_EQ(RunAccepted(road,
                                  [&](LaneRunData& run) {
                                      run.drawWidenings = false;
                                      if (asAlignments) {
                                          run.nameBase = name.c_str();
                                          run.laneSite = L"Nord";
                                      }
                                  }),
                      2);
            const AcDbObjectId left = BoundaryOfLane(-1), right = BoundaryOfLane(1);
            ASSERT_FALSE(left.isNull());
            ASSERT_FALSE(right.isNull());
            const auto hatches = Hatches();
            ASSERT_EQ(hatches.size(), 1u);
            const AcGePoint2dArray loop = HatchLoop(hatches[0]);
            // A straight strip already needs two corners on each boundary, so four is the least an
            // outline can have. It also stops an empty loop from passing the check below without
            // testing a vertex.
            ASSERT_GE(loop.length(), 4);
            for (int i = 0; i < loop.length(); ++i)
                EXPECT_TRUE(OnBoundary(left, loop[i]) || OnBoundary(right, loop[i]))
                    << "vertex " << i << " (" << loop[i].x << ", " << loop[i].y << ")";
        }
}

TEST_F(LaneRun, SavedDrawingForOutsideReader)
{
    const AcDbObjectId road = TwoLaneRoad();
    RunAccepted(road);
    // With no target given the drawing goes to lanes.dxf among the test outputs, so the test also
    // works on its own.
    const char* target = vantor::test::outsideReaderTarget();
    const std::string path = target ? target : vantor::test::outputPath("lanes.dxf");
    ASSERT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), path));
}

}  // namespace
