// Both commands from a vantor script, as a user runs them: export of a
// sample-line group's sections and their import as surfaces.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "da66_records.h"
#include "reb66_fixture.h"
#include "run_vantor.h"

namespace civreb66::test {
namespace {

// A PENZ point file of a plane over the rectangle.
void WritePlane(const std::filesystem::path& path, double (*z)(double, double), double x0, double y0,
                double x1, double y1)
{
    std::ofstream out(path, std::ios::binary);
    int n = 1;
    for (double x = x0; x <= x1; x += 10.0)
        for (double y = y0; y <= y1; y += 5.0) {
            char line[120];
            std::snprintf(line, sizeof line, "%d %.3f %.3f %.3f\r\n", n++, x, y, z(x, y));
            out << line;
        }
}

TEST(Reb66Script, ExportedSectionsComeBackAsSurfaces)
{
    const auto dir = TestFolder();
    WritePlane(dir / "ground.txt", Ground, 990, 1970, 1310, 2030);
    WritePlane(dir / "formation.txt", Formation, 990, 1990, 1310, 2000);
    const auto file = dir / "road.d66";
    const std::string full =
        "CIVALIGN\nAchse\n\n1000,2000\n0\n0\nL 300\n"
        "CIVSURFACE\nGelaende\n" + (dir / "ground.txt").string() + "\n"
        "CIVSURFACE\nPlanum\n" + (dir / "formation.txt").string() + "\n"
        "CIVSAMPLELINES\nAchse\nProfile\n0 50 100 150 300\n20\n20\n"
        "CIV_REB066EXPORT\n"
        "[dialog 107]\nset 101 " + file.string() + "\n"
        "select 111 Gelaende\nclick 100\nselect 111 Planum\nclick 100\nclick 1\n"
        "[dialog 109]\nset 101 1\nclick 1\n"
        "[dialog 109]\nclick 1\n"
        "CIV_REB066IMPORT\n"
        "[dialog 102]\nset 101 " + file.string() + "\nclick 1\n";
    // The outside reader's audit asks for the drawing where it wants it.
    const char* audited = std::getenv("VANTOR_DXF_OUT");
    const std::filesystem::path saved = audited ? std::filesystem::path(audited) : dir / "out.dxf";
    const auto r = vantor::test::runVantorWithScript(
        "--load CIV_REB66 --support " + MessageFileSource().parent_path().string() + " --save \"" +
            saved.string() + "\"",
        full, dir);
    EXPECT_EQ(r.status, 0) << r.out;
    tsectionset set;
    ASSERT_GT(readReb66File(file.wstring().c_str(), &set), 0) << r.out;
    EXPECT_EQ(set.stationList.GetSize(), 5);
    ASSERT_EQ(set.surfaceList.GetSize(), 2);
    EXPECT_EQ(set.surfaceList[0], L"1");
    EXPECT_EQ(set.surfaceList[1], L"2");
    EXPECT_TRUE(std::filesystem::exists(dir / "DA66roadSURF1.TXT")) << r.out;
    EXPECT_TRUE(std::filesystem::exists(dir / "DA66roadSURF2.TXT")) << r.out;
    // Byte for byte: columns, CR LF, the last line without one, point numbers
    // running on from the first code's file into the second's.
    const auto golden = std::filesystem::path(VANTOR_SOURCE_DIR) / "tests/ARX/CIV_REB66/golden";
    for (const auto& [made, expected] : {std::pair{"road.d66", "script_road.d66"},
                                         {"DA66roadSURF1.TXT", "script_DA66roadSURF1.TXT"},
                                         {"DA66roadSURF2.TXT", "script_DA66roadSURF2.TXT"}})
        EXPECT_EQ(ReadFileText(dir / made), ReadFileText(golden / expected)) << made;
    const std::string text = ReadFileText(saved);
    EXPECT_NE(text.find("DA66_BOUNDARY_1"), std::string::npos);
    EXPECT_NE(text.find("DA66_BOUNDARY_2"), std::string::npos);
}

// A DA66 record in the volume procedures' layout: code in columns 3-9, the
// station in 10-18, the running number, then a blank and seven columns each
// of offset and elevation per pair, all in millimetres.
std::string Da66(int code, long station, std::initializer_list<std::pair<long, long>> pairs)
{
    char head[32];
    std::snprintf(head, sizeof head, "66%7d%9ld 1", code, station);
    std::string line = head;
    for (const auto& [offset, elevation] : pairs) {
        char pair[32];
        std::snprintf(pair, sizeof pair, " %7ld%7ld", offset, elevation);
        line += pair;
    }
    return line + "\r\n";
}

TEST(Reb66Script, ImportSortsStationsAndSaysWhatItLeavesOut)
{
    const auto dir = TestFolder();
    const auto file = dir / "alpen.d66";
    {
        // Elevations above 1000 m fill all seven columns; stations out of
        // order; one before the alignment's start and one beyond its end;
        // code 2 at one station.
        std::ofstream out(file, std::ios::binary);
        out << Da66(1, 50000, {{-10000, 1250000}, {10000, 1250000}})
            << Da66(1, 250000, {{-10000, 1254000}, {10000, 1254000}})
            << Da66(1, 150000, {{-10000, 1251000}, {10000, 1251500}})
            << Da66(1, 120000, {{-10000, 1252000}, {10000, 1252500}})
            << Da66(1, 180000, {{-10000, 1253000}, {10000, 1253500}})
            << Da66(2, 150000, {{-5000, 1249000}, {5000, 1249000}});
    }
    const std::string script =
        "CIVALIGN\nAchse\n\n1000,2000\n0\n100\nL 100\n"
        "CIV_REB066IMPORT\n[dialog 102]\nset 101 " + file.string() + "\nclick 1\n";
    const auto r = vantor::test::runVantorWithScript(
        "--load CIV_REB66 --support " + MessageFileSource().parent_path().string(), script, dir);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("station 50.000 lies before the alignment's start 100.000"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("station 250.000 lies beyond the alignment's end 200.000"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("surface 2 has sections at fewer than two stations"), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(dir / "DA66alpenSURF2.TXT"));
    // The points in station order, every elevation whole: 120, 150, 180.
    std::istringstream points(ReadFileText(dir / "DA66alpenSURF1.TXT"));
    std::vector<double> xs, zs;
    int number;
    double x, y, z;
    while (points >> number >> x >> y >> z) {
        xs.push_back(x);
        zs.push_back(z);
    }
    EXPECT_EQ(xs, (std::vector<double>{1020, 1020, 1050, 1050, 1080, 1080}));
    EXPECT_EQ(zs, (std::vector<double>{1252, 1252.5, 1251, 1251.5, 1253, 1253.5}));
}

// A station a code gives twice (two exports joined, the same station
// again later, or again after another code) would put both sections into
// the point file and leave one height of each point in the surface: the
// file is refused by code and station, and nothing is built, near the
// origin and at national-grid coordinates.
TEST(Reb66Script, AStationACodeGivesTwiceIsRefusedAndNothingIsBuilt)
{
    const auto at = [](long station, long height) {
        return Da66(1, station, {{-10000, height}, {0, height}, {10000, height}});
    };
    const std::string head = at(100000, 100000) + at(120000, 100000);
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"two exports joined", head + at(130000, 100000) + at(130000, 500000) + at(140000, 100000)},
        {"again after another station", head + at(130000, 100000) + at(140000, 100000) + at(130000, 500000)},
        {"again after another code",
         head + at(130000, 100000) + Da66(2, 130000, {{-5000, 99000}, {5000, 99000}}) + at(130000, 100000)},
    };
    for (const char* origin : {"1000,2000", "3445000,5541000"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + origin);
            const auto dir = TestFolder();
            const auto file = dir / "twice.d66";
            std::ofstream(file, std::ios::binary) << c.text;
            const auto saved = dir / "twice.dxf";
            const auto r = vantor::test::runVantorWithScript(
                "--load CIV_REB66 --support " + MessageFileSource().parent_path().string() + " --save " +
                    saved.string(),
                "CIVALIGN\nAchse\n\n" + std::string(origin) + "\n0\n0\nL 300\nCIV_REB066IMPORT\n[dialog 102]\nset 101 " +
                    file.string() + "\nclick 1\n",
                dir);
            ASSERT_EQ(r.status, 0) << r.out;
            EXPECT_NE(r.out.find("DA66: station 130.000 of 1 is given twice; nothing is built."), std::string::npos)
                << r.out;
            EXPECT_FALSE(std::filesystem::exists(dir / "DA66twiceSURF1.TXT"));
            EXPECT_FALSE(std::filesystem::exists(dir / "DA66twiceSURF2.TXT"));
            const std::string drawing = ReadFileText(saved);
            EXPECT_EQ(drawing.find("DA66_BOUNDARY"), std::string::npos);
            EXPECT_EQ(drawing.find("AECC_TIN_SURFACE"), std::string::npos);
        }
    }
}

