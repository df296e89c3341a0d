// UNDO after the editing steps users take on what plug-ins built: the drawing
// saved after the UNDO is, object by object, the one saved before the step:
// every group of every object, the links of records to the dictionaries that
// own them (ACAD_REACTORS) included.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "run_vantor.h"
#include "sample_job.h"

namespace fs = std::filesystem;
using namespace vantor::test;

namespace {

using Groups = std::vector<std::pair<int, std::string>>;

// The objects of a DXF file by handle, each with its groups in order, and
// the header's variables under "HEADER" but the next handle ($HANDSEED).
std::map<std::string, Groups> objectsOf(const fs::path& file)
{
    std::map<std::string, Groups> objects;
    std::ifstream in(file, std::ios::binary);
    std::string code, value, section;
    Groups current, header;
    std::string handle;
    const auto finish = [&] {
        if (!handle.empty())
            objects[handle] = current;
        current.clear();
        handle.clear();
    };
    bool sectionName = false, handSeed = false;
    while (std::getline(in, code) && std::getline(in, value)) {
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        const int group = std::stoi(code);
        if (group == 0) {
            finish();
            sectionName = value == "SECTION";
        } else if (group == 2 && sectionName) {
            section = value;
            sectionName = false;
        }
        if (section == "HEADER" && group != 0 && group != 2) {
            if (group == 9)
                handSeed = value == "$HANDSEED";
            if (!handSeed)
                header.emplace_back(group, value);
        }
        if (section == "HEADER" || section == "CLASSES")
            continue;
        if ((group == 5 || group == 105) && handle.empty())
            handle = value;
        current.emplace_back(group, value);
    }
    finish();
    objects["HEADER"] = header;
    return objects;
}

std::string describe(const Groups& groups)
{
    std::ostringstream s;
    for (const auto& [group, value] : groups)
        s << group << "=" << value << " ";
    return s.str();
}

// Compares two saves object by object; each difference is a failure named
// after what.
void expectSameObjects(const std::string& what, const fs::path& beforeFile, const fs::path& afterFile)
{
    const auto before = objectsOf(beforeFile), after = objectsOf(afterFile);
    ASSERT_GT(before.size(), 100u) << what;
    for (const auto& [handle, groups] : before) {
        const auto found = after.find(handle);
        if (found == after.end()) {
            ADD_FAILURE() << what << ": #" << handle << " is gone: " << describe(groups);
            continue;
        }
        EXPECT_EQ(describe(found->second), describe(groups)) << what << ": #" << handle;
    }
    for (const auto& [handle, groups] : after)
        EXPECT_TRUE(before.count(handle)) << what << ": #" << handle << " is new: " << describe(groups);
}

// The files of a folder (not below it), by name, with their bytes.
std::map<std::string, std::string> filesIn(const fs::path& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), dir).string()] = fileBytes(entry.path());
    return files;
}

// drawn_from_scratch.scr without its pictures: kerbs rounded by a tractrix,
// a slope hatched between two lines, a drop island on four axes.
std::string drawnFromScratch()
{
    std::ifstream in(fs::path(VANTOR_SOURCE_DIR) / "samples/vantor/drawn_from_scratch.scr", std::ios::binary);
    std::string line, script;
    while (std::getline(in, line))
        if (line.rfind("DISPLAYIMAGE", 0) != 0 && line.rfind("LIST", 0) != 0)
            script += line + "\n";
    return script;
}

