// Drawings saved by earlier mains (earlier_mains/, see its README) and
// drawings whose reactor lists another program dropped open live: no proxy,
// every civil object of its class, and a moved alignment takes its sample
// lines along, a moved manhole its pipes' ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "run_vantor.h"

namespace fs = std::filesystem;
using namespace vantor::test;

namespace {

// An entity of the file with the groups of its class's own section (after the
// subclass marker named), and its name (group 1 there).
struct Entity {
    // An empty type marks the state before the first entity is read. The handle stays text, since
    // the tests compare it with handles in other groups and paste it into scripts after a "#".
    std::string type, handle, name;
    // Code and value pairs in file order, repeats included. verticesOf depends on that order,
    // because it pairs a 10 with the 20 right after it.
    std::vector<std::pair<int, std::string>> own;
    // The nth value of a code, counted from 0. The decrement runs only when the code matches, so
    // with real(40, 1) the first 40 takes nth from 1 to 0 and the second is returned.
    double real(int code, int nth = 0) const
    {
        for (const auto& [c, v] : own)
            if (c == code && nth-- == 0)
                return std::stod(v);
        // NaN for a missing group makes a later EXPECT_NEAR fail, where a 0 could pass as a real
        // coordinate.
        return NAN;
    }
    // Returns the first value of the code. A missing group and an empty value both give an empty
    // string, so compare the result only with text known not to be empty.
    std::string text(int code) const
    {
        for (const auto& [c, v] : own)
            if (c == code)
                return v;
        return {};
    }
};

// Reads the DXF text directly, without the host under test, and keys the entities by handle so
// that two states of a drawing can be matched. Iteration follows the handles as strings, not the
// drawing order.
std::map<std::string, Entity> entitiesOf(const fs::path& drawing, const std::string& type, const std::string& marker)
{
    std::map<std::string, Entity> found;
    std::istringstream in(fileBytes(drawing));
    std::string code, value;
    Entity current;
    bool inOwn = false;
    // An entity is complete only when the next group 0 arrives or the file ends, so this runs at
    // both points, before current is replaced.
    const auto keep = [&] {
        if (current.type == type)
            found[current.handle] = current;
    };
    // A DXF group takes two lines, the code and then its value. The order of the two reads
    // matters, and a lone code at the end is dropped.
    while (std::getline(in, code) && std::getline(in, value)) {
        // The carriage return of a CRLF file would spoil the exact comparisons with the type and
        // the marker below. The code needs no such care, as stoi stops at it.
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        const int group = std::stoi(code);
        if (group == 0) {
            keep();
            current = Entity{value, {}, {}, {}};
            inOwn = false;
        } else if (group == 5 && current.handle.empty()) {
            // Only the first group 5 is the handle. A later one inside the wanted section is
            // stored like other groups there.
            current.handle = value;
        } else if (group == 100) {
            // Each group 100 decides anew, so the section ends at the next subclass marker and
            // groups of a base or derived class do not mix in.
            inOwn = value == marker;
        } else if (inOwn) {
            // Only the first group 1 becomes the name; it is also stored in own with the rest.
            if (group == 1 && current.name.empty())
                current.name = value;
            current.own.emplace_back(group, value);
        }
    }
    // No group 0 follows the last entity read, so it has to be kept here.
    keep();
    return found;
}

// If several entities share the name, the one whose handle sorts first as a string wins. An empty
// result means none was found, which the test asserts against before it builds a MOVE.
std::string handleNamed(const std::map<std::string, Entity>& entities, const std::string& name)
{
    for (const auto& [handle, e] : entities)
        if (e.name == name)
            return handle;
    return {};
}

// The vertices of a sample line (groups 10, 20 of its own section).
std::vector<std::pair<double, double>> verticesOf(const Entity& line)
{
    std::vector<std::pair<double, double>> v;
    // A 10 counts only with a 20 directly behind it; the bound on i + 1 keeps a 10 at the very end
    // from reading past the list.
    for (size_t i = 0; i < line.own.size(); ++i)
        if (line.own[i].first == 10 && i + 1 < line.own.size() && line.own[i + 1].first == 20)
            v.emplace_back(std::stod(line.own[i].second), std::stod(line.own[i + 1].second));
    return v;
}

// The drawing as a program that drops reactor lists passes it on.
void dropReactorLists(const fs::path& drawing)
{
    // The whole file is in memory before the same path is written at the end, so reading and
    // overwriting do not collide.
    std::istringstream in(fileBytes(drawing));
    std::string out, code, value;
    bool dropping = false;
    while (std::getline(in, code) && std::getline(in, value)) {
        // bare serves the comparisons only. The value written out keeps its carriage return, so
        // the line endings of the file survive.
        std::string bare = value;
        if (!bare.empty() && bare.back() == '\r')
            bare.pop_back();
        const bool marker = std::stoi(code) == 102;
        // Only the reactor group is cut. Other groups opened by a 102 are passed on, with their
        // closing brace.
        if (marker && bare == "{ACAD_REACTORS") {
            dropping = true;
            continue;
        }
        if (dropping) {
            // The closing "}" ends the cut but is itself skipped, or a brace without its opening
            // would remain.
            dropping = !(marker && bare == "}");
            continue;
        }
        out += code + "\n" + value + "\n";
    }
    std::ofstream(drawing, std::ios::binary) << out;
}

// SEWER is a placeholder that sewerOfToday replaces with the path of its copy of the K file.
const std::string kSewerImport = "civ_isybau_importk\n[file SEWER]\n[dialog 221]\nclick 202\nset 204 \"Kanal (MW)\"\n"
                                 "check 220 1\nset 211 Kanal\nclick 1\n";

// The sewer of the bundled K file, imported today into a new drawing.
fs::path sewerOfToday(const fs::path& dir)
{
    fs::copy_file(fs::path(VANTOR_SOURCE_DIR) / "samples/isybau/sewer.K", dir / "sewer.K",
                  fs::copy_options::overwrite_existing);
    const fs::path start = dir / "start.dxf", imported = dir / "sewer_today.dxf";
    // EXPECT rather than ASSERT, as gtest's fatal assertions need a function returning void. A
    // drawing that was not written is caught by the exists check in the test.
    EXPECT_EQ(runVantorWithScript("--save " + start.string(), "", dir).status, 0);
    std::string script = kSewerImport;
    // Replaces the 5 characters of SEWER in a copy, leaving the shared script as it was.
    script.replace(script.find("SEWER"), 5, (dir / "sewer.K").string());
    const Outcome r = runVantorWithScript("--open " + start.string() + " --load civ_isybau --save " + imported.string(),
                                          script, dir);
    EXPECT_EQ(r.status, 0) << r.out;
    return imported;
}

// A road with a sample-line group at national-grid coordinates, made today.
fs::path roadOfToday(const fs::path& dir)
{
    const fs::path road = dir / "road_today.dxf";
    const Outcome r = runVantorWithScript("--save " + road.string(),
                                          "CIVALIGN\nAchse 1\nNord\n2500000,5600000\n90\n0\nL 100, A 300 60, L 50\n"
                                          "CIVSAMPLELINES\nAchse 1\nQuerprofile\n10 80 150\n15\n25\n",
                                          dir);
    EXPECT_EQ(r.status, 0) << r.out;
    return road;
}

struct Row {
    const char* name;
    // Run by the test with the row's fresh directory, not when the table is built, so the sessions
    // behind today's drawings start only once their row is reached.
    std::function<fs::path(const fs::path& dir)> drawing;
    std::string loads;     // --load options: the plug-ins whose objects the drawing holds
    std::string alignment; // moved by (10,-5), its sample lines along; empty: none
    std::string manhole;   // moved by (3,4), its pipes' ends along; empty: none
};

// Works on a copy in the output directory, so the stored drawing is not touched by a session.
fs::path earlier(const char* file, const fs::path& dir)
{
    const fs::path copy = dir / file;
    fs::copy_file(fs::path(VANTOR_TEST_DIR) / "earlier_mains" / file, copy, fs::copy_options::overwrite_existing);
    return copy;
}

// The plug-ins the sample job runs.
const std::string kSamplePlugins = "--load civ_lanes --load CIV_REB --load CIV_Widening --load Tractrix "
                                   "--load CIV_Report --load CIV_HatchPoly --load legend --load DTMMeshTools "
                                   "--load CIV_VOLUME --load CIV_REB66 --load civ_isybau";

// Three rows open stored drawings; two make one today and strip its reactor lists. The last row
// names both an alignment and a manhole, so both moves happen in a single session.
const Row kRows[] = {
    {"sewer imported from ISYBAU K by an earlier main",
     [](const fs::path& dir) { return earlier("sewer_k_import.dxf", dir); }, "--load civ_isybau", "", "S2"},
    {"road with lanes and sample lines by an earlier main",
     [](const fs::path& dir) { return earlier("road_lanes_sample_lines.dxf", dir); }, "--load civ_lanes", "Achse 1",
     ""},
    {"sample-line group without a reactor list",
     [](const fs::path& dir) {
         const fs::path road = roadOfToday(dir);
         dropReactorLists(road);
         return road;
     },
     "", "Achse 1", ""},
    {"pipes without their place among the manholes' reactors",
     [](const fs::path& dir) {
         const fs::path sewer = sewerOfToday(dir);
         dropReactorLists(sewer);
         return sewer;
     },
     "--load civ_isybau", "", "S2"},
    {"the sample job's drawing by an earlier main", [](const fs::path& dir) { return earlier("sample_out.dxf", dir); },
     kSamplePlugins, "Achse 1", "S2"},
};

constexpr double kTolerance = 1e-6;

} // namespace

