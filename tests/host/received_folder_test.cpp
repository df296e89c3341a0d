// A folder received from another office (a drawing with its exchange files
// and message files) worked in as it came: a message file's field widths
// cannot take the machine's memory, and a link standing at a name the
// plug-ins make up themselves (a log, a probe, a work file) is never written
// through. Every run is under a memory cap.
#include "encoded_text.h"
#include "memory_cap.h"
#include "run_vantor.h"
#include "test_output.h"
#include "win/codepage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using vantor::test::ebcdicText;
using vantor::test::fileBytes;
using vantor::test::markedUtf8;
using vantor::test::wideText;

namespace {

// Far above what these runs need, far below what a 100-million-character
// field would take.
const std::string kMemoryCap = vantor::test::memoryCap(1000);

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// vantor under the memory cap with its temporary folder, the script in dir;
// prefix goes before vantor (a command that runs it).
vantor::test::Outcome runCapped(const std::string& options, const std::string& script, const fs::path& dir,
                                const fs::path& temp, const std::string& prefix = "")
{
    const fs::path file = dir.parent_path() / (dir.filename().string() + ".scr");
    std::ofstream(file, std::ios::binary) << script;
    return vantor::test::runShellCommand(kMemoryCap + "TMP=" + quoted(temp) + " TEMP=" + quoted(temp) + " " + prefix +
                                         std::string(VANTOR_BINARY_DIR) + "/bin/vantor " + options + " " +
                                         quoted(file) + " 2>&1");
}

fs::path freshFolder(const fs::path& path)
{
    fs::remove_all(path);
    fs::create_directories(path);
    return path;
}

const fs::path kIsybauSupport = fs::path(VANTOR_SOURCE_DIR) / "ARX" / "civ_isybau";
const fs::path kSamples = fs::path(VANTOR_SOURCE_DIR) / "samples" / "isybau";

// The shipped message file with the line of number replaced; the line's
// number in the file.
int plantMessage(const fs::path& to, const std::string& number, const std::string& text)
{
    std::ifstream in(kIsybauSupport / "civ_isybau.txt", std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    int lineNumber = 0, planted = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (line.rfind(number + " ", 0) == 0) {
            line = number + " " + text + (line.ends_with("\r") ? "\r" : "");
            planted = lineNumber;
        }
        out << line << "\n";
    }
    return planted;
}

// The sample's K or LK file with its third line stretched past any record.
void writeOverlongLine(const fs::path& to, const char* sample)
{
    std::ifstream in(kSamples / sample, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        if (++lineNumber == 3)
            line.insert(line.size() - 1, 1200, ' ');
        out << line << "\n";
    }
}

TEST(ReceivedFolder, MessageFieldsBeyondTheLimitGiveWayToTheBuiltInText)
{
    struct Row {
        const char* name;
        const char* number;
        const char* text;   // the message file's text (Windows-1252)
        bool besideDrawing; // else on the support path, before the shipped file
        const char* command;
        const char* sample;
        bool overlong;      // the exchange file holds a line longer than any record
        const char* done;   // what the command says at its end
    };
    const Row rows[] = {
        {"structure header width, beside the drawing", "1301", "\\nSchacht %99999999s: ", true,
         "civ_isybau_importk\n[file FILE]\n[dialog 221]\nclick 202\nset 204 \"Kanal (MW)\"\nclick 1\n", "sewer.K",
         false, "Import ohne Fehler beendet."},
        {"long line width, on the support path", "1519",
         "\\nDie Datei %s: Zeile %999999999d ist l\xe4nger als %d Zeichen; die Datei wird nicht gelesen.", false,
         "civ_isybau_importk\n[file FILE]\n[dialog 221]\nclick 202\nset 204 \"Kanal (MW)\"\nclick 1\n", "sewer.K",
         true, " 3 1021"},
        {"long line precision, beside the drawing", "1519",
         "\\nDie Datei %s: Zeile %.99999999d ist l\xe4nger als %d Zeichen; die Datei wird nicht gelesen.", true,
         "civ_isybau_importlk\n[file FILE]\n[dialog 202]\nclick 202\nset 208 \"Kanal (HA)\"\nclick 1\n", "sewer.LK",
         true, " 3 1021"},
        {"pipe header width over an int, on the support path", "1201", "\\nHaltung %99999999999999999999s: ", false,
         "civ_isybau_importk\n[file FILE]\n[dialog 221]\nclick 202\nset 204 \"Kanal (MW)\"\nclick 1\n", "sewer.K",
         false, "Import ohne Fehler beendet."},
    };
    const fs::path root = freshFolder(vantor::test::outputDir() / "received_messages");
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path dir = freshFolder(root / std::to_string(++index));
        const fs::path support = freshFolder(root / (std::to_string(index) + "-support"));
        const fs::path temp = freshFolder(root / (std::to_string(index) + "-temp"));
        const fs::path messages = (row.besideDrawing ? dir : support) / "civ_isybau.txt";
        const int line = plantMessage(messages, row.number, row.text);
        ASSERT_GT(line, 0);
        const fs::path exchange = dir / row.sample;
        if (row.overlong)
            writeOverlongLine(exchange, row.sample);
        else
            fs::copy_file(kSamples / row.sample, exchange);
        const fs::path drawing = dir / "received.dxf";
        ASSERT_EQ(runCapped("--save " + quoted(drawing), "", dir, temp).status, 0);
        std::string script = row.command;
        script.replace(script.find("FILE"), 4, exchange.string());
        const auto r = runCapped("--open " + quoted(drawing) + " --load civ_isybau --support " + quoted(support) +
                                     " --support " + quoted(kIsybauSupport),
                                 script, dir, temp);
        EXPECT_EQ(r.status, 0) << r.out;
        const std::string note = messages.string() + ", line " + std::to_string(line) +
                                 ": a field of the message is wider than 254 characters; the built-in text is used.";
        EXPECT_NE(r.out.find(note), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find(note), r.out.rfind(note)) << "named once\n" << r.out;
        EXPECT_NE(r.out.find(row.done), std::string::npos) << r.out;
        EXPECT_LT(r.out.size(), 100000u);
        EXPECT_LT(fs::file_size(exchange.string() + ".log"), 100000u);
    }
}

