// Type LK on drawings made with the civil layer: laterals between connection
// points and structures, the corner marker on a main pipe, diameters the
// catalog does not hold, the export's connection points and the mended
// faults (started records of a refused lateral, the missing network).

#include "isy_lk.h"

#include "isybau_files.h"

#include "acad/dbsolid.h"
#include "acad/gemat3d.h"
#include "acad/hostsession.h"
#include "dxf_filing.h"
#include "test_output.h"

#include <gtest/gtest.h>

using namespace isybau_test;
using vantor::win::ui::DialogDriver;

namespace {

class TypeLk : public ExchangeDrawing {
protected:
    // The network "Kanal": S1 (1000, 2000), S2 (1020, 2000), the main pipe
    // HAUPT01 between them falling from 98.0 to 97.8 (invert, DN 300), and
    // a structure named with the old padding "S3        .".
    // The same moved by (dx, dy).
    void addSewer(double dx = 0.0, double dy = 0.0)
    {
        ASSERT_EQ(vantor::civil::addPipeNetwork(db(), L"Kanal", network_), Acad::eOk);
        AcDbObjectId s1, s2, s3, main;
        ASSERT_EQ(vantor::civil::addStructure(network_, kStructureFamily, L"DN 1000", {1000 + dx, 2000 + dy, 100},
                                              0, s1),
                  Acad::eOk);
        ASSERT_EQ(vantor::civil::addStructure(network_, kStructureFamily, L"DN 1000", {1020 + dx, 2000 + dy, 100},
                                              0, s2),
                  Acad::eOk);
        ASSERT_EQ(vantor::civil::addStructure(network_, kStructureFamily, L"DN 1000", {1030 + dx, 2010 + dy, 100},
                                              0, s3),
                  Acad::eOk);
        ASSERT_EQ(vantor::civil::addPipe(network_, kStandardPipes, L"DN 300", {1000 + dx, 2000 + dy, 98.15},
                                         {1020 + dx, 2000 + dy, 97.95}, main),
                  Acad::eOk);
        ASSERT_EQ(vantor::civil::connectPipeEnd(main, 0, s1), Acad::eOk);
        ASSERT_EQ(vantor::civil::connectPipeEnd(main, 1, s2), Acad::eOk);
        named(s1, L"S1");
        named(s2, L"S2");
        named(s3, L"S3        .");
        named(main, L"HAUPT01");
        s1_ = s1;
    }

    int import(const fs::path& path, const wchar_t* network = L"Kanal")
    {
        isybau::IsyLk lk;
        lk.networkName = network;
        return lk.RunIsybauImport(path.wstring().c_str());
    }

    const AeccDbPipe* pipe(const wchar_t* name)
    {
        for (AcDbObjectId id : vantor::civil::pipesOf(network_)) {
            AeccDbPipe* part = nullptr;
            if (acdbOpenObject(part, id, AcDb::kForRead) != Acad::eOk)
                continue;
            if (part->name() == name) {
                view_ = {part->startPoint(), part->endPoint(), part->innerWidth(), part->description(),
                         part->structureAt(0), part->structureAt(1)};
                part->close();
                return part;
            }
            part->close();
        }
        return nullptr;
    }
    struct View {
        AcGePoint3d start, end;
        double width = 0.0;
        std::wstring description;
        AcDbObjectId startStructure, endStructure;
    } view_;

