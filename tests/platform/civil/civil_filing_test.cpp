// Sites and alignments file through DXF (save, load, save again) and through
// the binary filer (copies) with every datum intact.
#include "civil/alignment_builder.h"
#include "civil/civil_drawing.h"
#include "civil/db_alignment.h"
#include "civil/db_site.h"
#include "civil/object_view.h"

#include "acad/arx.h"

#include "dxf_filing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace vantor::civil;
using namespace vantor::test;

namespace {

// Ids belong to the database they were made in. To find the same objects in a loaded drawing, the
// tests pass them through sameObjectIn.
struct Ids {
    AcDbObjectId site;
    AcDbObjectId inSite;
    AcDbObjectId siteless;
};

// Every element kind: lines, arcs both ways, entering, leaving and compound
// spirals, a chain whose creation order differs from its station order.
Ids buildCivilDrawing(AcDbDatabase& db)
{
    registerCivilClasses();
    Ids ids;
    // The checks in this function are EXPECT, because googletest's ASSERT macros return without a
    // value and work only in functions returning void.
    EXPECT_EQ(addSite(&db, L"Nord", ids.site), Acad::eOk);
    {
        // The block closes the site before the alignment is added to it. The description holds
        // characters outside ASCII, so the round trip also tests how text is encoded.
        OpenedObject<AeccDbSite> site(ids.site, AcDb::kForWrite);
        site->setDescription(L"Ortsumfahrung Süd €");
    }
    NewAlignment first;
    first.name = L"Achse 1";
    first.layer = L"C-Achse";
    first.style = L"Standard";
    first.labelSet = L"Alle Beschriftungen";
    first.site = ids.site;
    first.startingStation = 1000.0;
    // Eight elements with a total length of 615, so the stations run from 1000 to 1615. The large
    // coordinates carry fractions that a writer with too few digits would lose.
    EXPECT_EQ(addAlignmentFromElements(&db, first, {2500000.25, 5600000.5}, 0.3,
                                       {lineSpec(120.0), spiralSpec(0.0, 350.0, 80.0), arcSpec(350.0, 140.0),
                                        spiralSpec(350.0, 0.0, 80.0), lineSpec(60.0),
                                        spiralSpec(0.0, -420.0, 60.0), spiralSpec(-420.0, -210.0, 45.0),
                                        arcSpec(-210.0, 30.0)},
                                       ids.inSite),
              Acad::eOk);
    {
        OpenedObject<AeccDbAlignment> a(ids.inSite, AcDb::kForWrite);
        a->setDescription(L"B 27 neu");
        a->setDesignSpeeds({{1000.0, 100.0}, {1400.0, 80.0}});
        // -1.0 / 3 has no finite decimal form, so it comes back equal only if the DXF text carries
        // enough digits to restore the same double.
        a->setSuperElevations({{1000.0, 2.5, -2.5}, {1123.25, -1.0 / 3, 4.0}});
    }
    NewAlignment second;
    second.name = L"Rampe";
    EXPECT_EQ(addAlignment(&db, second, ids.siteless), Acad::eOk);
    {
        OpenedObject<AeccDbAlignment> a(ids.siteless, AcDb::kForWrite);
        // The line is created first although it starts at (100, 100), where the arc ends. Index
        // order and order along the ground therefore differ.
        a->editEntities([](AlignmentEntities& e) {
            const int later = e.addFixedLine({100, 100}, {200, 100});
            const int arc = e.addFixedArc({0, 0}, {100, 100}, 100.0, false);
            return later != 0 && arc != 0;
        });
    }
    return ids;
}

// Doubles are compared with EXPECT_EQ on purpose, since filing must restore the very same value
// and a tolerance would hide lost digits.
void expectSameElement(const AlignmentElement& a, const AlignmentElement& b)
{
    EXPECT_EQ(a.kind(), b.kind());
    EXPECT_EQ(a.start().x, b.start().x);
    EXPECT_EQ(a.start().y, b.start().y);
    EXPECT_EQ(a.startDirection(), b.startDirection());
    EXPECT_EQ(a.length(), b.length());
    EXPECT_EQ(a.startCurvature(), b.startCurvature());
    EXPECT_EQ(a.endCurvature(), b.endCurvature());
}

void expectSameAlignment(const AeccDbAlignment& a, const AeccDbAlignment& b)
{
    EXPECT_EQ(a.name(), b.name());
    EXPECT_EQ(a.description(), b.description());
    EXPECT_EQ(a.styleName(), b.styleName());
    EXPECT_EQ(a.labelSetName(), b.labelSetName());
    // The two alignments may live in different databases, where object ids differ, so the sites
    // are compared by handle, which DXF keeps.
    EXPECT_EQ(a.siteId().handle(), b.siteId().handle());
    EXPECT_EQ(a.startingStation(), b.startingStation());
    // The sizes are asserted before the loop, so a shorter list ends this helper instead of being
    // indexed past its end. A failed ASSERT leaves only the helper; the calling test goes on.
    ASSERT_EQ(a.designSpeeds().size(), b.designSpeeds().size());
    for (size_t i = 0; i < a.designSpeeds().size(); ++i) {
        EXPECT_EQ(a.designSpeeds()[i].station, b.designSpeeds()[i].station);
        EXPECT_EQ(a.designSpeeds()[i].value, b.designSpeeds()[i].value);
    }
    ASSERT_EQ(a.superElevations().size(), b.superElevations().size());
    for (size_t i = 0; i < a.superElevations().size(); ++i) {
        EXPECT_EQ(a.superElevations()[i].station, b.superElevations()[i].station);
        EXPECT_EQ(a.superElevations()[i].firstSlope, b.superElevations()[i].firstSlope);
        EXPECT_EQ(a.superElevations()[i].secondSlope, b.superElevations()[i].secondSlope);
    }
    const AlignmentEntities& x = a.entities();
    const AlignmentEntities& y = b.entities();
    // The id counter is part of the filed data, and the reader checks it against the entity ids,
    // so it must come back as well as the entities.
    EXPECT_EQ(x.nextId(), y.nextId());
    ASSERT_EQ(x.count(), y.count());
    for (int i = 0; i < x.count(); ++i) {
        EXPECT_EQ(x.at(i).id, y.at(i).id);
        EXPECT_EQ(x.at(i).before, y.at(i).before);
        EXPECT_EQ(x.at(i).after, y.at(i).after);
        EXPECT_EQ(x.at(i).type, y.at(i).type);
        ASSERT_EQ(x.at(i).parts.size(), y.at(i).parts.size());
        for (size_t k = 0; k < x.at(i).parts.size(); ++k)
            expectSameElement(x.at(i).parts[k], y.at(i).parts[k]);
    }
    // The ending station is derived from the entities and the starting station, so this also
    // compares the geometry built from the restored data.
    EXPECT_EQ(a.endingStation(), b.endingStation());
}

class CivilFiling : public FilingTest {};

TEST_F(CivilFiling, DrawingRoundTripsThroughDxf)
{
    const Ids ids = buildCivilDrawing(db);
    const std::string first = outputPath("civil_roundtrip_1.dxf");
    ASSERT_EQ(db.dxfOut(wide(first).c_str()), Acad::eOk);

    // The argument false asks for a database without the default drawing, so dxfIn starts from an
    // empty one.
    AcDbDatabase loaded(false);
    ASSERT_EQ(loaded.dxfIn(wide(first).c_str()), Acad::eOk) << loaded.lastDxfError();
    for (AcDbObjectId id : {ids.inSite, ids.siteless}) {
        OpenedObject<AeccDbAlignment> before(id, AcDb::kForRead);
        OpenedObject<AeccDbAlignment> after(sameObjectIn(loaded, id), AcDb::kForRead);
        ASSERT_TRUE(after);
        expectSameAlignment(*before, *after);
        // layer() returns a newly allocated string each time, which the caller frees with
        // acutDelString.
        ACHAR* layer = after->layer();
        ACHAR* was = before->layer();
        EXPECT_STREQ(layer, was);
        acutDelString(layer);
        acutDelString(was);
    }
    const auto sites = sitesOf(&loaded);
    ASSERT_EQ(sites.size(), 1u);
    OpenedObject<AeccDbSite> site(sites.front(), AcDb::kForRead);
    EXPECT_EQ(site->name(), L"Nord");
    EXPECT_EQ(site->description(), L"Ortsumfahrung Süd €");
    EXPECT_EQ(alignmentsOf(&loaded, sites.front()).size(), 1u);
    // A null site id asks for the alignments that belong to no site, here only the ramp.
    EXPECT_EQ(alignmentsOf(&loaded, AcDbObjectId()).size(), 1u);

    const std::string second = outputPath("civil_roundtrip_2.dxf");
    ASSERT_EQ(loaded.dxfOut(wide(second).c_str()), Acad::eOk);
    // The second save must match the first byte for byte, so nothing was lost, added or reordered
    // on loading. EXPECT_TRUE keeps a failure short: it prints the two paths, not the contents of
    // both files.
    EXPECT_TRUE(fileText(first) == fileText(second)) << "files differ: " << first << " " << second;
}

TEST_F(CivilFiling, CopiesCarryEverything)
{
    const Ids ids = buildCivilDrawing(db);
    OpenedObject<AeccDbAlignment> original(ids.inSite, AcDb::kForRead);
    // The clone is not in any database, so the unique_ptr owns and deletes it. cast() gives null
    // for an object of another class, which the next line catches.
    std::unique_ptr<AeccDbAlignment> copy(AeccDbAlignment::cast(original->clone()));
    ASSERT_TRUE(copy);
    expectSameAlignment(*original, *copy);
    EXPECT_EQ(copy->geometry().elements().size(), 8u);
}

// Damaged civil data is refused with the line, as any bad item of a drawing.
TEST_F(CivilFiling, DamagedAlignmentDataIsRefused)
{
    buildCivilDrawing(db);
    const std::string good = outputPath("civil_good.dxf");
    ASSERT_EQ(db.dxfOut(wide(good).c_str()), Acad::eOk);
    std::string text = fileText(good);
    // Group 91 holds the number of entities. The value 8 picks the first alignment, as the second
    // has only two.
    const std::string marker = " 91\n8\n";
    const size_t at = text.find(marker);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, marker.size(), " 91\n9\n"); // one entity more than filed
    const std::string bad = outputPath("civil_bad.dxf");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before dxfIn opens it. Binary mode keeps the line ends as they were.
    std::ofstream(bad, std::ios::binary) << text;
    AcDbDatabase target(false);
    EXPECT_NE(target.dxfIn(wide(bad).c_str()), Acad::eOk);
    EXPECT_NE(std::wstring(target.lastDxfError()).find(L"line"), std::wstring::npos) << target.lastDxfError();
}

