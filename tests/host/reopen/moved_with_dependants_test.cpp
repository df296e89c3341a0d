// A base moved with its dependants in one MOVE ends as when the base is moved
// alone: the reactors rebuild the dependants once the whole selection has
// moved, so what the command moved lands where the rebuild puts it, not
// shifted twice. Every drawing must pass an outside reader's audit.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "family_scripts.h"
#include "run_vantor.h"
#include "sample_road_scripts.h"
#include "saved_drawing_lookups.h"

namespace fs = std::filesystem;
using namespace vantor::test;
using namespace vantor::test::reopen;

namespace {

// One family's case, filled by position in kFamilies, so a field added or moved here must be added
// or moved in each entry there. A {NAME} in dependants or moved must be found before the script
// that uses it runs, from the alignments the bases session names or lists or through lookups.
struct MovedFamily {
    const char* name;
    std::vector<std::string> modules;
    bool onSampleRoad;                  // else a new drawing
    std::string bases;                  // draws the bases (and what they stand on)
    std::vector<Lookup> lookups;        // handles found in each drawing saved
    std::vector<std::string> dependants;  // draw the dependants, a session each; {NAME}: a handle found so far
    std::string moved;                  // the bases MOVE takes
    std::vector<std::string> followed;  // TYPE@LAYER=N: dependants that must move with their base
};

// Each call is a separate run of the program, so nothing but the saved drawing passes from one
// session to the next. The stream is a temporary that closes at the end of its statement, which
// puts the whole script on disk before the command reads it.
Outcome session(const std::string& options, const std::string& script, const fs::path& scriptFile)
{
    std::ofstream(scriptFile, std::ios::binary) << script;
    // No support folder: the plug-ins find their files where they are installed.
    return runVantorCommand(options + " " + shellWord(scriptFile));
}

class MovedWithDependants : public ::testing::TestWithParam<MovedFamily> {};

TEST_P(MovedWithDependants, EndAsWhenTheBaseMovesAlone)
{
    const MovedFamily& f = GetParam();
    const fs::path dir = outputDir() / "moved" / f.name;
    // Cleared first, so that a drawing left by an earlier run cannot stand in for one this run
    // failed to save.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The same modules, loaded two ways: arxload goes into the scripts that draw, loadFirst into
    // the options of the sessions that move, ahead of --open.
    std::string arxload, loadFirst;
    for (const auto& m : f.modules) {
        arxload += "ARXLOAD " + m + "\n";
        loadFirst += "--load " + m + " ";
    }
    std::string open;
    if (f.onSampleRoad) {
        const fs::path road = dir / "road.dxf";
        const Outcome made = runShellCommand(std::string(VANTOR_BINARY_DIR) + "/bin/make_sample " + VANTOR_SOURCE_DIR +
                                             "/samples/make_sample/sample_road.txt " + shellWord(road));
        ASSERT_EQ(made.status, 0) << made.out;
        open = "--open " + shellWord(road) + " ";
    }
    const fs::path bases = dir / "bases.dxf", drawn = dir / "drawn.dxf";
    // LIST prints the alignments already in the drawing. The lanes family needs that: its bases
    // script is empty, yet it moves {Achse 1}.
    Outcome r = session(open + "--save " + shellWord(bases), arxload + f.bases + "LIST\n", dir / "bases.scr");
    ASSERT_EQ(r.status, 0) << r.out;
    std::map<std::string, std::string> handles;
    alignmentsSaid(r.out, handles);
    alignmentsListed(r.out, handles);
    lookUp(bases, f.lookups, handles);
    fs::path drawing = bases;
    for (size_t i = 0; i < f.dependants.size(); ++i) {
        // Each step opens what the step before saved, and the last one saves drawn.dxf. For the
        // two islands that gives step1.dxf, then drawn.dxf.
        const fs::path saved = i + 1 == f.dependants.size() ? drawn : dir / ("step" + std::to_string(i + 1) + ".dxf");
        r = session("--open " + shellWord(drawing) + " --save " + shellWord(saved),
                    arxload + substituted(f.dependants[i], handles), dir / ("step" + std::to_string(i + 1) + ".scr"));
        ASSERT_EQ(r.status, 0) << r.out;
        // Looked up again after every step, because a later step may stand on an earlier one:
        // {drop} exists only once the first island is drawn.
        lookUp(saved, f.lookups, handles);
        drawing = saved;
    }

    // What is in model space now but was not in bases.dxf counts as a dependant. Lanes drawn by
    // the bases script therefore stay out of the selection.
    const std::vector<std::string> before = modelSpaceHandles(bases);
    std::string dependants;
    for (const std::string& h : modelSpaceHandles(drawn))
        if (std::find(before.begin(), before.end(), h) == before.end())
            dependants += " #" + h;
    // With no dependants both MOVE scripts would be identical and the comparison would prove
    // nothing.
    ASSERT_FALSE(dependants.empty());

    const std::string moved = substituted(f.moved, handles);
    const fs::path alone = dir / "alone.dxf", together = dir / "together.dxf";
    r = session(loadFirst + "--open " + shellWord(drawn) + " --save " + shellWord(alone),
                "MOVE\n" + moved + "\n0,0\n3,4\n", dir / "alone.scr");
    ASSERT_EQ(r.status, 0) << r.out;
    // Starts from drawn.dxf like the session before, so only the selection differs. A dependant
    // shifted on top of its rebuild would end at 6,8 from its old place instead of 3,4.
    r = session(loadFirst + "--open " + shellWord(drawn) + " --save " + shellWord(together),
                "MOVE\n" + moved + dependants + "\n0,0\n3,4\n", dir / "together.scr");
    ASSERT_EQ(r.status, 0) << r.out;

    std::string followed;
    for (const auto& entry : f.followed)
        followed += " " + entry;
    const Outcome check = runShellCommand("/usr/bin/python3 " + std::string(VANTOR_TEST_DIR) + "/reopen_check.py --before " +
                                          shellWord(drawn) + " --one " + shellWord(alone) + " --reopened " +
                                          shellWord(together) + " --followed" + followed + " 2>&1");
    EXPECT_EQ(check.status, 0) << check.out;
}

// The slope hatching names its edges by fixed handles, #24 to #26, so it relies on the numbering
// in the generated sample road. The other entries find theirs by name.
const MovedFamily kFamilies[] = {
    {"LanesAndTheirHatchWithTheAxis", {"civ_lanes"}, true, "", {}, {kSampleLanesScript}, "#{Achse 1}",
     {"LWPOLYLINE@Fahrstreifen=4", "HATCH@Fahrbahn=1"}},
    {"WideningAndBusBayWithTheLaneBoundaries",
     {"civ_lanes", "CIV_Widening"},
     true,
     kSampleLanesScript,
     {{"left", L"C3D_LANE", L"-2"}, {"right", L"C3D_LANE", L"2"}},
     {kWideningAndBusBay},
     "#{left} #{right}",
     {"LWPOLYLINE@0=2"}},
    {"RoundingWithBothAxes", {"Tractrix"}, false, kJunction, {}, {kRounding}, "#{Achse} #{Zufahrt}",
     {"CIRCLE@Ausrundung_Marken=3", "HATCH@0=1"}},
    {"SlopeHatchingWithItsEdges",
     {"CIV_HatchPoly"},
     true,
     "",
     {},
     {"CIV_HATCHPOLY\n"
     "[dialog 200]\n"
     "click 241\n"
     "#24\n"
     "[dialog 200]\n"
     "click 242\n"
     "#25 #26\n"
     "[dialog 200]\n"
     "click 1\n"},
     "#24 #25 #26",
     {"LINE@BOESCHUNG_AUFTRAG=3", "HATCH@BOESCHUNG_AUFTRAG=1"}},
    {"BothIslandsWithTheirAxes",
     {"CIV_Islands"},
     false,
     kIslandAxes,
     {{"drop", L"ISLAND_TYPE", L"0"}},
     {kDropIsland, kTriangleIsland},
     "#{A} #{B} #{C} #{D} #{AR}",
     {"LWPOLYLINE@Insel=4", "HATCH@Insel=2"}},
};

// The name becomes part of the test's name and also its output folder, so it must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Families, MovedWithDependants, ::testing::ValuesIn(kFamilies),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