    AcDbObjectId network_, s1_;
};

TEST_F(TypeLk, HandTypedFileMakesLateralsAndMarksTheOneOnTheMainPipe)
{
    addSewer();
    setDrawingScale(500.0);
    const fs::path path = folder_ / "laterals.LK";
    fs::copy_file(Fixture("laterals.LK"), path);
    // Three points (counted as imported) and two laterals.
    EXPECT_EQ(import(path), 5);

    // From the point's coordinates to the structure, joined to it; the
    // point's level 101.000 plays no part, the centre lies D/2 above the invert.
    ASSERT_TRUE(pipe(L"HA12AB01"));
    EXPECT_EQ(view_.start, AcGePoint3d(1005, 2005, 98.6));
    EXPECT_EQ(view_.end, AcGePoint3d(1000, 2000, 98.4));
    EXPECT_TRUE(view_.startStructure.isNull());
    EXPECT_EQ(view_.endStructure, s1_);
    EXPECT_EQ(view_.description, L"B 200");
    EXPECT_NEAR(view_.width, 0.2, 1e-9);

    ASSERT_TRUE(pipe(L"HA12AB02"));
    EXPECT_EQ(view_.end, AcGePoint3d(1010, 2000, 98.05));
    // One marker: at the end on the main pipe, legs back along the lateral
    // and towards the main pipe's lower end (S2): text height 1 mm at 1:500.
    const std::vector<AcDbObjectId> solids = entities<AcDbSolid>();
    ASSERT_EQ(solids.size(), 1u);
    AcDbSolid* solid = nullptr;
    ASSERT_EQ(acdbOpenObject(solid, solids[0], AcDb::kForRead), Acad::eOk);
    AcGePoint3d corners[3];
    for (int k = 0; k < 3; ++k)
        solid->getPointAt(k, corners[k]);
    solid->close();
    EXPECT_TRUE(corners[0].isEqualTo({1010, 2000, 98.05}));
    EXPECT_TRUE(corners[1].isEqualTo({1010, 1999.5, 98.05}));
    EXPECT_TRUE(corners[2].isEqualTo({1010.5, 2000, 98.05}));
    EXPECT_TRUE(DialogDriver::Instance().Messages().empty());

    // The marker is saved and read back as it was drawn.
    const char* target = vantor::test::outsideReaderTarget();
    const fs::path saved = target ? fs::path(target) : folder_ / "laterals.dxf";
    ASSERT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), saved));
    ASSERT_NE(vantor::host::openDrawing(saved), nullptr);
    const std::vector<AcDbObjectId> read = entities<AcDbSolid>();
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(acdbOpenObject(solid, read[0], AcDb::kForRead), Acad::eOk);
    AcGePoint3d fourth;
    solid->getPointAt(3, fourth);
    solid->getPointAt(1, corners[1]);
    solid->close();
    EXPECT_TRUE(corners[1].isEqualTo({1010, 1999.5, 98.05}));
    EXPECT_TRUE(fourth.isEqualTo(corners[2]));
}

