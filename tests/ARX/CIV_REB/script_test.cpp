#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "reb/alignment_records.h"
#include "reb/grade_records.h"
#include "reb_fixture.h"
#include "reference_axis.h"
#include "run_vantor.h"

namespace civreb::test {
namespace {

TEST(RebScript, GradeLineImportedAndExportedFromAVantorScript)
{
    const auto dir = TestFolder();
    const auto in = WriteFile(dir / "in.021",
                              "021 1     0.000 100.000\r\n"
                              "021 1   200.000 104.000  3000.000\r\n"
                              "021 1   500.000 103.000\r\n");
    const auto out = dir / "out.021";
    std::filesystem::remove(out);
    const std::string script = "CIVALIGN\nAchse\n\n1000,2000\n0\n0\nL 500\n"
                               "CIV_REB021IMPORT\n"
                               "[dialog 204]\nset 201 " + in.string() +
                               "\nselect 211 Achse\nset 212 Ansicht\nset 213 Gradiente\nclick 1\n"
                               "2000,1000\n"
                               "CIV_REB021EXPORT\n"
                               "[dialog 207]\nset 201 " + out.string() +
                               "\nselect 212 Gradiente\nclick 1\n";
    const auto r = vantor::test::runVantorWithScript("--load CIV_REB", script, dir);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(vantor::test::has(r.out, "Could not load resource")) << r.out;
    reb::VertexArray original, exported;
    ASSERT_EQ(reb::ReadKA21(in.wstring().c_str(), original), 3);
    ASSERT_EQ(reb::ReadKA21(out.wstring().c_str(), exported), 3) << r.out;
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(exported[i]->station, original[i]->station, 0.0011) << i;
        EXPECT_NEAR(exported[i]->elevation, original[i]->elevation, 0.0011) << i;
        EXPECT_NEAR(exported[i]->curve, original[i]->curve, 0.0011) << i;
    }
    reb::DeleteRecords(original);
    reb::DeleteRecords(exported);
}

TEST(RebScript, AlignmentExportedAsDA50AndImportedAgainFromAVantorScript)
{
    const auto dir = TestFolder();
    const auto file = dir / "axis.050";
    std::filesystem::remove(file);
    const std::string script = "CIVALIGN\nAchse\nNord\n1000,2000\n90\n500\n"
                               "L 100, S 0 -250 60, A -250 40, S -250 0 60, L 80\n"
                               "CIV_REB050EXPORT\n"
                               "[dialog 205]\nset 201 " + file.string() +
                               "\nselect 224 Achse\nclick 220\nclick 1\n"
                               "[dialog 236]\nset 213 n1\nclick 1\n"
                               "CIV_REB050IMPORT\n"
                               "[file " + file.string() + "]\n[dialog 200]\nclick 200\n"
                               "select 209 Nord\nset 207 Kopie\nselect 215 PI\nclick 1\n"
                               "LIST\n";
    const auto r = vantor::test::runVantorWithScript("--load CIV_REB", script, dir);
    EXPECT_EQ(r.status, 0) << r.out;
    reb::AxisArray axes;
    EXPECT_EQ(reb::ReadDA50Elements(file.wstring().c_str(), axes), 5) << r.out;
    ASSERT_EQ(axes.GetSize(), 1);
    EXPECT_EQ(axes[0]->code, L"N1");
    EXPECT_NEAR(axes[0]->station, 500.0, 1e-9);
    reb::DeleteAxes(axes);
    // LIST shows the original and its copy.
    size_t alignments = 0;
    for (size_t at = r.out.find("AeccDbAlignment"); at != std::string::npos;
         at = r.out.find("AeccDbAlignment", at + 1))
        ++alignments;
    EXPECT_EQ(alignments, 2u) << r.out;
    EXPECT_FALSE(vantor::test::has(r.out, "was not imported")) << r.out;
}

// A road with a crest and a sag at survey coordinates goes out as KA40 and
// KA21 and comes back into a new drawing in either draw mode: the grade line
// keeps every vertex, its last station and its curves.
TEST(RebScript, AxisAndGradeLineWithCrestAndSagComeBackWhole)
{
    const auto dir = TestFolder();
    const auto axisFile = dir / "axis.040";
    const auto gradeFile = dir / "grade.021";
    std::filesystem::remove(axisFile);
    std::filesystem::remove(gradeFile);
    const std::string made =
        "CIVALIGN\nAchse\n\n2500100,5600200\n0\n0\n"
        "L 120, S 0 400 60, A 400 80, S 400 0 60, L 150\n"
        "CIVPROFILE #1D\nGradiente\n0,310\n150,316,120\n330,309,160\n470,312\n\n"
        "CIV_REB040EXPORT\n[dialog 205]\nset 201 " + axisFile.string() +
        "\nselect 224 Achse\nclick 220\nclick 1\n[dialog 236]\nset 213 A1\nclick 1\n"
        "CIV_REB021EXPORT\n[dialog 207]\nset 201 " + gradeFile.string() +
        "\nselect 212 Gradiente\nclick 1\n";
    const auto first = vantor::test::runVantorWithScript("--load CIV_REB", made, dir);
    ASSERT_EQ(first.status, 0) << first.out;
    reb::VertexArray original;
    ASSERT_EQ(reb::ReadKA21(gradeFile.wstring().c_str(), original), 4) << first.out;
    EXPECT_NEAR(original[3]->station, 470.0, 1e-9);

    for (const char* mode : {"PI", "Floating entities"}) {
        const auto again = dir / (std::string(mode).substr(0, 2) + ".021");
        std::filesystem::remove(again);
        const std::string script =
            "CIV_REB040IMPORT\n[file " + axisFile.string() +
            "]\n[dialog 200]\nclick 200\nselect 209 *None*\nset 207 Achse\nselect 215 " + mode +
            "\nclick 1\n"
            "CIV_REB021IMPORT\n[dialog 204]\nset 201 " + gradeFile.string() +
            "\nselect 211 Achse\nset 212 Ansicht\nset 213 Gradiente\nclick 1\n2500000,5590000\n"
            "CIV_REB021EXPORT\n[dialog 207]\nset 201 " + again.string() +
            "\nselect 212 Gradiente\nclick 1\nLIST\n";
        const auto r = vantor::test::runVantorWithScript("--load CIV_REB", script, dir);
        EXPECT_EQ(r.status, 0) << mode << r.out;
        EXPECT_TRUE(vantor::test::has(r.out, "PVIs = 4")) << mode << r.out;
        EXPECT_FALSE(vantor::test::has(r.out, "could not be added")) << mode << r.out;
        reb::VertexArray back;
        ASSERT_EQ(reb::ReadKA21(again.wstring().c_str(), back), 4) << mode << r.out;
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(back[i]->station, original[i]->station, 1e-3) << mode << i;
            EXPECT_NEAR(back[i]->elevation, original[i]->elevation, 1e-3) << mode << i;
            EXPECT_NEAR(back[i]->curve, original[i]->curve, 1e-3 * original[i]->curve + 1e-3)
                << mode << i;
        }
        reb::DeleteRecords(back);
    }
    reb::DeleteRecords(original);
}

