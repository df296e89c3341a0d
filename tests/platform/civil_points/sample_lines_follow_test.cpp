// Sample lines keep their stations when their alignment moves or gets new
// elements: made, moved and changed through vantor, each step a session of
// its own on the drawing the one before saved, then read back here.
#include "run_vantor.h"

#include "civil/alignment_geometry.h"
#include "civil/civil_drawing.h"
#include "civil/civil_layer.h"
#include "civil/db_sample_lines.h"
#include "civil/object_view.h"
#include "civil/sample_line_geometry.h"
#include "civil/sample_lines_drawing.h"

#include "acad/acdocman.h"
#include "acad/hostsession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vantor::civil;
using namespace vantor::test;

namespace {

struct Placed {
    double station = 0.0;
    std::vector<AcGePoint3d> vertices;
};

// The sample lines of the drawing's first alignment, by name.
std::map<std::wstring, Placed> sampleLinesIn(const fs::path& drawing)
{
    vantor::host::resetSession();
    startCivilLayer();
    std::map<std::wstring, Placed> lines;
    AcApDocument* doc = vantor::host::openDrawing(drawing);
    EXPECT_NE(doc, nullptr) << drawing;
    if (doc) {
        const std::vector<AcDbObjectId> alignments = allAlignments(doc->database());
        EXPECT_EQ(alignments.size(), 1u);
        for (AcDbObjectId group : sampleLineGroupsOf(alignments.front()))
            for (AcDbObjectId id : sampleLinesOf(group)) {
                OpenedObject<AeccDbSampleLine> line(id, AcDb::kForRead);
                lines[line->name()] = {line->station(), line->vertices()};
            }
    }
    stopCivilLayer();
    vantor::host::resetSession();
    return lines;
}

// Farthest distance of the lines from where lines of their widths lie at
// their stations on the geometry.
double farthestFromStation(const std::map<std::wstring, Placed>& lines, const AlignmentGeometry& geometry,
                           double left, double right)
{
    double farthest = 0.0;
    for (const auto& [name, line] : lines) {
        const std::vector<Point3> expected = sampleLineVertices(geometry, line.station, left, right);
        EXPECT_EQ(expected.size(), line.vertices.size()) << name.size();
        for (std::size_t i = 0; i < std::min(expected.size(), line.vertices.size()); ++i)
            farthest = std::max(farthest, std::hypot(line.vertices[i].x - expected[i].x,
                                                     line.vertices[i].y - expected[i].y));
    }
    return farthest;
}

AlignmentGeometry straightArcStraight(double x, double y, double radius)
{
    AlignmentGeometry g;
    g.setStart({x, y}, 0.0);
    g.appendLine(100.0);
    g.appendArc(radius, 200.0);
    g.appendLine(100.0);
    return g;
}

// vantor with a script of the step's own.
Outcome session(const fs::path& dir, const std::string& step, const std::string& options, const std::string& script)
{
    const fs::path file = dir / (step + ".scr");
    std::ofstream(file, std::ios::binary) << script;
    return runVantorCommand(options + " " + file.string());
}

class SampleLinesFollow : public ::testing::TestWithParam<Point2> {};

TEST_P(SampleLinesFollow, TheirAlignmentThroughMoveAndNewElementsAcrossSaves)
{
    const Point2 start = GetParam();
    const fs::path dir = outputDir() / ("follow_" + std::to_string(static_cast<long long>(start.x)));
    fs::create_directories(dir);
    const fs::path made = dir / "made.dxf", moved = dir / "moved.dxf", changed = dir / "changed.dxf";
    const std::string at = std::to_string(start.x) + "," + std::to_string(start.y);

    Outcome r = session(dir, "made", "--save " + made.string(),
                        "CIVALIGN\nAchse\n\n" + at + "\n0\n0\nL 100 A 120 200 L 100\n"
                        "CIVSAMPLELINES\nAchse\nQuer\n0 to 400 every 50\n10\n15\n");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::map<std::wstring, Placed> before = sampleLinesIn(made);
    ASSERT_EQ(before.size(), 9u);
    EXPECT_LT(farthestFromStation(before, straightArcStraight(start.x, start.y, 120.0), 10, 15), 1e-6);

    // The handle the command names: "Alignment "Achse" #2A: ...".
    const std::size_t said = r.out.find("Alignment \"Achse\" #");
    ASSERT_NE(said, std::string::npos) << r.out;
    const std::size_t hash = r.out.find('#', said);
    const std::string handle = r.out.substr(hash, r.out.find(':', hash) - hash);

    // Moved alone, after a reopen: the lines follow by the same shift.
    r = session(dir, "moved", "--open " + made.string() + " --save " + moved.string(),
                "MOVE\n" + handle + "\n0,0\n1,-2\n");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::map<std::wstring, Placed> shifted = sampleLinesIn(moved);
    ASSERT_EQ(shifted.size(), 9u);
    EXPECT_LT(farthestFromStation(shifted, straightArcStraight(start.x + 1, start.y - 2, 120.0), 10, 15), 1e-6);

    // New elements after a reopen: R 120 becomes R 150, each line stays at its station.
    r = session(dir, "changed", "--open " + moved.string() + " --save " + changed.string(),
                "CIVALIGN\nAchse\nYes\n\n\nL 100 A 150 200 L 100\n");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::map<std::wstring, Placed> after = sampleLinesIn(changed);
    ASSERT_EQ(after.size(), 9u);
    EXPECT_LT(farthestFromStation(after, straightArcStraight(start.x + 1, start.y - 2, 150.0), 10, 15), 1e-6);
    EXPECT_DOUBLE_EQ(after.at(L"0+350.00").station, 350.0);
}

// A sample line moved alone takes the station where it now crosses the
// alignment (LIST, the drawing saved, the section there agree); moved with
// its alignment it keeps its station; UNDO gives the station back.
TEST_P(SampleLinesFollow, AMovedLineTakesTheStationItNowCrosses)
{
    const Point2 start = GetParam();
    const fs::path dir = outputDir() / ("moved_line_" + std::to_string(static_cast<long long>(start.x)));
    fs::create_directories(dir);
    const fs::path made = dir / "made.dxf", moved = dir / "moved.dxf";
    const std::string at = std::to_string(start.x) + "," + std::to_string(start.y);
    Outcome r = session(dir, "made", "--save " + made.string(),
                        "CIVALIGN\nAchse\n\n" + at + "\n0\n0\nL 100 A 120 200 L 100\n"
                        "CIVSAMPLELINES\nAchse\nQuer\n0 to 400 every 50\n10\n15\nLIST\n");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string line50 = handleListed(r.out, "0+050.00"), line350 = handleListed(r.out, "0+350.00");
    const std::string alignment = handleListed(r.out, "Achse");
    ASSERT_FALSE(line50.empty() || line350.empty() || alignment.empty()) << r.out;

    // The line at 50 a metre back along the road (it runs east there); the
    // line at 350 with the alignment, 2 m north; then UNDO of a third move.
    r = session(dir, "moved", "--open " + made.string() + " --save " + moved.string(),
                "MOVE\n" + line50 + "\n0,0\n-1,0\nMOVE\n" + alignment + " " + line350 +
                    "\n0,0\n0,2\nMOVE\n" + line350 + "\n0,0\n3,0\nUNDO\nLIST\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Name = 0+050.00  Station = 49.000"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Name = 0+350.00  Station = 350.000"), std::string::npos) << r.out;
    const std::map<std::wstring, Placed> lines = sampleLinesIn(moved);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_NEAR(lines.at(L"0+050.00").station, 49.0, 1e-6);
    EXPECT_NEAR(lines.at(L"0+350.00").station, 350.0, 1e-6);
    // Every line lies where a line of its widths lies at its station.
    EXPECT_LT(farthestFromStation(lines, straightArcStraight(start.x, start.y + 2, 120.0), 10, 15), 1e-6);
}

// The drawing with the sample line named name moved by (dx, dy) as an older
// release filed a MOVE: its vertices (10/20) and its frame (11/21) moved,
// its station (40) left where it was.
std::string movedAsOlderReleasesFiledIt(const std::string& dxf, const std::string& name, double dx, double dy)
{
    std::vector<std::string> lines;
    std::string text;
    for (std::size_t at = 0; at < dxf.size();) {
        const std::size_t end = dxf.find('\n', at);
        lines.push_back(dxf.substr(at, end - at));
        at = end == std::string::npos ? dxf.size() : end + 1;
    }
    const auto code = [&](std::size_t i) { return std::stoi(lines[i]); };
    const auto value = [&](std::size_t i) {
        std::string v = lines[i + 1];
        if (!v.empty() && v.back() == '\r')
            v.pop_back();
        return v;
    };
    int moved = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        if (code(i) != 0 || value(i) != "AECC_SAMPLE_LINE")
            continue;
        std::size_t end = i + 2;
        bool named = false;
        for (; end + 1 < lines.size() && code(end) != 0; end += 2)
            named = named || (code(end) == 1 && value(end) == name);
        if (!named)
            continue;
        for (std::size_t k = i + 2; k < end; k += 2) {
            const int c = code(k);
            if (c != 10 && c != 20 && c != 11 && c != 21)
                continue;
            char shifted[64];
            std::snprintf(shifted, sizeof shifted, "%.17g", std::stod(value(k)) + (c == 10 || c == 11 ? dx : dy));
            lines[k + 1] = shifted + std::string(lines[k + 1].ends_with("\r") ? "\r" : "");
            ++moved;
        }
    }
    EXPECT_GT(moved, 4) << "the line and its frame are filed";
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += lines[i] + (i + 1 < lines.size() ? "\n" : "");
    return text;
}

// A line an older release moved with its frame, its station left behind,
// opens at the station where it crosses the alignment (LIST and the drawing
// saved again agree); the lines not moved keep theirs.
TEST_P(SampleLinesFollow, ALineAnOlderReleaseMovedWithItsFrameOpensAtItsCrossing)
{
    const Point2 start = GetParam();
    const fs::path dir = outputDir() / ("older_moved_line_" + std::to_string(static_cast<long long>(start.x)));
    fs::create_directories(dir);
    const fs::path made = dir / "made.dxf", older = dir / "older.dxf", saved = dir / "saved.dxf";
    const std::string at = std::to_string(start.x) + "," + std::to_string(start.y);
    Outcome r = session(dir, "made", "--save " + made.string(),
                        "CIVALIGN\nAchse\n\n" + at + "\n0\n0\nL 100 A 120 200 L 100\n"
                        "CIVSAMPLELINES\nAchse\nQuer\n0 to 400 every 50\n10\n15\n");
    ASSERT_EQ(r.status, 0) << r.out;
    // The first straight runs east: 12.005 m east is 12.005 m on.
    std::ofstream(older, std::ios::binary) << movedAsOlderReleasesFiledIt(fileBytes(made), "0+050.00", 12.005, 0.0);
    r = session(dir, "older", "--open " + older.string() + " --save " + saved.string(), "LIST\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Name = 0+050.00  Station = 62.005"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Name = 0+100.00  Station = 100.000"), std::string::npos) << r.out;
    const std::map<std::wstring, Placed> lines = sampleLinesIn(saved);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_NEAR(lines.at(L"0+050.00").station, 62.005, 1e-6);
    EXPECT_LT(farthestFromStation(lines, straightArcStraight(start.x, start.y, 120.0), 10, 15), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(NearOriginAndOnTheNationalGrid, SampleLinesFollow,
                         ::testing::Values(Point2{100.0, 200.0}, Point2{32500100.0, 5600200.0}));

} // namespace