// REB points of a 3 x 3 grid at national-grid coordinates, in millimetres.
std::string gridPoints()
{
    std::string text;
    char line[64];
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            std::snprintf(line, sizeof line, "45%7d%11lld%10lld%10d\r\n", row * 3 + column + 1,
                          2500000000LL + 10000LL * column, 5600000000LL + 10000LL * row, 100000 + 1000 * (row + column));
            text += line;
        }
    return text;
}

// The grid's triangles on one horizon (columns 8-9).
std::string gridTriangles(const char* code = "K1")
{
    std::string text;
    char line[80];
    int number = 0;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column) {
            const int p = row * 3 + column + 1;
            std::snprintf(line, sizeof line, "58%7s%11d%10d%10d%10d\r\n", code, ++number, p, p + 1, p + 4);
            text += line;
            std::snprintf(line, sizeof line, "58%7s%11d%10d%10d%10d\r\n", code, ++number, p, p + 4, p + 3);
            text += line;
        }
    return text;
}

// The files of the received folder: the sewer's ISYBAU files, a REB surface,
// the prism volumes' REB files, DA66 sections and a saved drawing.
void fillReceivedFolder(const fs::path& dir, const fs::path& temp)
{
    for (const char* sample : {"sewer.LK", "sewer.H"})
        fs::copy_file(kSamples / sample, dir / sample);
    // The sample's manholes stand on one line; S3 moved 20 m north lets them
    // span the sewer surface asked for.
    std::ifstream sampleK(kSamples / "sewer.K", std::ios::binary);
    std::string k{std::istreambuf_iterator<char>(sampleK), std::istreambuf_iterator<char>()};
    const std::string s3 = "3446080.0005540990.000";
    const size_t at = k.find(s3);
    ASSERT_NE(at, std::string::npos);
    k.replace(at, s3.size(), "3446080.0005541010.000");
    std::ofstream(dir / "sewer.K", std::ios::binary) << k;
    std::ofstream(dir / "grid.d45", std::ios::binary) << gridPoints();
    std::ofstream(dir / "grid.d58", std::ios::binary) << gridTriangles();
    // A 10 m square twice: a sloping ground above a level formation.
    std::ofstream prismPoints(dir / "gel.d45", std::ios::binary);
    const long corners[4][2] = {{1000000, 2000000}, {1010000, 2000000}, {1010000, 2010000}, {1000000, 2010000}};
    for (int i = 0; i < 8; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "45%7d%11ld%10ld%10ld\r\n", i + 1, corners[i % 4][0], corners[i % 4][1],
                      i < 4 ? 10000L + 1000L * i : 8000L);
        prismPoints << line;
    }
    prismPoints.close();
    std::ofstream(dir / "gel.d58", std::ios::binary)
        << "58      1          1         1         2         4         3\r\n"
           "58      2          3         5         6         8\r\n"
           "58      2          4         6         7         8\r\n";
    // Sections of surface 1 at stations 120, 150 and 180, two points each.
    std::ofstream sections(dir / "road.d66", std::ios::binary);
    for (const long station : {120000L, 150000L, 180000L}) {
        char line[64];
        std::snprintf(line, sizeof line, "66%7d%9ld 1 %7ld%7ld %7ld%7ld\r\n", 1, station, -10000L, 1252000L, 10000L,
                      1252500L);
        sections << line;
    }
    sections.close();
    ASSERT_EQ(runCapped("--save " + quoted(dir / "start.dxf"), "", dir, temp).status, 0);
}

const std::string kImportK = "civ_isybau_importk\n[file DIR/sewer.K]\n[dialog 221]\nclick 202\n"
                             "set 204 \"Kanal (MW)\"\nclick 1\n";
const std::string kImportLK = "civ_isybau_importlk\n[file DIR/sewer.LK]\n[dialog 202]\nclick 202\n"
                              "set 208 \"Kanal (HA)\"\nclick 1\n";
const std::string kIsybau = "--open DIR/start.dxf --load civ_isybau --support " + kIsybauSupport.string();
const std::string kSurfaceImport = "CIV_REB045IMPORT\n[dialog 211]\nset 201 DIR/grid.d45\nset 213 DIR/grid.d58\n"
                                   "click 1\n";
const std::string kPrismFromReb = "CIV_VOLUMES2\n[dialog 215]\nset 214 DIR/prisms.txt\nset 201 DIR/gel.d45\n"
                                  "set 204 DIR/gel.d58\nclick 1\n";
const std::string kPrismBetweenSurfaces =
    "CIVALIGN\nAchse 1\nNord\n3445900,5541000\n0\n\nL 100, A 200 50, L 30\n"
    "CIVSURFACE\nGelaende\n" VANTOR_SOURCE_DIR "/samples/vantor/terrain.txt\n"
    "CIV_VOLUMES1\n[dialog 214]\nset 201 DIR/prisms.txt\nselect 209 Gelaende\nset 215 90\nclick 1\n";