TEST_F(TypeLk, LateralEdgeCases)
{
    struct Case {
        const char* name;
        const char* catalog;
        const char* end;       // end point name
        const char* diameter;
        const char* material;
        int result;            // of ImportLateral
        const wchar_t* description;
        double width;
        double endZ;           // of the pipe's centre line
        const char* logged;
    };
    const Case cases[] = {
        {"the padded structure name", "Sewer Pipes.xml", "S3", " 200", "B", 1, L"B 200", 0.2, 97.1, ""},
        {"unknown material as SB", "Sewer Pipes.xml", "S2", " 300", "XX", 1, L"SB 300", 0.3, 97.15,
         "Haltung L1: Werkstoff XX unbekannt; angenommen SB."},
        {"300 read as 250 moves down", "Narrow Pipes.xml", "S2", " 300", "B", 1, L"B 300", 0.25, 97.15 - 0.025,
         "Haltung L1: Ersatz f\xfcr Kreis B 300: Katalogfamilie Kreis B, Nennweite 250."},
        {"unknown end", "Sewer Pipes.xml", "S9", " 200", "B", -2, nullptr, 0, 0,
         "Haltung L1: Zeile 2, Spalten 33-46: Endpunkt S9 weder als Anschlusspunkt noch als Schacht gefunden."},
        {"diameter 0", "Sewer Pipes.xml", "S2", "   0", "B", -3, nullptr, 0, 0, "Haltung L1: Zeile 2: keine positive Nennweite (0 mm); nicht importiert."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vantor::host::newDrawing();
        setCatalogFiles({c.catalog, "Sewer Structures.xml"});
        addSewer();
        const std::string text =
            Record({{0, "AP 1"}, {4, "P1"}, {39, "   1015.000"}, {51, "   2015.000"}}) + "\r\n" +
            Record({{0, "AL 1"}, {4, "L1"}, {18, "P1"}, {32, c.end}, {46, "  97.500"}, {54, "  97.000"},
                    {62, c.diameter}, {74, c.material}}) +
            "\r\n";
        const fs::path path = file("edge.LK", text);
        isybau::IsyLk lk;
        lk.networkName = L"Kanal";
        isybau::LoadFamilies(lk.catalog, lk.session.partsLists);
        lk.OpenLog(path.wstring().c_str());
        ASSERT_EQ(lk.ReadFile(path.wstring().c_str()), 2);
        ASSERT_TRUE(lk.session.SelectNetwork(L"Kanal"));
        isybau::ClearFamilies(lk.catalog);
        isybau::FindFamiliesInPartsLists(lk.catalog, lk.session.partsLists);
        EXPECT_EQ(lk.ImportLateral(0), c.result);
        lk.CloseLog();
        const std::string log = ReadBytes(folder_ / "edge.LK.log");
        if (*c.logged) {
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        }
        if (!c.description) {
            EXPECT_EQ(vantor::civil::pipesOf(network_).size(), 1u);
            continue;
        }
        ASSERT_TRUE(pipe(L"L1"));
        EXPECT_EQ(view_.description, c.description);
        EXPECT_NEAR(view_.width, c.width, 1e-9);
        EXPECT_NEAR(view_.end.z, c.endZ, 1e-9);
        EXPECT_FALSE(view_.endStructure.isNull());
    }
}

TEST_F(TypeLk, TheTypeBringsTheConnectionPointBlock)
{
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(db()->getBlockTable(table, AcDb::kForRead), Acad::eOk);
    EXPECT_FALSE(table->has(L"isy_lk1"));
    table->close();
    isybau::IsyLk lk;
    ASSERT_FALSE(lk.connectionBlock.isNull());
    AcDbBlockTableRecord* block = nullptr;
    ASSERT_EQ(acdbOpenObject(block, lk.connectionBlock, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(block->entityIds().size(), 3u);  // the shipped drawing's circle and cross
    block->close();
}

TEST_F(TypeLk, WithoutNetworkNameNothingIsImported)
{
    addSewer();
    DialogDriver::Instance().QueueMessage(IDOK);
    const fs::path path = folder_ / "laterals.LK";
    fs::copy_file(Fixture("laterals.LK"), path);
    EXPECT_EQ(import(path, L""), 0);
    EXPECT_EQ(vantor::civil::pipesOf(network_).size(), 1u);
    ASSERT_EQ(DialogDriver::Instance().Messages().size(), 1u);
    EXPECT_EQ(DialogDriver::Instance().Messages()[0].text.find(L"Das Kanalnetz"), 0u);
}

TEST_F(TypeLk, ExportWritesConnectionPointsAndDropsRefusedLaterals)
{
    AcDbObjectId network, free, shortName;
    ASSERT_EQ(vantor::civil::addPipeNetwork(db(), L"Anschluss", network), Acad::eOk);
    ASSERT_EQ(vantor::civil::addPipe(network, kConcretePipes, L"DN 200", {0, 0, 100}, {10, 0, 99}, free),
              Acad::eOk);
    ASSERT_EQ(vantor::civil::addPipe(network, kConcretePipes, L"DN 200", {0, 5, 100}, {10, 5, 99}, shortName),
              Acad::eOk);
    named(free, L"HA12AB01");
    named(shortName, L"ABC");
    vantor::host::clearTranscript();
    isybau::IsyLk lk;
    lk.networkName = L"Anschluss";
    EXPECT_EQ(lk.Export(), 1);
    const fs::path path = folder_ / "out.LK";
    ASSERT_EQ(lk.WriteFile(path.wstring().c_str()), 6);
    EXPECT_NE(vantor::host::transcript().find(L"Leitung ABC"), std::wstring::npos);
    const std::vector<std::string> lines = Lines(ReadBytes(path));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], Record({{0, "AP 1"}, {4, "HA12AB01"}, {39, "      0.000"}, {51, "      0.000"}}));
    EXPECT_EQ(lines[1], Record({{0, "AP 2"}, {4, "HA12AB01"}, {18, "AB"}}));
    EXPECT_EQ(lines[2], Record({{0, "AP 1"}, {4, "HA12AP01"}, {39, "     10.000"}, {51, "      0.000"}}));
    EXPECT_EQ(lines[3], Record({{0, "AP 2"}, {4, "HA12AP01"}, {18, "AP"}}));
    EXPECT_EQ(lines[4], Record({{0, "AL 1"}, {4, "HA12AB01"}, {18, "HA12AB01"}, {32, "HA12AP01"}, {46, "  99.900"},
                                {54, "  98.900"}, {62, " 200"}, {66, "10.00"}, {74, "B"}}));
    EXPECT_EQ(lines[5], Record({{0, "AL 2"}, {4, "HA12AB01"}}));
}

// Laterals drawn without records get points named after them: a name that
// would stand for two places is made unique, a point two laterals share is
// written once, and the file imports again whole.
TEST_F(TypeLk, MadeUpPointNamesNeverStandForTwoPlaces)
{
    AcDbObjectId network;
    ASSERT_EQ(vantor::civil::addPipeNetwork(db(), L"Anschluss", network), Acad::eOk);
    const struct {
        const wchar_t* name;
        AcGePoint3d start, end;
    } laterals[] = {{L"HA09AP01", {0, 0, 100}, {10, 0, 99}},
                    {L"HA11AB01", {0, 10, 100}, {10, 10, 99}},
                    {L"HA11AP01", {10, 10, 99}, {20, 10, 98}}};
    for (const auto& l : laterals) {
        AcDbObjectId id;
        ASSERT_EQ(vantor::civil::addPipe(network, kConcretePipes, L"DN 200", l.start, l.end, id), Acad::eOk);
        named(id, l.name);
    }
    isybau::IsyLk lk;
    lk.networkName = L"Anschluss";
    EXPECT_EQ(lk.Export(), 3);
    const fs::path path = folder_ / "out.LK";
    ASSERT_GT(lk.WriteFile(path.wstring().c_str()), 0);
    std::vector<std::string> points, ends;
    for (const std::string& line : Lines(ReadBytes(path))) {
        if (line.rfind("AP 1", 0) == 0)
            points.push_back(line.substr(4, 14) + line.substr(39, 23));
        if (line.rfind("AL 1", 0) == 0)
            ends.push_back(line.substr(4, 42));
    }
    const auto at = [](const char* name, double x, double y) {
        return Padded(name).substr(0, 14) + Fixed("%11.3f", x) + " " + Fixed("%11.3f", y);
    };
    EXPECT_EQ(points, (std::vector<std::string>{at("HA09AP01", 0, 0), at("HA09AP012", 10, 0), at("HA11AB01", 0, 10),
                                                at("HA11AP01", 10, 10), at("HA11AP012", 20, 10)}));
    EXPECT_EQ(ends, (std::vector<std::string>{"HA09AP01      HA09AP01      HA09AP012     ",
                                              "HA11AB01      HA11AB01      HA11AP01      ",
                                              "HA11AP01      HA11AP01      HA11AP012     "}));
    vantor::host::clearTranscript();
    EXPECT_EQ(import(path, L"Wieder"), 8);
    EXPECT_EQ(vantor::host::transcript().find(L"vergeben"), std::wstring::npos) << vantor::host::transcript();
}

// A lateral read from a point of a long name and joined to a structure
// since: the structure's name fills the whole field the import reads, no
// rest of the point's name stays behind it.
TEST_F(TypeLk, AStructuresNameFillsTheWholePointField)
{
    addSewer();
    const fs::path path = file(
        "long.LK",
        JoinCrLf({Record({{0, "AP 1"}, {4, "PUNKTANFANG001"}, {39, "   1005.000"}, {51, "   2005.000"}}),
                  Record({{0, "AP 2"}, {4, "PUNKTANFANG001"}, {18, "AB"}}),
                  Record({{0, "AL 1"}, {4, "HA12AB01"}, {18, "PUNKTANFANG001"}, {32, "S1"}, {46, "  98.500"},
                          {54, "  98.300"}, {62, " 200"}, {74, "B"}}),
                  Record({{0, "AL 2"}, {4, "HA12AB01"}})}));
    ASSERT_EQ(import(path), 2);
    AcDbObjectId lateral, s9;
    for (AcDbObjectId id : vantor::civil::pipesOf(network_)) {
        AeccDbPipe* part = nullptr;
        if (acdbOpenObject(part, id, AcDb::kForRead) != Acad::eOk)
            continue;
        if (part->name() == L"HA12AB01")
            lateral = id;
        part->close();
    }
    ASSERT_FALSE(lateral.isNull());
    ASSERT_EQ(vantor::civil::addStructure(network_, kStructureFamily, L"DN 1000", {1005, 2005, 100}, 0, s9),
              Acad::eOk);
    named(s9, L"S9");
    ASSERT_EQ(vantor::civil::connectPipeEnd(lateral, 0, s9), Acad::eOk);

    isybau::IsyLk lk;
    lk.networkName = L"Kanal";
    EXPECT_EQ(lk.Export(), 2);
    const fs::path out = folder_ / "out.LK";
    ASSERT_GT(lk.WriteFile(out.wstring().c_str()), 0);
    const std::string text = ReadBytes(out);
    const size_t at = text.find("AL 1HA12AB01");
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_EQ(text.substr(at + 18, 28), "S9            S1            ") << text;
}

TEST_F(TypeLk, ImportedFileExportsItsOwnLaterals)
{
    addSewer();
    const fs::path path = folder_ / "laterals.LK";
    fs::copy_file(Fixture("laterals.LK"), path);
    ASSERT_EQ(import(path), 5);
    const fs::path saved = folder_ / "laterals.dxf";
    ASSERT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), saved));
    ASSERT_NE(vantor::host::openDrawing(saved), nullptr);

    isybau::IsyLk lk;
    lk.networkName = L"Kanal";
    lk.OpenLog((folder_ / "out.LK").wstring().c_str());
    EXPECT_EQ(lk.Export(), 3);
    lk.CloseLog();
    ASSERT_GT(lk.WriteFile((folder_ / "out.LK").wstring().c_str()), 0);
    const std::vector<std::string> out = Lines(ReadBytes(folder_ / "out.LK")),
                                   in = Lines(ReadBytes(Fixture("laterals.LK")));
    // The laterals come back line for line, their second lines' own text too.
    for (int k = 6; k < 10; ++k)
        EXPECT_NE(std::find(out.begin(), out.end(), in[k]), out.end()) << in[k];
    EXPECT_EQ(ReadBytes(folder_ / "out.LK"), ReadBytes(Fixture("laterals_export.LK")));
}

