// UNDO after the editing steps users take on what plug-ins built: the drawing
// saved after the UNDO is, object by object, the one saved before the step:
// every group of every object, the links of records to the dictionaries that
// own them (ACAD_REACTORS) included.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "run_vantor.h"

namespace fs = std::filesystem;
using namespace vantor::test;

namespace {

using Groups = std::vector<std::pair<int, std::string>>;

// The objects of a DXF file by handle, each with its groups in order; the
// header (times, the next handle) is left out.
std::map<std::string, Groups> objectsOf(const fs::path& file)
{
    std::map<std::string, Groups> objects;
    std::ifstream in(file, std::ios::binary);
    std::string code, value, section;
    Groups current;
    std::string handle;
    const auto finish = [&] {
        if (!handle.empty())
            objects[handle] = current;
        current.clear();
        handle.clear();
    };
    bool sectionName = false;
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
        if (section == "HEADER" || section == "CLASSES")
            continue;
        if ((group == 5 || group == 105) && handle.empty())
            handle = value;
        current.emplace_back(group, value);
    }
    finish();
    return objects;
}

std::string describe(const Groups& groups)
{
    std::ostringstream s;
    for (const auto& [group, value] : groups)
        s << group << "=" << value << " ";
    return s.str();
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
    };
    // #1E, #1F: the kerbs the tractrix rounds; #42, #43: the slope's edges;
    // #87 to #8A: the island's axes.
    const Step steps[] = {
        {"erase a kerb of the rounding", "ERASE #1E\n"},
        {"move a kerb of the rounding", "MOVE #1F\n2500100,5600000\n2500101,5600000\n"},
        {"erase the slope's upper edge", "ERASE #42\n"},
        {"move the slope's foot", "MOVE #43\n2500000,5600030\n2500000,5600029\n"},
        {"erase the slope's two edges", "ERASE #42 #43\n"},
        {"erase an island's axis", "ERASE #87\n"},
        {"move an island's axis", "MOVE #88\n2500300,5600000\n2500300,5600001\n"},
        {"move the whole drawing", "MOVE #1E #1F #42 #43 #87 #88 #89 #8A\n2500000,5600000\n2500003,5600004\n"},
    };
    const fs::path dir = outputDir() / "undo_steps";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string drawn = drawnFromScratch();
    for (const Step& step : steps) {
        const fs::path script = dir / "step.scr";
        std::ofstream(script, std::ios::binary)
            << drawn << "SAVEAS before.dxf\n" << step.lines << "UNDO\nSAVEAS after.dxf\n";
        const Outcome r = runShellCommand("cd '" + dir.string() + "' && " + VANTOR_BINARY_DIR + "/bin/vantor '" +
                                          script.string() + "' 2>&1");
        ASSERT_EQ(r.status, 0) << step.name << "\n" << r.out;
        const auto before = objectsOf(dir / "before.dxf"), after = objectsOf(dir / "after.dxf");
        ASSERT_GT(before.size(), 100u) << step.name;
        for (const auto& [handle, groups] : before) {
            const auto found = after.find(handle);
            if (found == after.end()) {
                ADD_FAILURE() << step.name << ": #" << handle << " is gone after UNDO: " << describe(groups);
                continue;
            }
            EXPECT_EQ(describe(found->second), describe(groups)) << step.name << ": #" << handle;
        }
        for (const auto& [handle, groups] : after)
            EXPECT_TRUE(before.count(handle)) << step.name << ": #" << handle << " is new after UNDO: "
                                              << describe(groups);
    }
}

}  // namespace