// Entity links that do not resolve (once sent every walk along the chain into
// memory not its own) refuse the drawing with the line and the entity named.
TEST_F(CivilFiling, AlignmentLinksThatDoNotResolveAreRefused)
{
    buildCivilDrawing(db);
    const std::string good = outputPath("civil_links_good.dxf");
    ASSERT_EQ(db.dxfOut(wide(good).c_str()), Acad::eOk);
    const std::string original = fileText(good);
    // Each case replaces the text from with to and expects named in the message, or just a line
    // number where it is null. Group 92 is an entity's id, 93 the id before it, 94 the id after it
    // and 95 its number of elements, while 90 is the next id. In "one-sided", entity 3 names 1 as
    // its predecessor while entity 2 still names 3 as its successor, so the message is about
    // entity 2. In "next id", 3 replaces 9, and entity 3 is the first id not below it.
    struct Case {
        const char* name;
        std::string from, to;
        const wchar_t* named;
    } const cases[] = {
        {"dangling", " 92\n1\n 93\n0\n 94\n2\n", " 92\n1\n 93\n0\n 94\n99\n", L"entity 1: the entity after it, 99,"},
        {"repeated", " 92\n2\n 93\n1\n", " 92\n1\n 93\n1\n", L"entity 1 given twice"},
        {"zero", " 92\n1\n 93\n0\n", " 92\n0\n 93\n0\n", L"entity 0: ids start at 1"},
        {"itself", " 92\n1\n 93\n0\n 94\n2\n", " 92\n1\n 93\n0\n 94\n1\n", L"entity 1: the entity after it, 1,"},
        {"one-sided", " 92\n3\n 93\n2\n", " 92\n3\n 93\n1\n", L"entity 2: entity 3 does not link back"},
        {"no elements", " 92\n1\n 93\n0\n 94\n2\n 70\n1\n 95\n1\n", " 92\n1\n 93\n0\n 94\n2\n 70\n1\n 95\n0\n", nullptr},
        {"next id", " 90\n9\n 91\n8\n", " 90\n3\n 91\n8\n", L"entity 3: not below the next id 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = original;
        // The search starts at the first alignment's data, so that equal group values earlier in
        // the file are not changed instead.
        const size_t section = text.find("AeccDbAlignment\n");
        ASSERT_NE(section, std::string::npos);
        const size_t at = text.find(c.from, section);
        // If the writer's layout changes and the pattern is no longer found, the test stops here
        // instead of loading an undamaged file.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        const std::string bad = outputPath(std::string("civil_links_") + c.name + ".dxf");
        std::ofstream(bad, std::ios::binary) << text;
        AcDbDatabase target(false);
        EXPECT_NE(target.dxfIn(wide(bad).c_str()), Acad::eOk);
        const std::wstring message = target.lastDxfError();
        EXPECT_NE(message.find(L": line "), std::wstring::npos) << message;
        if (c.named) {
            EXPECT_NE(message.find(c.named), std::wstring::npos) << message;
        }
    }
}

TEST_F(CivilFiling, WriteForOutsideReader)
{
    // Without a target path the test is skipped, not failed, so an ordinary run of the suite stays
    // green.
    const char* target = outsideReaderTarget();
    if (!target)
        GTEST_SKIP() << "run by ezdxf_audit.py";
    buildCivilDrawing(db);
    ASSERT_EQ(db.dxfOut(wide(target).c_str()), Acad::eOk);
}

} // namespace
