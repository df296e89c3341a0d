// Cross slopes sampled from the drawing's corridors along the checked
// alignment: pavement links ending at the edge, the crown counted once,
// stations of all regions merged, other alignments' baselines left out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "civil/civil_fixtures.h"
#include "civil/corridors_drawing.h"
#include "check_report.h"
#include "corridor_cross_slopes.h"
#include "lane_drawing_fixture.h"
#include "lane_table.h"
#include "roadway_application.h"

namespace {

// The crown example: two lanes, edges 3.5 m out and 7 cm below the crown.
const char* const kCrown =
    "corridor \"Ortsdurchfahrt\" \"zweistreifig\"\n"
    "assembly Dach\n"
    "subassembly links\n"
    "point Achse 0 0 : Crown\n"
    "point Rand -3.5 -0.07 : ETW\n"
    "link Oben Achse Rand : Top Pave\n"
    "subassembly rechts\n"
    "point Achse 0 0 : Crown\n"
    "point Rand 3.5 -0.07 : Fahrspurrand_Au\xDF"
    "en\n"
    "link Oben Achse Rand : Belag\n"
    "baseline \"Achse 1\" Gradiente\n"
    "region A 500 540 20 Dach\n"
    "region B 540 560 20 Dach\n"
    "baseline \"Achse 2\" Zweite\n"
    "region C 500 560 20 Dach\n";

// Links that must not be used: one starts at the edge, one is coded in
// lower case; and a baseline without a profile.
const char* const kUnused =
    "corridor Unbrauchbar\n"
    "assembly Falsch\n"
    "subassembly links\n"
    "point Rand -3.5 -0.07 : ETW\n"
    "point Achse 0 0\n"
    "link Oben Rand Achse : Pave\n"
    "subassembly rechts\n"
    "point Achse 0 0\n"
    "point Rand 3.5 -0.07 : ETW\n"
    "link Oben Achse Rand : pave\n"
    "baseline \"Achse 1\" Gradiente\n"
    "region A 500 520 20 Falsch\n"
    "baseline \"Achse 1\"\n"
    "region B 500 520 20 Falsch\n";

// Only the right side carries pavement.
const char* const kRightOnly =
    "corridor Rechts\n"
    "assembly Halb\n"
    "subassembly rechts\n"
    "point Achse 0 0\n"
    "point Mitte 2 -0.02\n"
    "point Rand 3.5 -0.05 : ETW\n"
    "link Oben Achse Mitte Rand : Pave\n"
    "baseline \"Achse 1\" Gradiente\n"
    "region A 500 510 10 Halb\n";

// A level section up to 540, a crowned one from there: the two regions meet
// at a section station.
const char* const kFlatThenCrowned =
    "corridor Wechsel\n"
    "assembly Flach\n"
    "subassembly beide\n"
    "point Links -3.5 0 : ETW\n"
    "point Achse 0 0\n"
    "point Rechts 3.5 0 : ETW\n"
    "link L Achse Links : Pave\n"
    "link R Achse Rechts : Pave\n"
    "assembly Dach\n"
    "subassembly beide\n"
    "point Links -3.5 -0.0875 : ETW\n"
    "point Achse 0 0\n"
    "point Rechts 3.5 -0.0875 : ETW\n"
    "link L Achse Links : Pave\n"
    "link R Achse Rechts : Pave\n"
    "baseline \"Achse 1\" Gradiente\n"
    "region Eben 500 540 20 Flach\n"
    "region Gewoelbt 540 560 20 Dach\n";

// Corridors are described as text, parsed into the drawing and sampled back along one road. The
// baselines in those texts name alignments and profiles, so the names given in SetUp and in the
// texts must stay the same.
class CorridorCrossSlopes : public lanes_test::LaneDrawingTest {
protected:
    void SetUp() override
    {
        LaneDrawingTest::SetUp();
        using vantor::civil::Pvi;
        first = AddRoad(L"Achse 1");
        second = AddRoad(L"Achse 2", AcDbObjectId(), 3000.0, 2000.0);
        vantor::civil::addProfile(first, L"Gradiente", {Pvi{500.0, 100.0}, Pvi{900.0, 104.0}}, 2);
        vantor::civil::addProfile(second, L"Zweite", {Pvi{500.0, 90.0}, Pvi{900.0, 90.0}}, 2);
    }
    void Add(const char* text)
    {
        vantor::civil::addCorridor(db(), vantor::civil::parseCorridorDescription(text, "test.corridor"));
    }
    // Connects to the roadway application only for the sampling and releases it before returning.
    // The callers read the samples after the release, so the result must not depend on the open
    // connection.
    std::vector<tcorridor> Sample(AcDbObjectId road)
    {
        EXPECT_EQ(ConnectRoadwayApplication(), 1);
        std::vector<tcorridor> corridors = SampleCorridorCrossSlopes(RoadwayDocument(), HandleTextOf(road));
        ReleaseRoadwayApplication();
        return corridors;
    }
    // The cross-fall check of the first road, a straight of 400 m, under "DEU".
    CheckInput StraightRoadCheck()
    {
        CheckInput input;
        input.standard = L"DEU";
        input.flags = 0x04;
        input.alignmentHandle = HandleTextOf(first);
        input.startStation = 500.0;
        // Only the length is set, and the report then shows the element's radius as INF. With the
        // start at 500 the straight covers 500 to 900, which holds all stations of the corridors
        // used here.
        taxel straight;
        straight.length = 400.0;
        input.elements = {straight};
        return input;
    }
    AcDbObjectId first;
    AcDbObjectId second;
};

// The edge lies 0.07 below the crown at 3.5 m, so each side falls by 0.07 / 3.5 = 2 %. Both sides
// are negative: the sign tells falling away from the axis, not falling to the left or right.
TEST_F(CorridorCrossSlopes, CrownGivesMinusTwoPercentOnBothSides)
{
    Add(kCrown);
    const std::vector<tcorridor> corridors = Sample(first);
    ASSERT_EQ(corridors.size(), 1u);
    EXPECT_EQ(corridors[0].name, L"Ortsdurchfahrt");
    EXPECT_EQ(corridors[0].description, L"zweistreifig");
    ASSERT_EQ(corridors[0].baselines.size(), 1u) << "the baseline along Achse 2 is left out";
    const std::vector<CrossSlopeSample>& samples = corridors[0].baselines[0].samples;
    // Region A gives 500, 520 and 540, region B gives 540 and 560. The shared station stays in the
    // list twice, once for each region.
    const std::vector<double> stations = {500, 520, 540, 540, 560};
    ASSERT_EQ(samples.size(), stations.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        EXPECT_DOUBLE_EQ(samples[i].station, stations[i]);
        EXPECT_NEAR(samples[i].left, -2.0, 1e-9) << i;
        EXPECT_NEAR(samples[i].right, -2.0, 1e-9) << i;
    }
    // A road that no baseline follows gives an empty list, not a corridor without baselines.
    EXPECT_TRUE(Sample(AddRoad(L"Achse 3", AcDbObjectId(), 5000.0, 2000.0)).empty());
}

// The two links fail for different reasons: the left one runs from edge to axis and so ends at the
// wrong point, the right one has a code that differs only in case. Had either been used, its side
// would show -2 instead of 0.
TEST_F(CorridorCrossSlopes, LinksNotEndingAtTheEdgeAndBaselinesWithoutProfile)
{
    Add(kUnused);
    const std::vector<tcorridor> corridors = Sample(first);
    ASSERT_EQ(corridors.size(), 1u);
    ASSERT_EQ(corridors[0].baselines.size(), 1u) << "the baseline without a profile is skipped";
    for (const CrossSlopeSample& s : corridors[0].baselines[0].samples) {
        EXPECT_EQ(s.left, 0.0);
        EXPECT_EQ(s.right, 0.0);
    }
}

// The slope comes from the last segment alone: from 2 m at -0.02 to 3.5 m at -0.05 it is -0.03 /
// 1.5 = -2 %. The inner segment would give -1 %, and a line from axis to edge about -1.43 %. The
// side without pavement reads 0.
TEST_F(CorridorCrossSlopes, OneSidedPavementUsesTheOutermostSegment)
{
    Add(kRightOnly);
    const std::vector<tcorridor> corridors = Sample(first);
    ASSERT_EQ(corridors.size(), 1u);
    ASSERT_EQ(corridors[0].baselines[0].samples.size(), 2u);
    EXPECT_EQ(corridors[0].baselines[0].samples[0].left, 0.0);
    EXPECT_NEAR(corridors[0].baselines[0].samples[0].right, -2.0, 1e-9);
}

TEST_F(CorridorCrossSlopes, ReportSectionThroughTheHook)
{
    Add(kCrown);
    CheckInput input = StraightRoadCheck();
    CheckReport report;
    WriteCrossFallSection(input, report);
    const std::wstring text(static_cast<const wchar_t*>(report.text));
    EXPECT_NE(text.find(L"*17695*: Ortsdurchfahrt, *17696*: 0+500.000 - 0+560.000\n*17681*\n"
                        L"0+500.000 *17670*=INF *17693* : *17691*=-2.000%, (*17692*=\u00B12.500%)\n"),
              std::wstring::npos)
        << std::string(text.begin(), text.end());
    EXPECT_EQ(RoadwayDocument(), nullptr) << "the connection is given back";
    // Without alignment elements nothing is written, not even a heading, although the corridor is
    // still in the drawing.
    input.elements.clear();
    CheckReport none;
    WriteCrossFallSection(input, none);
    EXPECT_TRUE(none.text.IsEmpty());
}

// A station two regions share was measured twice in the first region's
// section; each region's own section is measured there now.
TEST_F(CorridorCrossSlopes, StationSharedByTwoRegionsIsMeasuredInEachRegionsSection)
{
    Add(kFlatThenCrowned);
    const std::vector<tcorridor> corridors = Sample(first);
    ASSERT_EQ(corridors.size(), 1u);
    const std::vector<CrossSlopeSample>& samples = corridors[0].baselines[0].samples;
    // The loop below indexes a table of five rows, so a different count has to end the test here.
    ASSERT_EQ(samples.size(), 5u);
    // The later region's station stands in front of the earlier one's.
    const double expected[5][3] = {{500, 0, 0}, {520, 0, 0}, {540, -2.5, -2.5}, {540, 0, 0}, {560, -2.5, -2.5}};
    // The crowned section falls 0.0875 over 3.5 m, which is 2.5 %. At 540 it comes first, because
    // a station inserted later goes in front of an equal one, and the level section follows with
    // 0.
    for (size_t i = 0; i < samples.size(); ++i) {
        EXPECT_DOUBLE_EQ(samples[i].station, expected[i][0]) << i;
        EXPECT_NEAR(samples[i].left, expected[i][1], 1e-9) << i;
        EXPECT_NEAR(samples[i].right, expected[i][2], 1e-9) << i;
    }

    // In the report both sections at 540 are checked: the crowned one passes,
    // the level one does not; a level side is 0.000.
    CheckInput input = StraightRoadCheck();
    CheckReport report;
    WriteCrossFallSection(input, report);
    const std::wstring text(static_cast<const wchar_t*>(report.text));
    const std::wstring level = L"0+540.000 *17670*=INF *17693* : *17691*=0.000%, (*17692*=\u00B12.500%)\n";
    // A failing section gives one line for each side. The expected text runs from the second line
    // of 520 through both lines of the level section at 540 to the blank line that ends the list,
    // so the crowned sections at 540 and 560 must add nothing.
    EXPECT_NE(text.find(L"0+520.000 *17670*=INF *17694* : *17691*=0.000%, (*17692*=\u00B12.500%)\n" + level +
                        L"0+540.000 *17670*=INF *17694* : *17691*=0.000%, (*17692*=\u00B12.500%)\n\n"),
              std::wstring::npos)
        << std::string(text.begin(), text.end());
    // A level side could come out of the calculation as negative zero, which would print with a
    // minus sign.
    EXPECT_EQ(text.find(L"-0.000"), std::wstring::npos);
}

// Points are kept sorted by offset, and one that nearly coincides with an existing offset is
// dropped. The slopes are then taken from the outermost segment on each side.
TEST(SectionPoints, OrderDuplicatesAndSlopes)
{
    std::vector<SectionPoint> points;
    // Only the point at offset 0 has elevation 1. The point at 0.00000005 is dropped against it,
    // which leaves -3.5, 0, 1 and 3.5.
    for (double offset : {0.0, -3.5, 3.5, 0.00000005, 1.0})
        InsertSectionPoint(points, {0.0, offset, offset == 0.0 ? 1.0 : 0.0});
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0].offset, -3.5);
    EXPECT_EQ(points[1].elevation, 1.0) << "the earlier point at one offset stays";
    // Both start at 1, so a result of 0 proves that the function has set it.
    double left = 1, right = 1;
    OutermostCrossSlopes(points, &left, &right);
    // On the left the elevation drops from 1 at the axis to 0 at -3.5, which gives -100 / 3.5. On
    // the right the outermost segment runs from 1 to 3.5 with both ends at 0, so the step between
    // 0 and 1 does not count.
    EXPECT_NEAR(left, -100.0 / 3.5, 1e-9);
    EXPECT_NEAR(right, 0.0, 1e-9);
    OutermostCrossSlopes({{0, 0, 0}, {0, 2, -0.05}}, &left, &right);
    EXPECT_EQ(left, 0.0) << "nothing left of the baseline";
    EXPECT_NEAR(right, -2.5, 1e-9);
    // A single point makes no segment, so both sides are 0 even though the point lies left of the
    // baseline.
    OutermostCrossSlopes({{0, -1, 0}}, &left, &right);
    EXPECT_EQ(left, 0.0);
    EXPECT_EQ(right, 0.0);
}

// Each returned position holds only until the next insertion: 20 is reported at 1, but stands at 2
// once 10 has been put in front of it. The second 40 takes position 2 and pushes the first one
// back, so 60 lands at 4.
TEST(SectionPoints, RegionStationsMerge)
{
    std::vector<CrossSlopeSample> samples;
    std::vector<size_t> positions;
    for (double s : {0.0, 20.0, 40.0, 40.0, 60.0, 10.0})
        positions.push_back(InsertSampleStation(samples, s));
    std::vector<double> stations;
    for (const CrossSlopeSample& s : samples)
        stations.push_back(s.station);
    EXPECT_EQ(stations, (std::vector<double>{0, 10, 20, 40, 40, 60}));
    EXPECT_EQ(positions, (std::vector<size_t>{0, 1, 2, 2, 4, 1})) << "a station goes in front of its equal";
}

}  // namespace