const std::string kSectionImport = "CIVALIGN\nAchse\n\n1000,2000\n0\n100\nL 100\n"
                                   "CIV_REB066IMPORT\n[dialog 102]\nset 101 DIR/road.d66\nclick 1\n";
const std::string kSections =
    "--load CIV_REB66 --support " + (fs::path(VANTOR_SOURCE_DIR) / "ARX" / "CIV_REB66").string();

// The text with every "DIR" made the received folder.
std::string expandDir(std::string text, const fs::path& dir)
{
    for (size_t p; (p = text.find("DIR")) != std::string::npos;)
        text.replace(p, 3, dir.string());
    return text;
}

// A link at every name the plug-ins make up beside the user's files or in
// the temporary folder, pointing at a file of the user's or at nothing:
// the file pointed at stays as it was, nothing is made where a dangling
// link points, and the command does its work (a link at a log or work
// file is replaced by the file; a probe or temporary name taken by a link
// is passed over).
TEST(ReceivedFolder, ALinkAtANameThePlugInsMakeUpIsNeverWrittenThrough)
{
    struct Row {
        const char* name;
        const char* link;     // below the received folder, or "TEMP/..." in the temporary folder
        std::string options;  // vantor's
        std::string script;
        const char* done;     // the command says so at its end ("" when it says nothing)
        const char* made;     // a file its work leaves, not a link
    };
    const Row rows[] = {
        {"K import log", "sewer.K.log", kIsybau, kImportK, "Import ohne Fehler beendet.", "sewer.K.log"},
        {"LK import log", "sewer.LK.log", kIsybau, kImportK + kImportLK, "Import ohne Fehler beendet.",
         "sewer.LK.log"},
        {"H import log", "sewer.H.log", kIsybau,
         kImportK + kImportLK + "civ_isybau_importh\n[file DIR/sewer.H]\n[dialog 222]\nclick 202\n"
                                "set 218 Inspektion\nset 219 0.5\nclick 1\n",
         "", "sewer.H.log"},
        {"K export log", "out.K.log", kIsybau,
         kImportK + "civ_isybau_exportk\n[dialog 200]\nselect 204 \"Kanal (MW)\"\nset 201 DIR/out.K\nclick 1\n",
         "Export ohne Fehler beendet.", "out.K.log"},
        {"LK export log", "out.LK.log", kIsybau,
         kImportK + kImportLK +
             "civ_isybau_exportlk\n[dialog 200]\nselect 204 \"Kanal (Alle)\"\nset 201 DIR/out.LK\nclick 1\n",
         "", "out.LK.log"},
        {"sewer surface's point file", "_Kanal.txt", kIsybau,
         "civ_isybau_importk\n[file DIR/sewer.K]\n[dialog 221]\nclick 202\nset 204 \"Kanal (MW)\"\ncheck 220 1\n"
         "set 211 Kanal\nclick 1\n",
         "Import ohne Fehler beendet.", "_Kanal.txt"},
        {"surface import's folder probe", "KELUC3D$grid$.$$$", "--load CIV_REB", kSurfaceImport, "",
         "DA45gridSURFK1.xml"},
        {"surface import's temporary file", "DA45gridSURFK1.xml", "--load CIV_REB", kSurfaceImport, "",
         "DA45gridSURFK1_1.xml"},
        {"prism run's folder probe", "KELUC3D$gel$.$$$", "--load CIV_REB", kPrismFromReb, "", "prisms.txt"},
        {"prism run's work file", "VOLUMEgelSURF1.xml", "--load CIV_REB", kPrismFromReb, "", "prisms.txt"},
        {"prism run's temporary surface file", "TEMP/tinsurface.xml.xml", "--load CIV_REB", kPrismBetweenSurfaces,
         "", "prisms.txt"},
        {"section import's point file", "DA66roadSURF1.TXT", kSections, kSectionImport, "", "DA66roadSURF1.TXT"},
    };
    const fs::path root = freshFolder(vantor::test::outputDir() / "received_links");
    int index = 0;
    for (const Row& row : rows)
        for (const bool dangling : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (dangling ? ", dangling" : ", live"));
            const std::string id = std::to_string(++index);
            const fs::path dir = freshFolder(root / id), temp = freshFolder(root / (id + "-temp"));
            const fs::path users = freshFolder(root / (id + "-users"));
            fillReceivedFolder(dir, temp);
            const std::string precious = "the user's own file\r\n";
            const fs::path pointedAt = users / (dangling ? "never_made.txt" : "precious.txt");
            if (!dangling)
                std::ofstream(pointedAt, std::ios::binary) << precious;
            const std::string link = row.link;
            const fs::path at = link.rfind("TEMP/", 0) == 0 ? temp / link.substr(5) : dir / link;
            fs::create_symlink(pointedAt, at);
            const auto r = runCapped(expandDir(row.options, dir), expandDir(row.script, dir), dir, temp);
            EXPECT_EQ(r.status, 0) << r.out;
            EXPECT_EQ(r.out.find("unanswered"), std::string::npos) << r.out;
            if (*row.done) {
                EXPECT_NE(r.out.find(row.done), std::string::npos) << r.out;
            }
            if (dangling)
                EXPECT_FALSE(fs::exists(fs::symlink_status(pointedAt))) << r.out;
            else
                EXPECT_EQ(fileBytes(pointedAt), precious) << r.out;
            const fs::path made = dir / row.made;
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(made))) << made << "\n" << r.out;
        }
}


// Every file below root, links not followed, as paths relative to root.
std::set<std::string> namesBelow(const fs::path& root)
{
    std::set<std::string> names;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
        names.insert(fs::relative(it->path(), root).string());
    return names;
}