// Laterals as a user's editor left them: stripped lines, a record without
// its second line, one with a third. Every stored column comes back, near
// the origin and at national-grid coordinates alike.
TEST_F(TypeLk, StoredColumnsSurviveWhateverTheRecordsShape)
{
    const std::string third = Record({{0, "AL 3"}, {4, "HA12AB01"}, {20, "Zusatz"}});
    const std::vector<EditedFile> shapes =
        EditedShapes(ReadBytes(Fixture("laterals.LK")), {"AL 2HA12AB02"}, "AL 2HA12AB01", third);
    // The export writes the ends, levels, diameter, length and material.
    const std::vector<std::pair<char, std::vector<std::pair<size_t, size_t>>>> written = {
        {'1', {{18, 70}, {74, 77}}}};
    const auto roundTrip = [&](const std::string& text, double dx, double dy) {
        vantor::host::newDrawing();
        addSewer(dx, dy);
        const fs::path in = file("in.LK", Shifted(text, "AP 1", 39, 51, dx, dy));
        EXPECT_EQ(import(in), 5);
        isybau::IsyLk lk;
        lk.networkName = L"Kanal";
        EXPECT_EQ(lk.Export(), 3);
        const fs::path out = folder_ / "out.LK";
        EXPECT_GT(lk.WriteFile(out.wstring().c_str()), 0);
        return Lines(Shifted(ReadBytes(out), "AP 1", 39, 51, -dx, -dy));
    };
    const std::vector<std::string> reference = Lines(ReadBytes(Fixture("laterals_export.LK")));
    for (const EditedFile& c : shapes) {
        std::vector<std::string> expected = reference;
        if (c.text.find("AL 2HA12AB02") == std::string::npos)
            *std::find(expected.begin(), expected.end(), Record({{0, "AL 2HA12AB02"}, {30, "Hausanschluss 2"}})) =
                Record({{0, "AL 2HA12AB02"}});
        if (c.longer)
            expected.insert(std::find(expected.begin(), expected.end(),
                                      Record({{0, "AL 2HA12AB01"}, {30, "Hausanschluss 1"}})) + 1,
                            third);
        for (const auto& [dx, dy] : {std::pair<double, double>{0, 0}, {2500100, 5600200}}) {
            SCOPED_TRACE(std::string(c.name) + (dx > 0 ? ", shifted" : ""));
            const std::vector<std::string> out = roundTrip(c.text, dx, dy);
            ExpectStoredColumnsKept(c.text, "AL", 18, written, out);
            EXPECT_EQ(out, expected);
        }
    }
}

