// Export of sample-line sections and import into TIN surfaces, through the
// engines the two commands run.

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "civil/aecc_alignments.h"
#include "civil/aecc_surfaces.h"
#include "da66_records.h"
#include "win/atlcom.h"
#include "reb66_fixture.h"
#include "section_sampling.h"
#include "section_surfaces.h"

namespace civreb66::test {
namespace {

// Seven sample lines cross the alignment, which runs east from (1000, 2000) to station 300. Five
// stand at right angles to it; Kink and Oblique do not qualify as cross sections and have to be
// refused.
class Exchange : public Reb66Session {
protected:
    void SetUp() override
    {
        Reb66Session::SetUp();
        AddSurfaces();
        AcDbObjectId line;
        ASSERT_EQ(vantor::civil::addSampleLineGroup(alignment_, L"Profile", group_), Acad::eOk);
        for (double station : {0.0, 50.0, 100.0, 150.0, 300.0})
            ASSERT_EQ(vantor::civil::addSampleLineAtStation(group_, L"S" + std::to_wstring(int(station)),
                                                            station, 20, 20, line),
                      Acad::eOk);
        // Kinked, and oblique to the alignment.
        ASSERT_EQ(vantor::civil::addSampleLineThrough(
                      group_, L"Kink", {{1200, 2010, 0}, {1201, 2000, 0}, {1200, 1990, 0}}, line),
                  Acad::eOk);
        ASSERT_EQ(vantor::civil::addSampleLineThrough(group_, L"Oblique", {{1245, 2010, 0}, {1255, 1990, 0}}, line),
                  Acad::eOk);
        ASSERT_EQ(ConnectCivil(), 1);
        // Cleared last, so the tests see only the messages of their own calls.
        vantor::host::clearTranscript();
    }

    AcDbObjectId group_;
};

TEST_F(Exchange, SignedOffsetsPerSurfaceInCollectionOrderAndRefusedLinesReported)
{
    tsectionset set;
    // Several spellings stand for an alignment without a site in these tests: a text starting with
    // an asterisk, an empty name and the text of message 9. They must all lead to Achse.
    set.siteName = L"*no site";
    set.alignmentName = L"Achse";
    set.groupName = L"Profile";
    // Chosen in the other order than the drawing holds them.
    set.surfaceList.Add(L"2  [Planum]");
    // An entry is the code, two blanks and the surface name in brackets, the same form the export
    // dialog puts into its list.
    set.surfaceList.Add(L"1  [Gelaende]");
    ASSERT_TRUE(ComputeSections(&set));
    const std::wstring out = vantor::host::transcript();
    EXPECT_NE(out.find(L"skipped: Kink ("), std::wstring::npos) << out;
    EXPECT_NE(out.find(L"skipped: Oblique ("), std::wstring::npos) << out;
    EXPECT_EQ(out.find(L"Bend"), std::wstring::npos) << "a straight alignment has no bend";
    // Refused lines are left out and reported but do not make the computation fail: of seven lines
    // five remain, and index 1 is station 50.
    ASSERT_EQ(set.stationList.GetSize(), 5);
    const tprof& at50 = *set.stationList[1];
    EXPECT_DOUBLE_EQ(at50.station, 50.0);
    ASSERT_EQ(at50.sections.GetSize(), 2);
    EXPECT_EQ(at50.sections[0]->code, 1) << "the drawing's surface order";
    EXPECT_EQ(at50.sections[1]->code, 2);
    const auto& ground = at50.sections[0]->pairs;
    // Offsets stand at even indices and elevations at odd ones, so size() - 2 is the last offset.
    // Offset -20 at station 50 is the point (1050, 2020), because left of an eastbound line is
    // north.
    ASSERT_GE(ground.size(), 4u);
    EXPECT_NEAR(ground.front(), -20.0, 1e-9) << "left of the alignment is negative";
    EXPECT_NEAR(ground[ground.size() - 2], 20.0, 1e-9);
    EXPECT_NEAR(ground[1], Ground(1050, 2020), 1e-6);
    for (size_t i = 0; i < at50.sections[1]->pairs.size(); i += 2)
        EXPECT_GE(at50.sections[1]->pairs[i], 0.0) << "the formation lies right only";
}

// A bend is judged from the alignment a step before and after the sample line:
// a tight arc turns more than the tolerance, a wide one does not. The first
// and last sample lines are never judged.
TEST_F(Reb66Session, BendOfTheAlignmentAtASampleLineIsReported)
{
    // The arc is 4 long. At radius 5 it turns by 4 / 5 = 0.8 radians, about 46 degrees, at radius
    // 500 by less than half a degree. The negative radius turns the other way and must be reported
    // as well, so the size of the turn counts and not its sign.
    const struct {
        double radius;
        bool reported;
    } cases[] = {{5.0, true}, {-5.0, true}, {500.0, false}};
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radius);
        vantor::civil::NewAlignment spec;
        // The alignments of earlier passes stay in the drawing, so each one needs its own name.
        spec.name = L"Bogen" + std::to_wstring(run++);
        AcDbObjectId bent, group, line;
        ASSERT_EQ(vantor::civil::addAlignmentFromElements(
                      Db(), spec, {0.0, 0.0}, 0.0,
                      {vantor::civil::lineSpec(100.0), vantor::civil::arcSpec(c.radius, 4.0),
                       vantor::civil::lineSpec(100.0)},
                      bent),
                  Acad::eOk);
        ASSERT_EQ(vantor::civil::addSampleLineGroup(bent, L"Profile", group), Acad::eOk);
        // The arc runs from station 100 to 104, so InArc at 102 lies in its middle, while End at
        // 204 is the full length of the alignment.
        for (const auto& [name, station] : {std::pair{L"Start", 0.0}, {L"Straight", 50.0}, {L"InArc", 102.0},
                                            {L"End", 204.0}})
            ASSERT_EQ(vantor::civil::addSampleLineAtStation(group, name, station, 10, 10, line), Acad::eOk);
        ASSERT_EQ(ConnectCivil(), 1);
        vantor::host::clearTranscript();
        tsectionset set;
        set.alignmentName = spec.name.c_str();
        set.groupName = L"Profile";
        ASSERT_TRUE(ComputeSections(&set));
        // Paired with the ConnectCivil above; the next pass connects again after adding its own
        // alignment.
        ReleaseCivil();
        const std::wstring out = vantor::host::transcript();
        EXPECT_EQ(out.find(L"Bend in the alignment at sample line InArc") != std::wstring::npos, c.reported)
            << out;
        for (const wchar_t* quiet : {L"line Start", L"line Straight", L"line End"})
            EXPECT_EQ(out.find(quiet), std::wstring::npos) << out;
    }
}

