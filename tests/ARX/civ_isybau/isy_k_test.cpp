// Type K import and export on drawings made with the civil layer: a file
// typed from the column tables, the substitutes and fallbacks, the mended
// replacement and lookup faults, and the round trip through a saved drawing.

#include "isy_k.h"

#include "isybau_fixture.h"
#include "isybau_files.h"

#include "dxf_filing.h"
#include "fault_injection.h"
#include "test_output.h"

#include "acad/acdocman.h"
#include "acad/dbopen.h"
#include "acad/gemat3d.h"
#include "acad/hostsession.h"
#include "civil/db_pipe_network.h"
#include "civil/pipe_networks_drawing.h"
#include "win/ui/driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using vantor::civil::PartStyleKind;

// Binary mode keeps CR LF pairs as they are, which the size checks further down (82 bytes per
// line) and the byte comparison with mixed_export.K depend on. A file that cannot be opened gives
// an empty string rather than a failure, so a missing log shows up as a failed find in the test
// that reads it.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Splits at LF and drops one trailing CR, so files with either line ending compare alike. A line
// break at the end of the text adds no empty entry: "a\r\nb\r\n" gives two lines. Line counts can
// therefore be set directly against the number of record lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Replaces whatever the file held. Binary mode writes the CR LF of the typed records unchanged,
// and the stream closes on return, so the file is complete before an import opens it.
void WriteBytes(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// One record line of 80 columns from (column, text) pairs.
std::string Record(std::initializer_list<std::pair<int, std::string>> fields)
{
    // Columns count from 0 here, while the log messages count from 1: the easting placed at 24 is
    // reported as "Spalte 25". Each text replaces exactly its own length, so the line stays at 80
    // as long as no field runs past column 79.
    std::string line(80, ' ');
    for (const auto& [column, text] : fields)
        line.replace(static_cast<size_t>(column), text.size(), text);
    return line;
}

std::string Structure(const std::string& name, const char* x, const char* y, const char* rim, const char* shape,
                      const char* length, const char* width, const char* sump)
{
    return Record({{0, "KS 1"}, {4, name}, {24, x}, {35, y}, {46, "9"}, {48, rim}, {56, "9"}}) + "\r\n" +
           Record({{0, "KS 2"}, {4, name}, {39, shape}, {40, length}, {45, width}, {55, sump}}) + "\r\n" +
           Record({{0, "KS 3"}, {4, name}, {47, "9"}}) + "\r\n";
}

// The inverts are the same for every pipe made here, 98.000 at the start and 97.800 at the end,
// and the tests calculate their expected heights from them. Height and width are four-character
// fields in millimetres. The structure keys sit at 24 and 34, ten columns each, and must match
// names written by Structure. The import puts an underscore before the pipe's name, so P1 is
// looked up as "_P1" in the drawing.
std::string Pipe(const std::string& name, const std::string& from, const std::string& to, const char* profile,
                 const char* height, const char* width, const char* kind, const char* material)
{
    return Record({{0, "KH 1"}, {4, name}, {24, from}, {34, to}, {44, "  98.000"}, {52, "  97.800"}, {63, profile},
                   {64, height}, {68, width}}) +
           "\r\n" + Record({{0, "KH 2"}, {4, name}, {14, kind}, {20, material}}) + "\r\n" +
           Record({{0, "KH 3"}, {4, name}}) + "\r\n";
}

// Gives each test a folder of its own, the two test catalogs and short ways into import and
// export. Files, logs and exports all lie in folder_, because import and export put their log
// beside the exchange file under the same name plus ".log". Styles are not added by SetUp: a test
// calls addStyles itself, and again after each new drawing.
class TypeK : public IsybauDrawing {
protected:
    void SetUp() override
    {
        IsybauDrawing::SetUp();
        setCatalogFiles({"Sewer Pipes.xml", "Sewer Structures.xml"});
        // One folder per process: the outside reader's run of a test goes on
        // beside the run of the whole suite.
        folder_ = fs::temp_directory_path() /
                  ("isybau_k_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                   std::to_string(getpid()));
        // A process id can come round again, so a folder left by an interrupted run may already
        // exist under this name. Removing it first keeps old logs and exports from being read as
        // results; removing a folder that does not exist is no error.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // The dialog driver is shared by the whole process. Answers still queued or boxes recorded
        // by an earlier test would otherwise count in the checks on Messages().
        vantor::win::ui::DialogDriver::Instance().Reset();
    }
    void TearDown() override
    {
        fs::remove_all(folder_);
        IsybauDrawing::TearDown();
    }

    // Category 0 is the error style, so starting at 1 leaves out just that one and lets a test see
    // what a substitute part gets without it. The ids are not kept; tests find a style again by
    // its name.
    void addStyles(bool withErrorStyle = true)
    {
        AcDbObjectId id;
        for (int c = withErrorStyle ? 0 : 1; c < isybau::kCategoryCount; ++c) {
            vantor::civil::addPartStyle(db(), PartStyleKind::Pipe, isybau::kPipeStyleNames[c], id);
            vantor::civil::addPartStyle(db(), PartStyleKind::Structure, isybau::kStructureStyleNames[c], id);
            vantor::civil::addPartStyle(db(), PartStyleKind::PipeLabel, isybau::kPipeLabelStyleNames[c], id);
            vantor::civil::addPartStyle(db(), PartStyleKind::StructureLabel, isybau::kStructureLabelStyleNames[c],
                                        id);
        }
    }

    // The import sorts parts into these three networks by the letter of the pipe's kind, for
    // example "1KM" to Mischwasser and "2KR" to Regenwasser. The tests look the networks up by the
    // same names, so a change here has to be made in ImportWith and in the lookups too.
    static void setNetworks(isybau::IsyK& k)
    {
        k.mixedWaterNetwork = L"Mischwasser";
        k.rainWaterNetwork = L"Regenwasser";
        k.sewageNetwork = L"Schmutzwasser";
    }

    // An existing file of the same name is overwritten, which lets the looped tests reuse one name
    // for every case.
    fs::path file(const char* name, const std::string& text)
    {
        const fs::path path = folder_ / name;
        WriteBytes(path, text);
        return path;
    }

    // Each call uses a new IsyK, so only the drawing and the files carry over from one import to
    // the next. Mode 1 creates and skips what exists, mode 2 only replaces, mode 3 does both. The
    // result counts the records handled, including those a mode skips, so it does not tell how
    // many parts were created.
    int import(const fs::path& path, int mode = 3)
    {
        isybau::IsyK k;
        setNetworks(k);
        k.importMode = mode;
        return k.RunIsybauImport(path.wstring().c_str());
    }

    // Exports one network to a file of its own and returns the bytes of that file. Export collects
    // the records and gives their number, which WriteExport takes along with the path; nothing is
    // in the exchange file until WriteExport has run. The log is opened first so that messages
    // from Export reach it.
    std::string exportNetwork(const wchar_t* network, const char* name, int* exported = nullptr)
    {
        isybau::IsyK k;
        const fs::path path = folder_ / name;
        k.OpenLog(path.wstring().c_str());
        k.networkName = network;
        const int n = k.Export();
        if (exported)
            *exported = n;
        // The closing message of WriteExport also reflects a log that could not be written, so the
        // log has to be finished before it.
        k.CloseLog();
        k.WriteExport(path.wstring().c_str(), n);
        return ReadBytes(path);
    }

    // Gives a null id when no network has the name, which the tests use as the sign that an import
    // created none.
    AcDbObjectId networkNamed(const wchar_t* name)
    {
        for (AcDbObjectId id : vantor::civil::pipeNetworksOf(db())) {
            AeccDbPipeNetwork* network = nullptr;
            if (acdbOpenObject(network, id, AcDb::kForRead) != Acad::eOk)
                continue;
            const bool same = network->name() == name;
            // Closed before the result is used: an object left open for reading would stand in the
            // way of a later open for writing.
            network->close();
            if (same)
                return id;
        }
        return {};
    }

    // Names of the parts of a network in creation order.
    template <class Part>
    std::vector<std::wstring> names(const std::vector<AcDbObjectId>& ids)
    {
        // The order is that of the ids passed in. A part that does not open is left out, so the
        // caller's comparison with the full list fails instead of passing over it.
        std::vector<std::wstring> result;
        for (AcDbObjectId id : ids) {
            Part* part = nullptr;
            if (acdbOpenObject(part, id, AcDb::kForRead) != Acad::eOk)
                continue;
            result.push_back(part->name());
            part->close();
        }
        return result;
    }

    fs::path folder_;
};

}  // namespace

namespace {

// What a test checks of one pipe or structure.
struct PartView {
    std::wstring network;
    std::wstring description;
    // Style ids belong to one drawing. They are compared with ids looked up by name in the same
    // drawing, never kept across a new one.
    AcDbObjectId style;
    AcDbObjectId labelStyle;
    // Inner width in metres; the file gives pipe widths in millimetres, so " 300" is expected as
    // 0.3.
    double width = 0.0;
    AcGePoint3d start, end;  // structures: the position in start
    // Height of the structure's floor; it stays 0 for a pipe.
    double sump = 0.0;
    // Filled for pipes only. A null id means that this end is joined to no structure.
    AcDbObjectId startStructure, endStructure;
};

// Finds a part by its exact name and copies what the tests compare, so that no test has to hold a
// part open. The Part type chooses both the list searched and the fields read. Fields that do not
// apply keep the value they had, so the caller should pass a fresh view. Returns false when no
// part of that kind has the name.
template <class Part>
bool View(AcDbObjectId network, const std::wstring& name, PartView& view)
{
    const std::vector<AcDbObjectId> ids = std::is_same_v<Part, AeccDbPipe>
                                              ? vantor::civil::pipesOf(network)
                                              : vantor::civil::structuresOf(network);
    for (AcDbObjectId id : ids) {
        Part* part = nullptr;
        if (acdbOpenObject(part, id, AcDb::kForRead) != Acad::eOk)
            continue;
        if (part->name() == name) {
            view.description = part->description();
            view.style = part->styleId();
            view.width = part->innerWidth();
            AeccDbPartLabel* label = nullptr;
            // The label is an object of its own with its own style. If it cannot be opened,
            // labelStyle stays null and a comparison with an existing label style fails.
            if (acdbOpenObject(label, part->labelId(), AcDb::kForRead) == Acad::eOk) {
                view.labelStyle = label->styleId();
                label->close();
            }
            // Only the branch for the given Part is compiled, so neither class has to offer the
            // other's accessors.
            if constexpr (std::is_same_v<Part, AeccDbPipe>) {
                view.start = part->startPoint();
                view.end = part->endPoint();
                view.startStructure = part->structureAt(0);
                view.endStructure = part->structureAt(1);
            } else {
                view.start = part->position();
                view.sump = part->sump();
            }
            part->close();
            return true;
        }
        // Parts that do not match are closed as well; the loop would otherwise leave each one it
        // passes open.
        part->close();
    }
    return false;
}

// Points into the source tree. Files there are only read: a test copies one to its own folder
// before importing it, since the import writes a log beside its input.
fs::path Fixture(const char* name) { return fs::path(VANTOR_TEST_DIR) / "isybau" / name; }

TEST_F(TypeK, HandTypedFileImportsObjectByObjectAndExportsItsOwnLines)
{
    addStyles();
    const fs::path path = folder_ / "network.K";
    fs::copy_file(Fixture("network.K"), path);
    // Four structures and three pipes.
    EXPECT_EQ(import(path), 7);

    const AcDbObjectId mixed = networkNamed(L"Mischwasser"), rain = networkNamed(L"Regenwasser"),
                       sewage = networkNamed(L"Schmutzwasser");
    ASSERT_FALSE(mixed.isNull());
    ASSERT_FALSE(rain.isNull());
    ASSERT_FALSE(sewage.isNull());
    // S4 stands here although no pipe leads to it, which is the fallback for a structure without a
    // network of its own. The lists are in creation order, so this also checks that the file's
    // order is kept.
    EXPECT_EQ(names<AeccDbStructure>(vantor::civil::structuresOf(mixed)),
              (std::vector<std::wstring>{L"S1", L"S2", L"S4"}));
    EXPECT_EQ(names<AeccDbStructure>(vantor::civil::structuresOf(rain)),
              (std::vector<std::wstring>{L"S3"}));
    EXPECT_EQ(names<AeccDbPipe>(vantor::civil::pipesOf(mixed)), (std::vector<std::wstring>{L"_H1"}));
    EXPECT_EQ(names<AeccDbPipe>(vantor::civil::pipesOf(rain)), (std::vector<std::wstring>{L"_H2"}));
    EXPECT_EQ(names<AeccDbPipe>(vantor::civil::pipesOf(sewage)), (std::vector<std::wstring>{L"_H3"}));

    // Looks the style up anew by name each time; a misspelt or missing style then shows as an id
    // that differs from the part's.
    const auto style = [&](PartStyleKind kind, const wchar_t* name) {
        return vantor::civil::partStyleNamed(db(), kind, name);
    };
    PartView s1, s2, s3, s4, h1, h2, h3;
    ASSERT_TRUE(View<AeccDbStructure>(mixed, L"S1", s1));
    EXPECT_EQ(s1.description, L"Rund 1.000");
    EXPECT_EQ(s1.style, style(PartStyleKind::Structure, L"MW geplant"));
    EXPECT_EQ(s1.labelStyle, style(PartStyleKind::StructureLabel, L"Beschriftung MW geplant"));
    // The position's height is the rim; the sump is held separately as a height of its own, not as
    // a depth below the rim.
    EXPECT_NEAR(s1.start.z, 100.5, 1e-9);
    EXPECT_NEAR(s1.sump, 98.0, 1e-9);
    ASSERT_TRUE(View<AeccDbStructure>(mixed, L"S2", s2));
    EXPECT_EQ(s2.description, L"Eckig 0.900x1.200");
    // S3 asks for 1.10 m and gets 1.20 m: a substitute in the error style.
    ASSERT_TRUE(View<AeccDbStructure>(rain, L"S3", s3));
    EXPECT_NEAR(s3.width, 1.2, 1e-9);
    EXPECT_EQ(s3.style, style(PartStyleKind::Structure, L"_ISYBAU Fehler"));
    EXPECT_EQ(s3.labelStyle, style(PartStyleKind::StructureLabel, L"_ISYBAU Fehler"));
    // No pipe names S4: the mixed-water network, the host's own styles.
    ASSERT_TRUE(View<AeccDbStructure>(mixed, L"S4", s4));
    EXPECT_EQ(s4.style, style(PartStyleKind::Structure, L"Standard"));

    ASSERT_TRUE(View<AeccDbPipe>(mixed, L"_H1", h1));
    EXPECT_EQ(h1.description, L"Kreis B 300");
    EXPECT_NEAR(h1.width, 0.3, 1e-9);
    // The file gives inverts and the drawing holds the centre line, so half of the 0.3 m inner
    // height is added: 98.1 becomes 98.25 and 97.9 becomes 98.05.
    EXPECT_NEAR(h1.start.z, 98.1 + 0.15, 1e-9);  // centre line
    EXPECT_NEAR(h1.end.z, 97.9 + 0.15, 1e-9);
    EXPECT_NEAR(h1.start.x, 1000.0, 1e-9);
    EXPECT_EQ(h1.style, style(PartStyleKind::Pipe, L"MW geplant DL"));
    EXPECT_EQ(h1.labelStyle, style(PartStyleKind::PipeLabel, L"Beschriftung MW geplant"));
    ASSERT_TRUE(View<AeccDbPipe>(rain, L"_H2", h2));
    EXPECT_EQ(h2.description, L"Kreis SB 450");
    EXPECT_EQ(h2.style, style(PartStyleKind::Pipe, L"RW vorhanden DL"));
    ASSERT_TRUE(View<AeccDbPipe>(sewage, L"_H3", h3));
    EXPECT_EQ(h3.description, L"Kreis PP 400");
    EXPECT_EQ(h3.style, style(PartStyleKind::Pipe, L"SW geplant DL"));
    // H3 runs between structures of the rain-water and mixed-water networks:
    // the host joins no pipe to another network's structure.
    EXPECT_TRUE(h3.startStructure.isNull());
    EXPECT_TRUE(h3.endStructure.isNull());

    const std::string log = ReadBytes(folder_ / "network.K.log");
    EXPECT_NE(log.find("Sewer Pipes.xml"), std::string::npos) << log;
    // The leading line break in the searched text makes sure that the message starts a line of its
    // own.
    EXPECT_NE(log.find("\nSchacht S3: Durchmesser 1.100 ersetzt durch 1.200."), std::string::npos) << log;


    // Saved, read by an outside reader, reloaded and exported.
    const char* target = vantor::test::outsideReaderTarget();
    // When an outside reader is to look at the drawing, it is saved where that reader expects it;
    // otherwise it goes with the rest of the test's files and is removed at the end.
    const fs::path saved = target ? fs::path(target) : folder_ / "network.dxf";
    ASSERT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), saved));
    ASSERT_NE(vantor::host::openDrawing(saved), nullptr);

    std::string exported = exportNetwork(L"Mischwasser", "mixed.K");
    exported += exportNetwork(L"Regenwasser", "rain.K");
    const std::vector<std::string> out = Lines(exported), in = Lines(ReadBytes(Fixture("network.K")));
    // Every record written comes back with the file's text outside the columns the export writes.
    const auto written = [](const std::string& line, size_t column) {
        const int row = line[3] - '1';
        const bool ks = line.compare(0, 2, "KS") == 0, kh = line.compare(0, 2, "KH") == 0;
        if (column >= 4 && column <= 13)
            return true;
        if (ks && row == 0)
            return (column >= 24 && column <= 56);
        if (ks && row == 1)
            return (column >= 28 && column <= 49) || (column >= 55 && column <= 65);
        if (ks && row == 2)
            return column == 47;
        if (kh && row == 0)
            return column >= 24 && column <= 79;
        if (kh && row == 1)
            return (column >= 14 && column <= 16) || (column >= 20 && column <= 23);
        return false;
    };
    int compared = 0;
    for (const std::string& line : out) {
        // Passes over the header lines, which begin with "K " and are checked on their own below.
        // The length test comes first so that the key comparison and the row digit have characters
        // to read.
        if (line.size() < 14 || (line[0] == 'K' && line[1] == ' '))
            continue;
        bool found = false;
        for (const std::string& original : in) {
            // The first 14 characters, record kind, line digit and key, identify the line in the
            // original file.
            if (original.compare(0, 14, line, 0, 14) != 0)
                continue;
            found = true;
            // Must hold before the loop, which reads both lines at the same index.
            ASSERT_EQ(original.size(), line.size()) << line;
            for (size_t column = 0; column < line.size(); ++column) {
                if (!written(line, column)) {
                    EXPECT_EQ(original[column], line[column]) << line << " column " << column;
                }
            }
        }
        EXPECT_TRUE(found) << line;
        ++compared;
    }
    // Six records of three lines: S1, S2, S4 and H1 from the mixed-water network, S3 and H2 from
    // the rain-water one. The count also shows that the comparison above really ran; an empty
    // export would otherwise pass it.
    EXPECT_EQ(compared, 3 * 6);
    // The header lines went to the networks and come back first.
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[0], in[0]);
    EXPECT_EQ(out[1], in[1]);
    // Compares the whole file byte for byte, so it also covers the columns that the loop above
    // leaves out because the export writes them.
    EXPECT_EQ(ReadBytes(folder_ / "mixed.K"), ReadBytes(Fixture("mixed_export.K")));
}

}  // namespace

