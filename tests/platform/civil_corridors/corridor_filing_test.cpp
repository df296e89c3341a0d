// Corridors file through DXF (save, load, save again) and through the binary
// filer (copies), with their added stations and the stations of the last
// rebuild kept apart.
#include "corridor_drawing.h"

#include "civil/civil_drawing.h"
#include "civil/db_corridor.h"
#include "civil/object_view.h"

#include "dxf_filing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

using namespace vantor::civil;
using namespace vantor::test;

namespace {

// Checks that a corridor keeps its whole definition through DXF and through clone, and that broken
// definitions are turned away. The fixture puts one crowned corridor in a database and adds a
// station without rebuilding. The round-trip tests file that corridor and compare the result field
// by field with expectSameCorridor; the refusal tests damage a saved DXF text or hand
// setDefinition bad indexes. List sizes are asserted before the loops that index both sides, so a
// mismatch stops the comparison instead of reading past the shorter list.
void expectSameCorridor(const AeccDbCorridor& a, const AeccDbCorridor& b)
{
    EXPECT_EQ(a.name(), b.name());
    EXPECT_EQ(a.description(), b.description());
    // A failed ASSERT returns only from this helper. The test that called it runs on, already
    // marked as failed.
    ASSERT_EQ(a.assemblies().size(), b.assemblies().size());
    for (std::size_t i = 0; i < a.assemblies().size(); ++i) {
        const CorridorAssembly& x = *a.assemblies()[i];
        const CorridorAssembly& y = *b.assemblies()[i];
        EXPECT_EQ(x.name, y.name);
        ASSERT_EQ(x.subassemblies.size(), y.subassemblies.size());
        for (std::size_t s = 0; s < x.subassemblies.size(); ++s) {
            const CorridorSubassembly& p = x.subassemblies[s];
            const CorridorSubassembly& q = y.subassemblies[s];
            EXPECT_EQ(p.name, q.name);
            ASSERT_EQ(p.points.size(), q.points.size());
            for (std::size_t k = 0; k < p.points.size(); ++k) {
                EXPECT_EQ(p.points[k].name, q.points[k].name);
                // Offsets and elevations are compared exactly, without a tolerance, so the DXF
                // text has to carry enough digits to give back the same double.
                EXPECT_EQ(p.points[k].offset, q.points[k].offset);
                EXPECT_EQ(p.points[k].elevation, q.points[k].elevation);
                EXPECT_EQ(p.points[k].codes, q.points[k].codes);
            }
            ASSERT_EQ(p.links.size(), q.links.size());
            for (std::size_t k = 0; k < p.links.size(); ++k) {
                EXPECT_EQ(p.links[k].points, q.links[k].points);
                EXPECT_EQ(p.links[k].codes, q.links[k].codes);
            }
            ASSERT_EQ(p.shapes.size(), q.shapes.size());
            for (std::size_t k = 0; k < p.shapes.size(); ++k) {
                EXPECT_EQ(p.shapes[k].links, q.shapes[k].links);
                EXPECT_EQ(p.shapes[k].codes, q.shapes[k].codes);
            }
        }
    }
    ASSERT_EQ(a.baselines().size(), b.baselines().size());
    for (std::size_t i = 0; i < a.baselines().size(); ++i) {
        const CorridorBaseline& x = a.baselines()[i];
        const CorridorBaseline& y = b.baselines()[i];
        // Handles are compared instead of object ids because the two corridors may live in
        // different databases, where ids differ but the filed handle stays the same.
        EXPECT_EQ(x.alignment.handle(), y.alignment.handle());
        EXPECT_EQ(x.profile.handle(), y.profile.handle());
        ASSERT_EQ(x.regions.size(), y.regions.size());
        for (std::size_t r = 0; r < x.regions.size(); ++r) {
            EXPECT_EQ(x.regions[r].name, y.regions[r].name);
            EXPECT_EQ(x.regions[r].start, y.regions[r].start);
            EXPECT_EQ(x.regions[r].end, y.regions[r].end);
            EXPECT_EQ(x.regions[r].frequency, y.regions[r].frequency);
            EXPECT_EQ(x.regions[r].assembly, y.regions[r].assembly);
            // The two lists differ in the fixture's corridor: 55.5 is an added station but not one
            // of the last rebuild. Filing one list in place of the other would show up here.
            EXPECT_EQ(x.regions[r].added, y.regions[r].added);
            EXPECT_EQ(x.regions[r].stations, y.regions[r].stations);
        }
    }
}

class CorridorFiling : public FilingTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, then the class registration, so that the civil classes are
        // known before addCrownCorridor puts objects of them into the database.
        FilingTest::SetUp();
        registerCivilClasses();
        drawing_ = addCrownCorridor(&db);
        // A station added but not yet built in.
        OpenedObject<AeccDbCorridor> corridor(drawing_.corridor, AcDb::kForWrite);
        ASSERT_EQ(corridor->addStation(0, -1, 55.5), Acad::eOk);
    }
    CorridorDrawing drawing_;
};