TEST_F(Exchange, ExportedFileBuildsSurfacesThatGiveTheExportedElevations)
{
    const auto folder = TestFolder();
    const CString path = (folder / "road.d66").wstring().c_str();
    tsectionset set;
    set.alignmentName = L"Achse";
    set.groupName = L"Profile";
    set.surfaceList.Add(L"1  [Gelaende]");
    set.surfaceList.Add(L"2  [Planum]");
    ASSERT_TRUE(ComputeSections(&set));
    // The values are copied before writing, because the writer empties the set. Only code 2 is
    // kept, the surface that is probed at the end.
    std::vector<std::array<double, 3>> exported;  // station, offset, elevation
    for (INT_PTR i = 0; i < set.stationList.GetSize(); ++i)
        for (INT_PTR k = 0; k < set.stationList[i]->sections.GetSize(); ++k) {
            const auto& pairs = set.stationList[i]->sections[k]->pairs;
            for (size_t p = 0; p + 1 < pairs.size(); p += 2)
                if (set.stationList[i]->sections[k]->code == 2)
                    exported.push_back({set.stationList[i]->station, pairs[p], pairs[p + 1]});
        }
    ASSERT_EQ(writeReb66File(path, &set), kReb66Written);

    tsectionset back;
    back.siteName = GetMessageText(9);
    back.alignmentName = L"Achse";
    ASSERT_GT(readReb66File(path, &back), 0);
    EXPECT_GT(BuildReb66Surfaces(path, &back), 0);
    EXPECT_EQ(back.stationList.GetSize(), 0);
    // The point files lie beside the input file and carry its name without the extension, "road"
    // in this case.
    EXPECT_TRUE(std::filesystem::exists(folder / "DA66roadSURF1.TXT"));
    EXPECT_TRUE(std::filesystem::exists(folder / "DA66roadSURF2.TXT"));
    const std::string second = ReadFileText(folder / "DA66roadSURF2.TXT");
    EXPECT_NE(second.substr(0, 2), "0 ") << "point numbers run on across the files";
    EXPECT_EQ(second.substr(second.size() - 3), " \r\n");
    EXPECT_EQ(PolylinesOn(L"DA66_BOUNDARY_1").size(), 1u);
    EXPECT_EQ(PolylinesOn(L"DA66_BOUNDARY_2").size(), 1u);

    IAeccDocument* document = CivilDocument();
    CComPtr<IAeccSurfaces> surfaces;
    ASSERT_TRUE(SUCCEEDED(document->get_Surfaces(&surfaces)));
    CComPtr<IAeccSurface> built;
    // An imported surface is named after its code as text, so the exported Planum comes back as
    // "2".
    ASSERT_TRUE(SUCCEEDED(surfaces->Item(CComVariant(L"2"), &built)) && built);
    CComPtr<IAeccAlignment> alignment;
    CComPtr<IAeccAlignments> siteless;
    document->get_AlignmentsSiteless(&siteless);
    siteless->Item(CComVariant(L"Achse"), &alignment);
    ASSERT_FALSE(exported.empty());
    for (const auto& [station, offset, z] : exported) {
        double x = 0, y = 0, b = 0, found = 0;
        // Station and offset are turned into drawing coordinates by the alignment itself, so the
        // test does not depend on the import's own conversion. The direction returned in b is not
        // needed.
        alignment->PointLocation(station, offset, 0.0, &x, &y, &b);
        // The probes include the outermost exported points, which lie on the edge of the new
        // surface and must still be found there.
        ASSERT_TRUE(SUCCEEDED(built->FindElevationAtXY(x, y, &found))) << station << " " << offset;
        // The file keeps three decimals, so offset and elevation can each be off by up to 0.0005;
        // the tolerance allows for that.
        EXPECT_NEAR(found, z, 0.001) << station << " " << offset;
    }
}