// For each row the drawing is opened and listed, then its base is moved and saved in a second
// session, and the two DXF files are compared by handle. An ASSERT that fails ends the whole test,
// so later rows do not run; SCOPED_TRACE names the row at fault.
TEST(EarlierMains, DrawingsOpenLiveAndFollowTheirBase)
{
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const Row& row = kRows[i];
        SCOPED_TRACE(row.name);
        const fs::path dir = outputDir() / ("row" + std::to_string(i));
        // Clears what an earlier run left, so that an old moved.dxf cannot stand in for one this
        // run failed to save.
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path drawing = row.drawing(dir);
        ASSERT_TRUE(fs::exists(drawing));

        // Open: nothing stays a proxy, every civil object is of its class.
        const std::string support = " --support " + std::string(VANTOR_SOURCE_DIR) + "/samples/vantor";
        Outcome r = runVantorWithScript("--open " + drawing.string() + support + " " + row.loads, "LIST\n", dir);
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_FALSE(has(r.out, "stays a proxy")) << r.out;
        EXPECT_FALSE(has(r.out, "AcDbProxy")) << r.out;
        if (!row.alignment.empty()) {
            EXPECT_TRUE(has(r.out, "Class = AeccDbAlignment")) << r.out;
            EXPECT_TRUE(has(r.out, "Class = AeccDbSampleLine")) << r.out;
        }
        if (!row.manhole.empty()) {
            EXPECT_TRUE(has(r.out, "Class = AeccDbPipe")) << r.out;
            EXPECT_TRUE(has(r.out, "Class = AeccDbStructure")) << r.out;
        }

        // Move the alignment and the manhole in one run, save, compare.
        const auto alignments = entitiesOf(drawing, "AECC_ALIGNMENT", "AeccDbAlignment");
        const auto structures = entitiesOf(drawing, "AECC_STRUCTURE", "AeccDbStructure");
        const auto linesBefore = entitiesOf(drawing, "AECC_SAMPLE_LINE", "AeccDbSampleLine");
        const auto pipesBefore = entitiesOf(drawing, "AECC_PIPE", "AeccDbPipe");
        std::string script;
        const std::string alignment = handleNamed(alignments, row.alignment);
        const std::string manhole = handleNamed(structures, row.manhole);
        if (!row.alignment.empty()) {
            ASSERT_FALSE(alignment.empty());
            // With no sample lines the comparison loop further down would check nothing and pass.
            ASSERT_FALSE(linesBefore.empty());
            // The points 0,0 and 10,-5 give the displacement; the handle after "#" picks the
            // object without depending on screen coordinates.
            script += "MOVE\n#" + alignment + "\n0,0\n10,-5\n";
        }
        if (!row.manhole.empty()) {
            ASSERT_FALSE(manhole.empty());
            script += "MOVE\n#" + manhole + "\n0,0\n3,4\n";
        }
        const fs::path moved = dir / "moved.dxf";
        r = runVantorWithScript("--open " + drawing.string() + support + " " + row.loads + " --save " + moved.string(),
                                script, dir);
        ASSERT_EQ(r.status, 0) << r.out;

        if (!row.alignment.empty()) {
            const auto linesAfter = entitiesOf(moved, "AECC_SAMPLE_LINE", "AeccDbSampleLine");
            ASSERT_EQ(linesAfter.size(), linesBefore.size());
            for (const auto& [handle, before] : linesBefore) {
                // at() throws if a handle is gone, which fails the test; equal counts alone would
                // not show that one line had replaced another.
                const auto from = verticesOf(before), to = verticesOf(linesAfter.at(handle));
                ASSERT_EQ(from.size(), to.size()) << handle;
                ASSERT_FALSE(from.empty()) << handle;
                for (size_t i = 0; i < from.size(); ++i) {
                    EXPECT_NEAR(to[i].first - from[i].first, 10.0, kTolerance) << "sample line " << handle;
                    EXPECT_NEAR(to[i].second - from[i].second, -5.0, kTolerance) << "sample line " << handle;
                }
            }

            // One line moved a metre along the road alone: it takes the
            // station it now crosses, the group hearing of it as of a line
            // made today.
            const auto& [handle, line] = *linesAfter.begin();
            const auto ends = verticesOf(line);
            ASSERT_GE(ends.size(), 2u);
            const double across = std::hypot(ends.back().first - ends.front().first,
                                             ends.back().second - ends.front().second);
            // The unit vector at right angles to the line, its direction turned by 90 degrees. For
            // ends (0,0) and (0,30) across is 30 and the result is (-1,0), one metre along a road
            // that the line crosses squarely.
            const double ax = (ends.front().second - ends.back().second) / across,
                         ay = (ends.back().first - ends.front().first) / across;
            char by[80];
            // Twelve decimals keep the rounding of the typed displacement far below kTolerance, as
            // the vertices are compared with the unrounded ax and ay.
            std::snprintf(by, sizeof by, "%.12f,%.12f", ax, ay);
            const fs::path alone = dir / "alone.dxf";
            r = runVantorWithScript("--open " + moved.string() + support + " " + row.loads + " --save " +
                                        alone.string(),
                                    "MOVE\n#" + handle + "\n0,0\n" + by + "\n", dir);
            ASSERT_EQ(r.status, 0) << r.out;
            // Copied out of the map on purpose: the map is a temporary, and a reference into it
            // would dangle after this statement.
            const Entity shifted = entitiesOf(alone, "AECC_SAMPLE_LINE", "AeccDbSampleLine").at(handle);
            // Whether the station rises or falls depends on which way the vertices run across the
            // road, hence the absolute value. The wide tolerance leaves room for a line in a curve
            // or not quite square to the road.
            EXPECT_NEAR(std::abs(shifted.real(40) - line.real(40)), 1.0, 0.05) << "sample line " << handle;
            const auto now = verticesOf(shifted);
            ASSERT_EQ(now.size(), ends.size());
            for (size_t i = 0; i < now.size(); ++i) {
                EXPECT_NEAR(now[i].first - ends[i].first, ax, kTolerance) << "sample line " << handle;
                EXPECT_NEAR(now[i].second - ends[i].second, ay, kTolerance) << "sample line " << handle;
            }
        }
        if (!row.manhole.empty()) {
            const auto pipesAfter = entitiesOf(moved, "AECC_PIPE", "AeccDbPipe");
            int ends = 0;
            for (const auto& [handle, before] : pipesBefore) {
                const Entity& after = pipesAfter.at(handle);
                for (int end = 0; end < 2; ++end) {
                    // Gives 141 and 142 for the first end, 144 and 145 for the second. The
                    // matching structure handles are in 343 and 344.
                    const int at = 141 + 3 * end;
                    const bool follows = before.text(343 + end) == manhole;
                    ends += follows;
                    // An end at another structure must stay put, so a pipe dragged along as a
                    // whole fails here too.
                    EXPECT_NEAR(after.real(at) - before.real(at), follows ? 3.0 : 0.0, kTolerance) << "pipe " << handle;
                    EXPECT_NEAR(after.real(at + 1) - before.real(at + 1), follows ? 4.0 : 0.0, kTolerance)
                        << "pipe " << handle;
                }
            }
            // Also guards against an empty loop: without pipes, or with none attached to the
            // manhole, the checks above would prove nothing.
            EXPECT_GE(ends, 2) << "the manhole has pipes on both sides";
        }
    }
}