TEST_F(CorridorFiling, DrawingRoundTripsThroughDxf)
{
    const std::string first = outputPath("corridor_roundtrip_1.dxf");
    ASSERT_EQ(db.dxfOut(wide(first).c_str()), Acad::eOk);
    // The argument false leaves out the default drawing contents, as a database that is about to
    // be filled by dxfIn requires.
    AcDbDatabase loaded(false);
    ASSERT_EQ(loaded.dxfIn(wide(first).c_str()), Acad::eOk) << loaded.lastDxfError();
    ASSERT_EQ(corridorsOf(&loaded).size(), 1u);
    {
        OpenedObject<AeccDbCorridor> before(drawing_.corridor, AcDb::kForRead);
        OpenedObject<AeccDbCorridor> after(corridorsOf(&loaded).front(), AcDb::kForRead);
        ASSERT_TRUE(after);
        expectSameCorridor(*before, *after);
        EXPECT_FALSE(after->appliedAt(0, 55.5)); // still waiting for a rebuild
    }
    // The first file is read again into a second database, so nothing the comparison did with the
    // first loaded one can reach the second save.
    AcDbDatabase again(false);
    ASSERT_EQ(again.dxfIn(wide(first).c_str()), Acad::eOk);
    const std::string second = outputPath("corridor_roundtrip_2.dxf");
    ASSERT_EQ(again.dxfOut(wide(second).c_str()), Acad::eOk);
    // Compared with == inside EXPECT_TRUE so that a failure prints the two paths and not two whole
    // DXF texts. Equal text also covers data that expectSameCorridor does not look at.
    EXPECT_TRUE(fileText(first) == fileText(second)) << "files differ: " << first << " " << second;
}

TEST_F(CorridorFiling, CopiesCarryEverything)
{
    OpenedObject<AeccDbCorridor> original(drawing_.corridor, AcDb::kForRead);
    // clone gives a new object that belongs to the caller and to no database, so the unique_ptr
    // has to delete it.
    std::unique_ptr<AeccDbCorridor> copy(AeccDbCorridor::cast(original->clone()));
    ASSERT_TRUE(copy);
    expectSameCorridor(*original, *copy);
}

// A damaged corridor (a link naming a point it does not have) is refused with
// its line, and the drawing is not loaded.
TEST_F(CorridorFiling, DamagedCorridorIsRefused)
{
    const std::string path = outputPath("corridor_damaged.dxf");
    ASSERT_EQ(db.dxfOut(wide(path).c_str()), Acad::eOk);
    std::string text = fileText(path);
    // The first link's second point index (96 = 1) pointed at point 7.
    const std::string link = "\n 95\n2\n 96\n0\n 96\n1\n";
    const auto at = text.find(link);
    // Stops here if the writer no longer lays out the group codes this way; otherwise the replace
    // below would throw on npos.
    ASSERT_NE(at, std::string::npos);
    // Old and new text have the same length, so one character changes and the lines after it keep
    // their numbers.
    text.replace(at, link.size(), "\n 95\n2\n 96\n0\n 96\n7\n");
    const std::string damaged = outputPath("corridor_damaged_2.dxf");
    // The unnamed stream closes at the end of this statement, so the file is complete before dxfIn
    // opens it. Binary mode keeps the line ends as dxfOut wrote them.
    std::ofstream(damaged, std::ios::binary) << text;
    AcDbDatabase loaded(false);
    EXPECT_NE(loaded.dxfIn(wide(damaged).c_str()), Acad::eOk);
    const ACHAR* error = loaded.lastDxfError();
    EXPECT_TRUE(error && *error);
}

// A definition whose indexes point at nothing is refused before it is taken.
TEST_F(CorridorFiling, BrokenDefinitionIsRefused)
{
    // The only point has index 0, while the link asks for points 0 and 3.
    CorridorSubassembly sub{L"S", {{L"P", 0, 0, {}}}, {{L"L", {0, 3}, {}}}, {}};
    CorridorRegion region;
    region.end = 10;
    region.frequency = 5;
    // The baseline takes a copy of the region as it is now. The later change of region.assembly
    // does not reach it, which is why the last call builds a baseline of its own.
    const CorridorBaseline baseline{drawing_.alignment, AcDbObjectId(), {region}};
    OpenedObject<AeccDbCorridor> corridor(drawing_.corridor, AcDb::kForWrite);
    EXPECT_EQ(corridor->setDefinition({{L"A", {sub}}}, {baseline}), Acad::eInvalidInput);
    sub.links[0].points = {0, 0};
    sub.shapes.push_back({L"Open", {0, 0}, {}});
    sub.points.push_back({L"Q", 1, 0, {}});
    sub.links.push_back({L"M", {0, 1}, {}});
    // All indexes are valid by now, but the shape consists of link 1 alone. That link runs from
    // point 0 to point 1 and does not return, so the outline stays open.
    sub.shapes.back().links = {1};
    EXPECT_EQ(corridor->setDefinition({{L"A", {sub}}}, {baseline}), Acad::eInvalidInput);
    // With a single assembly in the list only index 0 exists, so 1 is the first index out of
    // range.
    region.assembly = 1;
    EXPECT_EQ(corridor->setDefinition({{L"A", {}}}, {{drawing_.alignment, AcDbObjectId(), {region}}}),
              Acad::eInvalidInput);
    // Three refusals later the corridor still has the name and the one assembly it was made with:
    // a refused definition must not be taken over in part.
    EXPECT_EQ(corridor->name(), L"Ortsdurchfahrt");
    EXPECT_EQ(corridor->assemblies().size(), 1u);
}

TEST_F(CorridorFiling, WriteForOutsideReader)
{
    // Without a target the file goes to the usual output folder, and the test then checks only
    // that the save succeeds.
    const char* out = outsideReaderTarget();
    const std::string path = out ? out : outputPath("corridor_ezdxf.dxf");
    ASSERT_EQ(db.dxfOut(wide(path).c_str()), Acad::eOk);
}

} // namespace
