// Cross slopes of the GLS rows read from the corridors of the report's
// alignment; the corridor of another alignment is neither read nor changed.
#include <cmath>
#include <cstring>
#include <string>

#include "civil/corridors_drawing.h"
#include "civil/db_corridor.h"
#include "civil/profile_geometry.h"
#include "civil/sample_lines_drawing.h"
#include "gls_collection.h"
#include "acad/dbopen.h"
#include "report_test_support.h"

using vantor::civil::arcSpec;
using vantor::civil::lineSpec;
using vantor::win::ui::DialogUser;

namespace report_test {
namespace {

// Builds a road with two corridors, lets CollectGlsData fill a table of rows and compares the
// cross slopes read from the corridor with the known section. Data run from the drawing through
// the collector into data.rows, where even indexes are point rows and odd ones the distances
// between them. The queued answer to dialog 122 decides whether the corridor is changed: IDOK adds
// the rows' stations to it, IDCANCEL leaves it as it is. GetRoadwayDocument has to succeed before
// the collecting starts.
class CorridorSlopes : public ReportSession {
protected:
    void SetUp() override
    {
        ReportSession::SetUp();
        // The elements add up to 100 + 50 + 240 = 390, the end of the profile and of the side
        // road. The profile rises 7.8 over that length, a constant 2 %, which ExpectRoadSection
        // relies on.
        alignment_ = AddAlignment(L"Achse", {lineSpec(100), arcSpec(200, 50), lineSpec(240)});
        ASSERT_FALSE(vantor::civil::addSampleLinesAtStations(alignment_, L"Querprofile", {50, 300}, 10, 10).isNull());
        ASSERT_FALSE(vantor::civil::addProfile(alignment_, L"Gradiente", {{0, 100}, {390, 107.8}}).isNull());
        AddAlignment(L"Nebenachse", {lineSpec(390)});
        road_ = vantor::civil::addCorridorFromFile(Db(), "two_lanes.corridor");
        sideRoad_ = vantor::civil::addCorridorFromFile(Db(), "side_road.corridor");
        ASSERT_TRUE(GetRoadwayDocument());
    }

    void Collect(int answer, GlsData& data)
    {
        // Queued before the call because the question comes up while CollectGlsData runs;
        // AllAnswered then proves that it was asked.
        Driver().QueueDialog(122, [answer](DialogUser& user) { user.Click(answer); });
        CollectGlsData(document_, database_, L"", L"Achse", L"Querprofile", L"Gradiente", data);
        EXPECT_TRUE(Driver().AllAnswered());
    }

    static std::vector<double> Stations(AcDbObjectId corridor)
    {
        AeccDbCorridor* c = nullptr;
        std::vector<double> all;
        if (acdbOpenObject(c, corridor, AcDb::kForRead) != Acad::eOk)
            return all;
        for (const auto& baseline : c->baselines())
            for (const auto& region : baseline.regions)
                all.insert(all.end(), region.stations.begin(), region.stations.end());
        c->close();
        return all;
    }

    static void ExpectRoadSection(const tglsRow& row)
    {
        // Slopes are in percent and negative where the road falls outward: -0.07 / 3.5 gives -2,
        // -0.105 / 3.5 gives -3. At station 390 the centre is at 107.8, so the edges lie at 107.73
        // and 107.695.
        const double centre = 100 + 0.02 * row.station;
        EXPECT_NEAR(row.leftCrossSlope, -2, 1e-9);
        EXPECT_NEAR(row.rightCrossSlope, -3, 1e-9);
        EXPECT_NEAR(row.leftWidth, 3.5, 1e-9);
        EXPECT_NEAR(row.rightWidth, 3.5, 1e-9);
        EXPECT_NEAR(row.leftEdgeRise, -0.07, 1e-9);
        EXPECT_NEAR(row.rightEdgeRise, -0.105, 1e-9);
        EXPECT_NEAR(row.leftEdgeElevation, centre - 0.07, 1e-9);
        EXPECT_NEAR(row.rightEdgeElevation, centre - 0.105, 1e-9);
    }