// A horizon code is read from the DA58 file as it stands: its work file's
// name holds it with separators and dot runs made "_", so the surface is
// built whether or not a link stands at the name a separator would have
// made a folder of, and nothing is written outside the DA58's folder.
TEST(ReceivedFolder, AHorizonCodeNeverLeadsAWorkFileOutOfItsFolder)
{
    struct Row {
        const char* code;
        const char* workFile;
    };
    const Row rows[] = {{"/b", "DA45gridSURF_b.xml"}, {"\\b", "DA45gridSURF_b.xml"}, {"..", "DA45gridSURF__.xml"}};
    const fs::path root = freshFolder(vantor::test::outputDir() / "received_codes");
    int index = 0;
    for (const Row& row : rows)
        for (const bool link : {false, true}) {
            SCOPED_TRACE(std::string(row.code) + (link ? ", link planted" : ""));
            const std::string id = std::to_string(++index);
            const fs::path dir = freshFolder(root / id), temp = freshFolder(root / (id + "-temp"));
            const fs::path users = freshFolder(root / (id + "-users"));
            std::ofstream(dir / "grid.d45", std::ios::binary) << gridPoints();
            std::ofstream(dir / "grid.d58", std::ios::binary) << gridTriangles(row.code);
            if (link)
                fs::create_directory_symlink(users, dir / "DA45gridSURF");
            const auto r = runCapped("--load CIV_REB", expandDir(kSurfaceImport, dir) + "LIST\n", dir, temp);
            EXPECT_EQ(r.status, 0) << r.out;
            EXPECT_NE(r.out.find(std::string(row.code)), std::string::npos) << "the surface is built\n" << r.out;
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / row.workFile))) << r.out;
            EXPECT_TRUE(namesBelow(users).empty()) << r.out;
            EXPECT_TRUE(namesBelow(temp).empty()) << r.out;
        }
}

// The prism run names its work files after the horizon codes too.
TEST(ReceivedFolder, APrismRunsHorizonCodeNeverLeadsAWorkFileOutOfItsFolder)
{
    const fs::path root = freshFolder(vantor::test::outputDir() / "received_prism_codes");
    const fs::path dir = freshFolder(root / "1"), temp = freshFolder(root / "1-temp");
    const fs::path users = freshFolder(root / "1-users");
    fillReceivedFolder(dir, temp);
    std::ofstream(dir / "gel.d58", std::ios::binary)
        << "58     /b          1         1         2         4         3\r\n"
           "58      2          3         5         6         8\r\n"
           "58      2          4         6         7         8\r\n";
    fs::create_directory_symlink(users, dir / "VOLUMEgelSURF");
    const auto r = runCapped("--load CIV_REB", expandDir(kPrismFromReb, dir) + "LIST\n", dir, temp);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("/b"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::is_regular_file(dir / "VOLUMEgelSURF_b.xml")) << r.out;
    EXPECT_TRUE(namesBelow(users).empty()) << r.out;
}

// A FIFO at a file a command reads (an exchange file, a message file, a
// legend definition) is refused at once by its name, or passed over by name
// where a file only read is looked for on the support path; the run never
// waits on it.
TEST(ReceivedFolder, AFifoAtAFileACommandReadsIsRefusedAtOnce)
{
    struct Row {
        const char* name;
        const char* fifo;     // below the received folder
        std::string options;  // vantor's
        std::string script;
        const char* says;     // besides the FIFO's path ("": nothing more)
    };
    const std::string isybau = kIsybau + " --lenient";
    const Row rows[] = {
        {"K import", "sewer.K", isybau, kImportK, "kann nicht gelesen werden (not a file)"},
        {"H import", "sewer.H", isybau,
         "civ_isybau_importh\n[file DIR/sewer.H]\n[dialog 222]\nclick 202\nset 218 Inspektion\nset 219 0.5\nclick 1\n",
         "kann nicht gelesen werden (not a file)"},
        {"surface import's points", "grid.d45", "--load CIV_REB --lenient", kSurfaceImport, "Error opening file: "},
        {"surface import's triangles", "grid.d58", "--load CIV_REB --lenient", kSurfaceImport, "Error opening file: "},
        {"section import", "road.d66", kSections + " --lenient", kSectionImport, ""},
        {"prism run's points", "gel.d45", "--load CIV_REB --lenient", kPrismFromReb, "Error opening file"},
        {"message file", "civ_isybau.txt", kIsybau, kImportK, "is not a file (a FIFO); it is passed over."},
        {"legend definition", "c3d_brix_legendenmanager.xml",
         "--load legend --lenient --support " + (fs::path(VANTOR_SOURCE_DIR) / "ARX" / "legend").string(),
         "c3d_legendmanager\n[dialog 102]\ncancel\n", "not a file (a FIFO)"},
    };
    const fs::path root = freshFolder(vantor::test::outputDir() / "received_fifos");
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string id = std::to_string(++index);
        const fs::path dir = freshFolder(root / id), temp = freshFolder(root / (id + "-temp"));
        fillReceivedFolder(dir, temp);
        const fs::path fifo = dir / row.fifo;
        fs::remove(fifo);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        // A run that waits on the FIFO is stopped, and so fails.
        const auto r = runCapped("--open " + quoted(dir / "start.dxf") + " " + expandDir(row.options, dir),
                                 expandDir(row.script, dir), dir, temp, "timeout 60 ");
        EXPECT_NE(r.status, 124) << r.out;
        EXPECT_LE(r.status, 1) << r.out;
        EXPECT_NE(r.out.find(fifo.string()), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(row.says), std::string::npos) << r.out;
    }
}