// The boundary layer is message 317 followed by the surface's code. A
// message file edited to an empty line there, or to an opening quote with
// no closing one, gives the layer that text and the code: the line end,
// CR LF as the shipped file has it or LF, is never part of the message.
TEST(Reb66Script, AMessageFileLineEndIsNoPartOfAMessage)
{
    const struct {
        const char* what;
        const char* line;  // message 317's line
        const char* end;   // the file's line ends
        const char* layer;
    } cases[] = {
        {"an empty line, CR LF", "", "\r\n", "1"},
        {"an empty line, LF", "", "\n", "1"},
        {"no closing quote, CR LF", "\"Rand_", "\r\n", "Rand_1"},
    };
    std::vector<std::string> shipped;
    {
        std::istringstream in(ReadFileText(MessageFileSource()));
        for (std::string line; std::getline(in, line);)
            shipped.push_back(line.substr(0, line.find_last_not_of('\r') + 1));
    }
    ASSERT_GT(shipped.size(), 317u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dir = TestFolder();
        std::filesystem::create_directories(dir / "messages");
        {
            std::ofstream out(dir / "messages" / "CIV_REB_OKSTRA_MSG.txt", std::ios::binary);
            for (size_t i = 0; i < shipped.size(); ++i)
                out << (i == 317 ? std::string(c.line) : shipped[i]) << c.end;
        }
        const auto file = dir / "boundary.d66";
        std::ofstream(file, std::ios::binary) << Da66(1, 0, {{-10000, 100000}, {10000, 100000}})
                                              << Da66(1, 50000, {{-10000, 101000}, {10000, 101000}});
        const auto saved = dir / "boundary.dxf";
        const auto r = vantor::test::runVantorWithScript(
            "--load CIV_REB66 --support " + (dir / "messages").string() + " --save " + saved.string(),
            "CIVALIGN\nAchse\n\n1000,2000\n0\n0\nL 100\nCIV_REB066IMPORT\n[dialog 102]\nset 101 " + file.string() +
                "\nclick 1\n",
            dir);
        ASSERT_EQ(r.status, 0) << r.out;
        // The layers named in the drawing: group 2 after each layer's marker.
        std::istringstream dxf(ReadFileText(saved));
        std::vector<std::string> lines;
        for (std::string line; std::getline(dxf, line);)
            lines.push_back(line.substr(0, line.find_last_not_of('\r') + 1));
        bool found = false;
        for (size_t i = 0; i + 2 < lines.size(); ++i)
            found = found || (lines[i] == "AcDbLayerTableRecord" && lines[i + 1] == "  2" && lines[i + 2] == c.layer);
        EXPECT_TRUE(found) << "no layer " << c.layer << "\n" << r.out;
    }
}

}  // namespace
}  // namespace civreb66::test
