// What the exchange does to files a user already has, through vantor: an
// export that finds nothing leaves its file alone, files written as a set
// are replaced together or not at all, and an import names the file it
// cannot take and why.

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "fault_injection.h"
#include "reb_fixture.h"
#include "reference_axis.h"
#include "run_vantor.h"

namespace civreb::test {
namespace {

using vantor::test::has;

std::string Right(const std::string& text, size_t width)
{
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

std::string Millimetres(double value) { return std::to_string(std::llround(value * 1000.0)); }

// An 8 x 8 grid of points 10 m apart at national-grid coordinates, and its
// 98 triangles as horizon K1: more bytes of triangles than of points, and
// enough of both that a file-size limit between them leaves room for the
// run's transcript, which the same limit binds.
constexpr int kGridSide = 8;

std::string GridPoints(int side = kGridSide, double east = 2500000.0, double north = 5600000.0)
{
    std::string text;
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column) {
            const int number = row * side + column + 1;
            text += "45" + Right(std::to_string(number), 7) + Right(Millimetres(east + 10 * column), 11) +
                    Right(Millimetres(north + 10 * row), 10) + Right(Millimetres(100.0 + row + column), 10) +
                    "\r\n";
        }
    return text;
}

std::string GridTriangles(int side = kGridSide, const std::string& horizon = "K1")
{
    std::string text;
    int number = 0;
    auto add = [&](int a, int b, int c) {
        text += "58" + Right(horizon, 7) + Right(std::to_string(++number), 11) + Right(std::to_string(a), 10) +
                Right(std::to_string(b), 10) + Right(std::to_string(c), 10) + "\r\n";
    };
    for (int row = 0; row < side - 1; ++row)
        for (int column = 0; column < side - 1; ++column) {
            const int p = row * side + column + 1;
            add(p, p + 1, p + side + 1);
            add(p, p + side + 1, p + side);
        }
    return text;
}

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// The surface export of K1 into two files, each already there and confirmed.
std::string SurfaceExport(const std::filesystem::path& da45, const std::filesystem::path& da58, bool confirm)
{
    return std::string("CIV_REB058EXPORT\n") + (confirm ? "[message ok]\n[message ok]\n" : "") +
           "[dialog 213]\nselect 209 K1\nset 201 " + da45.string() + "\nset 213 " + da58.string() + "\nclick 1\n";
}

// DA45 and DA58 of one surface are one export: a disk that fills up at
// the second file leaves both old files, names the one that failed, and
// the next export replaces both.
TEST(RebExportFiles, ADiskFullAtTheSecondSurfaceFileLeavesBothOldFiles)
{
    const auto dir = TestFolder();
    const auto points = WriteFile(dir / "grid.d45", GridPoints());
    const auto triangles = WriteFile(dir / "grid.d58", GridTriangles());
    const auto da45 = dir / "out.d45", da58 = dir / "out.d58", drawing = dir / "grid.dxf";
    std::filesystem::remove(da45);
    std::filesystem::remove(da58);
    const std::string made = "CIV_REB045IMPORT\n[dialog 211]\nset 201 " + points.string() + "\nset 213 " +
                             triangles.string() + "\nclick 1\n" + SurfaceExport(da45, da58, false);
    const auto first =
        vantor::test::runVantorWithScript("--load CIV_REB --save " + Quoted(drawing), made, dir);
    ASSERT_EQ(first.status, 0) << first.out;
    const std::string newPoints = ReadFileText(da45), newTriangles = ReadFileText(da58);
    ASSERT_LT(newPoints.size(), newTriangles.size()) << first.out;

    const std::string oldPoints = "old points\r\n", oldTriangles = "old triangles\r\n";
    WriteFile(da45, oldPoints);
    WriteFile(da58, oldTriangles);
    const auto script = vantor::test::currentTestFile(dir, ".scr", SurfaceExport(da45, da58, true) + "[message ok]\n");
    const auto log = dir / "limited.txt";
    // Room for the new DA45 but not for the new DA58.
    const rlim_t limit = (newPoints.size() + newTriangles.size()) / 2;
    const int status = vantor::test::runWithFileSizeLimit(limit, [&] {
        const std::string command = std::string(VANTOR_BINARY_DIR) + "/bin/vantor --open " + Quoted(drawing) +
                                    " --load CIV_REB " + Quoted(script) + " > " + Quoted(log) + " 2>&1";
        return WEXITSTATUS(std::system(command.c_str()));
    });
    const std::string out = ReadFileText(log);
    EXPECT_EQ(status, 0) << out;
    EXPECT_TRUE(has(out, da58.string())) << "the file that failed is named\n" << out;
    EXPECT_TRUE(has(out, "File too large")) << out;
    EXPECT_EQ(ReadFileText(da45), oldPoints) << "the old pair stays a pair";
    EXPECT_EQ(ReadFileText(da58), oldTriangles);
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().string().find("out.d45."), std::string::npos) << "no work file left: " << entry.path();