TEST(UndoSteps, TheDrawingAfterUndoIsTheOneBeforeTheStepObjectByObject)
{
    struct Step {
        const char* name;
        const char* lines;
        const char* undo = "UNDO\n";
    };
    // #1E, #1F: the kerbs the tractrix rounds; #42, #43: the slope's edges;
    // #88 to #8B: the island's axes. The header counts as well: the current
    // layer and the variables a step set come back with it.
    const Step steps[] = {
        {"erase a kerb of the rounding", "ERASE #1E\n"},
        {"move a kerb of the rounding", "MOVE #1F\n2500100,5600000\n2500101,5600000\n"},
        {"erase the slope's upper edge", "ERASE #42\n"},
        {"move the slope's foot", "MOVE #43\n2500000,5600030\n2500000,5600029\n"},
        {"erase the slope's two edges", "ERASE #42 #43\n"},
        {"erase an island's axis", "ERASE #88\n"},
        {"move an island's axis", "MOVE #89\n2500300,5600000\n2500300,5600001\n"},
        {"move the whole drawing", "MOVE #1E #1F #42 #43 #88 #89 #8A #8B\n2500000,5600000\n2500003,5600004\n"},
        {"make a layer", "LAYER Make NeuLayer\n"},
        {"set a layer", "LAYER Set Kante\n"},
        {"set a variable", "SETVAR TEXTSIZE 7.5\n"},
        {"set a point variable", "SETVAR LIMMAX 841,594\n"},
        {"three steps undone at once",
         "LAYER Make NeuLayer\nSETVAR TEXTSIZE 7.5\nLINE\n2500000,5600050\n2500010,5600050\n\n", "UNDO 3\n"},
    };
    const fs::path dir = outputDir() / "undo_steps";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string drawn = drawnFromScratch();
    for (const Step& step : steps) {
        const fs::path script = dir / "step.scr";
        std::ofstream(script, std::ios::binary)
            << drawn << "SAVEAS before.dxf\n" << step.lines << step.undo << "SAVEAS after.dxf\n";
        const Outcome r = runShellCommand("cd '" + dir.string() + "' && " + VANTOR_BINARY_DIR + "/bin/vantor '" +
                                          script.string() + "' 2>&1");
        ASSERT_EQ(r.status, 0) << step.name << "\n" << r.out;
        EXPECT_FALSE(has(r.out, "Everything has been undone")) << step.name << "\n" << r.out;
        expectSameObjects(step.name, dir / "before.dxf", dir / "after.dxf");
    }
}

// After a layer's making is undone, the next line lands on the layer that was
// current before, one the layer table holds.
TEST(UndoSteps, TheNextLineAfterAnUndoneLayerLandsOnTheLayerBefore)
{
    const fs::path dir = outputDir() / "undo_layer";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const Outcome r = runVantorWithScript("--save '" + (dir / "line.dxf").string() + "'",
                                          "LAYER Make Kante\nLAYER Make NeuLayer\nUNDO\nLINE\n0,0\n10,0\n\n", dir);
    ASSERT_EQ(r.status, 0) << r.out;
    const auto objects = objectsOf(dir / "line.dxf");
    EXPECT_TRUE(has(describe(objects.at("HEADER")), "9=$CLAYER 8=Kante ")) << describe(objects.at("HEADER"));
    bool line = false;
    for (const auto& [handle, groups] : objects) {
        EXPECT_FALSE(has(describe(groups), "NeuLayer")) << "#" << handle << ": " << describe(groups);
        if (has(describe(groups), "0=LINE ")) {
            line = true;
            EXPECT_TRUE(has(describe(groups), " 8=Kante ")) << describe(groups);
        }
    }
    EXPECT_TRUE(line);
}

// The main job's drawing: the road's alignment #1F with its lanes, the
// rounding of a kerb on it, the slope hatching on its edges.
class MainJobSteps : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // CTest runs each test of the suite in a process of its own, side by
        // side: each makes the main job in a folder of its own.
        folder() = outputDir() / ("undo_main_job_" + std::to_string(getpid()));
        const Outcome job = runSampleJob(folder());
        ASSERT_EQ(job.status, 0) << job.out;
    }
    static fs::path& folder()
    {
        static fs::path f;
        return f;
    }
    static fs::path drawing() { return folder() / "build/samples/sample_out.dxf"; }

    // A session on a copy of the main job's drawing in a folder of its own,
    // the plug-ins of the main job loaded.
    static Outcome session(const fs::path& dir, const std::string& script)
    {
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy_file(drawing(), dir / "start.dxf");
        std::ofstream(dir / "run.scr", std::ios::binary) << script;
        return runShellCommand("cd '" + dir.string() + "' && " + VANTOR_BINARY_DIR + "/bin/vantor --open start.dxf " +
                               "--support '" + (folder() / "samples/vantor").string() + "' " + kPlugins +
                               " run.scr 2>&1");
    }

    static constexpr const char* kPlugins =
        "--load civ_lanes --load CIV_Widening --load Tractrix --load CIV_HatchPoly --load legend";
};