TEST_F(Exchange, OutlineRunsLeftOutAndRightBackAndEndStationsAreSnapped)
{
    const auto folder = TestFolder();
    const CString path = (folder / "edge.d66").wstring().c_str();
    tsectionset set;
    set.siteName = L"*";
    set.alignmentName = L"Achse";
    set.surfaceList.Add(L"1");
    // Fills the fields the reader would fill, leaving pairs empty. pointCount has to agree with
    // the lengths of both vectors.
    auto add = [&](double station, std::vector<double> offsets) {
        auto* entry = new tprof;
        entry->station = station;
        auto* section = new tsurf;
        section->code = 1;
        section->offsets = offsets;
        section->elevations.assign(offsets.size(), 100.0);
        section->pointCount = static_cast<int>(offsets.size());
        entry->sections.Add(section);
        set.stationList.Add(entry);
    };
    add(0.0, {-5, 0, 5});
    add(10.0, {-6, 6});
    add(15.0, {3});  // one point: no outline vertex
    add(20.0, {-4, 4});
    add(300.0005, {-1, 1});  // snapped to the end
    add(300.002, {-2, 2});   // beyond the end: left out
    // The sum goes by station. The single point at station 15 counts as a surface point although
    // it gives no outline vertex, and station 300.002 adds nothing.
    EXPECT_EQ(BuildReb66Surfaces(path, &set), 3 + 2 + 1 + 2 + 2);
    const auto outlines = PolylinesOn(L"DA66_BOUNDARY_1");
    ASSERT_EQ(outlines.size(), 1u);
    const auto& v = outlines[0];
    // Four stations with two ends each give eight vertices, and the first one is repeated to close
    // the line.
    ASSERT_EQ(v.size(), 9u);
    // With the alignment running east, x is 1000 plus the station and y is 2000 minus the offset:
    // -5 at station 0 is (1000, 2005). The first four vertices are the left ends going out, the
    // next four the right ends coming back.
    const double expected[][2] = {{1000, 2005}, {1010, 2006}, {1020, 2004}, {1300, 2001},
                                  {1300, 1999}, {1020, 1996}, {1010, 1994}, {1000, 1995}, {1000, 2005}};
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_NEAR(v[i].x, expected[i][0], 1e-9) << i;
        EXPECT_NEAR(v[i].y, expected[i][1], 1e-9) << i;
    }
    const std::string points = ReadFileText(folder / "DA66edgeSURF1.TXT");
    // The snapped station is written as exactly 1300, not as 1300.0005.
    EXPECT_NE(points.find("1300.000000000000 2001.000000000000 100.000 \r\n"), std::string::npos) << points;
    EXPECT_EQ(points.find("2002.000000000000"), std::string::npos) << "the station beyond the end";
}

