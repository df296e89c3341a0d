// CIV_LANES as a user runs it: vantor opens the sample road, the script
// answers the site and the lane dialog, and the saved drawing holds the
// lanes.

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "KeluaXrecord.h"
#include "acad/dbpolyline.h"
#include "acad/dbsortents.h"
#include "acad/hostsession.h"
#include "civil/civil_layer.h"
#include "drawing_helpers.h"
#include "dxf_filing.h"
#include "lane_entities.h"
#include "lane_table.h"
#include "run_vantor.h"
#include "sample_road_scripts.h"
#include "widening_store.h"

namespace {

std::string SampleDrawing()
{
    const std::string path = vantor::test::outputPath("sample_road.dxf");
    const std::string command = std::string(VANTOR_BINARY_DIR) + "/bin/make_sample " + VANTOR_SOURCE_DIR +
                                "/samples/make_sample/sample_road.txt " + path;
    EXPECT_EQ(std::system(command.c_str()), 0);
    return path;
}

class ScriptedLanes : public ::testing::Test {
protected:
    void SetUp() override
    {
        vantor::host::resetSession();
        vantor::civil::startCivilLayer();
    }
    void TearDown() override
    {
        vantor::civil::stopCivilLayer();
        vantor::host::resetSession();
    }
};

TEST_F(ScriptedLanes, CivLanesOnTheSampleRoad)
{
    const char* target = vantor::test::outsideReaderTarget();
    const std::string saved = target ? target : vantor::test::outputPath("sample_lanes.dxf");
    const vantor::test::Outcome outcome = vantor::test::runVantorWithScript(
        "--open " + SampleDrawing() + " --save " + saved,
        std::string("ARXLOAD civ_lanes\n") + vantor::test::kSampleLanesScript);
    ASSERT_EQ(outcome.status, 0) << outcome.out;

    ASSERT_NE(vantor::host::openDrawing(saved), nullptr);
    const AcDbObjectId road = ObjectIdOfHandle(L"1F");
    ASSERT_FALSE(road.isNull());
    const CString handle = L"1F";
    const auto boundaries = SelectTaggedFor(kLaneTag, handle);
    ASSERT_EQ(boundaries.size(), 4u);
    unsigned most = 0;
    for (const AcDbObjectId& id : boundaries) {
        AcDbPolyline* polyline = nullptr;
        ASSERT_EQ(acdbOpenObject(polyline, id, AcDb::kForRead), Acad::eOk);
        most = std::max(most, polyline->numVerts());
        ACHAR* layer = polyline->layer();
        EXPECT_STREQ(layer, L"Fahrstreifen");
        acutDelString(layer);
        polyline->close();
    }
    // Nine elements give ten vertices at constant offsets; the widenings in
    // the arcs add their transitions.
    EXPECT_GT(most, 10u);
    const auto hatches = SelectTaggedFor(kLaneHatchTag, handle);
    ASSERT_EQ(hatches.size(), 1u);
    AcDbEntity* hatch = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(hatch, hatches[0], AcDb::kForRead), Acad::eOk);
    AcDbSortentsTable* order = GetSortentsTable(hatch);
    hatch->close();
    ASSERT_NE(order, nullptr);
    AcDbObjectIdArray drawn;
    order->getFullDrawOrder(drawn);
    order->close();
    EXPECT_EQ(drawn[0], hatches[0]);

    CStringArray lanes[4];
    EXPECT_EQ(ReadLanes(handle, lanes), 4);
    KeluaXrecord extensions(L"C3D_HALIGN_1F", L"LANES_DRAW_EXTENSIONS", AcDb::kForRead);
    CString text;
    EXPECT_TRUE(extensions.Get(1, &text, 0));
    EXPECT_STREQ(text, L"1");
    // The road carries its reactor, the outer boundaries theirs.
    AcDbObject* object = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(object, road, AcDb::kForRead), Acad::eOk);
    AcDbObjectIdArray reactors;
    object->getPersistentReactors(reactors);
    object->close();
    EXPECT_EQ(reactors.length(), 1);
}

}  // namespace