// A vertical curve on a nearly straight grade has a radius of 1e8: too wide
// for its 12 columns, it is written as none and named by its station.
TEST(RebScript, ACurveOnANearlyStraightGradeIsWrittenAsNoneAndNamed)
{
    const auto dir = TestFolder();
    const auto file = dir / "flat.021";
    std::filesystem::remove(file);
    const std::string script =
        "CIVALIGN\nAchse\n\n2500100,5600200\n0\n0\nL 300\n"
        "CIVPROFILE #1D\nGradiente\n0,310\n150,316,100\n300,322.00015\n\n"
        "CIV_REB021EXPORT\n[dialog 207]\nset 201 " + file.string() +
        "\nselect 212 Gradiente\nclick 1\n";
    const auto r = vantor::test::runVantorWithScript("--load CIV_REB", script, dir);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(vantor::test::has(r.out, "The vertical curve at station 0+150.000 is too flat"))
        << r.out;
    reb::VertexArray written;
    ASSERT_EQ(reb::ReadKA21(file.wstring().c_str(), written), 3) << r.out;
    EXPECT_EQ(written[1]->curve, 0.0);
    reb::DeleteRecords(written);
}

// The axis's main points in order, a point within a millimetre of the one
// before counted once (a spiral-spiral apex may come back with an arc of
// no length between them).
std::vector<std::pair<double, double>> MainPoints(const std::filesystem::path& file, bool ka40)
{
    reb::AxisArray axes;
    const int read = ka40 ? reb::ReadKA40(file.wstring().c_str(), axes)
                          : reb::ReadDA50Elements(file.wstring().c_str(), axes);
    std::vector<std::pair<double, double>> points;
    auto add = [&](double x, double y) {
        if (points.empty() || std::hypot(x - points.back().first, y - points.back().second) > 1e-3)
            points.emplace_back(x, y);
    };
    if (read > 0 && axes.GetSize() == 1) {
        const reb::ElementArray& e = axes[0]->elements;
        for (INT_PTR i = 0; i < e.GetSize(); ++i)
            add(e[i]->startX, e[i]->startY);
        if (e.GetSize() > 0)
            add(e[e.GetSize() - 1]->endX, e[e.GetSize() - 1]->endY);
    }
    reb::DeleteAxes(axes);
    return points;
}