// A level that rounds to zero goes into the point file without a sign.
TEST_F(Exchange, ALevelThatRoundsToZeroHasNoSignInThePointFile)
{
    const auto folder = TestFolder();
    const CString path = (folder / "zero.d66").wstring().c_str();
    tsectionset set;
    set.alignmentName = L"Achse";
    set.surfaceList.Add(L"1");
    for (const double station : {0.0, 10.0}) {
        auto* entry = new tprof;
        entry->station = station;
        auto* section = new tsurf;
        section->code = 1;
        section->offsets = {-5, 5};
        // Both forms of a negative zero are covered: a small value that loses its digits in
        // rounding, and a true -0.0, which printf-style output also prints with a sign.
        section->elevations = {-0.0004, -0.0};
        section->pointCount = 2;
        entry->sections.Add(section);
        set.stationList.Add(entry);
    }
    EXPECT_EQ(BuildReb66Surfaces(path, &set), 4);
    const std::string points = ReadFileText(folder / "DA66zeroSURF1.TXT");
    EXPECT_NE(points.find("1000.000000000000 2005.000000000000 0.000 \r\n"), std::string::npos) << points;
    EXPECT_EQ(points.find("-0.000"), std::string::npos) << points;
}

// Sections of changing width give an outline with notches; the points'
// triangulation spans them, the clipped surface must not.
TEST_F(Exchange, SurfaceEndsAtTheOutlineAlsoInItsNotches)
{
    const auto folder = TestFolder();
    const CString path = (folder / "notch.d66").wstring().c_str();
    tsectionset set;
    set.alignmentName = L"Achse";
    set.surfaceList.Add(L"1");
    // Elevations of a plane in station and offset, exact in three decimals.
    const auto height = [](double station, double offset) { return 100.0 + 0.01 * station + 0.02 * offset; };
    // The left side is drawn in at station 10 and the right side at station 40, which makes two
    // notches. A triangulation of the points alone would bridge both.
    const struct {
        double station, left, right;
    } widths[] = {{0, -10, 10}, {10, -2, 10}, {20, -10, 10}, {30, -10, 10}, {40, -10, 3}, {50, -10, 10}};
    for (const auto& w : widths) {
        auto* entry = new tprof;
        entry->station = w.station;
        auto* section = new tsurf;
        section->code = 1;
        // Offsets step through whole numbers, which doubles hold exactly, so the loop reaches the
        // right end and does not miss it by a rounding error.
        for (double offset = w.left; offset <= w.right; offset += 1.0) {
            section->offsets.push_back(offset);
            section->elevations.push_back(height(w.station, offset));
        }
        section->pointCount = static_cast<int>(section->offsets.size());
        entry->sections.Add(section);
        set.stationList.Add(entry);
    }
    ASSERT_GT(BuildReb66Surfaces(path, &set), 0);

    CComPtr<IAeccSurfaces> surfaces;
    ASSERT_TRUE(SUCCEEDED(CivilDocument()->get_Surfaces(&surfaces)));
    CComPtr<IAeccSurface> built;
    ASSERT_TRUE(SUCCEEDED(surfaces->Item(CComVariant(L"1"), &built)) && built);
    // The outline in station and offset: out along the left ends, back along
    // the right ones.
    std::vector<std::pair<double, double>> outline;
    for (const auto& w : widths)
        outline.push_back({w.station, w.left});
    for (auto w = std::rbegin(widths); w != std::rend(widths); ++w)
        outline.push_back({w->station, w->right});
    // Counts how often a ray towards higher stations crosses the outline; an odd count means
    // inside. The probe at station 10.25, offset -5.25 meets the edge from (10, -2) to (20, -10)
    // at 14.06 and the end at station 50, two crossings, so it lies in the notch and outside.
    const auto inside = [&outline](double station, double offset) -> std::optional<bool> {
        bool in = false;
        for (size_t i = 0; i < outline.size(); ++i) {
            const auto [s0, o0] = outline[i];
            const auto [s1, o1] = outline[(i + 1) % outline.size()];
            const double ds = s1 - s0, dof = o1 - o0;
            // t is the nearest place on the edge, held between its two ends. No two neighbouring
            // vertices coincide, so the divisor is not zero.
            const double t = std::clamp(((station - s0) * ds + (offset - o0) * dof) / (ds * ds + dof * dof), 0.0, 1.0);
            if (std::hypot(s0 + t * ds - station, o0 + t * dof - offset) < 1e-6)
                return std::nullopt;  // on the outline
            // The first condition holds only where o0 and o1 differ, so the division by dof is
            // reached only when dof is not zero.
            if ((o0 > offset) != (o1 > offset) && station < s0 + (offset - o0) * ds / dof)
                in = !in;
        }
        return in;
    };
    // Probes between the points, in the notches and around them; the
    // alignment runs east from (1000, 2000), offsets to the right are south.
    int outside = 0;
    for (double station = 0.25; station < 50.0; station += 0.5)
        for (double offset = -9.75; offset < 10.0; offset += 0.5) {
            const std::optional<bool> expected = inside(station, offset);
            if (!expected)
                continue;
            outside += !*expected;
            double z = 0.0;
            const bool found = SUCCEEDED(built->FindElevationAtXY(1000.0 + station, 2000.0 - offset, &z));
            // Checks both directions: no elevation in the notches, and no hole inside the outline.
            ASSERT_EQ(found, *expected) << station << " " << offset;
            if (found) {
                // The heights lie on a plane, so the result is the same whichever way the
                // triangles are drawn, and the tolerance can be this tight.
                EXPECT_NEAR(z, height(station, offset), 1e-9) << station << " " << offset;
            }
        }
    // Guards against a test that proves nothing. The notches cover about 150 square units, which
    // is roughly 600 of the 4000 probes.
    EXPECT_GT(outside, 100);
}