namespace {

// The station LIST gives the sample line named name; NaN when it lists none.
double listedStation(const std::string& out, const std::string& name)
{
    const std::string key = "Name = " + name + "  Station = ";
    const size_t at = out.find(key);
    // stod stops at the first character that is not part of the number, so the rest of the listing
    // does no harm.
    return at == std::string::npos ? NAN : std::stod(out.substr(at + key.size()));
}

// The lines of a text file that hold part, in order.
std::vector<std::string> linesHolding(const fs::path& file, const std::string& part)
{
    std::vector<std::string> found;
    std::istringstream in(fileBytes(file));
    for (std::string line; std::getline(in, line);)
        if (has(line, part))
            found.push_back(line);
    return found;
}

// LIST of the sample line, 21.003 between the sample's terrain and formation
// and the cross-section report, each written beside the drawing as name.*.
std::string listAndReports(const fs::path& dir, const std::string& name)
{
    const std::string samples = std::string(VANTOR_SOURCE_DIR) + "/samples/vantor/";
    // Both sessions run this same script in one directory; name keeps their output files apart.
    // The line is listed first, by its handle 45.
    return "LIST #45\nCIVSURFACE\nGelaende\n" + samples + "terrain.txt\nCIVSURFACE\nPlanum\n" + samples +
           "planum.txt\nARXLOAD CIV_VOLUME\nCIV_REB21003\n[dialog 123]\nselect 119 Nord\nselect 117 Achse 1\n"
           "select 118 Querprofile\nset 114 Abtrag\nclick 100\ncell 4097 1 0\nselect 121 Gelaende\nclick 103\n"
           "select 121 Planum\nclick 103\ncell 4097 2 1\nselect 4661 Obere Begrenzung\nset 113 " +
           (dir / (name + ".vol")).string() + "\nset 116 " + (dir / (name + ".13d")).string() +
           "\nclick 1\nARXLOAD CIV_Report\n_Report_Que\n[dialog 102]\nselect 261 Nord\nselect 263 Achse 1\n"
           "select 262 Querprofile\nset 100 " + (dir / (name + " Querprofile")).string() + "\nclick 1\n";
}

} // namespace