// An axis turned through the four quadrants, and just beside them, at
// national-grid coordinates: exported as KA40 and DA50, imported in both draw
// modes and exported again, its main points come back within a millimetre.
TEST(RebScript, TurnedAxesComeBackInBothDrawModesFromBothRecordTypes)
{
    const char* const road = "L 100, S 0 -250 60, A -250 40, S -250 0 60, L 80";
    const char* const apex = "L 40, S 0 150 45, S 150 0 45, L 40";
    const struct {
        const char* elements;
        double bearing;  // gon, clockwise from north
    } cases[] = {
        {road, 0.0},   {road, 0.0001},  {road, 399.9999}, {road, 100.0},    {road, 100.0001},
        {road, 200.0}, {road, 199.9999}, {road, 300.0},   {road, 300.0001}, {apex, 0.0},
        {apex, 200.0001},
    };
    const auto dir = TestFolder();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.elements) + " at " + std::to_string(c.bearing) + " gon");
        // CIVALIGN takes degrees counter-clockwise from east.
        char degrees[32];
        std::snprintf(degrees, sizeof degrees, "%.9f", std::fmod(90.0 - 0.9 * c.bearing + 360.0, 360.0));
        const auto ka40 = dir / "axis.040";
        const auto da50 = dir / "axis.050";
        std::filesystem::remove(ka40);
        std::filesystem::remove(da50);
        std::string script = "CIVALIGN\nAchse\n\n3445000,5539000\n" + std::string(degrees) + "\n0\n" +
                             c.elements + "\n" + ExportCommand("CIV_REB040EXPORT", ka40, "Achse", "A1") +
                             ExportCommand("CIV_REB050EXPORT", da50, "Achse", "A1");
        struct Import {
            std::filesystem::path from;
            const char* command;
            const char* mode;
            std::string name;
        };
        std::vector<Import> imports;
        for (const auto& [from, command] :
             {std::pair{ka40, "CIV_REB040IMPORT"}, std::pair{da50, "CIV_REB050IMPORT"}})
            for (const char* mode : {"PI", "Floating entities"})
                imports.push_back({from, command, mode,
                                   std::string(command).substr(7, 3) + std::string(mode).substr(0, 2)});
        for (const Import& i : imports) {
            std::filesystem::remove(dir / (i.name + ".040"));
            script += std::string(i.command) + "\n[file " + i.from.string() +
                      "]\n[dialog 200]\nclick 200\nselect 209 *None*\nset 207 " + i.name +
                      "\nselect 215 " + i.mode + "\nclick 1\n" +
                      ExportCommand("CIV_REB040EXPORT", dir / (i.name + ".040"), i.name, "B1");
        }
        const auto r = vantor::test::runVantorWithScript("--load CIV_REB", script, dir);
        ASSERT_EQ(r.status, 0) << r.out;
        for (const char* fault : {"imported in part", "not imported", "Error creating vertex", "shrunk"})
            EXPECT_FALSE(vantor::test::has(r.out, fault)) << r.out;
        const auto original = MainPoints(ka40, true);
        ASSERT_GE(original.size(), 4u) << r.out;
        EXPECT_NEAR(original[0].first, 3445000.0, 1e-3);
        EXPECT_NEAR(original[0].second, 5539000.0, 1e-3);
        auto expectOriginal = [&](const std::vector<std::pair<double, double>>& back) {
            // Both files hold millimetres: one unit of the last digit apart.
            ASSERT_EQ(back.size(), original.size()) << r.out;
            for (size_t k = 0; k < back.size(); ++k) {
                EXPECT_NEAR(back[k].first, original[k].first, 1.000001e-3) << k;
                EXPECT_NEAR(back[k].second, original[k].second, 1.000001e-3) << k;
            }
        };
        expectOriginal(MainPoints(da50, false));
        for (const Import& i : imports) {
            SCOPED_TRACE(i.name);
            expectOriginal(MainPoints(dir / (i.name + ".040"), true));
        }
    }
}

