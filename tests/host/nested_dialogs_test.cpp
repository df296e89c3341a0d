// Every dialog of the plug-ins that a button of another dialog opens,
// answered from a script as the README writes it: the opened dialog's block
// stands before the block of the dialog whose button opens it. The runs are
// strict, so a block no dialog took, or a dialog no block answered, would
// end them with status 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run_vantor.h"
#include "sample_road_scripts.h"

namespace fs = std::filesystem;
using namespace vantor::test;

namespace {

TEST(NestedDialogs, EachDialogOpenedByAButtonTakesTheBlockBeforeItsOpener)
{
    const fs::path dir = outputDir() / "nested_dialogs";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string road = SampleRoadWithTerrain(dir);
    struct Case {
        const char* name;
        std::string script;
    };
    const Case cases[] = {
        {"the standard's picture of the lane dialog",
         "ARXLOAD civ_lanes\nCIV_LANES\n[dialog 236]\nselect 217 Nord\nselect 219 Achse 1\nclick 1\n"
         "[dialog 230]\nok\n[dialog 214]\nclick 220\ncancel\n"},
        {"the design parameters of the standard's category",
         "ARXLOAD civ_lanes\nC3D_CHECKSTANDARD\n[dialog 242]\nok\n"
         "[dialog 250]\nselect 261 Nord\nselect 263 Achse 1\nselect 217 A II\nselect 219 80\nclick 224\ncancel\n"},
        {"the label settings of the prism dialog",
         "ARXLOAD CIV_REB\nCIV_VOLUMES1\n[dialog 216]\ncheck 228 1\nset 212 Punkte\nclick 1\n"
         "[dialog 214]\nselect 209 Gelaende\ncheck 223 1\nclick 220\ncancel\n"},
        {"the label settings of the prism dialog between REB files",
         "ARXLOAD CIV_REB\nCIV_VOLUMES2\n[dialog 216]\ncancel\n[dialog 215]\nclick 238\ncancel\n"},
        {"the code definition of the REB040 export",
         "ARXLOAD CIV_REB\nCIV_REB040EXPORT\n[dialog 236]\ncancel\n"
         "[dialog 205]\nselect 224 Achse 1\nclick 220\ncancel\n"},
        {"the surface code of the DA66 export",
         "ARXLOAD CIV_REB66\nCIV_REB066EXPORT\n[dialog 109]\nset 101 1\nclick 1\n"
         "[dialog 107]\nselect 103 Nord\nselect 105 Achse 1\nselect 106 Querprofile\nselect 111 Gelaende\n"
         "click 100\ncancel\n"},
        // Two dialogs opened in turn: their blocks in the order they open.
        {"the pictures of the slope hatching",
         "ARXLOAD CIV_HatchPoly\nCIV_HATCHPOLY\n[dialog 220]\nok\n[dialog 204]\nok\n"
         "[dialog 200]\nclick 214\nclick 236\ncancel\n"},
        {"the vehicle type of the bus bay",
         "ARXLOAD CIV_Widening\nC3D_Busstop\n[dialog 205]\ncancel\n[dialog 119]\nclick 116\ncancel\n"},
        {"the control settings of 21.033",
         "ARXLOAD CIV_VOLUME\nCIV_REB21033\n[dialog 136]\nset 158 0.1\nok\n[dialog 129]\nclick 163\ncancel\n"},
    };
    for (const Case& c : cases) {
        const Outcome r = runVantorWithScript("--open " + road, SampleTerrainScript(dir) + c.script, dir);
        EXPECT_EQ(r.status, 0) << c.name << "\n" << r.out;
        EXPECT_FALSE(has(r.out, "dialog driver")) << c.name << "\n" << r.out;
    }
}

// A user's Escape closes any dialog, a nested one too, as the Cancel button
// does; the command then goes on as after Cancel. {close} stands for the
// line that closes each dialog.
TEST(NestedDialogs, EscapeAndCancelCloseEachDialogAndEachNestedDialog)
{
    const fs::path dir = outputDir() / "nested_dialogs_closed";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string road = SampleRoadWithTerrain(dir);
    const struct {
        const char* name;
        std::string script;
    } cases[] = {
        {"the standard's picture of the lane dialog",
         "ARXLOAD civ_lanes\nCIV_LANES\n[dialog 236]\nselect 217 Nord\nselect 219 Achse 1\nclick 1\n"
         "[dialog 230]\n{close}\n[dialog 214]\nclick 220\n{close}\n"},
        {"the label settings of the prism dialog",
         "ARXLOAD CIV_REB\nCIV_VOLUMES1\n[dialog 216]\n{close}\n"
         "[dialog 214]\nselect 209 Gelaende\ncheck 223 1\nclick 220\n{close}\n"},
        {"the code definition of the REB040 export",
         "ARXLOAD CIV_REB\nCIV_REB040EXPORT\n[dialog 236]\n{close}\n[dialog 205]\nselect 224 Achse 1\nclick 220\n{close}\n"},
        {"the pictures of the slope hatching",
         "ARXLOAD CIV_HatchPoly\nCIV_HATCHPOLY\n[dialog 220]\n{close}\n[dialog 204]\n{close}\n"
         "[dialog 200]\nclick 214\nclick 236\n{close}\n"},
        {"the vehicle type of the bus bay",
         "ARXLOAD CIV_Widening\nC3D_Busstop\n[dialog 205]\n{close}\n[dialog 119]\nclick 116\n{close}\n"},
        {"the control settings of 21.003",
         "ARXLOAD CIV_VOLUME\nCIV_REB21003\n[dialog 136]\n{close}\n[dialog 123]\nclick 163\n{close}\n"},
        {"the control settings of 21.013",
         "ARXLOAD CIV_VOLUME\nCIV_REB21013\n[dialog 136]\nset 158 0.1\n{close}\n[dialog 126]\nclick 163\n{close}\n"},
        {"the control settings of 21.033",
         "ARXLOAD CIV_VOLUME\nCIV_REB21033\n[dialog 136]\n{close}\n[dialog 129]\nclick 163\n{close}\n"},
    };
    for (const auto& c : cases)
        for (const char* close : {"cancel", "key escape"}) {
            std::string script = c.script;
            for (std::size_t at; (at = script.find("{close}")) != std::string::npos;)
                script.replace(at, 7, close);
            const Outcome r = runVantorWithScript("--open " + road, SampleTerrainScript(dir) + script, dir);
            EXPECT_EQ(r.status, 0) << c.name << " with " << close << "\n" << r.out;
        }
}

}  // namespace
