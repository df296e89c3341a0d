#include <gtest/gtest.h>

#include <cmath>

#include "material_defs.h"
#include "rebuild_dlg.h"
#include "roadway_connection.h"
#include "sample_line_sections.h"
#include "section_polygons.h"
#include "section_records.h"
#include "volume_drawing_fixture.h"
#include "volume_masses.h"

namespace {

using vantor::win::ui::DialogUser;
using volume_test::DrawingDriver;
using volume_test::VolumeDrawing;

class SampleLineSections : public VolumeDrawing {};

const tKZ* LineOfCode(const VolumeContext& c, const CString& code)
{
    const int i = FindCodeIndex(code, c);
    return i >= 0 ? c.lines[i] : nullptr;
}

TEST_F(SampleLineSections, OneSampleLineGivesEveryPositionOneStationRecord)
{
    AddSampleLines({20, 40, 60});
    Select(1, 1, false);
    VolumeContext c;
    ParseMaterialDefs(L"Cut *t 0 *attr =EG *t 2 *attr 1=FG *t 2 *attr 0;"
                      L"Same *t 0 *attr =EG *t 2 *attr 1=EG *t 2 *attr 0;"
                      L"Far *t 0 *attr =FAR *t 2 *attr 1=FG *t 2 *attr 0;",
                      3, c);
    ASSERT_EQ(ReadSurfaceSections(selection_, 3, c), 1);
    ASSERT_EQ(c.positions.GetSize(), 3);
    for (INT_PTR i = 0; i < 3; ++i) {
        ASSERT_EQ(c.positions[i]->stations.GetSize(), 1);
        EXPECT_NEAR(c.positions[i]->stations[0]->station, 40.0, 1e-9);
        EXPECT_EQ(c.positions[i]->stations[0]->polygons, std::vector<double>{0.0});
    }
    // Six entries, six lines with codes of their own of at most two digits.
    ASSERT_EQ(c.lines.GetSize(), 6);
    for (INT_PTR i = 0; i < c.lines.GetSize(); ++i) {
        EXPECT_LE(c.lines[i]->code.GetLength(), 2);
        EXPECT_EQ(FindCodeIndex(c.lines[i]->code, c), i);
    }

    // EG falls 1 % to one side: z = 100 -+ 0.01 offset over the 30 m line.
    const tProf& cut = *c.positions[0]->stations[0];
    const tKZ* eg = LineOfCode(c, cut.entries[0].name1);
    const tKZ* fg = LineOfCode(c, cut.entries[1].name1);
    ASSERT_TRUE(eg && fg);
    const std::vector<double>& egPoints = eg->lines[0]->points;
    ASSERT_GE(egPoints.size(), 4u);
    EXPECT_NEAR(std::fabs(egPoints.front()), 15.0, 1e-6);
    EXPECT_NEAR(std::fabs(egPoints[egPoints.size() - 2]), 15.0, 1e-6);
    for (size_t i = 0; i + 1 < egPoints.size(); i += 2)
        EXPECT_NEAR(std::fabs(egPoints[i + 1] - 100.0), 0.01 * std::fabs(egPoints[i]), 1e-6);
    for (size_t i = 0; i + 1 < fg->lines[0]->points.size(); i += 2)
        EXPECT_NEAR(fg->lines[0]->points[i + 1], 99.5 + 0.1 * std::fabs(fg->lines[0]->points[i]), 1e-9);

    // One surface in two entries fills both, each through its own line.
    const tProf& same = *c.positions[1]->stations[0];
    EXPECT_NE(same.entries[0].name1, same.entries[1].name1);
    const tKZ* upper = LineOfCode(c, same.entries[0].name1);
    const tKZ* lower = LineOfCode(c, same.entries[1].name1);
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(upper->lines[0]->points, lower->lines[0]->points);

    // A surface the line does not cross: an empty station line, the station
    // record stays and has no polygon.
    const tProf& far = *c.positions[2]->stations[0];
    const tKZ* farLine = LineOfCode(c, far.entries[0].name1);
    ASSERT_TRUE(farLine);
    ASSERT_EQ(farLine->lines.GetSize(), 1);
    EXPECT_TRUE(farLine->lines[0]->points.empty());
    ComputePositionPolygons(*c.positions[2], c);
    EXPECT_EQ(PolygonListArea(c.positions[2]->stations[0]->polygons).area, 0.0);
    // The cut between EG above and the V of FG below, about 5 m either side.
    ComputePositionPolygons(*c.positions[0], c);
    EXPECT_NEAR(PolygonListArea(c.positions[0]->stations[0]->polygons).area, 2.5, 0.05);
}

TEST_F(SampleLineSections, ALineDrawnRightToLeftGivesTheSameSection)
{
    // The road runs east and its surfaces change only across it: the line at
    // 20 drawn left to right and the one at 40 drawn right to left (south to
    // north) cut the same section.
    AddSampleLines({20});
    const AcDbObjectId group = vantor::civil::sampleLineGroupsOf(alignment_).at(0);
    AcDbObjectId reversed;
    ASSERT_EQ(vantor::civil::addSampleLineThrough(group, L"Umgekehrt",
                                                  {AcGePoint3d(1040, 1985, 0), AcGePoint3d(1040, 2015, 0)},
                                                  reversed),
              Acad::eOk);
    Select(0, 1, false);
    VolumeContext c;
    ParseMaterialDefs(L"Cut *t 0 *attr =EG *t 2 *attr 1=FG *t 2 *attr 0;", 3, c);
    ASSERT_EQ(ReadSurfaceSections(selection_, 3, c), 1);
    ComputePositionPolygons(*c.positions[0], c);
    ASSERT_EQ(c.positions[0]->stations.GetSize(), 2);
    const AreaAndCentroid forward = PolygonListArea(c.positions[0]->stations[0]->polygons);
    const AreaAndCentroid backward = PolygonListArea(c.positions[0]->stations[1]->polygons);
    EXPECT_NEAR(c.positions[0]->stations[1]->station, 40.0, 1e-6);
    EXPECT_GT(forward.area, 1.0);
    EXPECT_NEAR(backward.area, forward.area, 1e-6);
    EXPECT_NEAR(backward.ys, forward.ys, 1e-6);
}

// A line drawn slanting across the alignment's start reaches before it: the
// section's points there are measured across the alignment at the line's
// station, not put at offset 0.
TEST_F(SampleLineSections, PointsBeforeTheAlignmentsStartKeepTheirOffsets)
{
    AddSampleLines({20});
    const AcDbObjectId group = vantor::civil::sampleLineGroupsOf(alignment_).at(0);
    AcDbObjectId slanting;
    ASSERT_EQ(vantor::civil::addSampleLineThrough(group, L"Schraeg",
                                                  {AcGePoint3d(1002, 2015, 0), AcGePoint3d(998, 1985, 0)}, slanting),
              Acad::eOk);
    Select(0, 0, false);
    VolumeContext c;
    ParseMaterialDefs(L"Cut *t 0 *attr =EG *t 2 *attr 1=FG *t 2 *attr 0;", 3, c);
    ASSERT_EQ(ReadSurfaceSections(selection_, 3, c), 1);
    const tKZ* eg = LineOfCode(c, L"1");
    ASSERT_TRUE(eg != nullptr);
    ASSERT_EQ(eg->lines.GetSize(), 1);
    const std::vector<double>& points = eg->lines[0]->points;
    ASSERT_GE(points.size(), 4u);
    // Offsets ascend along the line from the north end (left) to the south
    // end (right), through about 0 where it crosses the alignment's line
    // (its station lies 2 m on, where the line's nearest point is 0.26 m off).
    const double half = std::hypot(2.0, 15.0);
    EXPECT_NEAR(points.front(), -half, 0.01);
    EXPECT_NEAR(points[points.size() - 2], half, 0.01);
    EXPECT_NEAR(points[points.size() - 2] - points.front(), 2.0 * half, 1e-6);
    for (size_t i = 2; i < points.size(); i += 2)
        EXPECT_LT(points[i - 2], points[i]);
}

TEST_F(SampleLineSections, LayersOf21033GoIntoThePolygonListWithTheThickness)
{
    AddSampleLines({20, 40});
    Select(0, 1, false);
    VolumeContext c;
    ParseMaterialDefs(L"Layer *t 0 *attr 0.300=FG *t 2 *attr =FAR *t 2 *attr ;", 33, c);
    ASSERT_EQ(ReadSurfaceSections(selection_, 33, c), 1);
    EXPECT_DOUBLE_EQ(c.thickness, 0.3);
    ASSERT_EQ(c.positions[0]->stations.GetSize(), 2);
    const std::vector<double>& list = c.positions[0]->stations[0]->polygons;
    // FG's pairs and a separator; FAR adds nothing; one spare 0 at the end.
    ASSERT_GE(list.size(), 5u);
    EXPECT_EQ(list.back(), 0.0);
    EXPECT_EQ(list[list.size() - 2], kNoValue);
    EXPECT_EQ(list[list.size() - 3], kNoValue);
    EXPECT_EQ(list.size() % 2, 1u);
}

TEST_F(SampleLineSections, WithoutAGroupNothingIsRead)
{
    VolumeContext c;
    ParseMaterialDefs(L"Cut *t 0 *attr =EG *t 2 *attr 1=FG *t 2 *attr 0;", 3, c);
    DrawingSelection none;
    EXPECT_EQ(ReadSurfaceSections(none, 3, c), 0);
    EXPECT_EQ(c.positions[0]->stations.GetSize(), 0);
    EXPECT_EQ(ReadCorridorShapeSections(none, c), 1);
}

class CorridorShapes : public VolumeDrawing {
protected:
    void SetUp() override
    {
        VolumeDrawing::SetUp();
        AddAlignmentLinesAndCorridor();
    }
    void AddAlignmentLinesAndCorridor()
    {
        AddCorridor();
        // 40.0000005 lies beside the section station 40; 50 is none.
        AddSampleLines({20, 40.0000005, 50, 100});
        Select(0, 3, true);
        ParseMaterialDefs(L"Pave *t 0 *attr =Pave *t 1 *attr ;Both *t 0 *attr =Pave *t 1 *attr =Frost *t 1 *attr ;",
                          3, c_);
    }
    VolumeContext c_;
};

TEST_F(CorridorShapes, MissingStationAddedOnOkShapesFromTheChosenBaseline)
{
    DrawingDriver().QueueDialog(RebuildDlg::IDD, [](DialogUser& u) { u.Ok(); });
    EXPECT_EQ(ReadCorridorShapeSections(selection_, c_), 1);
    EXPECT_TRUE(DrawingDriver().AllAnswered());
    const tPosition& pave = *c_.positions[0];
    ASSERT_EQ(pave.stations.GetSize(), 4);
    const double stations[] = {20, 40, 50, 100};
    for (INT_PTR k = 0; k < 4; ++k) {
        EXPECT_EQ(pave.stations[k]->station, stations[k]);  // 40.0000005 read at 40
        // "Achse" carries the 6 m pavement; "Neben", the last baseline, 12 m.
        EXPECT_NEAR(PolygonListArea(pave.stations[k]->polygons).area, 3.0, 1e-6);
    }
    const std::vector<double>& list = pave.stations[0]->polygons;
    // Four points, the first again, the separator: whole pairs from the start.
    ASSERT_EQ(list.size(), 2u * 6);
    EXPECT_EQ(list[0], list[8]);
    EXPECT_EQ(list[1], list[9]);
    EXPECT_EQ(list[10], kNoValue);
    EXPECT_EQ(list[11], kNoValue);
    // Two codes, one polygon each.
    EXPECT_NEAR(PolygonListArea(c_.positions[1]->stations[0]->polygons).area, 6.0, 1e-6);
}

TEST_F(CorridorShapes, CancelStillReadsTheShapesAtTheSectionStations)
{
    DrawingDriver().QueueDialog(RebuildDlg::IDD, [](DialogUser& u) { u.Cancel(); });
    EXPECT_EQ(ReadCorridorShapeSections(selection_, c_), 1);
    EXPECT_TRUE(DrawingDriver().AllAnswered());
    const tPosition& pave = *c_.positions[0];
    ASSERT_GE(pave.stations.GetSize(), 3);
    EXPECT_EQ(pave.stations[0]->station, 20.0);
    EXPECT_EQ(pave.stations[1]->station, 40.0);
    EXPECT_EQ(pave.stations[pave.stations.GetSize() - 1]->station, 100.0);
}

}  // namespace

namespace {

class RoadwayConnectionInADrawing : public volume_test::VolumeDrawing {};

TEST_F(RoadwayConnectionInADrawing, ConnectListsCorridorsAndReleasesOnce)
{
    AddCorridor();
    ASSERT_EQ(ConnectRoadwayApplication(), 1) << volume_test::DrawingDriver().Problems().size();
    ASSERT_NE(RoadwayDocument(), nullptr);
    CComQIPtr<IAeccRoadwayDocument> roadway(RoadwayDocument());
    ASSERT_TRUE(roadway);
    CComPtr<IAeccCorridors> corridors;
    ASSERT_TRUE(SUCCEEDED(roadway->get_Corridors(&corridors)) && corridors);
    long count = 0;
    corridors->get_Count(&count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(ReleaseRoadwayApplication(), 1);
    EXPECT_EQ(ReleaseRoadwayApplication(), 0);
    EXPECT_EQ(RoadwayDocument(), nullptr);
    // Connecting again after a release works from the start.
    EXPECT_EQ(ConnectRoadwayApplication(), 1);
    EXPECT_EQ(ReleaseRoadwayApplication(), 1);
    EXPECT_TRUE(volume_test::DrawingDriver().AllAnswered());
}

}  // namespace