// text with from put to to.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "no " << from << " in " << text;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// A support file that a command reads and writes back, beside a received
// drawing, in each encoding and shape another office's tools may leave it:
// read with every row (the choice written back in its own encoding, the
// rest byte for byte), or refused by name with the reason and left as it
// was; the module folder's file of every user stays as it was whatever
// stands beside the drawing.
struct ReceivedSupportFile {
    const char* name;
    std::string text;           // as shipped, Windows-1252
    std::string declared;       // its declared encoding, put to each one it is planted in
    std::string script;         // reads it, makes a choice and writes it back
    std::string refusedScript;  // the same where the file is refused
    std::string refusalLead;    // stands before the file's path where it is refused
    std::string from, to;       // the choice written back
    std::string empty;          // what 0 bytes is refused as
    std::vector<std::string> tooLarge;  // what 100 MB is refused as
};

void receivedSupportFileReadWholeOrRefused(const ReceivedSupportFile& support)
{
    const char* name = support.name;
    const std::string& text = support.text;
    enum class Shape { kBytes, kHuge, kFifo, kFolder };
    struct Row {
        const char* what;
        Shape shape;
        std::string bytes;  // as planted (the start of a huge one)
        std::string after;  // what a run that reads it leaves; empty: refused
        std::vector<std::string> says;  // refused: besides the file's path
    };
    const auto as = [&](const char* encoding) { return replaced(text, support.declared, encoding); };
    const auto chosen = [&](const std::string& t) { return replaced(t, support.from, support.to); };
    const Row rows[] = {
        {"UTF-8 with its mark", Shape::kBytes, markedUtf8(as("UTF-8")), markedUtf8(chosen(as("UTF-8"))), {}},
        {"UTF-16 LE", Shape::kBytes, wideText(as("UTF-16"), 2, false), wideText(chosen(as("UTF-16")), 2, false), {}},
        {"UTF-16 BE", Shape::kBytes, wideText(as("UTF-16"), 2, true), wideText(chosen(as("UTF-16")), 2, true), {}},
        {"UTF-32 LE", Shape::kBytes, wideText(as("UTF-32"), 4, false), wideText(chosen(as("UTF-32")), 4, false), {}},
        {"UTF-32 BE", Shape::kBytes, wideText(as("UTF-32"), 4, true), wideText(chosen(as("UTF-32")), 4, true), {}},
        {"Windows-1252", Shape::kBytes, text, chosen(text), {}},
        {"EBCDIC", Shape::kBytes, ebcdicText(as("IBM037")), "", {"an EBCDIC text, which is not read"}},
        {"0 bytes", Shape::kBytes, "", "", {support.empty}},
        {"cut in the middle", Shape::kBytes, text.substr(0, text.size() / 2), "", {"XML error"}},
        {"100 MB", Shape::kHuge, text, "", support.tooLarge},
        {"a FIFO", Shape::kFifo, "", "", {"not a file (a FIFO)"}},
        {"a folder", Shape::kFolder, "", "", {"not a file (a folder)"}},
    };
    const fs::path installed = fs::path(VANTOR_MODULE_DIR) / name;
    const std::string installedBefore = fileBytes(installed);
    ASSERT_FALSE(installedBefore.empty()) << installed;
    const fs::path root = freshFolder(vantor::test::outputDir() / ("received_whole_" + std::string(name)));
    const fs::path drawing = root / "received.dxf";
    ASSERT_EQ(runCapped("--save " + quoted(drawing), "", root, freshFolder(root / "temp")).status, 0);
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string id = std::to_string(++index);
        const fs::path dir = freshFolder(root / id), temp = freshFolder(root / (id + "-temp"));
        fs::copy_file(drawing, dir / "received.dxf");
        const fs::path file = dir / name;
        switch (row.shape) {
        case Shape::kBytes: std::ofstream(file, std::ios::binary) << row.bytes; break;
        case Shape::kHuge:
            std::ofstream(file, std::ios::binary) << row.bytes;
            fs::resize_file(file, 100u << 20);
            break;
        case Shape::kFifo: ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); break;
        case Shape::kFolder: fs::create_directory(file); break;
        }
        const bool refused = row.after.empty();
        const auto r = runCapped("--open " + quoted(dir / "received.dxf"),
                                 refused ? support.refusedScript : support.script, dir, temp, "timeout 60 ");
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out.find("unanswered"), std::string::npos) << r.out;
        EXPECT_EQ(fileBytes(installed), installedBefore) << r.out;
        switch (row.shape) {
        case Shape::kBytes: EXPECT_EQ(fileBytes(file), refused ? row.bytes : row.after) << r.out; break;
        case Shape::kHuge:
            EXPECT_EQ(fs::file_size(file), 100u << 20);
            EXPECT_EQ(fileBytes(file).substr(0, row.bytes.size()), row.bytes);
            break;
        case Shape::kFifo: EXPECT_TRUE(fs::is_fifo(fs::symlink_status(file))) << r.out; break;
        case Shape::kFolder: EXPECT_TRUE(fs::is_empty(file)) << r.out; break;
        }
        EXPECT_EQ(namesBelow(dir), (std::set<std::string>{"received.dxf", name})) << r.out;
        const std::string named = support.refusalLead + " " + file.string();
        EXPECT_EQ(r.out.find(named) != std::string::npos, refused) << r.out.substr(0, 3000);
        for (const std::string& reason : row.says)
            EXPECT_NE(r.out.find(reason), std::string::npos) << r.out.substr(0, 3000);
    }
}