// One session opens the drawing in which the line was already moved, the other repeats the move on
// the unmoved drawing. Station, volume listing and report must then agree.
TEST(EarlierMains, ASampleLineMovedThereTakesTheStationWhereItLiesAsAMoveMadeToday)
{
    const fs::path dir = outputDir() / "moved_sample_line";
    // The copies of the message files below do not overwrite, so leftovers of an earlier run would
    // make copy_file throw.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The plug-ins' message files beside the drawings, as the sample job keeps them.
    for (const auto& file : fs::directory_iterator(fs::path(VANTOR_BINARY_DIR) / "samples_inputs"))
        fs::copy_file(file.path(), dir / file.path().filename());
    const fs::path movedThen = earlier("road_moved_sample_line.dxf", dir);
    const fs::path original = earlier("road_lanes_sample_lines.dxf", dir);

    // The line at 0+700 moved 12 m along the road by that main (its README);
    // here the same move made today.
    const auto ends = verticesOf(entitiesOf(original, "AECC_SAMPLE_LINE", "AeccDbSampleLine").at("45"));
    ASSERT_EQ(ends.size(), 3u);
    const double across = std::hypot(ends.back().first - ends.front().first, ends.back().second - ends.front().second);
    char by[80];
    // Twelve times the unit normal of the line. Unlike the one-metre move above, the sign counts:
    // the vertices must run from the left of the road to its right for the station to rise from
    // 700 to 712.
    std::snprintf(by, sizeof by, "%.12f,%.12f", 12.0 * (ends.front().second - ends.back().second) / across,
                  12.0 * (ends.back().first - ends.front().first) / across);

    const Outcome then = runVantorWithScript("--open " + movedThen.string() + " --load civ_lanes",
                                             listAndReports(dir, "then"), dir);
    ASSERT_EQ(then.status, 0) << then.out;
    const Outcome today = runVantorWithScript("--open " + original.string() + " --load civ_lanes",
                                              "MOVE\n#45\n0,0\n" + std::string(by) + "\n" + listAndReports(dir, "today"),
                                              dir);
    ASSERT_EQ(today.status, 0) << today.out;

    // The line is looked up by its name, which stays 0+700.00 although its station changes. If it
    // is not listed, the NaN fails both comparisons.
    const double station = listedStation(today.out, "0+700.00");
    EXPECT_NEAR(station, 712.0, 0.1) << today.out;
    EXPECT_NEAR(listedStation(then.out, "0+700.00"), station, 1e-6) << then.out;
    // The listing and the report cut the line where it lies, at its station.
    const auto listing = linesHolding(dir / "then.vol", "Abtrag");
    // Two empty listings would be equal, so the content is checked before the comparison.
    EXPECT_FALSE(listing.empty());
    EXPECT_EQ(listing, linesHolding(dir / "today.vol", "Abtrag"));
    char at[40];
    std::snprintf(at, sizeof at, "%.3f", station);
    EXPECT_TRUE(has(fileBytes(dir / "then.vol"), at)) << fileBytes(dir / "then.vol");
    EXPECT_FALSE(has(fileBytes(dir / "then.vol"), "700.000")) << fileBytes(dir / "then.vol");
    // The report's sections, after its heading (file name, date and time).
    const auto sections = [&](const std::string& name) {
        const std::string text = fileBytes(dir / (name + " Querprofile.txt"));
        // substr throws when find returns npos; min turns that into an empty string, which the
        // check below reports.
        return text.substr(std::min(text.find("0+550.00"), text.size()));
    };
    EXPECT_FALSE(sections("then").empty());
    EXPECT_EQ(sections("then"), sections("today"));
    // Old name and new station side by side: the section is still titled 0+700.00 but cut at the
    // station LIST gave.
    EXPECT_TRUE(has(sections("then"), std::string("0+700.00   0+") + at)) << sections("then");
}