namespace {

using vantor::win::ui::DialogDriver;

const std::string kTwoStructures =
    Structure("A1", "   1000.000", "   2000.000", " 100.000", "R", " 1.00", " 0.00", "  98.000") +
    Structure("A2", "   1020.000", "   2000.000", " 100.000", "R", " 1.00", " 0.00", "  98.000");

// Imports with the file read and the catalog loaded, letting the test spoil
// the catalog in between.
template <class Spoil>
int ImportWith(isybau::IsyK& k, const fs::path& path, int mode, Spoil spoil)
{
    // Takes the steps of an import one by one. The order matters: the families are loaded first,
    // so that spoil changes the catalog which Import then uses, and the log is open before the
    // file is read, so that messages from reading reach it.
    k.mixedWaterNetwork = L"Mischwasser";
    k.rainWaterNetwork = L"Regenwasser";
    k.sewageNetwork = L"Schmutzwasser";
    k.importMode = mode;
    isybau::LoadFamilies(k.catalog, k.session.partsLists);
    k.OpenLog(path.wstring().c_str());
    // The value -100 is far from any count a test expects, so a file that was not read cannot be
    // taken for an import that created nothing.
    if (k.ReadFile(path.wstring().c_str()) < 1)
        return -100;
    spoil(k);
    const int n = k.Import();
    k.CloseLog();
    return n;
}

// The two structures are sound in each case, so the count alone tells what became of the pipe: 3
// when it was created, 2 when it was refused.
TEST_F(TypeK, PipeEdgeCases)
{
    addStyles();
    struct Case {
        const char* name;
        const char* height;
        const char* width;
        const char* kind;
        const char* material;
        int imported;           // of 3 (two structures and the pipe)
        // Null when no pipe may be created in any of the networks.
        const wchar_t* network;  // where the pipe lands
        double widthMetres;
        // An empty text means that the case does not look into the log.
        const char* logged;
    };
    const Case cases[] = {
        {"width 0 takes the height", " 300", "   0", "1KM", "B", 3, L"Mischwasser", 0.3, ""},
        {"both 0 fail with 1215", "   0", "   0", "1KM", "B", 2, nullptr, 0.0, "keine positive Nennweite (0 mm)"},
        {"a negative height fails with 1215", "-300", " 300", "1KM", "B", 2, nullptr, 0.0,
         "Zeile 7: keine positive Nennweite (-300 mm)"},
        {"status 2 with R: rain water planned", " 300", " 300", "2KR", "B", 3, L"Regenwasser", 0.3, ""},
        {"an unknown letter: mixed water", " 300", " 300", "1KX", "B", 3, L"Mischwasser", 0.3, ""},
        {"an unknown material is taken as SB and named", " 300", " 300", "1KM", "XYZ", 3, L"Mischwasser", 0.3,
         "\nHaltung P1: Werkstoff XYZ unbekannt; angenommen SB."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Styles, networks and parts belong to the drawing, so each case starts with an empty one
        // and adds the styles again.
        vantor::host::newDrawing();
        addStyles();
        const fs::path path = file("edge.K", kTwoStructures + Pipe("P1", "A1", "A2", "0", c.height, c.width,
                                                                    c.kind, c.material));
        EXPECT_EQ(import(path), c.imported);
        const std::string log = ReadBytes(folder_ / "edge.K.log");
        if (*c.logged) {
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        }
        if (!c.network) {
            // The networks may well exist, since the structures were imported; what counts is that
            // none of them holds a pipe.
            for (const wchar_t* name : {L"Mischwasser", L"Regenwasser", L"Schmutzwasser"}) {
                if (!networkNamed(name).isNull()) {
                    EXPECT_TRUE(vantor::civil::pipesOf(networkNamed(name)).empty());
                }
            }
            continue;
        }
        PartView pipe;
        ASSERT_TRUE(View<AeccDbPipe>(networkNamed(c.network), L"_P1", pipe));
        EXPECT_NEAR(pipe.width, c.widthMetres, 1e-9);
    }
}

// A code the import did not know, or a blank one, goes back as the file had it only while
// the pipe keeps the family that stood in for it; a pipe given another
// family since is written with that family's material.
TEST_F(TypeK, AnUnknownMaterialIsWrittenBackWhileThePipeKeepsItsStandIn)
{
    const struct {
        const char* name;
        const wchar_t* family;
        const wchar_t* stored;  // columns 21-24 of the pipe's record
        int profile;
        const wchar_t* written;
        bool filed = true;  // stored is a file's field
    } cases[] = {
        {"KG on the stand-in for unknown codes", isybau_test::kStandardPipes, L"KG  ", 0, L"KG"},
        {"KG on a concrete pipe since", isybau_test::kConcretePipes, L"KG  ", 0, L"B"},
        {"an egg of KG on the egg family", isybau_test::kConcretePipes, L"KG", 1, L"KG"},
        {"a known code goes by the pipe", isybau_test::kStandardPipes, L"B   ", 0, L"SB"},
        {"a new record's blank goes by the pipe", isybau_test::kStandardPipes, L"    ", 0, L"SB", false},
        {"a file's blank on the stand-in stays blank", isybau_test::kStandardPipes, L"    ", 0, L""},
        {"a file's blank of two digits' kind stays blank", isybau_test::kStandardPipes, L"    ", 12, L""},
        {"a file's blank on a concrete pipe since", isybau_test::kConcretePipes, L"    ", 0, L"B"},
    };
    AcDbObjectId network;
    // One network serves all the cases, so it gains a pipe with each of them.
    ASSERT_EQ(vantor::civil::addPipeNetwork(db(), L"Kanal", network), Acad::eOk);
    isybau::IsyK k;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbObjectId id;
        ASSERT_EQ(vantor::civil::addPipe(network, c.family, L"DN 300", {0, 0, 98}, {20, 0, 97}, id), Acad::eOk);
        ASSERT_TRUE(k.session.SelectNetwork(L"Kanal"));
        long count = 0;
        ASSERT_TRUE(SUCCEEDED(k.session.pipes->get_Count(&count)));
        CComPtr<IAeccPipe> pipe;
        // The collection counts from 0 and the newest pipe is last, so count - 1 is the one just
        // added; the pipes of the earlier cases stand before it.
        ASSERT_TRUE(SUCCEEDED(k.session.pipes->Item(CComVariant(count - 1), &pipe)) && pipe);
        // Codes come out without the blanks that fill the stored field: "KG  " is written as "KG",
        // and a kept blank field as an empty string.
        EXPECT_EQ(isybau::ExportMaterial(pipe, c.stored, c.profile, k.catalog, c.filed), CString(c.written));
    }
}

// The file asks for DN 250 and the catalog gives DN 300. Keeping the centre line of a DN 250 pipe,
// 98.125, would put the invert at 97.975. The centre therefore has to rise by (0.300 - 0.250) / 2
// = 0.025 to 98.150.
TEST_F(TypeK, PipeOnAnotherWidthMovesByHalfTheDifference)
{
    addStyles(false);  // no error style: the substitute keeps the host's
    const fs::path path =
        file("moved.K", kTwoStructures + Pipe("P1", "A1", "A2", "0", " 250", " 250", "1KM", "B"));
    EXPECT_EQ(import(path), 3);
    PartView pipe;
    ASSERT_TRUE(View<AeccDbPipe>(networkNamed(L"Mischwasser"), L"_P1", pipe));
    EXPECT_NEAR(pipe.width, 0.3, 1e-9);
    // The invert stays at the file's 98.000: centre 98.000 + 0.150.
    EXPECT_NEAR(pipe.start.z, 98.15, 1e-9);
    EXPECT_NEAR(pipe.end.z, 97.95, 1e-9);
    EXPECT_EQ(pipe.style, vantor::civil::partStyleNamed(db(), PartStyleKind::Pipe, L"Standard"));
    const std::string log = ReadBytes(folder_ / "moved.K.log");
    EXPECT_NE(log.find("\nHaltung P1: Ersatz f\xfcr Kreis B 250: Katalogfamilie Kreis B, Nennweite 300."),
              std::string::npos)
        << log;
}

// Whatever part the catalog gives a profile, the pipe's inverts (its centre
// line less half its inner height) are the file's, in the drawing and in the
// export. The test catalog's concrete circles are DN 200 and 300, its egg
// 400/600.
TEST_F(TypeK, InvertsStayTheFilesWhateverPartTheCatalogGives)
{
    const struct {
        const char* name;
        const char* profile;
        const char* height;
        const char* width;
        // In metres. The expected centre line follows from this height and not from the one in the
        // file: the egg typed as 900/600 becomes the 0.6 m high egg, so its start lies at 98.0 +
        // 0.3.
        double innerHeight;  // of the part the pipe gets
        // Whether the log has to name a substitute. A blank or zero height is not one in itself:
        // the circle takes its width of 300 and counts as the part asked for, while a
        // double-walled profile turned into a circle counts even when its size is in the catalog.
        bool substitute;
    } cases[] = {
        {"circle of a catalog size", "0", " 300", " 300", 0.3, false},
        {"circle of another size", "0", " 250", " 250", 0.3, true},
        {"egg of a catalog size", "1", " 600", " 400", 0.6, false},
        {"egg of another size", "1", " 900", " 600", 0.6, true},
        {"mouth as a circle", "2", " 250", " 300", 0.3, true},
        {"rectangle as a circle", "3", " 500", " 300", 0.3, true},
        {"double-walled circle as a circle", "4", " 300", " 300", 0.3, true},
        {"circle without height", "0", "   0", " 300", 0.3, false},
        {"double-walled circle without height", "4", "   0", " 200", 0.2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vantor::host::newDrawing();
        addStyles();
        const std::string typed = kTwoStructures + Pipe("P1", "A1", "A2", c.profile, c.height, c.width, "1KM", "B");
        // Moves both structures to coordinates of national-grid size. An easting of 1000.000
        // becomes 3512000.000, which fills the eleven columns of its field exactly, so the case
        // also runs at the field's full width.
        const fs::path path = file("profile.K", isybau_test::Shifted(typed, "KS 1", 24, 35, 3511000.0, 5401000.0));
        EXPECT_EQ(import(path), 3);
        AeccDbPipe* pipe = nullptr;
        const std::vector<AcDbObjectId> pipes = vantor::civil::pipesOf(networkNamed(L"Mischwasser"));
        ASSERT_EQ(pipes.size(), 1u);
        ASSERT_EQ(acdbOpenObject(pipe, pipes[0], AcDb::kForRead), Acad::eOk);
        // The values are copied out so that the pipe can be closed before the export opens it
        // again.
        const double height = pipe->innerHeight(), start = pipe->startPoint().z, end = pipe->endPoint().z;
        pipe->close();
        EXPECT_NEAR(height, c.innerHeight, 1e-9);
        // Turns the centre line back into the invert with the height the pipe really has, for
        // example 98.15 - 0.15 = 98.0.
        EXPECT_NEAR(start - height / 2, 98.0, 1e-9);
        EXPECT_NEAR(end - height / 2, 97.8, 1e-9);
        const std::string log = ReadBytes(folder_ / "profile.K.log");
        // Checked in both directions: a missing message fails where a substitute was used, and a
        // needless one fails where the catalog had the part.
        EXPECT_EQ(log.find("Ersatz f\xfcr") != std::string::npos, c.substitute) << log;

        const std::vector<std::string> out = Lines(exportNetwork(L"Mischwasser", "out.K"));
        // The export leaves off the underscore that the import put before the name, so the line
        // carries the file's own key P1.
        const auto line = std::find_if(out.begin(), out.end(), [](const std::string& l) { return l.rfind("KH 1P1", 0) == 0; });
        ASSERT_NE(line, out.end());
        // Start and end invert stand side by side, eight columns each, and have to read exactly as
        // Pipe typed them.
        EXPECT_EQ(line->substr(44, 16), "  98.000  97.800") << *line;
    }
}

TEST_F(TypeK, StructureShapeLetters)
{
    addStyles();
    // Column 27 alone names the shape of an old file; it is honoured but
    // counts as a substitute.
    std::string lines = kTwoStructures;
    std::string rectangular = Structure("E1", "   1040.000", "   2000.000", " 100.000", " ", " 1.20", " 0.90",
                                        "  98.000");
    rectangular[82 + 27] = 'E';
    lines += rectangular;
    lines += Structure("E2", "   1060.000", "   2000.000", " 100.000", "e", " 1.20", " 0.90", "  98.000");
    EXPECT_EQ(import(file("shapes.K", lines)), 4);
    PartView e1, e2;
    ASSERT_TRUE(View<AeccDbStructure>(networkNamed(L"Mischwasser"), L"E1", e1));
    ASSERT_TRUE(View<AeccDbStructure>(networkNamed(L"Mischwasser"), L"E2", e2));
    // The description gives the width before the length: typed as length 1.20 and width 0.90, it
    // reads 0.900x1.200. This older form gets another family than E2 does and the error style.
    EXPECT_EQ(e1.description, L"Eckig schacht 0.900x1.200");
    EXPECT_EQ(e1.style, vantor::civil::partStyleNamed(db(), PartStyleKind::Structure, L"_ISYBAU Fehler"));
    // A small "e" in the shape column is taken like the capital, with no substitute. No pipe leads
    // to the structure, so it keeps the host's Standard style.
    EXPECT_EQ(e2.description, L"Eckig 0.900x1.200");
    EXPECT_EQ(e2.style, vantor::civil::partStyleNamed(db(), PartStyleKind::Structure, L"Standard"));
}

// Runs several imports on one drawing on purpose; each mode is judged by what the one before it
// left behind.
TEST_F(TypeK, ImportModesSkipOrReplace)
{
    addStyles();
    const fs::path path = file("modes.K", kTwoStructures + Pipe("P1", "A1", "A2", "0", " 300", " 300", "1KM", "B"));
    EXPECT_EQ(import(path, 1), 3);
    // Cleared so that the counts searched below can only come from the second import.
    vantor::host::clearTranscript();
    // Mode 1 skips what exists: handled, none created.
    EXPECT_EQ(import(path, 1), 3);
    // Zero of two structures and zero of one pipe were created, although the import returns 3 for
    // the records it handled.
    EXPECT_NE(vantor::host::transcript().find(L"0/2"), std::wstring::npos);
    EXPECT_NE(vantor::host::transcript().find(L"0/1"), std::wstring::npos);
    // Mode 3 replaces: the pipe named "_P1" is found and replaced, not doubled.
    EXPECT_EQ(import(path, 3), 3);
    const AcDbObjectId mixed = networkNamed(L"Mischwasser");
    EXPECT_EQ(names<AeccDbPipe>(vantor::civil::pipesOf(mixed)), (std::vector<std::wstring>{L"_P1"}));
    EXPECT_EQ(names<AeccDbStructure>(vantor::civil::structuresOf(mixed)), (std::vector<std::wstring>{L"A1", L"A2"}));
    PartView pipe;
    ASSERT_TRUE(View<AeccDbPipe>(mixed, L"_P1", pipe));
    // The structures were replaced along with the pipe, so this shows that the new pipe was joined
    // to structures again and not left loose.
    EXPECT_FALSE(pipe.startStructure.isNull());
    EXPECT_FALSE(pipe.endStructure.isNull());
    // Mode 2 replaces only: a new record is skipped.
    const fs::path more = file("more.K", kTwoStructures + Structure("A3", "   1040.000", "   2000.000", " 100.000",
                                                                     "R", " 1.00", " 0.00", "  98.000"));
    // All three structures count as handled; the unchanged size below shows that A3 was not
    // created.
    EXPECT_EQ(import(more, 2), 3);
    EXPECT_EQ(vantor::civil::structuresOf(mixed).size(), 2u);
}

TEST_F(TypeK, FailedReplacementKeepsTheOldObjectAndItsPipes)
{
    addStyles();
    const fs::path path = file("keep.K", kTwoStructures + Pipe("P1", "A1", "A2", "0", " 300", " 300", "1KM", "B"));
    EXPECT_EQ(import(path), 3);
    const AcDbObjectId mixed = networkNamed(L"Mischwasser");
    // Kept as ids and not as names, since a replaced structure has the same name but another id.
    // Creation order puts A1 at 0 and A2 at 1.
    const std::vector<AcDbObjectId> before = vantor::civil::structuresOf(mixed);

    struct Spoil {
        const char* name;
        void (*spoil)(isybau::IsyK&);
        const char* logged;
    };
    // Family 1 is the one that the two round structures draw on, so spoiling it makes both fail.
    // The first case leaves the import without a size to choose; the second lets it choose one and
    // has the host refuse to create the part. The old structures must outlast both.
    const Spoil spoils[] = {
        {"no family: 1302", [](isybau::IsyK& k) { k.catalog.structureFamilies[1].familyGuid.Empty(); },
         "Schacht A1: keine Gr\xf6\xdf" "e im Katalog."},
        {"the host refuses the structure: 1306",
         [](isybau::IsyK& k) { k.catalog.structureFamilies[1].familyGuid = L"NOT-A-FAMILY"; },
         "Schacht A1: Schacht konnte nicht erzeugt werden."},
    };
    for (const Spoil& s : spoils) {
        SCOPED_TRACE(s.name);
        isybau::IsyK k;
        EXPECT_EQ(ImportWith(k, path, 3, s.spoil), 1);  // only the pipe
        const std::string log = ReadBytes(folder_ / "keep.K.log");
        EXPECT_NE(log.find(s.logged), std::string::npos) << log;
        // The same ids in the same order: the old structures were neither erased nor created
        // again.
        EXPECT_EQ(vantor::civil::structuresOf(mixed), before);
        PartView pipe;
        ASSERT_TRUE(View<AeccDbPipe>(mixed, L"_P1", pipe));
        // The pipe itself was replaced in this run, so its new version must have been joined to
        // the structures that stayed.
        EXPECT_EQ(pipe.startStructure, before[0]);
        EXPECT_EQ(pipe.endStructure, before[1]);
    }
    // A replacement that succeeds takes over the name and the pipes.
    isybau::IsyK k;
    // The same steps with nothing spoilt. That this gives 3 shows that the failures above come
    // from the changed catalog and not from the way ImportWith runs.
    EXPECT_EQ(ImportWith(k, path, 3, [](isybau::IsyK&) {}), 3);
    const std::vector<AcDbObjectId> after = vantor::civil::structuresOf(mixed);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_NE(after[0], before[0]);
    PartView pipe;
    ASSERT_TRUE(View<AeccDbPipe>(mixed, L"_P1", pipe));
    EXPECT_EQ(pipe.startStructure, after[0]);
}

TEST_F(TypeK, MissingEmptyOrRejectedFilesChangeNothing)
{
    const std::string rejected = kTwoStructures + Record({{0, "KS 2"}, {4, "A2"}}) + "\r\n";
    struct Case {
        const char* name;
        const char* file;
        // Null means that no file is written; this is not the same as an empty file, which exists
        // and gets a log.
        const std::string* text;
        const char* box;
    };
    const std::string empty;
    const Case cases[] = {
        {"missing", "missing.K", nullptr, nullptr},
        {"empty", "empty.K", &empty, nullptr},
        {"a line 2 twice", "rejected.K", &rejected, "Zeile 7 der Datei ist doppelt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorded boxes add up over the cases, and the count below is for one case only.
        DialogDriver::Instance().Reset();
        if (c.box)
            DialogDriver::Instance().QueueMessage(IDOK);
        const fs::path path = c.text ? file(c.file, *c.text) : folder_ / c.file;
        EXPECT_EQ(import(path), 0);
        EXPECT_TRUE(vantor::civil::pipeNetworksOf(db()).empty());
        // No log stands beside a name that is no file.
        EXPECT_EQ(fs::exists(folder_ / (std::string(c.file) + ".log")), c.text != nullptr);
        const auto& boxes = DialogDriver::Instance().Messages();
        ASSERT_EQ(boxes.size(), c.box ? 1u : 0u);
        if (c.box) {
            // Position 0, so the message has to begin with this text.
            EXPECT_EQ(boxes[0].text.find(CString(c.box).GetString()), 0u);
            EXPECT_TRUE(boxes[0].type & MB_ICONERROR);
        }
    }
}

TEST_F(TypeK, WithoutCivilConnectionTheBoxAsksForNoLineNumber)
{
    // Stops the layer for the whole process. It has to be started again before the test ends,
    // since the tests that follow and the teardown of this one run in the same process.
    vantor::civil::stopCivilLayer();
    {
        // Two answers are ready because more than one box may come up; only the last one is
        // examined.
        DialogDriver::Instance().QueueMessage(IDOK);
        DialogDriver::Instance().QueueMessage(IDOK);
        isybau::IsyK k;
        // One typed line gives Import something to work on without reading a file first.
        k.ks.AddLine(L"KS 1A1");
        EXPECT_EQ(k.Import(), 0);
        const auto& boxes = DialogDriver::Instance().Messages();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().text, std::wstring(GetMsg(1509).GetString()));
        // A percent sign would be a placeholder of a message text that was shown without its
        // value.
        EXPECT_EQ(boxes.back().text.find(L"%"), std::wstring::npos);
    }
    vantor::civil::startCivilLayer();
    // Counted only now that the layer runs again; a count taken before the restart would describe
    // the stopped one.
    live_ = vantor::civil::liveAutomationObjects();
}

}  // namespace

namespace {

// The key field has ten columns, so both Schacht-0001 and Schacht-0002 shorten to "Schacht-00".
// The first keeps the shortened key and the second is refused, because two records with one key
// could not be told apart on reading. The pipe runs from the first to S3, so it can still be
// written.
TEST_F(TypeK, ExportWritesKeysTheReaderTakesBack)
{
    AcDbObjectId network, a, b, c, pipe;
    ASSERT_EQ(vantor::civil::addPipeNetwork(db(), L"Netz", network), Acad::eOk);
    const wchar_t* family = L"C18997B0-4A39-434B-A393-D7DC6A433456";
    ASSERT_EQ(vantor::civil::addStructure(network, family, L"DN 1000", {0, 0, 100}, 0, a), Acad::eOk);
    ASSERT_EQ(vantor::civil::addStructure(network, family, L"DN 1000", {10, 0, 100}, 0, b), Acad::eOk);
    ASSERT_EQ(vantor::civil::addStructure(network, family, L"DN 1000", {20, 0, 100}, 0, c), Acad::eOk);
    ASSERT_EQ(vantor::civil::addPipe(network, L"28833978-786F-4A99-96AC-3DCB32CFF27C", L"DN 300", {0, 0, 98},
                                     {20, 0, 97}, pipe),
              Acad::eOk);
    ASSERT_EQ(vantor::civil::connectPipeEnd(pipe, 0, a), Acad::eOk);
    ASSERT_EQ(vantor::civil::connectPipeEnd(pipe, 1, c), Acad::eOk);
    const auto rename = [&](AcDbObjectId id, const wchar_t* name) {
        AeccDbNetworkPart* part = nullptr;
        ASSERT_EQ(acdbOpenObject(part, id, AcDb::kForWrite), Acad::eOk);
        part->setName(name);
        part->close();
    };
    // Two names alike in their first ten characters.
    rename(a, L"Schacht-0001");
    rename(b, L"Schacht-0002");
    rename(c, L"S3");
    rename(pipe, L"_K1");
    vantor::host::clearTranscript();
    int exported = 0;
    const std::string text = exportNetwork(L"Netz", "netz.K", &exported);
    // Two structures and the pipe; the structure whose key was already taken is not counted.
    EXPECT_EQ(exported, 3);
    EXPECT_NE(vantor::host::transcript().find(GetMsg(2021).GetString()), std::wstring::npos);
    const std::string log = ReadBytes(folder_ / "netz.K.log");
    EXPECT_NE(log.find("\nSchacht Schacht-0001: Name l\xe4nger als 10 Zeichen, gek\xfcrzt. "), std::string::npos)
        << log;
    EXPECT_NE(log.find("\nSchacht Schacht-0002: Schl\xfcssel schon vergeben"), std::string::npos) << log;

    const std::vector<std::string> lines = Lines(text);
    // Two header lines, three lines for each of two structures and three for the pipe make 11.
    // That fixes the places read below: the structures start at 2 and 5, the pipe at 8.
    ASSERT_EQ(lines.size(), 2u + 2 * 3 + 3);
    // No header on the network: the default one.
    EXPECT_EQ(lines[0], "K 0196" + std::string(74, ' '));
    EXPECT_EQ(lines[1], "K" + std::string(79, ' '));
    EXPECT_EQ(lines[2].substr(0, 14), "KS 1Schacht-00");
    EXPECT_EQ(lines[5].substr(0, 14), "KS 1S3        ");
    EXPECT_EQ(lines[8].substr(0, 14), "KH 1K1        ");
    // Both ends name their structures by the key that was written and not by the name in the
    // drawing, so the shortened "Schacht-00" has to appear here as well.
    EXPECT_EQ(lines[8].substr(24, 20), "Schacht-00S3        ");

    // What was written reads back whole.
    isybau::IsyK k;
    // The result is the number of lines read, headers included.
    EXPECT_EQ(k.ReadFile((folder_ / "netz.K").wstring().c_str()), 11);
    EXPECT_EQ(k.ks.GetSize(), 2);
    EXPECT_EQ(k.kh.GetSize(), 1);
    EXPECT_TRUE(DialogDriver::Instance().Messages().empty());
}

}  // namespace

namespace {

// The columns a type K export writes itself, per line of a record.
const std::vector<std::pair<char, std::vector<std::pair<size_t, size_t>>>> kStructureColumns = {
    {'1', {{24, 46}, {48, 56}}}, {'2', {{28, 37}, {39, 49}, {55, 62}, {64, 65}}}, {'3', {{47, 47}}}};
// Ranges count from 0 and include both ends, so {47, 47} is a single column. Columns between the
// ranges, such as 72 of a pipe's first line, belong to the file and must come back unchanged. A
// line digit without an entry has no such columns; that holds for the third line of a pipe.
const std::vector<std::pair<char, std::vector<std::pair<size_t, size_t>>>> kPipeColumns = {
    {'1', {{24, 71}, {73, 79}}}, {'2', {{14, 16}, {20, 23}}}};

// Carries a text through a new drawing and out again. One IsyK exports all three networks before a
// single WriteExport, so their records end up in the same file, unlike with exportNetwork, which
// writes one file per network.
class KRoundTrip : public TypeK {
protected:
    // Imports the text and exports the three networks into one file, as
    // the group export does; the exported lines and the export's log.
    // Between the two, change may alter the drawing.
    std::vector<std::string> roundTrip(const std::string& text, int* exported = nullptr, std::string* log = nullptr,
                                       const std::function<void()>& change = {})
    {
        vantor::host::newDrawing();
        EXPECT_GT(import(file("in.K", text)), 0);
        if (change)
            change();
        isybau::IsyK k;
        const fs::path out = folder_ / "out.K";
        // An export without any object writes no file. The result of an earlier round trip in the
        // same test would then be read as this one's.
        fs::remove(out);
        k.OpenLog(out.wstring().c_str());
        int n = 0;
        for (const wchar_t* network : {L"Mischwasser", L"Regenwasser", L"Schmutzwasser"}) {
            k.networkName = network;
            n += k.Export();
        }
        k.CloseLog();
        if (exported)
            *exported = n;
        if (log)
            *log = ReadBytes(folder_ / "out.K.log");
        // Lines must be written exactly when objects were exported; with none, the read below
        // finds no file and gives an empty list.
        EXPECT_EQ(k.WriteExport(out.wstring().c_str(), n) > 0, n > 0);
        return Lines(ReadBytes(out));
    }
};

// A record's stored lines survive an import and export whole: lines an
// editor stripped of their trailing blanks, records with a line missing and
// records with a further line. The same table lies at national-grid
// coordinates and comes back the same, shifted.
TEST_F(KRoundTrip, StoredColumnsSurviveWhateverTheRecordsShape)
{
    addStyles();
    const std::string extra = Record({{0, "KS 4S1"}, {20, "Zusatzzeile des Schachts S1"}});
    const std::vector<isybau_test::EditedFile> shapes =
        isybau_test::EditedShapes(ReadBytes(Fixture("network.K")), {"KS 3S2", "KH 3H1"}, "KS 3S1", extra);
    // The first shape stands for the whole file, and its export is the measure for the others: a
    // line missing from the input has to be there again in the output.
    const std::vector<std::string> reference = roundTrip(shapes[0].text);
    for (const isybau_test::EditedFile& c : shapes) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> out = roundTrip(c.text);
        // The first 14 characters are the line's kind, digit and key, by which the stored and the
        // exported line are matched.
        isybau_test::ExpectStoredColumnsKept(c.text, "KS", 14, kStructureColumns, out);
        isybau_test::ExpectStoredColumnsKept(c.text, "KH", 14, kPipeColumns, out);
        // The lines the export writes are those of the whole file; a fourth
        // line is one more.
        std::vector<std::string> expected = reference;
        if (c.longer) {
            const auto third = std::find_if(expected.begin(), expected.end(),
                                            [](const std::string& o) { return o.rfind("KS 3S1", 0) == 0; });
            ASSERT_NE(third, expected.end());
            // The fourth line of S1 has to follow directly after its third, not at the end of the
            // file.
            expected.insert(third + 1, extra);
        }
        EXPECT_EQ(out, expected);
        // At national-grid coordinates the same, shifted.
        using isybau_test::Shifted;
        // The easting 1000.000 becomes 2501100.000, still eleven characters. The result is moved
        // back by the same amounts before it is compared, so the expected lines serve both runs.
        const std::vector<std::string> shifted = roundTrip(Shifted(c.text, "KS 1", 24, 35, 2500100.0, 5600200.0));
        EXPECT_EQ(Lines(Shifted(isybau_test::JoinCrLf(shifted), "KS 1", 24, 35, -2500100.0, -5600200.0)), expected);
    }
}

// A zone-prefixed easting has one digit more than the columns hold with
// millimetres: a file that gives it with centimetres is refused record by
// record at its line, as the export could not write it back; a structure
// moved there in the drawing is refused by the export with its name, never
// written into a longer line or cut.
TEST_F(KRoundTrip, ACoordinateThatDoesNotFitRefusesItsRecord)
{
    addStyles();
    vantor::host::newDrawing();
    // With two decimals the easting is 32501100.00, eleven characters, so it fits the input field.
    // The export writes three decimals, and 32501100.000 needs twelve.
    const std::string far =
        isybau_test::Shifted(ReadBytes(Fixture("network.K")), "KS 1", 24, 35, 32500100.0, 5600200.0);
    EXPECT_EQ(import(file("far.K", far)), 0);
    const std::string read = ReadBytes(folder_ / "far.K.log");
    EXPECT_NE(read.find("Zeile 3, Spalte 25: 32501100.00 passt beim Export nicht in die Spalten 25-35"),
              std::string::npos)
        << read;
    EXPECT_TRUE(vantor::civil::structuresOf(networkNamed(L"Mischwasser")).empty());

    int exported = 0;
    std::string log;
    vantor::host::clearTranscript();
    const std::vector<std::string> out = roundTrip(ReadBytes(Fixture("network.K")), &exported, &log, [&] {
        // Moves structures and pipes by the same vector after the import, so the networks keep
        // their form and only the size of the coordinates changes. It exceeds the field in the
        // drawing although the file that was read was in order.
        AcGeMatrix3d shift;
        shift.setToTranslation(AcGeVector3d(32500100.0, 5600200.0, 0.0));
        for (AcDbObjectId network : vantor::civil::pipeNetworksOf(db()))
            for (const auto& parts : {vantor::civil::structuresOf(network), vantor::civil::pipesOf(network)})
                for (AcDbObjectId id : parts) {
                    AcDbEntity* part = nullptr;
                    ASSERT_EQ(acdbOpenObject(part, id, AcDb::kForWrite), Acad::eOk);
                    EXPECT_EQ(part->transformBy(shift), Acad::eOk);
                    part->close();
                }
    });
    // No pipe names a structure the file does not hold.
    EXPECT_EQ(exported, 0);
    for (const std::string& line : out) {
        EXPECT_EQ(line.size(), 80u) << line;
        EXPECT_NE(line.rfind("KS", 0), 0u) << line;
        EXPECT_NE(line.rfind("KH", 0), 0u) << line;
    }
    EXPECT_NE(log.find("Schacht S1: Wert 32501100.000 passt nicht in Zeile 1, Spalten 25-35"), std::string::npos)
        << log;
    EXPECT_NE(log.find("Haltung H1: Schacht S1 nicht exportiert; die Haltung wird nicht geschrieben."),
              std::string::npos)
        << log;
    // Nothing written is said as such, not as an export with gaps.
    EXPECT_TRUE(out.empty());
    const std::wstring said = vantor::host::transcript();
    EXPECT_NE(said.find(L"Es wurde kein Objekt exportiert; die Datei "), std::wstring::npos);
    EXPECT_EQ(said.find(GetMsg(2021).GetString()), std::wstring::npos);
    // Every count stands under its label, never run on after a record's message.
    EXPECT_FALSE(std::regex_search(said, std::wregex(L"[^:\\d ] ?\\d+/\\d+")));
}

// Fields the import reads that hold no number, or records cut short before
// them, are named by line and column; that record is left out, the rest of
// the file imported, and the import says it ended with errors.
TEST_F(TypeK, BrokenFieldsAreLoggedAndTheirRecordLeftOut)
{
    const std::string good = Structure("S1", "   1000.000", "   2000.000", " 100.500", "R", " 1.00", " 1.00", "  98.000");
    const struct {
        const char* name;
        // The first record has a single line of six characters, which ends before the easting
        // begins. That is reported as a missing field with its range of columns and not as a wrong
        // number.
        std::string record;
        const char* logged;
    } cases[] = {
        {"a record of one short line", "KS 1S9\r\n", "Zeile 4, Spalten 25-35: Pflichtfeld fehlt"},
        {"letters for a number", Structure("S9", "    ABC.DEF", "   2000.000", " 100.500", "R", " 1.00", " 1.00", ""),
         "Zeile 4, Spalte 25: keine Zahl (ABC.DEF)"},
        {"a decimal comma", Structure("S9", "   1000.000", "      1,5e3", " 100.500", "R", " 1.00", " 1.00", ""),
         "Zeile 4, Spalte 36: keine Zahl (1,5e3)"},
        {"an exponent", Structure("S9", "   1000.000", "   2000.000", "   1e308", "R", " 1.00", " 1.00", ""),
         "Zeile 4, Spalte 49: keine Zahl (1e308)"},
        {"a broken size on line 2", Structure("S9", "   1000.000", "   2000.000", " 100.500", "R", " 1,00", " 1.00", ""),
         "Zeile 5, Spalte 41: keine Zahl (1,00)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vantor::host::newDrawing();
        vantor::host::clearTranscript();
        // Only S1 counts. The column in the message is where the field begins, not where the first
        // wrong character stands: "ABC.DEF" after four blanks is still reported at column 25.
        EXPECT_EQ(import(file("broken.K", good + c.record)), 1);
        const AcDbObjectId mixed = networkNamed(L"Mischwasser");
        ASSERT_FALSE(mixed.isNull());
        EXPECT_EQ(names<AeccDbStructure>(vantor::civil::structuresOf(mixed)), (std::vector<std::wstring>{L"S1"}));
        const std::string log = ReadBytes(folder_ / "broken.K.log");
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_NE(vantor::host::transcript().find(GetMsg(1021).GetString()), std::wstring::npos);
    }
}

// Records left out for different causes are named in file order, each on
// a line of its own.
TEST_F(TypeK, LeftOutRecordsAreNamedInFileOrder)
{
    const std::string good = Structure("S1", "   1000.000", "   2000.000", " 100.500", "R", " 1.00", " 1.00", "  98.000");
    // The causes alternate on purpose: no number, a key already used, no number, a field missing.
    // If the messages were grouped by cause instead of by place, the order checked below would
    // break.
    const std::string text =
        good +                                                                                            // 1-3
        Structure("S2", "    ABC.DEF", "   2000.000", " 100.500", "R", " 1.00", " 1.00", "") +             // 4-6
        Structure("S1", "   1000.000", "   2000.000", " 100.500", "R", " 1.00", " 1.00", "") +             // 7-9
        Structure("S3", "   1000.000", "   2000.000", "  1e308 ", "R", " 1.00", " 1.00", "") +             // 10-12
        "KS 1S4\r\n";                                                                                     // 13
    vantor::host::clearTranscript();
    EXPECT_EQ(import(file("order.K", text)), 1);
    const std::string log = ReadBytes(folder_ / "order.K.log");
    // Positions of the messages in the log; rising positions mean file order.
    std::vector<size_t> at;
    for (const char* line : {"\nZeile 4, Spalte 25:", "\nZeile 7: Schl\xfcssel S1 schon in Zeile 1", "\nZeile 10, Spalte 49:",
                             "\nZeile 13, Spalten 25-35:"})
        at.push_back(log.find(line));
    for (size_t k = 0; k < at.size(); ++k) {
        // Has to come before the comparison, because a message that is not found gives the largest
        // possible position and would pass as the later one.
        ASSERT_NE(at[k], std::string::npos) << k << log;
        if (k > 0) {
            EXPECT_LT(at[k - 1], at[k]) << log;
        }
    }
}

}  // namespace

namespace {

// An export that fails part-way (a full disk) leaves the older file whole
// and no fragment beside it, names the file and says the export failed.
TEST_F(TypeK, AnExportCutShortKeepsTheOlderFile)
{
    const fs::path path = folder_ / "netz.K";
    WriteBytes(path, "older file\r\n");
    // The limited run hands back a single status, so its conditions are gathered into 0 or 1
    // instead of being checked one by one. Fifty records of three lines need 50 * 3 * 82 = 12300
    // bytes, far more than the 2000 allowed.
    const int status = vantor::test::runWithFileSizeLimit(2000, [&] {
        DialogDriver::Instance().QueueMessage(IDOK);
        vantor::host::clearTranscript();
        isybau::IsyK k;
        for (int r = 0; r < 50; ++r)
            k.ks.NewBlock(3);
        const bool failed = k.WriteExport(path.wstring().c_str(), 50) == 0;
        const std::wstring said = vantor::host::transcript();
        const auto& boxes = DialogDriver::Instance().Messages();
        // The box has to name the file the user asked for, not some working file.
        const bool named = !boxes.empty() && boxes.back().text.find(path.filename().wstring()) != std::wstring::npos &&
                           said.find(L"Export fehlgeschlagen") != std::wstring::npos;
        const bool noSuccess = said.find(GetMsg(2020).GetString()) == std::wstring::npos;
        return failed && named && noSuccess ? 0 : 1;
    });
    EXPECT_EQ(status, 0) << "the cut write is reported as a failure naming the file";
    EXPECT_EQ(ReadBytes(path), "older file\r\n");
    // Only netz.K itself may be in the folder. No log was opened, so a second entry could only be
    // left over from the broken write.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
    // Without the limit the same export replaces it.
    isybau::IsyK k;
    for (int r = 0; r < 50; ++r)
        k.ks.NewBlock(3);
    vantor::host::clearTranscript();
    // Fifty records of three lines; the result counts lines, not records. Each takes 80 columns
    // and CR LF, hence the 82 bytes below.
    EXPECT_EQ(k.WriteExport(path.wstring().c_str(), 50), 150);
    EXPECT_EQ(ReadBytes(path).size(), 150u * 82u);
    EXPECT_NE(vantor::host::transcript().find(GetMsg(2020).GetString()), std::wstring::npos);
}

// A log cut short is reported with its reason, the older log stays whole
// and is said not to be this run's, and the export does not end "without
// errors".
TEST_F(TypeK, ALogCutShortKeepsTheOlderLogAndSaysSo)
{
    const fs::path path = folder_ / "netz.K";
    WriteBytes(folder_ / "netz.K.log", "older log\r\n");
    // One limit serves both files: a hundred messages of 36 characters come to at least 3600 bytes
    // and break off, while the exchange file with its three lines stays far below 2000.
    const int status = vantor::test::runWithFileSizeLimit(2000, [&] {
        vantor::host::clearTranscript();
        isybau::IsyK k;
        k.OpenLog(path.wstring().c_str());
        for (int i = 0; i < 100; ++i)
            k.WriteLog(L"\nSchacht S1: keine Gr\u00f6\u00dfe im Katalog.");
        k.CloseLog();
        k.ks.NewBlock(3);
        k.WriteExport(path.wstring().c_str(), 1);
        const std::wstring said = vantor::host::transcript();
        // The reason in brackets is the system's own text for a file that exceeds the size limit.
        const bool named = said.find(L"netz.K.log konnte nicht geschrieben werden (File too large)") != std::wstring::npos &&
                           said.find(L"Das vorige Protokoll") != std::wstring::npos;
        // The exchange file was written in full, so only the failed log can keep the message of
        // success from appearing; another closing message takes its place.
        const bool noSuccess = k.LogFailed() && said.find(GetMsg(2020).GetString()) == std::wstring::npos &&
                               said.find(GetMsg(2022).GetString()) != std::wstring::npos;
        return named && noSuccess ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    // Read after the limited run, so this checks what is really on disk and not what the run
    // reported about itself.
    EXPECT_EQ(ReadBytes(folder_ / "netz.K.log"), "older log\r\n");
    EXPECT_EQ(ReadBytes(path).size(), 3u * 82u) << "the exchange file itself fitted";
}

}  // namespace