// One session runs the steps one after the other, each saved before and
// after: the main job's drawing is read once for all of them.
TEST_F(MainJobSteps, UndoGivesBackEveryObjectAndTheHeader)
{
    struct Step {
        const char* name;
        const char* lines;
        const char* undo = "UNDO\n";
    };
    // #1F: the road's alignment; #6F: the side road the kerb return rounds;
    // #3C, #40: the lane boundaries of the widening and the bus bay; #25: a
    // lower edge of the slope hatching.
    const Step steps[] = {
        {"erase the alignment and with it its lanes", "ERASE #1F\n"},
        {"erase the alignment, a layer, a variable; UNDO 3", "ERASE #1F\nLAYER Set Fahrbahn\nSETVAR TEXTSIZE 7.5\n",
         "UNDO 3\n"},
        {"erase a lower edge of the slope hatching", "ERASE #25\n"},
        {"set the current layer", "LAYER Set Fahrbahn\n"},
        {"check the road against the standard",
         "C3D_CHECKSTANDARD\n[dialog 250]\nselect 261 Nord\nselect 263 Achse 1\nselect 217 A II\nselect 219 70\n"
         "click 1\n[dialog 249]\nclick 1\n"},
        {"compute the lanes again", "CIV_LANES\n[dialog 236]\nselect 217 Nord\nselect 219 Achse 1\nclick 1\n"
                                    "[dialog 214]\nok\n"},
        {"turn the side road under the kerb return", "CIVALIGN\nZufahrt\nYes\n\n95\nL 100\n"},
        {"move the side road", "MOVE #6F\n3446076.96,5540986.70\n3446079.96,5540986.70\n"},
        {"erase the widening's lane boundary", "ERASE #3C\n"},
        {"add a point", "CIVPOINTS\n3446000,5541000,100\n\nNeu\n"},
        {"hatch a slope between two lane boundaries",
         "CIV_HATCHPOLY\n[dialog 200]\nclick 241\n#3C\n[dialog 200]\nclick 242\n#40\n[dialog 200]\nclick 1\n"},
        {"add a widening", "CIV_Widening\n[dialog 102]\nclick 181\n#3C\n[dialog 102]\nselect 158 #1\nset 168 800\n"
                           "set 159 2.5\nset 176 30\nset 197 40\nset 190 35\nclick 1\n"},
        {"place a legend", "c3d_legendmanager\n[dialog 102]\ncheck 108 1\nok\n3445900,5541000\n"},
        {"check, move the side road, erase an edge; UNDO 3",
         "C3D_CHECKSTANDARD\n[dialog 250]\nselect 261 Nord\nselect 263 Achse 1\nselect 217 A II\nselect 219 70\n"
         "click 1\n[dialog 249]\nclick 1\nMOVE #6F\n3446076.96,5540986.70\n3446079.96,5540986.70\nERASE #25\n",
         "UNDO 3\n"},
    };
    std::string script;
    for (size_t i = 0; i < std::size(steps); ++i)
        script += "SAVEAS before" + std::to_string(i) + ".dxf\n" + steps[i].lines + steps[i].undo + "SAVEAS after" +
                  std::to_string(i) + ".dxf\n";
    const fs::path dir = outputDir() / "undo_main_job_step";
    const Outcome r = session(dir, script);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(has(r.out, "Everything has been undone")) << r.out;
    for (size_t i = 0; i < std::size(steps); ++i)
        expectSameObjects(steps[i].name, dir / ("before" + std::to_string(i) + ".dxf"),
                          dir / ("after" + std::to_string(i) + ".dxf"));
}

