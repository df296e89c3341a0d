// The lanes of a road drawn under the standard the settings file beside the
// drawing names, the drawing saved and opened again the next day, the road
// changed: the alignment reactor rebuilds the lanes by that standard, as it
// does after a CIV_LANES was opened (and cancelled) in the same session, not
// by the module's German default.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "run_vantor.h"
#include "saved_drawing_lookups.h"

namespace fs = std::filesystem;
using namespace vantor::test;
using namespace vantor::test::reopen;

namespace {

struct Road {
    const char* standard;
    std::string elements;  // the road at 2,600,000 / 1,200,000, heading east
    std::string lanes;     // the lane dialog's answers before OK
    std::string changed;   // direction and elements of the changed road
};

std::string roadAxis(const std::string& direction, const std::string& elements)
{
    return "CIVALIGN\nStrasse\nNord\n2600000,1200000\n" + direction + "\n0\n" + elements + "\n";
}

class ReopenedStandard : public ::testing::TestWithParam<Road> {};

TEST_P(ReopenedStandard, TheRebuildTakesTheStandardOfTheSettingsBesideTheDrawing)
{
    const Road& road = GetParam();
    const fs::path dir = outputDir() / "reopened_standard" / road.standard;
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "C3D_BRIX_Einstellungen.xml", std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<C3D_BRIX>\r\n  <Standard>" << road.standard
        << "</Standard>\r\n  <RoadwayColor>9</RoadwayColor>\r\n</C3D_BRIX>\r\n";
    const auto session = [&](const std::string& options, const std::string& name, const std::string& script) {
        std::ofstream(dir / (name + ".scr"), std::ios::binary) << script;
        return runVantorCommand("--load civ_lanes " + options + " --save " + shellWord(dir / (name + ".dxf")) + " " +
                                shellWord(dir / (name + ".scr")));
    };
    // Drawn in a new drawing: the settings come from the support path.
    Outcome r = session("--support " + shellWord(dir), "drawn",
                        roadAxis("0", road.elements) +
                            "CIV_LANES\n[dialog 236]\nselect 217 Nord\nselect 219 Strasse\nclick 1\n[dialog 214]\n"
                            "set 217 Fahrstreifen\n" + road.lanes + "click 1\n");
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_FALSE(has(r.out, "unanswered")) << r.out;
    const std::string change = "CIVALIGN\nStrasse\nYes\n\n" + road.changed + "\n";
    const std::string open = "--open " + shellWord(dir / "drawn.dxf");
    r = session(open, "reopened", change);
    ASSERT_EQ(r.status, 0) << r.out;
    r = session(open, "asked_first", "CIV_LANES\n[dialog 236]\ncancel\n" + change);
    ASSERT_EQ(r.status, 0) << r.out;

    const Outcome check = runShellCommand(
        "/usr/bin/python3 " + std::string(VANTOR_TEST_DIR) + "/reopen_check.py --before " + shellWord(dir / "drawn.dxf") +
        " --one " + shellWord(dir / "asked_first.dxf") + " --reopened " + shellWord(dir / "reopened.dxf") +
        " --followed LWPOLYLINE@Fahrstreifen=2 2>&1");
    EXPECT_EQ(check.status, 0) << check.out;
}

const Road kRoads[] = {
    // Arcs of R 450, a hairpin of R 60 and R 300; two lanes of 3.5 m; turned
    // by 1 degree about its start.
    {"CH", "L 200, A 450 150, L 200, A -60 150, L 300, A 300 200, L 300", "",
     "1\nL 200, A 450 150, L 200, A -60 150, L 300, A 300 200, L 300"},
    // Two lanes of 3.0 m for the semitrailer at 70 km/h; the R 120 arc
    // tightened to R 110 and the start turned by 2 degrees.
    {"A", "L 200, A 120 100, L 100, A 300 150, L 100, A -250 150, L 200",
     "set 233 3.0\nset 234 3.0\ncheck 239 1\nset 273 70\n",
     "2\nL 200, A 110 100, L 100, A 300 150, L 100, A -250 150, L 200"},
    {"DEU", "L 200, A 450 150, L 200, A -60 150, L 300, A 300 200, L 300", "",
     "1\nL 200, A 450 150, L 200, A -60 150, L 300, A 300 200, L 300"},
};

INSTANTIATE_TEST_SUITE_P(Standards, ReopenedStandard, ::testing::ValuesIn(kRoads),
                         [](const auto& info) { return std::string(info.param.standard); });

} // namespace