// With the zone prefix an easting needs one column more than the connection
// point's field and a K file's structure field hold. A file giving such
// points with centimetres is refused record by record at its line (the
// export could not write them back); laterals moved there in the drawing
// are refused by the export by name, and so is the main pipe, whose
// structures no K file can hold; nothing refers to what is not written.
TEST_F(TypeLk, AZonePrefixedEastingRefusesItsLateral)
{
    addSewer();
    const fs::path far =
        file("far.LK", Shifted(ReadBytes(Fixture("laterals.LK")), "AP 1", 39, 51, 32500100.0, 5600200.0));
    EXPECT_EQ(import(far), 0);
    const std::string read = ReadBytes(folder_ / "far.LK.log");
    EXPECT_NE(read.find("Zeile 1, Spalte 40: 32501105.00 passt beim Export nicht in die Spalten 40-50"),
              std::string::npos)
        << read;
    EXPECT_EQ(vantor::civil::pipesOf(network_).size(), 1u);

    EXPECT_EQ(import(file("in.LK", ReadBytes(Fixture("laterals.LK")))), 5);
    AcGeMatrix3d shift;
    shift.setToTranslation(AcGeVector3d(32500100.0, 5600200.0, 0.0));
    for (const auto& parts : {vantor::civil::structuresOf(network_), vantor::civil::pipesOf(network_)})
        for (AcDbObjectId id : parts) {
            AcDbEntity* part = nullptr;
            ASSERT_EQ(acdbOpenObject(part, id, AcDb::kForWrite), Acad::eOk);
            EXPECT_EQ(part->transformBy(shift), Acad::eOk);
            part->close();
        }
    isybau::IsyLk lk;
    lk.networkName = L"Kanal";
    const fs::path out = folder_ / "out.LK";
    lk.OpenLog(out.wstring().c_str());
    EXPECT_EQ(lk.Export(), 0);
    lk.CloseLog();
    EXPECT_EQ(lk.al.GetSize(), 0);
    EXPECT_EQ(lk.ap.GetSize(), 0);
    const std::string log = ReadBytes(folder_ / "out.LK.log");
    EXPECT_NE(log.find("Leitung HA12AB02: Wert 32501110.000 passt nicht in Zeile 1, Spalten 40-50"), std::string::npos)
        << log;
    EXPECT_NE(log.find("Leitung HAUPT01: Schacht S1 passt nicht in die Spalten eines K-Satzes; nicht exportiert."),
              std::string::npos)
        << log;
}

