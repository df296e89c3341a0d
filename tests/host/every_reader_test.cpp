// Every reader a command uses, given what a received folder may hold at its
// file's name: the file, a link to it, a FIFO, a link to /dev/zero, a
// folder; lines ended in CR, LF, CR LF or a mix of them; a zero byte before
// a record. Each is read whole (its points or records counted against the
// file) or refused at once by its name, and its line where it has one.
// Every run is under a memory cap and `timeout`.
#include "memory_cap.h"
#include "run_vantor.h"
#include "test_output.h"
#include "win/sanitizer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kMemoryCap = vantor::test::memoryCap(1000);

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

fs::path freshFolder(const fs::path& path)
{
    fs::remove_all(path);
    fs::create_directories(path);
    return path;
}

// vantor with the script, under the cap; a run that waits is stopped (124).
vantor::test::Outcome run(const std::string& options, const std::string& script, const fs::path& dir)
{
    const fs::path file = dir / "run.scr";
    std::ofstream(file, std::ios::binary) << script;
    return vantor::test::runShellCommand(kMemoryCap + "TMP=" + quoted(dir) + " TEMP=" + quoted(dir) +
                                         " timeout 60 " + std::string(VANTOR_BINARY_DIR) + "/bin/vantor " +
                                         options + " " + quoted(file) + " 2>&1");
}

// Lines joined with the line end; "mixed" gives CR LF, LF and CR in turn.
std::string joined(const std::vector<std::string>& lines, const std::string& end)
{
    static const char* const mixed[] = {"\r\n", "\n", "\r"};
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += lines[i] + (end == "mixed" ? mixed[i % 3] : end);
    return text;
}

std::string field(long long value, int width)
{
    char text[32];
    std::snprintf(text, sizeof text, "%*lld", width, value);
    return text;
}

// A square and its centre at national-grid coordinates, in REB's
// millimetres: five points.
const long long kCorners[5][3] = {{32500000000LL, 5600000000LL, 100000},
                                  {32500010000LL, 5600000000LL, 100500},
                                  {32500010000LL, 5600010000LL, 101000},
                                  {32500000000LL, 5600010000LL, 100500},
                                  {32500005000LL, 5600005000LL, 102000}};

