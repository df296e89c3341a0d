// What the exchange does to files a user already has, through vantor: an
// export that finds nothing leaves its file alone, files written as a set
// are replaced together or not at all, and an import names the file it
// cannot take and why.

#include <cstdlib>
#include <filesystem>
#include <string>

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

std::string GridPoints()
{
    std::string text;
    for (int row = 0; row < kGridSide; ++row)
        for (int column = 0; column < kGridSide; ++column) {
            const int number = row * kGridSide + column + 1;
            text += "45" + Right(std::to_string(number), 7) + Right(Millimetres(2500000.0 + 10 * column), 11) +
                    Right(Millimetres(5600000.0 + 10 * row), 10) + Right(Millimetres(100.0 + row + column), 10) +
                    "\r\n";
        }
    return text;
}

std::string GridTriangles()
{
    std::string text;
    int number = 0;
    auto add = [&](int a, int b, int c) {
        text += "58     K1" + Right(std::to_string(++number), 11) + Right(std::to_string(a), 10) +
                Right(std::to_string(b), 10) + Right(std::to_string(c), 10) + "\r\n";
    };
    for (int row = 0; row < kGridSide - 1; ++row)
        for (int column = 0; column < kGridSide - 1; ++column) {
            const int p = row * kGridSide + column + 1;
            add(p, p + 1, p + kGridSide + 1);
            add(p, p + kGridSide + 1, p + kGridSide);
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
        {"CIV_REB050IMPORT", binary, "Error opening file " + binary.string() + " or no data in the file."},
        {"CIV_REB040IMPORT", folder, "Error opening file " + folder.string() + " or no data in the file."},
        {"CIV_REB050IMPORT", longLine, "Error opening file " + longLine.string() + " or no data in the file."},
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

}  // namespace
}  // namespace civreb::test