TEST(ReceivedFolder, ALegendDefinitionBesideTheDrawingIsReadWholeOrRefusedUnchanged)
{
    const fs::path shipped = fs::path(VANTOR_SOURCE_DIR) / "ARX" / "legend" / "c3d_brix_legendenmanager.xml";
    // An umlaut shows each encoding read as meant: the row comes back as it was.
    const std::string text = replaced(fileBytes(shipped), "desc=\"Baum\"", "desc=\"B\xE4ume\"");
    const std::string script = "ARXLOAD legend\nc3d_legendmanager\n[dialog 102]\ncheck 108 1\nok\n2500010,5600010\n";
    receivedSupportFileReadWholeOrRefused({"c3d_brix_legendenmanager.xml", text, "windows-1252", script, script,
                                           "Legend definition", "desc=\"B\xE4ume\"", "desc=\"B\xE4ume\"", "empty",
                                           {"104857600 bytes, more than a legend definition holds"}});
}

TEST(ReceivedFolder, TheLanesSettingsBesideTheDrawingAreReadWholeOrRefusedUnchanged)
{
    const fs::path shipped = fs::path(VANTOR_SOURCE_DIR) / "ARX" / "civ_lanes" / "C3D_BRIX_Einstellungen.xml";
    const std::string text = replaced(replaced(fileBytes(shipped), "<Standard>DEU</Standard>", "<Standard>A</Standard>"),
                                      "A (Austria)", "A (\xD6sterreich)");
    const std::string choose = "C3D_COUNTRY\n[dialog 253]\nselect 217 Schweiz\nclick 1\n";
    receivedSupportFileReadWholeOrRefused({"C3D_BRIX_Einstellungen.xml", text, "windows-1252",
                                           "ARXLOAD civ_lanes\n" + choose,
                                           "ARXLOAD civ_lanes\n[message ok]\n" + choose, "Einstellungsdatei",
                                           "<Standard>A</Standard>", "<Standard>CH</Standard>", "die Datei ist leer",
                                           {"104857600 Bytes, mehr als eine Einstellungsdatei h\xC3\xA4lt",
                                            "104857600 bytes, more than a settings file holds; it is not read."}});
}

// A plug-in's message file beside a received drawing, in each encoding and
// shape another office's tools may leave it: read as meant (a text with an
// umlaut shown as written), or named once as not used, with the reason, and
// the run goes on with the plug-in's own texts.
TEST(ReceivedFolder, AMessageFileBesideTheDrawingIsReadInItsEncodingOrNamed)
{
    struct Reader {
        const char* name;
        const char* file;
        fs::path shipped;
        std::string from, to;  // a text of the shipped file, and with an umlaut (Windows-1252)
        std::string options, script;
        std::string shown;     // the text with the umlaut as the run shows it
        std::string lacks;     // what a file read in another encoding holds none of
    };
    const Reader readers[] = {
        {"numbered lines", "civ_isybau.txt", kIsybauSupport / "civ_isybau.txt", "Import ohne Fehler beendet.",
         "Import ohne Fehler beendet, Sch\xE4" "chte.", "--load civ_isybau --support " + quoted(kIsybauSupport),
         kImportK, "Import ohne Fehler beendet, Sch\xC3\xA4" "chte.", "numbered"},
        {"quoted lines", "CIV_REB_OKSTRA_MSG.txt",
         fs::path(VANTOR_SOURCE_DIR) / "ARX" / "CIV_REB66" / "CIV_REB_OKSTRA_MSG.txt", "Input file was not",
         "Eingabedatei f\xFCr DA66", "",
         "ARXLOAD CIV_REB66\nCIV_REB066IMPORT\n[message ok]\n[dialog 102]\nclick 1\ncancel\n",
         "Eingabedatei f\xC3\xBCr DA66", "quoted"},
    };
    struct Shape {
        const char* what;
        std::function<std::string(const std::string&)> bytes;
        std::string reason;  // why it is not used; empty: read
    };
    const Shape shapes[] = {
        {"UTF-8 with its mark", markedUtf8, ""},
        {"UTF-16 LE", [](const std::string& t) { return wideText(t, 2, false); }, ""},
        {"UTF-16 BE", [](const std::string& t) { return wideText(t, 2, true); }, ""},
        {"UTF-32 LE", [](const std::string& t) { return wideText(t, 4, false); }, ""},
        {"UTF-32 BE", [](const std::string& t) { return wideText(t, 4, true); }, ""},
        {"Windows-1252", [](const std::string& t) { return t; }, ""},
        {"EBCDIC", ebcdicText, "holds no LACKS text (read as Windows-1252)"},
        {"0 bytes", [](const std::string&) { return std::string(); }, "is empty"},
    };
    const fs::path root = freshFolder(vantor::test::outputDir() / "received_message_encodings");
    ASSERT_EQ(runCapped("--save " + quoted(root / "received.dxf"), "", root, freshFolder(root / "temp")).status, 0);
    int index = 0;
    for (const Reader& reader : readers) {
        const std::string text = replaced(fileBytes(reader.shipped), reader.from, reader.to);
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(std::string(reader.name) + ", " + shape.what);
            const std::string id = std::to_string(++index);
            const fs::path dir = freshFolder(root / id), temp = freshFolder(root / (id + "-temp"));
            fs::copy_file(root / "received.dxf", dir / "received.dxf");
            fs::copy_file(kSamples / "sewer.K", dir / "sewer.K");
            const fs::path file = dir / reader.file;
            std::ofstream(file, std::ios::binary) << shape.bytes(text);
            const auto r = runCapped("--open " + quoted(dir / "received.dxf") + " " + reader.options,
                                     expandDir(reader.script, dir), dir, temp);
            EXPECT_EQ(r.status, 0) << r.out;
            if (shape.reason.empty()) {
                EXPECT_NE(r.out.find(reader.shown), std::string::npos) << r.out;
                EXPECT_EQ(r.out.find("it is not used"), std::string::npos) << r.out;
                continue;
            }
            std::string reason = shape.reason;
            if (const size_t at = reason.find("LACKS"); at != std::string::npos)
                reason.replace(at, 5, reader.lacks);
            const std::string note = file.string() + ": the message file " + reason + "; it is not used.";
            EXPECT_NE(r.out.find(note), std::string::npos) << r.out;
            EXPECT_EQ(r.out.find(note), r.out.rfind(note)) << "named once\n" << r.out;
            EXPECT_EQ(r.out.find(reader.shown), std::string::npos) << r.out;
        }
    }
}