    const auto again = vantor::test::runVantorWithScript("--open " + Quoted(drawing) + " --load CIV_REB",
                                                         SurfaceExport(da45, da58, true), dir);
    EXPECT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(ReadFileText(da45), newPoints);
    EXPECT_EQ(ReadFileText(da58), newTriangles);
}

// An alignment without elements gives nothing to write: the file the
// export was to replace keeps every byte.
TEST(RebExportFiles, AKA40ExportThatFindsNothingLeavesTheOldFileWhole)
{
    const auto dir = TestFolder();
    // An axis of one main point: the floating construction leaves its alignment empty.
    const auto point = WriteFile(dir / "point.040",
                                 "04001     0.000   0.000      0.0000    0.000   100.00000    1000.000    2000.000\r\n");
    const Shape shape{"Road", 0.0, {Line(120), Spiral(0, 400, 60), Arc(400, 80), Spiral(400, 0, 60), Line(150)}};
    const std::string old = KA40(shape, MainPoints(shape, 80.0, {2500100.0, 5600200.0}), 0);
    const auto file = WriteFile(dir / "old.040", old);
    const std::string script = "CIV_REB040IMPORT\n[file " + point.string() +
                               "]\n[dialog 200]\nclick 200\nselect 209 *None*\nset 207 Leer\n"
                               "select 215 Floating entities\nclick 1\n"
                               "CIV_REB040EXPORT\n[message ok]\n[dialog 205]\nset 201 " + file.string() +
                               "\nselect 224 Leer\nclick 1\n[message ok]\n";
    const auto r = vantor::test::runVantorWithScript("--load CIV_REB", script, dir);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(has(r.out, "already exists and will be overwritten")) << r.out;
    EXPECT_TRUE(has(r.out, "Leer: No entities found!")) << r.out;
    EXPECT_EQ(ReadFileText(file), old) << r.out;
}

// Files an import cannot take are named with the reason, as every reader
// of the exchange names them; nothing is made.
TEST(RebImportFiles, AFileThatHoldsNoAxisIsNamedWithItsReason)
{
    const auto dir = TestFolder();
    const auto empty = WriteFile(dir / "empty.040", "");
    std::string bytes;
    for (int i = 0; i < 4096; ++i)
        bytes += static_cast<char>((i * 7919 + 13) % 256);
    const auto binary = WriteFile(dir / "binary.050", bytes);
    const auto folder = dir / "folder.040";
    std::filesystem::create_directories(folder);
    const auto longLine = WriteFile(dir / "long.050", std::string(50u << 20, '5'));
    const struct {
        const char* command;
        std::filesystem::path file;
        std::string says;
    } rows[] = {
        {"CIV_REB040IMPORT", empty, "Error opening file " + empty.string() + " or no data in the file."},
        // Its zero bytes are refused at their line.
        {"CIV_REB050IMPORT", binary, "Syntax error in line 2 (file " + binary.string() + ")."},
        {"CIV_REB040IMPORT", folder, "Error opening file: " + folder.string()},
        // A line longer than any record is refused at once, at its line.
        {"CIV_REB050IMPORT", longLine, "Syntax error in line 1 (file " + longLine.string() + ")."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file.string());
        const std::string script = std::string(row.command) + "\n[message ok]\n[dialog 200]\nset 201 " +
                                   row.file.string() + "\nselect 209 *None*\nset 207 Achse\nclick 1\ncancel\nLIST\n";
        const auto r = vantor::test::runVantorWithScript("--load CIV_REB", script, dir);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_TRUE(has(r.out, row.says)) << r.out;
        EXPECT_FALSE(has(r.out, "Alignment was not specified")) << r.out;
        EXPECT_FALSE(has(r.out, "AeccDbAlignment")) << r.out;
    }
    std::filesystem::remove(longLine);
}

// Records that would build an axis other than their stations say are
// refused with their line, and nothing of the file is built: a DA50 element
// that ends before it starts, a KA40 main point after the first with a
// length of 0 (left out, or the point repeated).
TEST(RebImportFiles, RecordsOfNoOrNegativeLengthAreASyntaxErrorOfTheirLine)
{
    const auto dir = TestFolder();
    auto da50 = [](double from, double to, double east) {
        return "5001  " + Field(from, 3, 12) + Field(to, 3, 12) + Field(0, 3, 10) + Field(0, 3, 10) +
               Field(east, 3, 10) + Field(2000.0, 3, 10) + BearingField(100.0, 10) + "\r\n";
    };
    auto ka40 = [](double station, double length, double east) {
        return "04001" + Field(station, 3, 10) + Field(length, 3, 8) + Field(0, 4, 12) + Field(0, 3, 9) +
               BearingField(100.0, 12) + Field(east, 3, 12) + Field(2000.0, 3, 12) + "\r\n";
    };
    const struct {
        const char* command;
        const char* name;
        std::string text;
        int line;
    } rows[] = {
        {"CIV_REB050IMPORT", "back.050", da50(1000, 1100, 1000) + da50(1100, 1180, 1100) + da50(1180, 1000, 1180), 3},
        {"CIV_REB040IMPORT", "nolength.040", ka40(500, 0, 1000) + ka40(600, 0, 1100) + ka40(700, 100, 1200), 2},
        {"CIV_REB040IMPORT", "repeated.040", ka40(500, 0, 1000) + ka40(600, 100, 1100) + ka40(600, 0, 1100), 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto file = WriteFile(dir / row.name, row.text);
        const std::string script = std::string(row.command) + "\n[file " + file.string() +
                                   "]\n[dialog 200]\nclick 200\nselect 209 *None*\nset 207 Achse\nclick 1\n"
                                   "[message ok]\nLIST\n";
        const auto r = vantor::test::runVantorWithScript("--load CIV_REB", script, dir);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_TRUE(has(r.out, "Syntax error in line " + std::to_string(row.line) + " (file " + file.string() + ")."))
            << r.out;
        EXPECT_FALSE(has(r.out, "AeccDbAlignment")) << "nothing is built from the file\n" << r.out;
    }
}

// The combined file of a surface, its path set in the dialog, each existing
// file confirmed first.
std::string CombinedExport(const char* surface, const std::filesystem::path& file, int confirms)
{
    std::string script = "CIV_REB058EXPORT\n";
    for (int i = 0; i < confirms; ++i)
        script += "[message ok]\n";
    return script + "[dialog 213]\nselect 209 " + surface + "\nset 214 " + file.string() + "\nclick 1\n";
}

std::string SetExport(const char* surface, const std::filesystem::path& da45, const std::filesystem::path& da58,
                      int confirms)
{
    std::string script = "CIV_REB058EXPORT\n";
    for (int i = 0; i < confirms; ++i)
        script += "[message ok]\n";
    return script + "[dialog 213]\nselect 209 " + surface + "\nset 201 " + da45.string() + "\nset 213 " +
           da58.string() + "\nclick 1\n";
}

// A drawing of two surfaces made from REB files: K1, 8 x 8 points at
// national-grid coordinates, and K2, 6 x 6 points near the origin; and what
// the export writes of each, as the set and as the combined file.
struct TwoSurfaces {
    std::filesystem::path drawing;
    std::string points[2], triangles[2], combined[2];
};

TwoSurfaces MakeTwoSurfaces(const std::filesystem::path& dir)
{
    TwoSurfaces made;
    const auto ref = dir / "reference";
    std::filesystem::remove_all(ref);
    std::filesystem::create_directories(ref);
    WriteFile(ref / "k1.d45", GridPoints());
    WriteFile(ref / "k1.d58", GridTriangles());
    WriteFile(ref / "k2.d45", GridPoints(6, 1000.0, 2000.0));
    WriteFile(ref / "k2.d58", GridTriangles(6, "K2"));
    made.drawing = dir / "surfaces.dxf";
    std::string script;
    for (const char* k : {"k1", "k2"})
        script += "CIV_REB045IMPORT\n[dialog 211]\nset 201 " + (ref / (std::string(k) + ".d45")).string() +
                  "\nset 213 " + (ref / (std::string(k) + ".d58")).string() + "\nclick 1\n";
    script += SetExport("K1", ref / "out1.d45", ref / "out1.d58", 0) + SetExport("K2", ref / "out2.d45", ref / "out2.d58", 0) +
              CombinedExport("K1", ref / "out1.reb", 0) + CombinedExport("K2", ref / "out2.reb", 0);
    const auto r = vantor::test::runVantorWithScript("--load CIV_REB --save " + Quoted(made.drawing), script, dir);
    EXPECT_EQ(r.status, 0) << r.out;
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i + 1);
        made.points[i] = ReadFileText(ref / ("out" + n + ".d45"));
        made.triangles[i] = ReadFileText(ref / ("out" + n + ".d58"));
        made.combined[i] = ReadFileText(ref / ("out" + n + ".reb"));
    }
    EXPECT_NE(made.points[0], made.points[1]);
    EXPECT_TRUE(made.combined[0].starts_with("00\r\n") && made.combined[0].ends_with("99\r\n"));
    return made;
}