// An axis whose last element is a spiral to a radius, turning either way,
// near the origin and at an 8-digit easting: in PI mode every element is
// drawn and the axis goes out again as its file was, never "imported in
// part". Where the PI construction cannot hold the axis (a spiral ending it
// after a straight), a note says it was drawn with floating entities.
TEST(RebScript, AxesEndingInASpiralToARadiusComeBackWholeInPiMode)
{
    const struct {
        const char* elements;
        bool note;  // drawn with floating entities after a note
    } axes[] = {
        {"L 100, S 0 300 50, A 300 40, S 300 0 50, S 0 -250 60", false},
        {"L 100, S 0 -300 50, A -300 40, S -300 0 50, S 0 250 60", false},
        {"L 100, A 300 40, S 0 -250 60", false},
        {"L 100, A -300 40, S 0 250 60", false},
        {"L 100, S 0 250 60", true},
        {"L 100, S 0 -250 60", true},
    };
    // CIVALIGN's start point and direction (degrees counter-clockwise from east).
    const char* const places[] = {"0,0\n90", "32500000,5600000\n0"};
    const auto dir = TestFolder();
    for (const auto& axis : axes)
        for (const char* place : places) {
            SCOPED_TRACE(std::string(axis.elements) + " at " + place);
            const auto file = dir / "axis.040";
            const auto back = dir / "back.040";
            std::filesystem::remove(file);
            std::filesystem::remove(back);
            const std::string script =
                "CIVALIGN\nAchse\n\n" + std::string(place) + "\n0\n" + axis.elements + "\n" +
                ExportCommand("CIV_REB040EXPORT", file, "Achse", "A1") + "CIV_REB040IMPORT\n[file " +
                file.string() + "]\n[dialog 200]\nclick 200\nselect 209 *None*\nset 207 P5\nselect 215 PI\nclick 1\n" +
                ExportCommand("CIV_REB040EXPORT", back, "P5", "A1");
            const auto r = vantor::test::runVantorWithScript("--load CIV_REB", script, dir);
            ASSERT_EQ(r.status, 0) << r.out;
            for (const char* fault :
                 {"imported in part", "could not be drawn", "not imported", "Error creating vertex"})
                EXPECT_FALSE(vantor::test::has(r.out, fault)) << r.out;
            EXPECT_EQ(vantor::test::has(r.out, "it is drawn with floating entities instead"), axis.note) << r.out;
            // A record of the start, then one per element.
            const std::string elements = axis.elements, written = ReadFileText(file);
            EXPECT_EQ(std::count(written.begin(), written.end(), '\n'),
                      std::count(elements.begin(), elements.end(), ',') + 2)
                << written;
            EXPECT_EQ(ReadFileText(back), written);
        }
}