// A message text that lacks the value its built-in text shows, or hides it
// behind a NUL, gives way to the built-in text, and its file and line are
// named.
TEST(ReceivedFolder, AMessageWithoutItsValuesIsNamedWithItsLine)
{
    struct Row {
        const char* name;
        const char* number;
        std::string text;
    };
    const Row rows[] = {
        {"no %", "1301", "\\nSchacht ohne Namen: "},
        {"NUL before %s", "1301", std::string("\\nSchacht \0%s: ", 15)},
        {"no % in a pipe's header", "1201", "\\nHaltung: "},
    };
    const fs::path root = freshFolder(vantor::test::outputDir() / "received_plain_messages");
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string id = std::to_string(++index);
        const fs::path dir = freshFolder(root / id), temp = freshFolder(root / (id + "-temp"));
        const fs::path messages = dir / "civ_isybau.txt";
        const int line = plantMessage(messages, row.number, row.text);
        ASSERT_GT(line, 0);
        fs::copy_file(kSamples / "sewer.K", dir / "sewer.K");
        ASSERT_EQ(runCapped("--save " + quoted(dir / "start.dxf"), "", dir, temp).status, 0);
        const auto r = runCapped("--open " + quoted(dir / "start.dxf") + " " + expandDir(kIsybau, dir),
                                 expandDir(kImportK, dir), dir, temp);
        EXPECT_EQ(r.status, 0) << r.out;
        const std::string note = messages.string() + ", line " + std::to_string(line) +
                                 ": the message asks for other values than the built-in text; the built-in text is "
                                 "used.";
        EXPECT_NE(r.out.find(note), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find(note), r.out.rfind(note)) << "named once\n" << r.out;
        EXPECT_NE(r.out.find("Import ohne Fehler beendet."), std::string::npos) << r.out;
    }
}

// With the work file's name and every numbered one taken, the surface
// import says so and ends as failed.
TEST(ReceivedFolder, TemporaryNamesAllTakenFailTheImportWithAMessage)
{
    const fs::path root = freshFolder(vantor::test::outputDir() / "received_names_taken");
    const fs::path dir = freshFolder(root / "1"), temp = freshFolder(root / "1-temp");
    std::ofstream(dir / "grid.d45", std::ios::binary) << gridPoints();
    std::ofstream(dir / "grid.d58", std::ios::binary) << gridTriangles();
    std::ofstream(dir / "DA45gridSURFK1.xml", std::ios::binary) << "taken";
    for (int suffix = 1; suffix <= 65534; ++suffix)
        std::ofstream(dir / ("DA45gridSURFK1_" + std::to_string(suffix) + ".xml"), std::ios::binary);
    const auto r = runCapped("--load CIV_REB", expandDir(kSurfaceImport, dir) + "LIST\n", dir, temp);
    EXPECT_EQ(r.status, 1) << r.out;
    const std::string base = (dir / "DA45gridSURFK1").string();
    EXPECT_NE(r.out.find("No free name for a work file: " + base + ".xml and " + base + "_1.xml to " + base +
                         "_65534.xml are all taken."),
              std::string::npos)
        << r.out;
    EXPECT_EQ(fileBytes(dir / "DA45gridSURFK1.xml"), "taken");
}

// A DA58 file named bare lies in the current folder: the surface import's
// work file goes beside it there, not into the temporary folder.
TEST(ReceivedFolder, ABareFileNameKeepsTheWorkFileBesideTheFile)
{
    const fs::path root = freshFolder(vantor::test::outputDir() / "received_bare_name");
    const fs::path dir = freshFolder(root / "1"), temp = freshFolder(root / "1-temp");
    std::ofstream(dir / "grid.d45", std::ios::binary) << gridPoints();
    std::ofstream(dir / "grid.d58", std::ios::binary) << gridTriangles();
    const fs::path script = root / "bare.scr";
    std::ofstream(script, std::ios::binary)
        << "CIV_REB045IMPORT\n[dialog 211]\nset 201 grid.d45\nset 213 grid.d58\nclick 1\nLIST\n";
    const auto r = vantor::test::runShellCommand(kMemoryCap + "cd " + quoted(dir) + " && TMP=" + quoted(temp) +
                                                 " TEMP=" + quoted(temp) + " " + std::string(VANTOR_BINARY_DIR) +
                                                 "/bin/vantor --load CIV_REB " + quoted(script) + " 2>&1");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Points = 9  Triangles = 8"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::is_regular_file(dir / "DA45gridSURFK1.xml")) << r.out;
    EXPECT_TRUE(namesBelow(temp).empty()) << r.out;
}