TEST_F(Exchange, PointFileThatCannotBeWrittenBuildsNoSurface)
{
    tsectionset set;
    set.alignmentName = L"Achse";
    set.surfaceList.Add(L"1");
    for (double station : {0.0, 10.0}) {
        auto* entry = new tprof;
        entry->station = station;
        auto* section = new tsurf;
        section->code = 1;
        section->offsets = {-1, 1};
        section->elevations = {1, 1};
        section->pointCount = 2;
        entry->sections.Add(section);
        set.stationList.Add(entry);
    }
    // The stations are valid and only the folder is missing, so whatever fails can come from the
    // point file alone.
    const CString path = (TestFolder() / "missing" / "x.d66").wstring().c_str();
    BuildReb66Surfaces(path, &set);
    EXPECT_NE(vantor::host::transcript().find(L"could not be written"), std::wstring::npos);
    CComPtr<IAeccSurfaces> surfaces;
    CivilDocument()->get_Surfaces(&surfaces);
    CComPtr<IAeccSurface> built;
    // A failed lookup and an empty pointer both count as no surface. The outline must be missing
    // as well, so that no half-finished import stays in the drawing.
    EXPECT_FALSE(SUCCEEDED(surfaces->Item(CComVariant(L"1"), &built)) && built);
    EXPECT_TRUE(PolylinesOn(L"DA66_BOUNDARY_1").empty());
}

TEST_F(Exchange, MissingAlignmentIsReportedAndNothingBuilt)
{
    tsectionset set;
    set.alignmentName = L"Other";
    set.surfaceList.Add(L"1");
    auto* entry = new tprof;
    entry->sections.Add(new tsurf);
    set.stationList.Add(entry);
    // The result is 0 and the report names the alignment. The stations are consumed here too, so a
    // caller has to read the file again before another attempt.
    EXPECT_EQ(BuildReb66Surfaces((TestFolder() / "x.d66").wstring().c_str(), &set), 0);
    EXPECT_NE(vantor::host::transcript().find(L"Other was not found"), std::wstring::npos);
    EXPECT_EQ(set.stationList.GetSize(), 0);
}

}  // namespace
}  // namespace civreb66::test