std::set<std::string> NamesIn(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// vantor on the two surfaces' drawing with script, as a user that files
// protected against writing hold back (root gives up that power first).
vantor::test::Outcome RunAsUser(const TwoSurfaces& made, const std::filesystem::path& dir, const std::string& script)
{
    const auto file = vantor::test::currentTestFile(dir, ".scr", script);
    const auto r = vantor::test::runUnderFault(vantor::test::Fault::kInThePath, dir, [&] {
        if (::geteuid() == 0 && !vantor::test::dropFilePermissionOverride())
            return 125;
        const auto run = vantor::test::runVantorCommand("--open " + Quoted(made.drawing) + " --load CIV_REB " +
                                                        Quoted(file));
        std::fputs(run.out.c_str(), stdout);
        std::fflush(stdout);
        return run.status;
    });
    return {r.status, r.out};
}

// The surface's files, as a set and as one combined file, onto targets of
// the forms a user has: a link stays a link and the file it names gets the
// export; a file protected against writing is refused with the system's
// reason, as every writer refuses it, and every old file stays as it was.
TEST(RebExportFiles, SurfaceFilesKeepLinksAndRefuseWriteProtectedTargets)
{
    const auto dir = TestFolder();
    const TwoSurfaces made = MakeTwoSurfaces(dir);
    const struct {
        const char* name;
        bool combined;
        bool link;  // else write-protected
    } cases[] = {
        {"the set, its DA45 a link", false, true},
        {"the set, its DA45 write-protected", false, false},
        {"the combined file, a link", true, true},
        {"the combined file, write-protected", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = dir / "out";
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        const auto first = out / (c.combined ? "surface.reb" : "surface.d45"), da58 = out / "surface.d58";
        const auto linked = out / "elsewhere.txt";
        const std::string old = "old contents\r\n";
        if (c.link) {
            WriteFile(linked, old);
            std::filesystem::create_symlink(linked.filename(), first);
        } else {
            WriteFile(first, old);
            ::chmod(first.c_str(), 0444);
        }
        if (!c.combined)
            WriteFile(da58, old);
        const std::string script =
            c.combined ? CombinedExport("K1", first, 1) : SetExport("K1", first, da58, 2);
        const auto before = NamesIn(out);
        const auto r = RunAsUser(made, dir, script);
        EXPECT_EQ(NamesIn(out), before) << "no work file left\n" << r.out;
        if (c.link) {
            EXPECT_EQ(r.status, 0) << r.out;
            EXPECT_TRUE(std::filesystem::is_symlink(first));
            EXPECT_EQ(ReadFileText(linked), c.combined ? made.combined[0] : made.points[0]);
            if (!c.combined) {
                EXPECT_EQ(ReadFileText(da58), made.triangles[0]);
            }
            continue;
        }
        // The error box is left unanswered: the run ends there with status 1.
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_TRUE(has(r.out, first.string() + "\nPermission denied")) << r.out;
        EXPECT_EQ(ReadFileText(first), old);
        if (!c.combined) {
            EXPECT_EQ(ReadFileText(da58), old);
        }
        struct stat st {};
        ASSERT_EQ(::stat(first.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0444u);
    }
}

// One file named for two kinds of records would hold only the last kind
// written: the dialog refuses it, naming both fields and the file, and
// nothing is written.
TEST(RebExportFiles, OneFileForTwoKindsOfRecordsIsRefusedInTheDialog)
{
    const auto dir = TestFolder();
    const TwoSurfaces made = MakeTwoSurfaces(dir);
    const auto out = dir / "out";
    std::filesystem::create_directories(out);
    const auto da45 = out / "surface.d45", da58 = out / "surface.d58", link = out / "link.d58";
    std::filesystem::remove(link);
    std::filesystem::create_symlink(da45.filename(), link);
    const struct {
        const char* name;
        std::filesystem::path points, triangles, lines;
        std::string says;
    } cases[] = {
        {"DA45 and DA58 the same", da45, da45, "", "DA45 and DA58 name the same file: " + da45.string()},
        {"DA58 a link to the DA45", da45, link, "", "DA45 and DA58 name the same file: " + link.string()},
        {"DA49 the same as the DA58", da45, da58, da58, "DA58 and DA49 name the same file: " + da58.string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(da45, "old points\r\n");
        std::filesystem::remove(da58);
        // The error box, then Cancel in the dialog that stays open.
        std::string script = "CIV_REB058EXPORT\n[message ok]\n[dialog 213]\nselect 209 K1\nset 201 " + c.points.string() +
                             "\nset 213 " + c.triangles.string() + "\n";
        if (!c.lines.empty())
            script += "set 207 " + c.lines.string() + "\n";
        script += "click 1\ncancel\n";
        const auto r = vantor::test::runVantorWithScript("--open " + Quoted(made.drawing) + " --load CIV_REB", script, dir);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_TRUE(has(r.out, c.says)) << r.out;
        EXPECT_FALSE(has(r.out, "already exists")) << "nothing is asked, nothing written\n" << r.out;
        EXPECT_EQ(ReadFileText(da45), "old points\r\n");
        EXPECT_FALSE(std::filesystem::exists(da58));
    }
}

// Two runs exporting different surfaces to the same files at the same
// moment, again and again: every run succeeds and what is on disk is wholly
// one run's export, the DA45 beside the DA58 of the same surface and the
// combined file whole, with no work file of either run left.
TEST(RebExportFiles, TwoRunsAtOnceLeaveOneRunsFilesWhole)
{
    const auto dir = TestFolder();
    const TwoSurfaces made = MakeTwoSurfaces(dir);
    const auto out = dir / "out";
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    const auto da45 = out / "s.d45", da58 = out / "s.d58", reb = out / "s.reb";
    for (bool combined : {false, true})
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE(std::string(combined ? "combined" : "set") + ", round " + std::to_string(round));
            for (const auto& f : combined ? std::vector{reb} : std::vector{da45, da58})
                WriteFile(f, "old\r\n");
            std::string command;
            for (const char* surface : {"K1", "K2"}) {
                const std::string script = combined ? CombinedExport(surface, reb, 1) : SetExport(surface, da45, da58, 2);
                const auto file = WriteFile(dir / (std::string(surface) + ".scr"), script);
                command += std::string(VANTOR_BINARY_DIR) + "/bin/vantor --open " + Quoted(made.drawing) +
                           " --load CIV_REB " + Quoted(file) + " > /dev/null 2>&1 || echo failed " + surface + " & ";
            }
            const auto r = vantor::test::runShellCommand("{ " + command + "wait; }");
            EXPECT_EQ(r.out, "");
            if (combined) {
                const std::string written = ReadFileText(reb);
                EXPECT_TRUE(written == made.combined[0] || written == made.combined[1]) << written.substr(0, 200);
                EXPECT_EQ(NamesIn(out), (std::set<std::string>{"s.reb", "s.d45", "s.d58"}));
            } else {
                const std::string points = ReadFileText(da45), triangles = ReadFileText(da58);
                const bool first = points == made.points[0] && triangles == made.triangles[0];
                const bool second = points == made.points[1] && triangles == made.triangles[1];
                EXPECT_TRUE(first || second) << points.substr(0, 100) << triangles.substr(0, 100);
                EXPECT_EQ(NamesIn(out), (std::set<std::string>{"s.d45", "s.d58"}));
            }
        }
}

// SIGTERM or SIGKILL at each rename of an export, through vantor as a
// batch driver sees it. SIGTERM waits for the set's commit to end: the run
// ends with status 130, the files on disk are wholly the old set or wholly
// the new one and the message names each file saved (else "nothing saved"),
// with no work file left. After SIGKILL each file is whole, old or new, and
// the next export leaves nothing of the killed run beside them.
TEST(RebExportFiles, AnInterruptionAtEachRenameLeavesEveryFileWholeAndNamesWhatIsOnDisk)
{
    const auto dir = TestFolder();
    const TwoSurfaces made = MakeTwoSurfaces(dir);
    const auto out = dir / "out";
    const auto da45 = out / "s.d45", da58 = out / "s.d58", reb = out / "s.reb";
    const struct {
        const char* name;
        bool combined;
        const char* signal;
        const char* at;
    } cases[] = {
        {"set, SIGTERM before", false, "TERM", "before"}, {"set, SIGTERM after", false, "TERM", "after"},
        {"set, SIGKILL before", false, "KILL", "before"}, {"set, SIGKILL after", false, "KILL", "after"},
        {"combined, SIGTERM before", true, "TERM", "before"}, {"combined, SIGTERM after", true, "TERM", "after"},
        {"combined, SIGKILL after", true, "KILL", "after"},
    };
    for (const auto& c : cases) {
        const std::vector<std::filesystem::path> files = c.combined ? std::vector{reb} : std::vector{da45, da58};
        const std::vector<std::string> fresh =
            c.combined ? std::vector{made.combined[0]} : std::vector{made.points[0], made.triangles[0]};
        const std::string script = c.combined ? CombinedExport("K1", reb, 1) : SetExport("K1", da45, da58, 2);
        const auto scriptFile = WriteFile(dir / "export.scr", script);
        const std::string run = std::string(VANTOR_BINARY_DIR) + "/bin/vantor --open " + Quoted(made.drawing) +
                                " --load CIV_REB " + Quoted(scriptFile) + " 2>&1";
        bool reached = false;  // a rename of that number came
        for (int rename = 1; rename < 12 && !reached; ++rename) {
            SCOPED_TRACE(std::string(c.name) + " of rename " + std::to_string(rename));
            std::filesystem::remove_all(out);
            std::filesystem::create_directories(out);
            for (const auto& f : files)
                WriteFile(f, "old " + f.filename().string() + "\r\n");
            const auto r = vantor::test::runShellCommand(
                "LD_PRELOAD=" + std::string(VANTOR_INTERRUPT_AT_RENAME) + " VANTOR_TERM_RENAME=" + std::to_string(rename) +
                " VANTOR_TERM_AT=" + c.at + " VANTOR_TERM_SIGNAL=" + c.signal +
                " ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0 " + run);
            if (r.status == 0) {
                reached = true;  // the export has fewer renames
                continue;
            }
            int newOnes = 0;
            for (size_t i = 0; i < files.size(); ++i) {
                const std::string onDisk = ReadFileText(files[i]);
                const bool isNew = onDisk == fresh[i];
                EXPECT_TRUE(isNew || onDisk == "old " + files[i].filename().string() + "\r\n") << files[i];
                newOnes += isNew;
            }
            if (std::string(c.signal) == "KILL") {
                EXPECT_NE(r.status, 130) << r.out;
                const auto again = vantor::test::runVantorCommand("--open " + Quoted(made.drawing) + " --load CIV_REB " +
                                                                  Quoted(scriptFile));
                EXPECT_EQ(again.status, 0) << again.out;
                std::set<std::string> names;
                for (const auto& f : files)
                    names.insert(f.filename().string());
                EXPECT_EQ(NamesIn(out), names) << "the killed run's files are gone";
                continue;
            }
            EXPECT_EQ(r.status, 130) << r.out;
            EXPECT_TRUE(newOnes == 0 || newOnes == static_cast<int>(files.size())) << "the set is one run's";
            std::string saved = "interrupted; nothing saved";
            if (newOnes > 0) {
                saved = "interrupted; " + files[0].string();
                for (size_t i = 1; i < files.size(); ++i)
                    saved += ", " + files[i].string();
                saved += files.size() == 1 ? " was saved before the interruption" : " were saved before the interruption";
            }
            EXPECT_TRUE(has(r.out, saved)) << r.out;
            std::set<std::string> names;
            for (const auto& f : files)
                names.insert(f.filename().string());
            EXPECT_EQ(NamesIn(out), names) << "no work file left";
        }
        EXPECT_TRUE(reached) << c.name << ": the export ended under every rename";
    }
}

}  // namespace
}  // namespace civreb::test
