// The prism commands from a vantor script: dialogs answered, report, labels
// and zero line in the saved drawing.

#include <cmath>
#include <sstream>

#include "reb_fixture.h"
#include "run_vantor.h"

namespace civreb::test {
namespace {

// A 4 x 4 grid of 10 m cells as a point file: number, x, y, z.
template <class Height>
std::string GridPoints(Height height)
{
    // Writes 16 points row by row, numbered from 1: row 1, column 2 gives number 7 at x = 1020, y
    // = 2010. The height function sees the same coordinates that are written, so a surface can be
    // given as a formula.
    std::ostringstream out;
    out.precision(10);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const double x = 1000.0 + 10.0 * c, y = 2000.0 + 10.0 * r;
            out << r * 4 + c + 1 << ' ' << x << ' ' << y << ' ' << height(x, y) << "\n";
        }
    return out.str();
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    // The search resumes one character after the last hit, so matches that share a line break are
    // both counted.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(PrismScript, BetweenSurfacesAndFromRebFilesWithTheirDialogsAnswered)
{
    const auto dir = TestFolder();
    const auto upper = WriteFile(dir / "gelaende.txt",
                                 GridPoints([](double x, double) { return 10.0 + 0.1 * (x - 1000.0); }));
    // The upper plane climbs from 10 to 13 m along x and this one from 9.7 to 12.1 m along y. The
    // upper is 3.3 m higher at (1030, 2000) and 2.1 m lower at (1000, 2030), so the surfaces
    // intersect and there is cut, fill and a zero line.
    const auto lower = WriteFile(dir / "planum.txt",
                                 GridPoints([](double, double y) { return 9.7 + 0.08 * (y - 2000.0); }));
    // Takes no part in the volumes. It only has to survive the commands under its short name.
    const auto flat = WriteFile(dir / "aa.txt", GridPoints([](double, double) { return 0.0; }));
    const auto da45 = WriteFile(dir / "gel.d45",
                                "45      1    1000000   2000000     10000\r\n"
                                "45      2    1010000   2000000     11000\r\n"
                                "45      3    1010000   2010000     12000\r\n"
                                "45      4    1000000   2010000     13000\r\n"
                                "45      5    1000000   2000000      8000\r\n"
                                "45      6    1010000   2000000      8000\r\n"
                                "45      7    1010000   2010000      8000\r\n"
                                "45      8    1000000   2010000      8000\r\n");
    const auto da58 = WriteFile(dir / "gel.d58",
                                "58      1          1         1         2         4         3\r\n"
                                "58      2          3         5         6         8\r\n"
                                "58      2          4         6         7         8\r\n");
    // The same records in one file between a 00 and a 99 line, so its report can be compared with
    // that of the two separate files.
    const auto combined = WriteFile(dir / "gel.10d", "00\r\n" + ReadFileText(da45) + ReadFileText(da58) + "99\r\n");
    const auto report1 = dir / "between.txt", report2 = dir / "reb.txt", report3 = dir / "reb1.txt";
    // A report left by an earlier run could otherwise pass for the result of this one.
    for (const auto& report : {report1, report2, report3})
        std::filesystem::remove(report);
    const std::string dxf = vantor::test::outputPath("prism_script.dxf");
    const std::string surfaces = "CIVSURFACE\nGelaende\n" + upper.string() + "\nCIVSURFACE\nPlanum\n" +
                                 lower.string() + "\nCIVSURFACE\nAA\n" + flat.string() + "\n";
    // Each block answers one dialog by control number, in the order the dialogs appear. Dialog 216
    // opens from within 214, so 214 has a second block afterwards. The layer names Punkte and
    // Nulllinie typed here are looked up in the drawing at the end.
    const std::string volumes1 = "CIV_VOLUMES1\n"
                                 "[dialog 214]\n"
                                 "set 201 " + report1.string() + "\n"
                                 "select 209 Gelaende\ncheck 223 1\n"
                                 "click 220\n"
                                 "click 203\n"
                                 "[dialog 216]\ncheck 228 1\ncheck 229 1\ncheck 230 1\nset 212 Punkte\nclick 1\n"
                                 "#20\n"  // Planum
                                 "[dialog 214]\ncheck 247 1\nset 246 Nulllinie\nclick 1\n";
    // Control numbers hold only within their dialog: 201 took the report path in dialog 214 but
    // takes the DA45 file here. The command runs twice, first with separate files and then with
    // the combined one.
    const std::string volumes2 = "CIV_VOLUMES2\n"
                                 "[dialog 215]\n"
                                 "set 214 " + report2.string() + "\n"
                                 "set 201 " + da45.string() + "\n"
                                 "set 204 " + da58.string() + "\n"
                                 "click 1\n"
                                 "CIV_VOLUMES2\n"
                                 "[dialog 215]\n"
                                 "set 214 " + report3.string() + "\n"
                                 "set 220 " + combined.string() + "\n"
                                 "click 1\n";
    // The first command runs twice on the same surfaces, so the saved drawing shows whether a
    // repeat replaces its labels or doubles them. The message answer has to stand between that
    // rerun and the REB commands, because answers are given in sequence.
    const auto r = vantor::test::runVantorWithScript("--load CIV_REB --save " + dxf,
                                                     surfaces + volumes1 + volumes1 + "[message ok]\n" + volumes2, dir);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(vantor::test::has(r.out, "unanswered")) << r.out;
    const std::string between = ReadFileText(report1);
    EXPECT_NE(between.find("MASSEN UND OBERFLAECHEN AUS PRISMEN"), std::string::npos) << r.out;
    // Each surface has 18 triangles, so counting on through the second one would reach 36.
    EXPECT_NE(between.find("Dreieck 36\r\n"), std::string::npos) << "numbering ran into the lower surface";
    // The results line: mass, fill and cut; the volume surface agrees.
    std::istringstream results(between.substr(between.rfind("Planum") + 6));
    double base1, base2, difference, mass, fill, cut;
    ASSERT_TRUE(results >> base1 >> base2 >> difference >> mass >> fill >> cut) << between;
    // Two figures printed to the millimetre differ from the mass by one
    // rounding step at most.
    EXPECT_NEAR(mass, cut - fill, 1e-3 + 1e-9 * std::fabs(mass));
    // Around (1000, 2030) the upper surface lies below the lower one, so fill cannot be zero.
    EXPECT_GT(fill, 0.0);
    const std::string reb = ReadFileText(report2);
    // No DA59 file was given, so the report has to contain the default position between the two
    // horizons.
    EXPECT_NE(reb.find("12A"), std::string::npos) << reb;
    EXPECT_EQ(ReadFileText(report3), reb) << "one file gives the same report as two";
    const std::string drawing = ReadFileText(dxf);
    // The upper surface's labels: 16 points, 18 triangles, 33 sides, once
    // after the rerun.
    EXPECT_EQ(Count(drawing, "\nTEXT\n"), 67u);
    EXPECT_GT(Count(drawing, "\nSURFACE_NAME"), 0u);
    EXPECT_GT(Count(drawing, "\nLINE\n"), 0u);
    // The line breaks on both sides make this match the whole name, so a longer name starting with
    // AA cannot satisfy it.
    EXPECT_TRUE(vantor::test::has(drawing, "\nAA\n")) << "a user's surface of a temporary name stays";
    EXPECT_GT(Count(drawing, "\nNulllinie"), 0u) << "zero line on its new layer";
    EXPECT_GT(Count(drawing, "\nPunkte"), 0u) << "point labels on their layer";
    EXPECT_FALSE(vantor::test::has(drawing, "AA_BB")) << "no temporary surface left";
    EXPECT_TRUE(vantor::test::has(drawing, "\n1-(1)\n")) << "the rerun's horizon surface takes a free name";
}

}  // namespace
}  // namespace civreb::test