    AcDbObjectId alignment_;
    AcDbObjectId road_;
    AcDbObjectId sideRoad_;
};

TEST_F(CorridorSlopes, CancelReadsOnlyTheSectionStationsThereAre)
{
    // Taken before collecting, so that a station added in spite of Cancel would show as a
    // difference.
    const std::vector<double> before = Stations(road_);
    GlsData data;
    Collect(IDCANCEL, data);
    EXPECT_EQ(Stations(road_), before);
    // Section stations every 70 m and at the end: of the rows only the
    // last one (390) lies on one.
    int read = 0;
    for (INT_PTR i = 0; i < data.rows.GetSize(); ++i) {
        const tglsRow& row = *data.rows[i];
        // Distance rows have no section, and point rows off the corridor's stations keep the
        // marker kNoCrossSlope.
        if (i % 2 == 1 || row.leftCrossSlope == kNoCrossSlope)
            continue;
        ++read;
        ExpectRoadSection(row);
    }
    EXPECT_EQ(read, 1);
    EXPECT_NEAR(data.rows[data.rows.GetSize() - 1]->leftCrossSlope, -2, 1e-9);
}

TEST_F(CorridorSlopes, OkAddsTheRowsToTheReportsCorridorOnly)
{
    const std::vector<double> sideBefore = Stations(sideRoad_);
    GlsData data;
    Collect(IDOK, data);
    EXPECT_EQ(Stations(sideRoad_), sideBefore);
    const std::vector<double> after = Stations(road_);
    for (INT_PTR i = 0; i < data.rows.GetSize(); ++i) {
        const tglsRow& row = *data.rows[i];
        SCOPED_TRACE(row.station);
        if (i % 2 == 1) {
            EXPECT_EQ(row.leftCrossSlope, kNoCrossSlope);
            continue;
        }
        // The row's station is searched in the list read back after the call, which shows that the
        // corridor itself was extended. The tolerance allows for rounding.
        bool listed = false;
        for (double s : after)
            listed = listed || std::fabs(s - row.station) < 1e-6;
        EXPECT_TRUE(listed);
        ExpectRoadSection(row);
    }
}

TEST_F(CorridorSlopes, RoadwayReferencesAreReplacedAndGivenBack)
{
    // SetUp has already fetched the references once. A second call that kept the old ones would
    // raise the count of live objects above this number.
    const long held = vantor::civil::liveAutomationObjects();
    ASSERT_TRUE(GetRoadwayDocument());
    EXPECT_EQ(vantor::civil::liveAutomationObjects(), held) << "the later call replaces the references";
    ReleaseRoadwayDocument();
    EXPECT_EQ(roadwayDocument, nullptr);
    EXPECT_EQ(roadwayApplication, nullptr);
    EXPECT_LT(vantor::civil::liveAutomationObjects(), held);
}

// Where two regions meet at a row's station, the row takes the section of
// the region that starts there (the first region's was read for both).
class RegionsMeetingAtARow : public ReportSession {};

TEST_F(RegionsMeetingAtARow, RowTakesTheSectionOfTheRegionStartingThere)
{
    const AcDbObjectId alignment = AddAlignment(L"Achse", {lineSpec(390)});
    ASSERT_FALSE(vantor::civil::addSampleLinesAtStations(alignment, L"Querprofile", {300}, 10, 10).isNull());
    ASSERT_FALSE(vantor::civil::addProfile(alignment, L"Gradiente", {{0, 100}, {390, 107.8}}).isNull());
    std::string text = "corridor Wechsel\n";
    for (const char* assembly : {"Steil -0.105", "Flach -0.0875"}) {
        // Each string holds the assembly's name up to the space and the height of the right edge
        // after it. The tail keeps its leading space, so "3.5" plus " -0.105" becomes "3.5
        // -0.105".
        const std::string name(assembly, std::strchr(assembly, ' '));
        text += "assembly " + name + "\nsubassembly Links\npoint Achse 0 0\npoint Unten 0 -0.5\n"
                "point Rand -3.5 -0.07 : ETW\nlink Oben Achse Rand\nlink Schraeg Rand Unten\n"
                "link Innen Unten Achse\nshape Decke Oben Schraeg Innen : Belag\n"
                "subassembly Rechts\npoint Achse 0 0\npoint Unten 0 -0.5\npoint Rand 3.5" +
                std::string(std::strchr(assembly, ' ')) +
                " : ETW\nlink Oben Achse Rand\nlink Schraeg Rand Unten\nlink Innen Unten Achse\n"
                "shape Decke Oben Schraeg Innen : Belag\n";
    }
    // Both regions have station 300, so the station alone does not tell which section belongs to
    // the row.
    text += "baseline Achse Gradiente\nregion Vorher 0 300 100 Steil\nregion Nachher 300 390 100 Flach\n";
    const auto description = vantor::civil::parseCorridorDescription(text, "w.corridor");
    ASSERT_FALSE(vantor::civil::addCorridor(Db(), description).isNull());
    ASSERT_TRUE(GetRoadwayDocument());
    Driver().QueueDialog(122, [](DialogUser& user) { user.Click(IDCANCEL); });
    GlsData data;
    CollectGlsData(document_, database_, L"", L"Achse", L"Querprofile", L"Gradiente", data);
    bool found = false;
    for (INT_PTR i = 0; i < data.rows.GetSize(); ++i) {
        const tglsRow& row = *data.rows[i];
        if (std::fabs(row.station - 300) > 1e-6 || row.leftCrossSlope == kNoCrossSlope)
            continue;
        found = true;
        // The left edge is the same in both assemblies; only the right one tells them apart:
        // -0.0875 / 3.5 is -2.5, while Steil would give -3.
        EXPECT_NEAR(row.leftCrossSlope, -2, 1e-9);
        EXPECT_NEAR(row.rightCrossSlope, -2.5, 1e-9);
    }
    EXPECT_TRUE(found);
}

class RoadwayUnreachable : public ReportSession {};

TEST_F(RoadwayUnreachable, NoHostGivesMessageThreeWithItsCode)
{
    vantor::civil::stopCivilLayer();
    Driver().QueueMessage(IDOK);
    EXPECT_FALSE(GetRoadwayDocument());
    ASSERT_EQ(Driver().Messages().size(), 1u);
    EXPECT_EQ(Driver().Messages()[0].text, W(GetMsg(kReportContext, 3)) + L" (3)");
    EXPECT_TRUE(Driver().Messages()[0].type & MB_ICONERROR);
    EXPECT_EQ(roadwayDocument, nullptr);
    // Started again so that the teardown and the tests that follow find the layer running.
    vantor::civil::startCivilLayer();
}

}  // namespace
}  // namespace report_test