// A message file of 100 MB beside the drawing costs no more than the texts a
// plug-in can use: the import finishes under the memory cap, the file named
// at the line where its reading stopped.
TEST(ReceivedFolder, AHugeMessageFileIsReadNoFurtherThanATableNeeds)
{
    const fs::path root = freshFolder(vantor::test::outputDir() / "received_huge_messages");
    const fs::path dir = freshFolder(root / "1"), temp = freshFolder(root / "1-temp");
    const fs::path messages = dir / "civ_isybau.txt";
    fs::copy_file(kIsybauSupport / "civ_isybau.txt", messages);
    {
        std::ofstream out(messages, std::ios::binary | std::ios::app);
        const std::string filler(90, 'x');
        std::string chunk;
        for (int number = 100000; number < 1200000; ++number) {
            chunk += std::to_string(number) + " " + filler + "\r\n";
            if (chunk.size() > (1u << 20)) {
                out << chunk;
                chunk.clear();
            }
        }
        out << chunk;
    }
    ASSERT_GT(fs::file_size(messages), 100u << 20);
    fs::copy_file(kSamples / "sewer.K", dir / "sewer.K");
    ASSERT_EQ(runCapped("--save " + quoted(dir / "start.dxf"), "", dir, temp).status, 0);
    const auto r = runCapped("--open " + quoted(dir / "start.dxf") + " " + expandDir(kIsybau, dir),
                             expandDir(kImportK, dir), dir, temp);
    EXPECT_EQ(r.status, 0) << r.out.substr(0, 3000);
    EXPECT_NE(r.out.find("Import ohne Fehler beendet."), std::string::npos) << r.out.substr(0, 3000);
    EXPECT_NE(r.out.find(messages.string() + ", line "), std::string::npos) << r.out.substr(0, 3000);
    EXPECT_NE(r.out.find("the rest of it is not read"), std::string::npos) << r.out.substr(0, 3000);
}


// A link beside a received drawing at the name of a support file a command
// reads and writes back (the legend definition, the lanes' settings), to a
// file of the user's elsewhere, to nothing, or to itself: what it points to
// stays as it was, the module folder's file of every user too. A link to a
// file is read through and the new file takes the link's place in the
// drawing's folder; one that leads to no file stops the lookup there, is
// named, and stays as it was.
TEST(ReceivedFolder, ALinkAtASupportFileBesideTheDrawingIsNeverWrittenThrough)
{
    struct Row {
        const char* name;
        const char* file;       // the support file's name
        std::string script;     // where the link leads to a file
        std::string refused;    // where it leads to none
        const char* written;    // what the file written holds
    };
    const std::string legend = "ARXLOAD legend\nc3d_legendmanager\n[dialog 102]\ncheck 108 1\nok\n2500010,5600010\n";
    const std::string country = "C3D_COUNTRY\n[dialog 253]\nselect 217 Schweiz\nclick 1\n";
    const Row rows[] = {
        {"legend definition", "c3d_brix_legendenmanager.xml", legend, legend, "<Legend>"},
        {"lanes' settings", "C3D_BRIX_Einstellungen.xml", "ARXLOAD civ_lanes\n" + country,
         "ARXLOAD civ_lanes\n[message ok]\n" + country, "<Standard>CH</Standard>"},
    };
    enum class Link { kLive, kDangling, kLoop };
    const fs::path root = freshFolder(vantor::test::outputDir() / "received_support_links");
    int index = 0;
    for (const Row& row : rows)
        for (const Link kind : {Link::kLive, Link::kDangling, Link::kLoop}) {
            const char* kindName = kind == Link::kLive ? "live" : kind == Link::kDangling ? "dangling" : "loop";
            SCOPED_TRACE(std::string(row.name) + ", " + kindName);
            const std::string id = std::to_string(++index);
            const fs::path dir = freshFolder(root / id), temp = freshFolder(root / (id + "-temp"));
            const fs::path users = freshFolder(root / (id + "-users"));
            const fs::path drawing = dir / "received.dxf";
            ASSERT_EQ(runCapped("--save " + quoted(drawing), "", dir, temp).status, 0);
            const fs::path installed = fs::path(VANTOR_MODULE_DIR) / row.file;
            const std::string installedBefore = fileBytes(installed);
            ASSERT_FALSE(installedBefore.empty()) << installed;
            const std::string config = "<Config>\r\n  <Server>plotter</Server>\r\n</Config>\r\n";
            const fs::path pointedAt = users / (kind == Link::kLive ? "config.xml" : "never_made.xml");
            if (kind == Link::kLive)
                std::ofstream(pointedAt, std::ios::binary) << config;
            const fs::path link = dir / row.file;
            fs::create_symlink(kind == Link::kLoop ? fs::path(row.file) : pointedAt, link);
            const auto r = runCapped("--open " + quoted(drawing), kind == Link::kLive ? row.script : row.refused, dir,
                                     temp);
            EXPECT_EQ(r.status, 0) << r.out;
            EXPECT_EQ(r.out.find("unanswered"), std::string::npos) << r.out;
            if (kind == Link::kLive)
                EXPECT_EQ(fileBytes(pointedAt), config) << r.out;
            else
                EXPECT_FALSE(fs::exists(fs::symlink_status(pointedAt))) << r.out;
            EXPECT_EQ(fileBytes(installed), installedBefore) << r.out;
            if (kind == Link::kLive) {
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(link))) << r.out;
                EXPECT_NE(fileBytes(link).find(row.written), std::string::npos) << fileBytes(link) << r.out;
            } else {
                EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link))) << r.out;
                EXPECT_NE(r.out.find(link.string() + " "), std::string::npos) << r.out;
                EXPECT_NE(r.out.find("not a file (a link to "), std::string::npos) << r.out;
            }
            EXPECT_EQ(namesBelow(users), (kind == Link::kLive ? std::set<std::string>{"config.xml"}
                                                               : std::set<std::string>{}));
        }
}

}  // namespace
