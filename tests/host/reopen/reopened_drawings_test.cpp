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

namespace fs = std::filesystem;
using namespace vantor::test;

namespace {

// An entity of a saved drawing found by the first value of its extended data.
struct Lookup {
    std::string placeholder;
    const wchar_t* app;
    std::wstring value;
};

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

std::string substituted(std::string text, const std::map<std::string, std::string>& handles)
{
    for (const auto& [name, handle] : handles)
        for (size_t at = text.find("{" + name + "}"); at != std::string::npos; at = text.find("{" + name + "}"))
            text.replace(at, name.size() + 2, handle);
    return text;
}

std::string text(const std::wstring& wide)
{
    return std::string(wide.begin(), wide.end());
}

// Handles of the alignments a transcript reports made or changed.
void alignmentsSaid(const std::string& transcript, std::map<std::string, std::string>& handles)
{
    static const std::regex said("Alignment \"([^\"]+)\" #([0-9A-F]+):");
    for (std::sregex_iterator it(transcript.begin(), transcript.end(), said), end; it != end; ++it)
        handles[(*it)[1]] = (*it)[2];
}

// The last entity of model space whose extended data of the application start with the value.
void lookUp(const fs::path& drawing, const std::vector<Lookup>& lookups, std::map<std::string, std::string>& handles)
{
    if (lookups.empty())
        return;
    AcDbDatabase db(false);
    ASSERT_EQ(db.dxfIn(drawing.wstring().c_str()), Acad::eOk) << drawing;
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    const std::vector<AcDbObjectId> ids = space->entityIds();
    space->close();
    for (const Lookup& l : lookups)
        for (AcDbObjectId id : ids) {
            AcDbObject* ent = nullptr;
            if (acdbOpenObject(ent, id, AcDb::kForRead) != Acad::eOk)
                continue;
            resbuf* xdata = ent->xData(l.app);
            ent->close();
            const resbuf* value = xdata ? xdata->rbnext : nullptr;
            std::wstring found;
            if (value && value->restype == 1000)
                found = value->resval.rstring;
            else if (value && (value->restype == 1070 || value->restype == 1071))
                found = std::to_wstring(value->restype == 1070 ? value->resval.rint : value->resval.rlong);
            acutRelRb(xdata);
            if (value && found.rfind(l.value, 0) == 0) {
                ACHAR handle[20];
                id.handle().getIntoAsciiBuffer(handle, 20);
                handles[l.placeholder] = text(handle);
            }
        }
}

std::string shellWord(const fs::path& p)
{
    return "'" + p.string() + "'";
}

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
    for (const auto& spec : f.followed)
        followed += " " + spec;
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

std::string axis(const char* name, const char* start, int direction, int length)
{
    return std::string("CIVALIGN\n") + name + "\n\n" + start + "\n" + std::to_string(direction) + "\n0\nL " +
           std::to_string(length) + "\n";
}

// A side road meeting the main road at right angles on the national grid, the
// corner rounded with one arc of 12 m drawn as a polyline and hatched.
const std::string kJunction = axis("Achse", "2499900,5600000", 0, 300) + axis("Zufahrt", "2500000,5600000", 90, 100);
const std::string kRounding = "C3D_TRACTRIX\n"
                              "[dialog *]\n"
                              "tab 0\n"
                              "set 205 12\n"
                              "select 273 Polylinie\n"
                              "check 233 1\n"
                              "click 201\n"
                              "#{Achse} 2499980,5600000\n"
                              "[dialog *]\n"
                              "click 261\n"
                              "#{Zufahrt} 2500000,5600080\n"
                              "[dialog *]\n"
                              "ok\n";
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
      "CIV_Widening\n"
      "[dialog 102]\n"
      "click 181\n"
      "#{left}\n"
      "[dialog 102]\n"
      "select 158 #1\n"
      "set 168 540\n"
      "set 159 2.5\n"
      "set 176 30\n"
      "set 197 40\n"
      "set 190 35\n"
      "click 1\n"
      "C3D_Busstop\n"
      "[dialog 119]\n"
      "click 121\n"
      "#{right}\n"
      "[dialog 119]\n"
      "select 143 Gelenkbus\n"
      "set 105 1000\n"
      "click 1\n"},
     {{"left", L"C3D_LANE", L"-2"}, {"right", L"C3D_LANE", L"2"}},
     kTighterFirstCurve,
     {"LWPOLYLINE@Fahrstreifen=4", "LWPOLYLINE@0=2"}},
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
     {axis("A", "0,-250", 90, 310) + axis("B", "-250,0", 0, 500) + axis("C", "-250,6", 0, 500) +
          axis("D", "250,5", 180, 500) + axis("AR", "-10,50", 270, 300),
      "c3d_Islands\n"
      "[dialog 101]\n"
      "click 208\n"
      "#{A} 0,-40\n"
      "[dialog 101]\n"
      "click 209\n"
      "#{B} 10,0\n"
      "[dialog 101]\n"
      "click 210\n"
      "#{C} -20,6\n"
      "[dialog 101]\n"
      "click 225\n"
      "#{D} 20,5\n"
      "[dialog 101]\n"
      "ok\n",
      "c3d_Islands\n"
      "[dialog 101]\n"
      "tab 2\n"
      "click 304\n"
      "#{drop} 0,-20\n"
      "[dialog 101]\n"
      "click 305\n"
      "#{AR} -10,-40\n"
      "[dialog 101]\n"
      "ok\n"},
     {{"drop", L"ISLAND_TYPE", L"0"}},
     "CIVALIGN\nA\nYes\n2,-250\n\nL 310\n",
     {"LWPOLYLINE@Insel=4", "HATCH@Insel=2"}},
};

INSTANTIATE_TEST_SUITE_P(Families, ReopenedDrawings, ::testing::ValuesIn(kFamilies),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