// A command cancelled at any of its steps leaves the drawing as it was and
// writes no file. (The check's report after its first dialog's OK shows what
// was stored: closing it is no cancel.)
TEST_F(MainJobSteps, ACancelledCommandChangesNothing)
{
    struct Cancel {
        const char* name;
        const char* lines;
    };
    const Cancel cancels[] = {
        {"the site dialog of the lanes", "CIV_LANES\n[dialog 236]\ncancel\n"},
        {"the lane dialog", "CIV_LANES\n[dialog 236]\nselect 217 Nord\nselect 219 Achse 1\nclick 1\n"
                            "[dialog 214]\ncancel\n"},
        {"the points' first prompt", "CIVPOINTS\n*cancel*\n"},
        {"the points after a point", "CIVPOINTS\n2500000,5600000,100\n*cancel*\n"},
        {"the points' group prompt", "CIVPOINTS\n2500000,5600000,100\n\n*cancel*\n"},
        {"the widening dialog", "CIV_Widening\n[dialog 102]\ncancel\n"},
        {"the widening dialog after the pick", "CIV_Widening\n[dialog 102]\nclick 181\n#3C\n[dialog 102]\ncancel\n"},
        {"the widening edit's pick", "CIV_Wideningedit\n*cancel*\n"},
        {"the bus bay dialog", "C3D_Busstop\n[dialog 119]\ncancel\n"},
        {"the bus bay dialog after the pick", "C3D_Busstop\n[dialog 119]\nclick 121\n#40\n[dialog 119]\ncancel\n"},
        {"the rounding dialog", "C3D_TRACTRIX\n[dialog *]\ncancel\n"},
        {"the rounding dialog after the first edge",
         "C3D_TRACTRIX\n[dialog *]\nclick 201\n#1F 3446017.32,5541010\n[dialog *]\ncancel\n"},
        {"the rounding edit's pick", "C3D_TRACTRIXEDIT\n*cancel*\n"},
        {"the slope hatching dialog", "CIV_HATCHPOLY\n[dialog 200]\ncancel\n"},
        {"the slope hatching dialog after an edge",
         "CIV_HATCHPOLY\n[dialog 200]\nclick 241\n#3C\n[dialog 200]\ncancel\n"},
        {"the check's dialog", "C3D_CHECKSTANDARD\n[dialog 250]\ncancel\n"},
        {"the legend dialog", "c3d_legendmanager\n[dialog 102]\ncancel\n"},
        {"the legend's corner", "c3d_legendmanager\n[dialog 102]\ncheck 108 1\nok\n*cancel*\n"},
    };
    std::string script;
    std::vector<std::string> known = {"start.dxf", "run.scr"};
    for (size_t i = 0; i < std::size(cancels); ++i) {
        script += "SAVEAS before" + std::to_string(i) + ".dxf\n" + cancels[i].lines + "SAVEAS after" +
                  std::to_string(i) + ".dxf\n";
        known.push_back("before" + std::to_string(i) + ".dxf");
        known.push_back("after" + std::to_string(i) + ".dxf");
    }
    const fs::path dir = outputDir() / "undo_main_job_cancel";
    const Outcome r = session(dir, script);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(has(r.out, "added")) << r.out;
    for (size_t i = 0; i < std::size(cancels); ++i)
        expectSameObjects(cancels[i].name, dir / ("before" + std::to_string(i) + ".dxf"),
                          dir / ("after" + std::to_string(i) + ".dxf"));
    auto files = filesIn(dir);
    for (const std::string& name : known)
        files.erase(name);
    EXPECT_TRUE(files.empty()) << files.begin()->first << " written";
}

// The check stores the design values on the alignment and changes nothing
// else: the rounding on the kerb is not built again under new handles.
TEST_F(MainJobSteps, TheCheckChangesOnlyTheAlignmentsStoredValues)
{
    const fs::path dir = outputDir() / "undo_main_job_check";
    const std::string check = "C3D_CHECKSTANDARD\n[dialog 250]\nselect 261 Nord\nselect 263 Achse 1\n"
                              "select 217 A II\nselect 219 70\nclick 1\n[dialog 249]\nclick 1\n";
    const Outcome r = session(dir, "SAVEAS before.dxf\n" + check + check + "SAVEAS after.dxf\n");
    ASSERT_EQ(r.status, 0) << r.out;
    auto before = objectsOf(dir / "before.dxf"), after = objectsOf(dir / "after.dxf");
    ASSERT_TRUE(before.count("1F") && after.count("1F"));
    EXPECT_NE(describe(before.at("1F")), describe(after.at("1F"))) << "the speed of 70 is stored";
    before.erase("1F");
    after.erase("1F");
    for (const auto& [handle, groups] : before) {
        const auto found = after.find(handle);
        if (found == after.end())
            ADD_FAILURE() << "#" << handle << " is gone: " << describe(groups);
        else
            EXPECT_EQ(describe(found->second), describe(groups)) << "#" << handle;
    }
    for (const auto& [handle, groups] : after)
        EXPECT_TRUE(before.count(handle)) << "#" << handle << " is new: " << describe(groups);
}

// A base erased while the plug-in that follows it was unloaded is followed
// when the plug-in is loaded again: its dependants go or are named as in a
// session where the plug-in stayed loaded, and no record keeps naming the base.
struct Away {
    const char* plugIn;
    const char* whileAway;
    const char* afterLoad;
    std::vector<std::string> said;  // each once, as with the plug-in loaded throughout
};

