// CIV_LANES in the plug-in's own process: the site dialog, the pick, the
// reactor it attaches and the reactors-enabled flag it leaves as it was.

#include <gtest/gtest.h>

#include "acad/hostsession.h"
#include "lane_drawing_fixture.h"
#include "lane_entities.h"
#include "lane_reactors.h"
#include "lanes_commands.h"
#include "lanes_exports.h"
#include "acad/dbpolyline.h"
#include "model_space.h"
#include "win/ui/driver.h"

namespace {

using lanes_test::LaneDrawingTest;

// The dialogs open inside the command, so a test queues its whole script here before calling
// LanesCommand.
vantor::win::ui::DialogDriver& Driver() { return vantor::win::ui::DialogDriver::Instance(); }

// Each test starts with both reactor classes registered and one road without lanes. The classes
// are registered before the road is made and removed before the base class takes the drawing down.
class LanesCommandTest : public LaneDrawingTest {
protected:
    void SetUp() override
    {
        LaneDrawingTest::SetUp();
        Driver().Reset();
        KELUAC3D_HAlignmentReactor::rxInit();
        C3D_LaneHatchReactor::rxInit();
        road_ = AddRoad(L"Achse 1", AddSite(L"Nord"));
    }
    void TearDown() override
    {
        Driver().Reset();
        C3D_LaneHatchReactor::rxUninit();
        KELUAC3D_HAlignmentReactor::rxUninit();
        LaneDrawingTest::TearDown();
    }
    // Counts the persistent reactors on the road; 0 is the state before a lane run.
    int RoadReactors()
    {
        AcDbObject* road = nullptr;
        EXPECT_EQ(acdbOpenAcDbObject(road, road_, AcDb::kForRead), Acad::eOk);
        AcDbObjectIdArray reactors;
        road->getPersistentReactors(reactors);
        road->close();
        return reactors.length();
    }
    AcDbObjectId road_;
};

TEST_F(LanesCommandTest, ChosenRoadGetsDefaultLanesAndOneReactorAndTheFlagStaysOff)
{
    enableLanesReactor(0);
    // The second pass meets a road that already has lanes and a reactor. Two boundaries and one
    // reactor at the end show that it added neither again.
    for (int pass = 0; pass < 2; ++pass) {
        Driver().QueueScript("[dialog 236]\nselect 217 Nord\nselect 219 Achse 1\nclick 1\n"
                             "[dialog 214]\nclick 1\n");
        LanesCommand();
        EXPECT_TRUE(Driver().Problems().empty());
    }
    EXPECT_EQ(LanesReactorsEnabled(), 0);
    EXPECT_EQ(SelectTaggedFor(kLaneTag, HandleTextOf(road_)).size(), 2u);
    EXPECT_EQ(RoadReactors(), 1);
}

// A cancelled lane dialog changes nothing: no lanes, and no reactor on the
// road whose notification would rebuild what hangs on it.
TEST_F(LanesCommandTest, CancelledLaneDialogLeavesTheRoadAsItWas)
{
    // The road dialog, 236, is accepted and the lane dialog, 214, cancelled, so the command stops
    // after a road was chosen.
    Driver().QueueScript("[dialog 236]\nclick 1\n[dialog 214]\ncancel\n");
    LanesCommand();
    EXPECT_TRUE(SelectTaggedFor(kLaneTag, HandleTextOf(road_)).empty());
    EXPECT_EQ(RoadReactors(), 0);
    EXPECT_EQ(LanesReactorsEnabled(), 1);
}

TEST_F(LanesCommandTest, PickAsksAgainAfterAWrongObjectAndPreselectsThePickedRoad)
{
    AcGePoint3dArray points;
    points.append(AcGePoint3d(0, 0, 0));
    points.append(AcGePoint3d(5, 0, 0));
    AcDbPolyline* line = new AcDbPolyline;
    line->addVertexAt(0, AcGePoint2d(0, 0));
    line->addVertexAt(1, AcGePoint2d(5, 0));
    AcDbObjectId lineId;
    AppendToModelSpace(db(), line, lineId);
    line->close();
    const AcDbObjectId other = AddRoad(L"Achse 2", AcDbObjectId(), 0.0, 500.0);
    // Answers for two picks, in order: the polyline, which is refused with a message, then the
    // road.
    vantor::host::setInput({L"#" + std::wstring(HandleTextOf(lineId).GetString()),
                            L"#" + std::wstring(HandleTextOf(road_).GetString())});
    // The second 236 block accepts without selecting anything. Lanes on Achse 1 and none on Achse
    // 2 therefore prove that the picked road was preselected.
    Driver().QueueScript("[dialog 236]\nselect 217 #0\nclick 224\n[message ok]\n"
                         "[dialog 236]\nclick 1\n[dialog 214]\nclick 1\n");
    LanesCommand();
    EXPECT_EQ(Driver().Messages().size(), 1u);
    EXPECT_EQ(SelectTaggedFor(kLaneTag, HandleTextOf(road_)).size(), 2u);
    EXPECT_TRUE(SelectTaggedFor(kLaneTag, HandleTextOf(other)).empty());
}

}  // namespace
