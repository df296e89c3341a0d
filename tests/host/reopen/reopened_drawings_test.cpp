// Drawings as users keep them: session 1 draws the road's dependants and
// saves, session 2 opens the drawing (the plug-ins loaded before it opens, or
// by ARXLOAD after) and changes the base. The dependants must follow as they
// do when the same change is made in the session that drew them, and every
// drawing must pass an outside reader's audit (reopen_check.py).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "acad/arx.h"
#include "acad/dbsymtb.h"
#include "run_vantor.h"
#include "sample_road_scripts.h"
#include "family_scripts.h"
#include "saved_drawing_lookups.h"

namespace fs = std::filesystem;
using namespace vantor::test;
using namespace vantor::test::reopen;

namespace {

struct Family {
    const char* name;
    std::vector<std::string> modules;
    std::string support;              // folder of the plug-ins' message files
    bool onSampleRoad;                // else a new drawing
    std::vector<std::string> steps;   // one session each; {NAME}: a handle found so far
    std::vector<Lookup> lookups;      // handles found in the drawing each step saved
    std::string change;               // what session 2 changes
    std::vector<std::string> followed;  // TYPE@LAYER=N: dependants that must move with it
};

class ReopenedDrawings : public ::testing::TestWithParam<Family> {
protected:
    Outcome session(const std::string& options, const std::string& script, const fs::path& scriptFile)
    {
        std::ofstream(scriptFile, std::ios::binary) << script;
        return runVantorCommand("--support " + shellWord(GetParam().support) + " " + options + " " + shellWord(scriptFile));
    }
};

TEST_P(ReopenedDrawings, DependantsFollowTheirBaseAsInOneSession)
{
    const Family& f = GetParam();
    const fs::path dir = outputDir() / "reopened" / f.name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string arxload;
    std::string loadFirst;
    for (const auto& m : f.modules) {
        arxload += "ARXLOAD " + m + "\n";
        loadFirst += "--load " + m + " ";
    }
    fs::path drawing;
    if (f.onSampleRoad) {
        drawing = dir / "road.dxf";
        const Outcome made = runShellCommand(std::string(VANTOR_BINARY_DIR) + "/bin/make_sample " + VANTOR_SOURCE_DIR +
                                             "/samples/make_sample/sample_road.txt " + shellWord(drawing));
        ASSERT_EQ(made.status, 0) << made.out;
    }
    const fs::path base = drawing;

    // Session 1 (in steps, as a user draws over some days): the dependants.
    std::map<std::string, std::string> handles;
    std::string everything = arxload;
    for (size_t i = 0; i < f.steps.size(); ++i) {
        const std::string script = substituted(f.steps[i], handles);
        everything += script;
        const fs::path saved = dir / ("step" + std::to_string(i + 1) + ".dxf");
        const std::string open = drawing.empty() ? "" : "--open " + shellWord(drawing) + " ";
        const Outcome r = session(open + "--save " + shellWord(saved), arxload + script,
                                  dir / ("step" + std::to_string(i + 1) + ".scr"));
        ASSERT_EQ(r.status, 0) << r.out;
        ASSERT_FALSE(has(r.out, "unanswered")) << r.out;
        alignmentsSaid(r.out, handles);
        lookUp(saved, f.lookups, handles);
        drawing = saved;
    }
    const std::string change = substituted(f.change, handles);

    // Session 2, the plug-ins loaded before the drawing opens and after.
    const fs::path loaded = dir / "loaded_first.dxf", arxloaded = dir / "arxloaded.dxf", one = dir / "one_session.dxf";
    Outcome r = session(loadFirst + "--open " + shellWord(drawing) + " --save " + shellWord(loaded), change,
                        dir / "loaded_first.scr");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(has(r.out, "stays a proxy")) << r.out;
    r = session("--open " + shellWord(drawing) + " --save " + shellWord(arxloaded), arxload + change,
                dir / "arxloaded.scr");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(has(r.out, "stays a proxy")) << r.out;

    // The same change in the session that drew the dependants.
    const std::string open = base.empty() ? "" : "--open " + shellWord(base) + " ";
    r = session(open + "--save " + shellWord(one), everything + change, dir / "one_session.scr");
    ASSERT_EQ(r.status, 0) << r.out;

    std::string followed;
    for (const auto& entry : f.followed)
        followed += " " + entry;
    const Outcome check = runShellCommand("/usr/bin/python3 " + std::string(VANTOR_TEST_DIR) + "/reopen_check.py --before " +
                                          shellWord(drawing) + " --one " + shellWord(one) + " --reopened " + shellWord(loaded) + " " +
                                          shellWord(arxloaded) + " --followed" + followed + " 2>&1");
    EXPECT_EQ(check.status, 0) << check.out;
}

const std::string kSamples = std::string(VANTOR_BINARY_DIR) + "/samples";

const std::string kLanes = kSampleLanesScript;

// The first curve of the sample road (R 250) made tighter: everything after it moves.
const std::string kTighterFirstCurve =
    "CIVALIGN\n"
    "Achse 1\n"
    "Yes\n"
    "\n"
    "\n"
    "L 120, S 0 220 60, A 220 90, S 220 0 60, L 80, S 0 -300 50, A -300 70, S -300 0 50, L 100\n";

// The side road turned by 5 degrees about its start.
const std::string kSideRoadTurned = "CIVALIGN\nZufahrt\nYes\n\n95\nL 100\n";

const Family kFamilies[] = {
    {"LanesWithTheirHatch", {"civ_lanes"}, kSamples, true, {kLanes}, {}, kTighterFirstCurve,
     {"LWPOLYLINE@Fahrstreifen=4", "HATCH@Fahrbahn=1"}},
    {"WideningAndBusBayOnLaneBoundaries",
     {"civ_lanes", "CIV_Widening"},
     kSamples,
     true,
     {kLanes,
      kWideningAndBusBay},
     {{"left", L"C3D_LANE", L"-2"}, {"right", L"C3D_LANE", L"2"}},
     kTighterFirstCurve,
     {"LWPOLYLINE@Fahrstreifen=4", "LWPOLYLINE@0=2"}},
    // The widening's boundary erased first: the bus bay on the other boundary
    // still follows, the erased one is drawn anew.
    {"BusBayAfterTheOtherBoundaryIsErased",
     {"civ_lanes", "CIV_Widening"},
     kSamples,
     true,
     {kLanes, kWideningAndBusBay, "ERASE\n#{left}\n"},
     {{"left", L"C3D_LANE", L"-2"}, {"right", L"C3D_LANE", L"2"}},
     kTighterFirstCurve,
     {"LWPOLYLINE@Fahrstreifen=4", "LWPOLYLINE@0=1"}},
    // The side road moved 3 m along the main road.
    {"CornerRoundingBetweenTwoAxes", {"Tractrix"}, kSamples, false, {kJunction, kRounding}, {},
     "MOVE #{Zufahrt}\n2500000,5600000\n2500003,5600000\n", {"CIRCLE@Ausrundung_Marken=3", "TEXT@0=1", "HATCH@0=1"}},
    // The slope between the kerb return and the embankment's foot (an axis).
    {"SlopeHatchingWhoseEdgeIsARounding",
     {"Tractrix", "CIV_HatchPoly"},
     kSamples,
     false,
     {kJunction + axis("Boeschungsfuss", "2499975,5600004", 45, 30), kRounding,
      "CIV_HATCHPOLY\n"
      "[dialog 200]\n"
      "click 241\n"
      "#{rounding}\n"
      "[dialog 200]\n"
      "click 242\n"
      "#{Boeschungsfuss}\n"
      "[dialog 200]\n"
      "click 1\n"},
     {{"rounding", L"ELEM_TYPE", L"TR;ROUND;1"}},
     kSideRoadTurned,
     {"LINE@BOESCHUNG_AUFTRAG=3", "HATCH@BOESCHUNG_AUFTRAG=1", "CIRCLE@Ausrundung_Marken=3"}},
    // A drop island between the side road's axis A, the main road's edge B and
    // the turning lanes' edges C, D; a type-3 island placed by it and the side
    // road's lane edge AR. The axis moves 2 m: both islands follow.
    {"TriangleIslandOnADropIsland",
     {"CIV_Islands"},
     std::string(VANTOR_SOURCE_DIR) + "/tests/ARX/CIV_Islands",
     false,
     {kIslandAxes, kDropIsland, kTriangleIsland},
     {{"drop", L"ISLAND_TYPE", L"0"}},
     "CIVALIGN\nA\nYes\n2,-250\n\nL 310\n",
     {"LWPOLYLINE@Insel=4", "HATCH@Insel=2"}},
};

INSTANTIATE_TEST_SUITE_P(Families, ReopenedDrawings, ::testing::ValuesIn(kFamilies),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