// session(dir, lines) runs lines on the drawing in a folder of its own and
// saves it there as end.dxf.
template <class Session>
void expectFollowedAsIfItStayed(const Away& c, Session session)
{
    const fs::path stayed = outputDir() / "undo_away_stayed", away = outputDir() / "undo_away";
    Outcome r = session(stayed, std::string(c.whileAway) + c.afterLoad + "SAVEAS end.dxf\n");
    ASSERT_EQ(r.status, 0) << c.plugIn << "\n" << r.out;
    for (const std::string& said : c.said)
        EXPECT_EQ(occurrences(r.out, said), 1u) << c.plugIn << " loaded throughout: " << said << "\n" << r.out;
    r = session(away, std::string("ARXUNLOAD ") + c.plugIn + "\n" + c.whileAway + "ARXLOAD " + c.plugIn + "\n" +
                          c.afterLoad + "SAVEAS end.dxf\n");
    ASSERT_EQ(r.status, 0) << c.plugIn << "\n" << r.out;
    for (const std::string& said : c.said)
        EXPECT_EQ(occurrences(r.out, said), 1u) << c.plugIn << " away: " << said << "\n" << r.out;
    const auto inStayed = objectsOf(stayed / "end.dxf"), inAway = objectsOf(away / "end.dxf");
    for (const auto& [handle, groups] : inAway)
        EXPECT_TRUE(inStayed.count(handle)) << c.plugIn << ": #" << handle << " stays: " << describe(groups);
    for (const auto& [handle, groups] : inStayed)
        EXPECT_TRUE(inAway.count(handle)) << c.plugIn << ": #" << handle << " is missing: " << describe(groups);
}

TEST_F(MainJobSteps, ABaseErasedWhileItsPlugInWasAwayIsFollowedOnTheLoad)
{
    const Away cases[] = {
        // #25 and #26: the lower edges of the second slope hatching.
        {"CIV_HatchPoly", "ERASE #25\n", "ERASE #26\n",
         {"CIV_HATCHPOLY_2 mit ihren 26 Objekten gel\xC3\xB6scht: ihre letzte untere Kante ist gel\xC3\xB6scht: 26"}},
        // #1F: the road's alignment, whose lanes go with it.
        {"civ_lanes", "ERASE #1F\n", "", {"Fahrstreifen der Achse 1F mit ihr gel\xC3\xB6scht: "}},
        // #3C and #40: the lane boundaries the widening and the bus bay are built on.
        {"CIV_Widening", "ERASE #3C\n", "ERASE #40\n",
         {"Widening left where it was and no longer rebuilt: 48, its base erased: 3C",
          "Bus bay left where it was and no longer rebuilt: 60, its base erased: 40"}},
    };
    for (const Away& c : cases)
        expectFollowedAsIfItStayed(c, session);
}

// The drop island drawn from scratch (#8E) on its axes #88 and #89.
TEST(UndoSteps, AnIslandWhoseCurveWasErasedWhileItsPlugInWasAwayIsNamedOnTheLoad)
{
    const std::string drawn = drawnFromScratch();
    const auto session = [&](const fs::path& dir, const std::string& lines) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "run.scr", std::ios::binary) << drawn << lines;
        return runShellCommand("cd '" + dir.string() + "' && " + VANTOR_BINARY_DIR + "/bin/vantor run.scr 2>&1");
    };
    const std::string named = "Insel bleibt, wie sie ist; eine ihrer Kurven ist gel\xC3\xB6scht: 8E, gel\xC3\xB6schte Kurve ";
    expectFollowedAsIfItStayed({"CIV_Islands", "ERASE #88\n", "ERASE #89\n", {named + "88", named + "89"}}, session);

    // A drawing saved while the plug-in was away is caught up when it is opened.
    const fs::path dir = outputDir() / "undo_away_opened";
    Outcome r = session(dir, "ARXUNLOAD CIV_Islands\nERASE #88\nSAVEAS away.dxf\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(occurrences(r.out, named), 0u) << r.out;
    std::ofstream(dir / "open.scr", std::ios::binary) << "";
    r = runShellCommand("cd '" + dir.string() + "' && " + VANTOR_BINARY_DIR +
                        "/bin/vantor --load CIV_Islands --open away.dxf open.scr 2>&1");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(occurrences(r.out, named + "88"), 1u) << r.out;
}

} // namespace