// A lateral whose levels or diameter are no numbers, or whose record is cut
// short before them, is named by line and column and left out; the others
// are imported and the import ends with errors.
TEST_F(TypeLk, BrokenFieldsAreLoggedAndTheirRecordLeftOut)
{
    const auto lateral = [](const char* name, const char* z1, const char* diameter) {
        return Record({{0, "AL 1"}, {4, name}, {18, "S1"}, {32, "S2"}, {46, z1}, {54, "  97.900"},
                       {62, diameter}, {74, "B"}}) +
               "\r\n";
    };
    const struct {
        const char* name;
        std::string record;
        const char* logged;
    } cases[] = {
        {"a level with a decimal comma", lateral("HA12AB09", "  98,000", " 200"), "Zeile 2, Spalte 47: keine Zahl (98,000)"},
        {"a diameter nan", lateral("HA12AB09", "  98.000", " nan"), "Zeile 2, Spalte 63: keine Zahl (nan)"},
        {"a record cut after its ends", "AL 1HA12AB09      S1            S2\r\n", "Zeile 2, Spalten 47-54: Pflichtfeld fehlt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vantor::host::newDrawing();
        addSewer();
        vantor::host::clearTranscript();
        const fs::path path = file("broken.LK", lateral("HA12AB01", "  98.000", " 200") + c.record);
        EXPECT_EQ(import(path), 1);
        EXPECT_TRUE(pipe(L"HA12AB01"));
        EXPECT_FALSE(pipe(L"HA12AB09"));
        const std::string log = ReadBytes(folder_ / "broken.LK.log");
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_NE(vantor::host::transcript().find(GetMsg(1021).GetString()), std::wstring::npos);
    }
}

// A connection point 400 km off makes a lateral that long; the pipes are
// found by the cells along them, so it costs no more than a short one, and
// a lateral ending on it or on the main pipe still gets its marker.
TEST_F(TypeLk, AFarPointMakesALongLateralThatIsStillFound)
{
    addSewer();
    const auto point = [](const char* name, const char* x, const char* y) {
        return Record({{0, "AP 1"}, {4, name}, {39, x}, {51, y}}) + "\r\n" +
               Record({{0, "AP 2"}, {4, name}, {18, "AP"}}) + "\r\n";
    };
    const auto lateral = [](const char* name, const char* from, const char* to) {
        return Record({{0, "AL 1"}, {4, name}, {18, from}, {32, to}, {46, "  98.000"}, {54, "  98.000"},
                       {62, " 200"}, {74, "B"}}) +
               "\r\n" + Record({{0, "AL 2"}, {4, name}}) + "\r\n";
    };
    // 400 km off on the diagonal: a box around the lateral would hold 2.6e8 cells.
    const std::string text = point("HA12AB01", " 401005.000", " 402000.000") +
                             point("HA12AP01", "   1005.000", "   2000.000") +
                             point("HA12AB02", " 201010.000", " 202000.000") +
                             point("HA12AP02", " 201005.000", " 202000.000") +
                             lateral("HA12AB01", "HA12AB01", "HA12AP01") + lateral("HA12AB02", "HA12AB02", "HA12AP02");
    EXPECT_EQ(import(file("far.LK", text)), 6);
    ASSERT_TRUE(pipe(L"HA12AB01"));
    EXPECT_NEAR(view_.start.x, 401005.0, 1e-9);
    std::vector<AcGePoint3d> ends;
    for (AcDbObjectId id : entities<AcDbSolid>()) {
        AcDbSolid* solid = nullptr;
        ASSERT_EQ(acdbOpenObject(solid, id, AcDb::kForRead), Acad::eOk);
        AcGePoint3d corner;
        solid->getPointAt(0, corner);
        solid->close();
        ends.push_back(corner);
    }
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_TRUE(ends[0].isEqualTo({1005, 2000, 98.1}, AcGeTol())) << ends[0].y;
    EXPECT_TRUE(ends[1].isEqualTo({201005, 202000, 98.1}, AcGeTol())) << ends[1].x;
}

}  // namespace
