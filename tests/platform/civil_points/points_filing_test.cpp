// Points, point groups, sample-line groups and sample lines file through DXF
// (save, load, save again) and through the binary filer (copies).
#include "civil/alignment_builder.h"
#include "civil/civil_drawing.h"
#include "civil/db_point_group.h"
#include "civil/db_points.h"
#include "civil/db_sample_lines.h"
#include "civil/object_view.h"
#include "civil/points_drawing.h"
#include "civil/sample_lines_drawing.h"

#include "acad/arx.h"
#include "acad/dbdict.h"

#include "dxf_filing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

using namespace vantor::civil;
using namespace vantor::test;

namespace {

// What the tests need to find again in the drawing built below. Of the points, index 2 carries
// number 40 and index 3 is erased, so comparisons stop after the first three.
struct Ids {
    std::vector<AcDbObjectId> points;
    AcDbObjectId group;
    AcDbObjectId alignment;
    AcDbObjectId lineGroup;
};

// Points with texts outside ASCII, a renumbered and an erased point, a group
// with a query and style overrides, sample lines at stations and one drawn.
Ids buildDrawing(AcDbDatabase& db)
{
    registerCivilClasses();
    Ids ids;
    // Numbers are given in list order, 1 to 4. Each entry is x, y, z, name and raw description;
    // empty texts and characters such as € are there to go through filing too.
    ids.points = addPoints(&db, {{2500100.125, 5600200.5, 312.25, L"P1", L"Böschungsfuß €"},
                                 {2500110, 5600210, 313, L"", L"Schacht"},
                                 {2500120, 5600220, 314, L"P3", L""},
                                 {2500130, 5600230, 315, L"P4", L"weg"}});
    // Number 3 becomes 40, while the counter remains at 5; the round trip relies on both.
    EXPECT_EQ(renumberPoint(ids.points[2], 40), Acad::eOk);
    {
        // The inner block closes the point before later calls open objects again.
        OpenedObject<AeccDbCogoPoint> p(ids.points[0], AcDb::kForWrite);
        p->setStyleName(L"Kreuz");
        p->setLabelStyleName(L"Nummer und Höhe");
    }
    {
        OpenedObject<AeccDbCogoPoint> gone(ids.points[3], AcDb::kForWrite);
        gone->erase();
    }
    EXPECT_EQ(addPointGroup(&db, L"Schächte", ids.group), Acad::eOk);
    {
        OpenedObject<AeccDbPointGroup> g(ids.group, AcDb::kForWrite);
        g->setDescription(L"aus DA45");
        // Only 1, 2 and 40 exist at this moment. The range 5-9 gains a member once a test adds a
        // point numbered 5.
        g->setIncludeNumbers(L"1, 2, 5-9, 40");
        g->setPointStyleOverridden(true);
        g->setLabelStyleOverridden(true);
        g->setPointStyleName(L"Kreuz");
        g->setLabelStyleName(L"Nummer");
    }
    NewAlignment spec;
    // The alignment has to exist first, because the sample lines are placed by its stations. With
    // a start of 100, station 120 lies 20 along it.
    spec.name = L"Achse";
    spec.startingStation = 100;
    EXPECT_EQ(addAlignmentFromElements(&db, spec, {2500000, 5600000}, 0.5, {lineSpec(100), arcSpec(300, 150)},
                                       ids.alignment),
              Acad::eOk);
    ids.lineGroup = addSampleLinesAtStations(ids.alignment, L"Querprofile", {120, 180.5, 240}, 15, 25);
    EXPECT_FALSE(ids.lineGroup.isNull());
    AcDbObjectId drawn, gone;
    EXPECT_EQ(addSampleLineThrough(ids.lineGroup, L"Handlinie",
                                   {{2500050, 5600060, 0}, {2500060, 5600010, 0}, {2500062, 5599990, 0}}, drawn),
              Acad::eOk);
    // Created only to be erased below, so the group ends with four live lines: three at stations
    // and the drawn one.
    EXPECT_EQ(addSampleLineAtStation(ids.lineGroup, L"weg", 150, 5, 5, gone), Acad::eOk);
    OpenedObject<AeccDbSampleLine> line(gone, AcDb::kForWrite);
    line->erase();
    return ids;
}

void expectSamePoint(const AeccDbCogoPoint& a, const AeccDbCogoPoint& b)
{
    EXPECT_EQ(a.number(), b.number());
    EXPECT_EQ(a.name(), b.name());
    EXPECT_EQ(a.rawDescription(), b.rawDescription());
    EXPECT_EQ(a.location(), b.location());
    EXPECT_EQ(a.styleName(), b.styleName());
    EXPECT_EQ(a.labelStyleName(), b.labelStyleName());
}

void expectSameGroup(const AeccDbPointGroup& a, const AeccDbPointGroup& b)
{
    EXPECT_EQ(a.name(), b.name());
    EXPECT_EQ(a.description(), b.description());
    // Compares the stored query text, not the points it selects; membership is checked separately
    // in the round trip.
    EXPECT_EQ(a.includeNumbers(), b.includeNumbers());
    EXPECT_EQ(a.pointStyleOverridden(), b.pointStyleOverridden());
    EXPECT_EQ(a.labelStyleOverridden(), b.labelStyleOverridden());
    EXPECT_EQ(a.pointStyleName(), b.pointStyleName());
    EXPECT_EQ(a.labelStyleName(), b.labelStyleName());
}

void expectSameLine(const AeccDbSampleLine& a, const AeccDbSampleLine& b)
{
    // Object ids differ between databases, whereas handles are kept in the file, so the owning
    // group is compared by handle.
    EXPECT_EQ(a.groupId().handle(), b.groupId().handle());
    EXPECT_EQ(a.name(), b.name());
    EXPECT_EQ(a.station(), b.station());
    EXPECT_EQ(a.leftWidth(), b.leftWidth());
    EXPECT_EQ(a.rightWidth(), b.rightWidth());
    EXPECT_EQ(a.vertices(), b.vertices());
}

class PointsFiling : public FilingTest {};

TEST_F(PointsFiling, DrawingRoundTripsThroughDxf)
{
    const Ids ids = buildDrawing(db);
    const std::string first = outputPath("points_roundtrip_1.dxf");
    ASSERT_EQ(db.dxfOut(wide(first).c_str()), Acad::eOk);

    // False leaves out the default drawing contents, as reading a DXF into a database requires.
    AcDbDatabase loaded(false);
    ASSERT_EQ(loaded.dxfIn(wide(first).c_str()), Acad::eOk) << loaded.lastDxfError();
    // The fourth point was erased before saving and has no counterpart to compare.
    for (size_t i = 0; i < 3; ++i) {
        OpenedObject<AeccDbCogoPoint> before(ids.points[i], AcDb::kForRead);
        OpenedObject<AeccDbCogoPoint> after(sameObjectIn(loaded, ids.points[i]), AcDb::kForRead);
        ASSERT_TRUE(after);
        expectSamePoint(*before, *after);
    }
    // The collection, lookups by number and the counter come back too.
    ASSERT_EQ(pointsOf(&loaded).size(), 3u);
    EXPECT_EQ(findPoint(&loaded, 40).handle(), ids.points[2].handle());
    EXPECT_TRUE(findPoint(&loaded, 4).isNull()); // erased
    {
        // Erased objects leave no references behind in the file.
        AcDbDictionary* nod = nullptr;
        ASSERT_EQ(loaded.getNamedObjectsDictionary(nod, AcDb::kForRead), Acad::eOk);
        AcDbObjectId listId;
        // If the key is missing the id stays null, and the check on the opened list below reports
        // it.
        nod->getAt(kPointListKey, listId);
        nod->close();
        OpenedObject<AeccDbPointList> list(listId, AcDb::kForRead);
        ASSERT_TRUE(list);
        // Looks at the stored list itself: four points were made, and the erased one must not have
        // been written as an entry.
        EXPECT_EQ(list->entries().size(), 3u);
    }
    AcDbObjectId next;
    ASSERT_EQ(addPoint(&loaded, AcGePoint3d(0, 0, 0), next), Acad::eOk);
    OpenedObject<AeccDbCogoPoint> nextPoint(next, AcDb::kForRead);
    // Four points had been numbered before saving, so the counter continues with 5; renumbering
    // one to 40 did not move it.
    EXPECT_EQ(nextPoint->number(), 5);

    const auto groups = pointGroupsOf(&loaded);
    ASSERT_EQ(groups.size(), 1u);
    {
        OpenedObject<AeccDbPointGroup> before(ids.group, AcDb::kForRead);
        OpenedObject<AeccDbPointGroup> after(groups.front(), AcDb::kForRead);
        expectSameGroup(*before, *after);
    }
    // Number 5 is the point just added to the loaded drawing, so this check has to come after that
    // call. The saved query picks it up through its range 5-9.
    EXPECT_EQ(pointGroupNumbers(groups.front()), (std::vector<long>{1, 2, 5, 40}));

    const AcDbObjectId alignment = sameObjectIn(loaded, ids.alignment);
    const auto lineGroups = sampleLineGroupsOf(alignment);
    ASSERT_EQ(lineGroups.size(), 1u);
    const auto linesBefore = sampleLinesOf(ids.lineGroup);
    const auto linesAfter = sampleLinesOf(lineGroups.front());
    // Three lines at stations and the drawn one; the erased line is gone.
    ASSERT_EQ(linesAfter.size(), 4u);
    {
        OpenedObject<AeccDbSampleLineGroup> group(lineGroups.front(), AcDb::kForRead);
        // The group's own list of ids must have lost the erased line too, not just the filtered
        // result above.
        EXPECT_EQ(group->sampleLineIds().size(), 4u);
    }
    // Lines are paired by index, so this also requires that their order survives the file.
    for (size_t i = 0; i < linesAfter.size(); ++i) {
        OpenedObject<AeccDbSampleLine> before(linesBefore[i], AcDb::kForRead);
        OpenedObject<AeccDbSampleLine> after(linesAfter[i], AcDb::kForRead);
        expectSameLine(*before, *after);
    }

    // Written again (before the point added above), the file is the same.
    AcDbDatabase again(false);
    ASSERT_EQ(again.dxfIn(wide(first).c_str()), Acad::eOk);
    const std::string second = outputPath("points_roundtrip_2.dxf");
    ASSERT_EQ(again.dxfOut(wide(second).c_str()), Acad::eOk);
    // Comparing inside EXPECT_TRUE keeps a failure message down to the two paths; EXPECT_EQ would
    // print both files in full.
    EXPECT_TRUE(fileText(first) == fileText(second)) << "files differ: " << first << " " << second;
}

TEST_F(PointsFiling, CopiesCarryEverything)
{
    const Ids ids = buildDrawing(db);
    {
        OpenedObject<AeccDbCogoPoint> original(ids.points[0], AcDb::kForRead);
        // The clone does not belong to a database, so the test owns it and must delete it.
        std::unique_ptr<AeccDbCogoPoint> copy(AeccDbCogoPoint::cast(original->clone()));
        ASSERT_TRUE(copy);
        expectSamePoint(*original, *copy);
    }
    {
        OpenedObject<AeccDbPointGroup> original(ids.group, AcDb::kForRead);
        std::unique_ptr<AeccDbPointGroup> copy(AeccDbPointGroup::cast(original->clone()));
        ASSERT_TRUE(copy);
        expectSameGroup(*original, *copy);
    }
    const AcDbObjectId lineId = sampleLinesOf(ids.lineGroup).back();
    OpenedObject<AeccDbSampleLine> original(lineId, AcDb::kForRead);
    std::unique_ptr<AeccDbSampleLine> copy(AeccDbSampleLine::cast(original->clone()));
    ASSERT_TRUE(copy);
    // The copy still names the same group as the original, although it was never added to it.
    expectSameLine(*original, *copy);
}

// Points of survey files carry their number as name and description; the
// description stays what it was when the name changes, also in a copy.
TEST_F(PointsFiling, ADescriptionEqualToTheNameOutlivesARename)
{
    registerCivilClasses();
    const std::vector<AcDbObjectId> ids = addPoints(&db, {{1, 2, 3, L"4711", L"4711"}});
    ASSERT_EQ(ids.size(), 1u);
    OpenedObject<AeccDbCogoPoint> point(ids[0], AcDb::kForWrite);
    EXPECT_EQ(point->rawDescription(), L"4711");
    std::unique_ptr<AeccDbCogoPoint> copy(AeccDbCogoPoint::cast(point->clone()));
    ASSERT_TRUE(copy);
    // Original and copy go through the same steps, to show that a copy keeps name and description
    // apart as well.
    for (AeccDbCogoPoint* p : {point.get(), copy.get()}) {
        p->setName(L"4712");
        EXPECT_EQ(p->name(), L"4712");
        EXPECT_EQ(p->rawDescription(), L"4711");
        EXPECT_EQ(p->fullDescription(), L"4711");
        p->setRawDescription(L"4712");
        // The other direction: the description was just set equal to the current name, and
        // clearing that name must leave it alone.
        p->setName(L"");
        EXPECT_EQ(p->rawDescription(), L"4712");
    }
}

// Damaged data is refused with the line, as any bad item of a drawing.
TEST_F(PointsFiling, DamagedDataIsRefused)
{
    buildDrawing(db);
    const std::string good = outputPath("points_good.dxf");
    ASSERT_EQ(db.dxfOut(wide(good).c_str()), Acad::eOk);
    const std::string text = fileText(good);
    // One edit to a good file. The text to replace may occur in several places, so the search
    // starts at a class marker.
    struct Case {
        const char* what;
        std::string after, from, to; // the first `from` after `after` becomes `to`
    };
    const Case cases[] = {
        {"query text that does not parse", "100\nAeccDbPointGroup\n", "  4\n1, 2, 5-9, 40\n", "  4\n1, 2, 9-5\n"},
        {"a sample line short of a vertex", "100\nAeccDbSampleLine\n", " 90\n3\n", " 90\n4\n"},
    };
    for (const Case& c : cases) {
        std::string damaged = text;
        // The inner search finds the marker, the outer one the first match behind it. The line
        // break ending the sample line marker keeps it from matching the longer class name of the
        // group. A missing marker yields npos, which makes the outer search fail as well.
        const size_t at = damaged.find(c.from, damaged.find(c.after));
        // Without a match the file would stay undamaged and the case would prove nothing.
        ASSERT_NE(at, std::string::npos) << c.what;
        damaged.replace(at, c.from.size(), c.to);
        // The loop variable is a reference into the array, so the pointer difference is the case
        // index, giving points_bad_0.dxf and points_bad_1.dxf.
        const std::string path = outputPath(std::string("points_bad_") + std::to_string(&c - cases) + ".dxf");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before it is read. Binary mode keeps the line ends as they were.
        std::ofstream(path, std::ios::binary) << damaged;
        AcDbDatabase loaded(false);
        EXPECT_NE(loaded.dxfIn(wide(path).c_str()), Acad::eOk) << c.what;
    }
}

// Writes the drawing for the ezdxf check (run by CTest through a script).
TEST_F(PointsFiling, WriteForOutsideReader)
{
    buildDrawing(db);
    const char* out = outsideReaderTarget();
    // Without a target from outside, the drawing goes to the usual output folder, so the test also
    // runs on its own.
    const std::string path = out ? out : outputPath("points_ezdxf.dxf");
    ASSERT_EQ(db.dxfOut(wide(path).c_str()), Acad::eOk);
}

} // namespace