// The README's example of dialog blocks, taken from the README as printed
// and run in a folder that holds its file.
TEST(RebScript, ReadmeExampleRunsAsPrinted)
{
    std::ifstream readme(std::filesystem::path(VANTOR_SOURCE_DIR) / "README.md", std::ios::binary);
    std::string script, line;
    bool inside = false;
    while (std::getline(readme, line)) {
        if (!inside && line == "    CIV_REB040IMPORT")
            inside = true;
        else if (inside && line.rfind("    ", 0) != 0)
            break;
        if (inside)
            script += line.substr(4) + "\n";
    }
    ASSERT_NE(script, "") << "the README has no CIV_REB040IMPORT example";
    const auto dir = TestFolder();
    const Shape shape{"Road", 500.0, {Line(120), Spiral(0, 400, 60), Arc(400, 80), Spiral(400, 0, 60), Line(150)}};
    const std::vector<MainPoint> points = MainPoints(shape, 37.5, {2500100.0, 5600200.0});
    const auto file = WriteFile(dir / "axis.040", KA40(shape, points, 0));
    const std::string written = ReadFileText(file);
    const auto r = vantor::test::runShellCommand("cd '" + dir.string() + "' && " + VANTOR_BINARY_DIR +
                                                 "/bin/vantor --load CIV_REB " +
                                                 vantor::test::currentTestFile(dir, ".scr", script).string() +
                                                 " 2>&1");
    ASSERT_EQ(r.status, 0) << script << r.out;
    EXPECT_TRUE(vantor::test::has(r.out, "already exists and will be overwritten! [OK/Cancel]: OK")) << r.out;
    // The axis went out again over its file: the same main points.
    EXPECT_NE(ReadFileText(file), written) << "written anew, under the new alignment's code" << r.out;
    const auto back = MainPoints(file, true);
    ASSERT_EQ(back.size(), points.size()) << r.out;
    for (size_t k = 0; k < back.size(); ++k)
        EXPECT_LE(std::hypot(back[k].first - points[k].east, back[k].second - points[k].north), 1e-3) << k;
}