std::vector<std::string> pointFileLines()
{
    std::vector<std::string> lines;
    char line[96];
    for (int i = 0; i < 5; ++i) {
        std::snprintf(line, sizeof line, "%d %.3f %.3f %.3f", i + 1, kCorners[i][0] / 1000.0,
                      kCorners[i][1] / 1000.0, kCorners[i][2] / 1000.0);
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> landXmlLines()
{
    std::vector<std::string> lines = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\" version=\"1.2\">",
        "<Surfaces><Surface name=\"S\"><Definition surfType=\"TIN\"><Pnts>"};
    char line[128];
    for (int i = 0; i < 5; ++i) {
        std::snprintf(line, sizeof line, "<P id=\"%d\">%.3f %.3f %.3f</P>", i + 1, kCorners[i][1] / 1000.0,
                      kCorners[i][0] / 1000.0, kCorners[i][2] / 1000.0);
        lines.push_back(line);
    }
    lines.push_back("</Pnts><Faces>");
    for (const char* face : {"1 2 5", "2 3 5", "3 4 5", "4 1 5"})
        lines.push_back(std::string("<F>") + face + "</F>");
    lines.push_back("</Faces></Definition></Surface></Surfaces></LandXML>");
    return lines;
}

std::vector<std::string> corridorLines()
{
    return {"corridor Strasse", "assembly A",     "subassembly S",          "point P0 0 0",
            "point P1 3 -0.06 : ETW", "link L P0 P1 : Pave", "baseline Achse", "region R 0 200 25 A",
            "station 30"};
}

// KA40 main points of a straight east from station 500 to 1180, each with
// the length of the element before it.
std::vector<std::string> ka40Lines()
{
    std::vector<std::string> lines;
    const long long stations[] = {500000, 800000, 1100000, 1180000};
    for (int i = 0; i < 4; ++i) {
        const long long length = i > 0 ? stations[i] - stations[i - 1] : 0;
        lines.push_back("04001" + field(stations[i], 10) + field(length, 8) + field(0, 12) + field(0, 9) +
                        field(1000000000, 12) + field(32500000000LL + stations[i] - 500000, 12) +
                        field(5600000000LL, 12));
    }
    return lines;
}

std::vector<std::string> da45Lines()
{
    std::vector<std::string> lines;
    for (int i = 0; i < 5; ++i)
        lines.push_back("45" + field(i + 1, 7) + field(kCorners[i][0], 11) + field(kCorners[i][1], 10) +
                        field(kCorners[i][2], 10));
    return lines;
}

std::vector<std::string> da58Lines()
{
    std::vector<std::string> lines;
    const int faces[4][3] = {{1, 2, 5}, {2, 3, 5}, {3, 4, 5}, {4, 1, 5}};
    for (int i = 0; i < 4; ++i)
        lines.push_back("58" + field(1, 7) + field(i + 1, 11) + field(faces[i][0], 10) + field(faces[i][1], 10) +
                        field(faces[i][2], 10));
    return lines;
}

// Sections of surface 1 at stations 120, 150, 180 and 210, two points each.
std::vector<std::string> da66Lines()
{
    std::vector<std::string> lines;
    for (const long station : {120000L, 150000L, 180000L, 210000L}) {
        char line[64];
        std::snprintf(line, sizeof line, "66%7d%9ld 1 %7ld%7ld %7ld%7ld", 1, station, -10000L, 1252000L, 10000L,
                      1252500L);
        lines.push_back(line);
    }
    return lines;
}

// A grade line of four vertices on a straight of 500 m: station and
// elevation in millimetres, no vertical curves.
std::vector<std::string> ka21Lines()
{
    std::vector<std::string> lines;
    const long long vertices[4][2] = {{0, 310000}, {150000, 316000}, {330000, 309000}, {470000, 312000}};
    for (const auto& v : vertices)
        lines.push_back("021 1" + field(v[0], 10) + field(v[1], 8) + std::string(12, ' '));
    return lines;
}

std::vector<std::string> fixtureLines(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

struct Reader {
    const char* name;
    std::string options;
    // The commands that read the file at path.
    std::function<std::string(const fs::path& path)> script;
    std::vector<std::string> lines;
    const char* extension;
    std::string whole;     // said by a whole read
    int zeroBefore;        // the line a zero byte is put in front of
    std::string zeroSays;  // what names the refused line
    // What names line N ("N" stands for its number) where a reader refuses
    // a line too long or a zero byte (for LandXML, text before the root
    // element or a control character, refused at its line).
    std::string lineSays = {};
};

const fs::path kSource = VANTOR_SOURCE_DIR;

std::vector<Reader> readers()
{
    const auto host = [](const fs::path& p) { return "CIVSURFACE\nS\n" + p.string() + "\n"; };
    return {
        {"PointFile", "", host, pointFileLines(), ".txt", "5 points, 4 triangles", 3, ":3: a control character", ":N: "},
        {"LandXml", "", host, landXmlLines(), ".xml", "5 points, 4 triangles", 6, ":6: not well-formed",
         ":N: not well-formed XML: "},
        {"Corridor", "",
         [](const fs::path& p) { return "CIVALIGN\nAchse\n\n0,0\n0\n0\nL 200\nCIVCORRIDOR\n" + p.string() + "\n"; },
         corridorLines(), ".corridor", "1 baselines, 10 section stations", 7, ":7: a zero byte", ":N: "},
        {"Ka40", "--load CIV_REB --lenient",
         [](const fs::path& p) {
             return "CIV_REB040IMPORT\n[file " + p.string() +
                    "]\n[dialog 200]\nclick 200\nselect 209 *None*\nset 207 Achse\n"
                    "select 215 Floating entities\nclick 1\nLIST\n";
         },
         ka40Lines(), ".040", "Stations = 500.000 to 1180.000", 3, "Syntax error in line 3", "Syntax error in line N"},
        {"Ka21", "--load CIV_REB --lenient",
         [](const fs::path& p) {
             return "CIVALIGN\nAchse\n\n2500100,5600200\n0\n0\nL 500\nCIV_REB021IMPORT\n[dialog 204]\nset 201 " +
                    p.string() +
                    "\nselect 211 Achse\nset 212 Ansicht\nset 213 Gradiente\nclick 1\n2500000,5590000\nLIST\n";
         },
         ka21Lines(), ".021", "PVIs = 4", 2, "Syntax error in line 2", "Syntax error in line N"},
        {"Da45", "--load CIV_REB --lenient",
         [](const fs::path& p) {
             return "CIV_REB045IMPORT\n[dialog 211]\nset 201 " + p.string() + "\nset 213 " +
                    (p.parent_path() / "surface.d58").string() + "\nclick 1\nLIST\n";
         },
         da45Lines(), ".d45", "Points = 5  Triangles = 4", 3, "Syntax error in line 3", "Syntax error in line N"},
        {"Da66", "--lenient --load CIV_REB66 --support " + (kSource / "ARX" / "CIV_REB66").string(),
         [](const fs::path& p) {
             return "CIVALIGN\nAchse\n\n1000,2000\n0\n100\nL 150\nCIV_REB066IMPORT\n[dialog 102]\nset 101 " +
                    p.string() + "\nclick 1\nLIST\n";
         },
         da66Lines(), ".d66", "Points = 8  Triangles = 6", 3, ", line 3: a zero byte", ", line N: "},
        {"CombinedRebFile", "--lenient --load CIV_VOLUME --support " + (kSource / "ARX" / "CIV_VOLUME").string(),
         [](const fs::path& p) {
             return "CIV_REB21003\n[dialog 123]\nselect 136 REB-Dateien\nset 117 " + p.string() + "\nset 113 " +
                    (p.parent_path() / "masses.vol").string() + "\nclick 1\n";
         },
         fixtureLines(kSource / "tests" / "ARX" / "CIV_VOLUME" / "handwritten.13d"), ".13d", "", 10,
         ":10: a zero byte", ":N: "},
        {"IsybauK", "--lenient --load civ_isybau --support " + (kSource / "ARX" / "civ_isybau").string(),
         [](const fs::path& p) {
             return "civ_isybau_importk\n[file " + p.string() +
                    "]\n[dialog 221]\nclick 202\nset 204 \"Kanal (MW)\"\nclick 1\n";
         },
         fixtureLines(kSource / "samples" / "isybau" / "sewer.K"), ".K", "Haltungen werden importiert: 3/3", 4,
         "keine Textdatei", "Zeile N"},
        {"IsybauLK", "--lenient --load civ_isybau --support " + (kSource / "ARX" / "civ_isybau").string(),
         [](const fs::path& p) {
             return "civ_isybau_importlk\n[file " + p.string() +
                    "]\n[dialog 202]\nclick 202\nset 208 \"Kanal (HA)\"\nclick 1\n";
         },
         fixtureLines(kSource / "samples" / "isybau" / "sewer.LK"), ".LK", "Anschlusspunkte werden importiert: 3/3", 2, "keine Textdatei",
         "Zeile N"},
        {"IsybauH", "--lenient --load civ_isybau --support " + (kSource / "ARX" / "civ_isybau").string(),
         [](const fs::path& p) {
             return "civ_isybau_importh\n[file " + p.string() + "]\n[dialog 222]\nclick 202\nclick 1\n";
         },
         fixtureLines(kSource / "samples" / "isybau" / "sewer.H"), ".H", "Beobachtungen werden beschriftet: 0/9", 2, "keine Textdatei", "Zeile N"},
    };
}

class EveryReader : public ::testing::TestWithParam<Reader> {};

// Read whole: the reader's count, nothing refused; the REB-file run, which
// says nothing when it succeeds, writes its listing.
void expectWhole(const Reader& reader, const vantor::test::Outcome& r, const fs::path& dir)
{
    EXPECT_EQ(r.status, 0) << r.out;
    if (!reader.whole.empty())
        EXPECT_NE(r.out.find(reader.whole), std::string::npos) << r.out;
    else
        EXPECT_TRUE(fs::is_regular_file(dir / "masses.vol")) << r.out;
    EXPECT_EQ(r.out.find("rror"), std::string::npos) << r.out;
}

TEST_P(EveryReader, ReadsEveryLineEndWholeAndRefusesWhatIsNoFileOrHoldsAZeroByte)
{
    const Reader& reader = GetParam();
    const fs::path root = freshFolder(vantor::test::outputDir() / "every_reader" / reader.name);
    int index = 0;
    // The file in a folder of its own, or nothing at its name; the reader's
    // other files beside it.
    const auto folder = [&](const std::string& bytes, bool write) {
        const fs::path dir = freshFolder(root / std::to_string(++index));
        std::ofstream(dir / "surface.d58", std::ios::binary) << joined(da58Lines(), "\r\n");
        const fs::path file = dir / (std::string("input") + reader.extension);
        if (write)
            std::ofstream(file, std::ios::binary) << bytes;
        return file;
    };
    for (const char* end : {"\r\n", "\n", "\r", "mixed"}) {
        SCOPED_TRACE(std::string("line ends ") + (end == std::string("mixed") ? "mixed" : end == std::string("\r")
                                                                                            ? "CR"
                                                                                        : end == std::string("\n")
                                                                                            ? "LF"
                                                                                            : "CR LF"));
        const fs::path file = folder(joined(reader.lines, end), true);
        expectWhole(reader, run(reader.options, reader.script(file), file.parent_path()), file.parent_path());
    }
    {
        // Editors that save as UTF-8 mark the file so.
        SCOPED_TRACE("a UTF-8 mark");
        const fs::path file = folder("\xEF\xBB\xBF" + joined(reader.lines, "\r\n"), true);
        expectWhole(reader, run(reader.options, reader.script(file), file.parent_path()), file.parent_path());
    }
    {
        SCOPED_TRACE("a link to the file");
        const fs::path file = folder("", false);
        const fs::path target = file.parent_path() / "target.dat";
        std::ofstream(target, std::ios::binary) << joined(reader.lines, "\r\n");
        fs::create_symlink(target, file);
        expectWhole(reader, run(reader.options, reader.script(file), file.parent_path()), file.parent_path());
    }
    for (const char* kind : {"FIFO", "link to /dev/zero", "folder"}) {
        SCOPED_TRACE(kind);
        const fs::path file = folder("", false);
        if (kind == std::string("FIFO"))
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        else if (kind == std::string("folder"))
            fs::create_directory(file);
        else
            fs::create_symlink("/dev/zero", file);
        const auto r = run(reader.options, reader.script(file), file.parent_path());
        EXPECT_NE(r.status, 124) << "the run waited\n" << r.out;
        EXPECT_LE(r.status, 1) << r.out;
        EXPECT_NE(r.out.find(file.string()), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find(reader.whole.empty() ? "\x01" : reader.whole), std::string::npos) << r.out;
    }
    {
        SCOPED_TRACE("a zero byte before a record");
        std::vector<std::string> lines = reader.lines;
        lines[static_cast<size_t>(reader.zeroBefore - 1)].insert(0, 1, '\0');
        const fs::path file = folder(joined(lines, "\r\n"), true);
        const auto r = run(reader.options, reader.script(file), file.parent_path());
        EXPECT_LE(r.status, 1) << r.out;
        EXPECT_NE(r.out.find(file.string()), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(reader.zeroSays), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find(reader.whole.empty() ? "\x01" : reader.whole), std::string::npos) << r.out;
        if (reader.whole.empty()) {
            EXPECT_FALSE(fs::exists(file.parent_path() / "masses.vol")) << r.out;
        }
    }
}

// vantor run as run() runs it, with the peak of its resident memory (of the
// shell, timeout and vantor) in bytes.
struct Measured {
    vantor::test::Outcome outcome;
    long long peak = 0;
};

// Runs the shell command argv[2] and writes the peak of its processes'
// resident memory, in kilobytes, to the file argv[1]. A process started
// from this one counts the memory it held at the start in its peak, and a
// test program may hold hundreds of megabytes by then (more under the
// address sanitizer): started from a small interpreter, the peak is the
// run's own.
constexpr const char* kPeakLauncher =
    "import resource, subprocess, sys\n"
    "status = subprocess.call(sys.argv[2], shell=True)\n"
    "open(sys.argv[1], 'w').write(str(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss))\n"
    "sys.exit(status if status >= 0 else 128 - status)\n";

Measured runMeasured(const std::string& options, const std::string& script, const fs::path& dir)
{
    const fs::path file = dir / "run.scr", out = dir / "run.out", peak = dir / "run.peak";
    std::ofstream(file, std::ios::binary) << script;
    // The address sanitizer keeps freed blocks resident in its quarantine
    // (256 MB of them), so a buffer grown by doubling counts every size it
    // had: without the quarantine the peak is again what the run holds.
    const std::string sanitizer =
        vantor::kUnderAddressSanitizer ? "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0\" " : "";
    const std::string command = sanitizer + "TMP=" + quoted(dir) + " TEMP=" + quoted(dir) + " exec timeout 60 " +
                                std::string(VANTOR_BINARY_DIR) + "/bin/vantor " + options + " " + quoted(file) +
                                " >" + quoted(out) + " 2>&1";
    const fs::path launcher = dir / "peak.py";
    std::ofstream(launcher, std::ios::binary) << kPeakLauncher;
    Measured m;
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl("/usr/bin/python3", "python3", launcher.c_str(), peak.c_str(), command.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    m.outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(out, std::ios::binary);
    m.outcome.out.assign(std::istreambuf_iterator<char>(in), {});
    std::ifstream(peak) >> m.peak;
    m.peak *= 1024;
    return m;
}

// The longest line of text that holds needle, 0 without one.
size_t longestLineWith(const std::string& text, const std::string& needle)
{
    size_t longest = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
        const size_t begin = text.find_last_of('\n', at), end = text.find('\n', at);
        const size_t from = begin == std::string::npos ? 0 : begin + 1;
        longest = std::max(longest, (end == std::string::npos ? text.size() : end) - from);
    }
    return longest;
}

std::string lineSays(const Reader& reader, int line)
{
    std::string text = reader.lineSays;
    text.replace(text.find('N'), 1, std::to_string(line));
    return text;
}

// A second line of 20 MB of digits, or a zero byte before the second line:
// refused at that line, naming the file, in a message of less than 1000
// characters, with memory above a whole read of the small file of less
// than three times the file's size (the line is not read past its start,
// let alone copied or widened).
TEST_P(EveryReader, RefusesALineTooLongOrAZeroByteAtItsLineAtOnce)
{
    const Reader& reader = GetParam();
    if (reader.lineSays.empty())
        GTEST_SKIP() << "an XML text has no lines to refuse";
    const fs::path root = freshFolder(vantor::test::outputDir() / "every_reader_lines" / reader.name);
    int index = 0;
    const auto folder = [&](const std::string& bytes) {
        const fs::path dir = freshFolder(root / std::to_string(++index));
        std::ofstream(dir / "surface.d58", std::ios::binary) << joined(da58Lines(), "\r\n");
        const fs::path file = dir / (std::string("input") + reader.extension);
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    };
    const fs::path small = folder(joined(reader.lines, "\r\n"));
    const Measured whole = runMeasured(reader.options, reader.script(small), small.parent_path());
    expectWhole(reader, whole.outcome, small.parent_path());

    for (const char* name : {"a 20 MB line", "a zero byte"}) {
        SCOPED_TRACE(name);
        // Written a megabyte at a time: the line need not be held here.
        std::vector<std::string> lines = reader.lines;
        if (name == std::string("a zero byte"))
            lines[1].insert(0, 1, '\0');
        else
            lines[1].clear();
        const fs::path file = folder(joined(lines, "\r\n"));
        if (lines[1].empty()) {
            std::ofstream out(file, std::ios::binary);
            const std::string piece(1u << 20, '7');
            for (size_t i = 0; i < lines.size(); ++i) {
                for (int k = 0; i == 1 && k < 20; ++k)
                    out << piece;
                out << lines[i] << "\r\n";
            }
        }
        const long long size = static_cast<long long>(fs::file_size(file));
        const Measured m = runMeasured(reader.options, reader.script(file), file.parent_path());
        EXPECT_LE(m.outcome.status, 1) << m.outcome.out.substr(0, 2000);
        EXPECT_NE(m.outcome.out.find(lineSays(reader, 2)), std::string::npos) << m.outcome.out.substr(0, 2000);
        const size_t named = longestLineWith(m.outcome.out, file.string());
        EXPECT_GT(named, 0u) << m.outcome.out.substr(0, 2000);
        EXPECT_LT(named, 1000u);
        EXPECT_LT(m.outcome.out.size(), 100000u);
        EXPECT_EQ(m.outcome.out.find(reader.whole.empty() ? "\x01" : reader.whole), std::string::npos);
        // A run's own peak varies by some pages: a megabyte is left for it.
        EXPECT_LT(m.peak - whole.peak, 3 * size + (1 << 20))
            << "peak " << m.peak << " bytes, a whole read of the small file " << whole.peak;
    }
}

// A note said per line stops after a few, and says how many more there were:
// a file of millions of such lines does not bury the command line.
TEST(EveryReaderNotes, NotesPerLineStopAfterAFewAndCountTheRest)
{
    const fs::path dir = freshFolder(vantor::test::outputDir() / "every_reader" / "notes");
    std::vector<std::string> triangles = da58Lines();
    for (int i = 0; i < 30; ++i)
        triangles.push_back("58" + field(1, 7) + field(100 + i, 11) + field(1, 10) + field(2, 10) + field(5, 10));
    std::ofstream(dir / "surface.d45", std::ios::binary) << joined(da45Lines(), "\r\n");
    std::ofstream(dir / "surface.d58", std::ios::binary) << joined(triangles, "\r\n");
    const auto r = run("--load CIV_REB --lenient",
                       "CIV_REB045IMPORT\n[dialog 211]\nset 201 " + (dir / "surface.d45").string() + "\nset 213 " +
                           (dir / "surface.d58").string() + "\nclick 1\nLIST\n",
                       dir);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(vantor::test::occurrences(r.out, "repeats triangle"), 20u) << r.out;
    EXPECT_NE(r.out.find("10 more such notes are not shown."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Points = 5  Triangles = 4"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Readers, EveryReader, ::testing::ValuesIn(readers()),
                         [](const ::testing::TestParamInfo<Reader>& info) { return info.param.name; });

}  // namespace