// The lines of a file's text, without their ends.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find("\r\n", at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// Vertical curves that fit exactly (one starting at the grade line's first
// vertex or ending at the last, two meeting end to end) are kept as the file
// gives them: the export writes each line back as filed and nothing is said
// to have shrunk. So is one beside a curve that cannot fit, which is shrunk
// into the room left and named. Curves that overlap by more than the file's
// resolution still shrink.
TEST(RebScript, VerticalCurvesThatFitComeBackAsFiled)
{
    struct Row {
        const char* what;
        const char* file;
        bool kept;
        bool exact;         // written as the export writes: back byte for byte
        int cannotFit = 0;  // the vertex whose curve cannot fit as filed, 0 for none
    };
    const Row rows[] = {
        // R 3000 (27.828 m, tangent 13.914 m) beside the vertex before,
        // 63.100 m back, whose R 4600 takes 46.0 m of its tangent; the curve
        // ends at the last vertex (2 micrometres short of it).
        {"a curve with room beside its neighbour, ending at the last vertex",
         "021 1    991900  369198      000000\r\n"
         "021 1   1191900  373486   460000000\r\n"
         "021 1   1255000  373577   300000000\r\n"
         "021 1   1268914  373468      000000\r\n", true, true},
        // R 3000 (tangent 13.9 m) before and after an R 250,000 whose
        // tangent (1,341 m) no segment holds.
        {"a curve before a neighbour that cannot fit",
         "021 1   1000000  100000      000000\r\n"
         "021 1   1255000  102550   300000000\r\n"
         "021 1   1318123  102596 25000000000\r\n"
         "021 1   1795241   97825      000000\r\n", true, true, 2},
        {"a curve after a neighbour that cannot fit",
         "021 1   1000000   97825      000000\r\n"
         "021 1   1477118  102596 25000000000\r\n"
         "021 1   1540241  102550   300000000\r\n"
         "021 1   1795241  100000      000000\r\n", true, true, 1},
        {"a curve beginning at the first vertex",
         "021 1    85.000 100.000\r\n"
         "021 1   100.000 100.000  3000.000\r\n"
         "021 1   300.000 102.000\r\n", true, false},
        {"two curves meeting",
         "021 1     0.000 100.000\r\n"
         "021 1   100.000 100.000  8000.000\r\n"
         "021 1   200.000 101.000  6000.000\r\n"
         "021 1   300.000 100.000\r\n", true, false},
        {"two curves a centimetre too long",
         "021 1     0.000 100.000\r\n"
         "021 1   100.000 100.000  8000.000\r\n"
         "021 1   200.000 101.000  6001.000\r\n"
         "021 1   300.000 100.000\r\n", false, false},
    };
    const auto dir = TestFolder();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto in = WriteFile(dir / "fit.021", row.file);
        const auto out = dir / "fit_out.021";
        std::filesystem::remove(out);
        const std::string script = "CIVALIGN\nAchse\n\n3445000,5541000\n0\n0\nL 1800\n"
                                   "CIV_REB021IMPORT\n[dialog 204]\nset 201 " + in.string() +
                                   "\nselect 211 Achse\nset 212 Ansicht\nset 213 Gradiente\nclick 1\n"
                                   "3445000,5540000\n"
                                   "CIV_REB021EXPORT\n[dialog 207]\nset 201 " + out.string() +
                                   "\nselect 212 Gradiente\nclick 1\n";
        const auto r = vantor::test::runVantorWithScript("--load CIV_REB", script, dir);
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_FALSE(vantor::test::has(r.out, "Error creating vertex")) << r.out;
        EXPECT_EQ(vantor::test::has(r.out, "shrunk"), !row.kept || row.cannotFit > 0) << r.out;
        if (row.cannotFit > 0) {
            // The one that cannot fit is named; nothing else is.
            const std::string named = "vertical curve at vertex " + std::to_string(row.cannotFit) + " (station ";
            EXPECT_TRUE(vantor::test::has(r.out, named)) << r.out;
            EXPECT_EQ(r.out.find("shrunk"), r.out.rfind("shrunk")) << r.out;
        }
        reb::VertexArray filed, exported;
        const int n = reb::ReadKA21(in.wstring().c_str(), filed);
        ASSERT_EQ(reb::ReadKA21(out.wstring().c_str(), exported), n) << r.out;
        const std::vector<std::string> filedLines = Lines(row.file), exportedLines = Lines(ReadFileText(out));
        ASSERT_EQ(exportedLines.size(), filedLines.size());
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(exported[i]->station, filed[i]->station, 1e-9) << i;
            EXPECT_NEAR(exported[i]->elevation, filed[i]->elevation, 1e-9) << i;
            if (row.cannotFit > 0 && i == row.cannotFit) {
                EXPECT_LT(exported[i]->curve, filed[i]->curve) << i;
                continue;
            }
            if (row.kept) {
                EXPECT_EQ(std::llround(exported[i]->curve * 1e5), std::llround(filed[i]->curve * 1e5))
                    << i << "\n" << ReadFileText(out);
            }
            if (row.exact) {
                EXPECT_EQ(exportedLines[static_cast<size_t>(i)], filedLines[static_cast<size_t>(i)]) << i;
            }
        }
        reb::DeleteRecords(filed);
        reb::DeleteRecords(exported);
    }
}

}  // namespace
}  // namespace civreb::test
