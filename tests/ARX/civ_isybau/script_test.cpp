// The five commands from a vantor script as a user runs them: a sewer's K
// file with a surface, its laterals and inspections, and the sewer group
// exported to one K and one LK file.

#include "isy_type.h"

#include "fault_injection.h"
#include "isybau_files.h"
#include "run_vantor.h"
#include "test_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace isybau_test;

namespace {

// The heights of the TEXT entities on a layer of a DXF drawing.
std::vector<double> TextHeightsOnLayer(const std::string& dxf, const std::string& layer)
{
    const std::vector<std::string> lines = Lines(dxf);
    std::vector<double> heights;
    const auto trimmed = [](std::string text) {
        text.erase(0, text.find_first_not_of(' '));
        return text;
    };
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        if (trimmed(lines[i]) != "0" || lines[i + 1] != "TEXT")
            continue;
        std::string on;
        double height = -1.0;
        for (size_t j = i + 2; j + 1 < lines.size() && trimmed(lines[j]) != "0"; j += 2) {
            if (trimmed(lines[j]) == "8")
                on = lines[j + 1];
            else if (trimmed(lines[j]) == "40")
                height = std::stod(lines[j + 1]);
        }
        if (on == layer)
            heights.push_back(height);
    }
    return heights;
}

TEST(IsybauScript, SewerImportedWithLateralsAndInspectionsAndExportedAsAGroup)
{
    const fs::path dir = RunFolder("isybau_script", {"sewer.K", "sewer.LK", "sewer.H"});
    const std::string support = SupportOption();
    // A saved drawing without the parts list: the surface's point file goes beside it.
    const fs::path start = dir / "start.dxf";
    ASSERT_EQ(vantor::test::runVantorWithScript("--save " + start.string(), "", dir).status, 0);
    const std::string d = dir.string();
    const std::string script =
        "civ_isybau_importk\n"
        "[file " + d + "/sewer.K]\n"
        "[dialog 221]\nclick 202\nset 204 \"Kanal (MW)\"\ncheck 220 1\nset 211 Kanal\nclick 1\n"
        "civ_isybau_importlk\n"
        "[file " + d + "/sewer.LK]\n"
        "[dialog 202]\nclick 202\nset 208 \"Kanal (HA)\"\nset 218 Anschluss\nset 219 0.5\nclick 1\n"
        "civ_isybau_importh\n"
        "[file " + d + "/sewer.H]\n"
        "[message ok]\n"
        "[dialog 222]\nclick 202\nset 218 Inspektion\nset 219 \"0.5 mm\"\ncheck 220 1\nclick 1\nset 219 0,5\nclick 1\n"
        "civ_isybau_exportk\n"
        "[dialog 200]\nselect 204 \"Kanal (Alle)\"\nset 201 " + d + "/sewer_out.K\nclick 1\n"
        "civ_isybau_exportlk\n"
        "[dialog 200]\nselect 204 \"Kanal (Alle)\"\nset 201 " + d + "/sewer_out.LK\nclick 1\n";
    const char* audited = std::getenv("VANTOR_DXF_OUT");
    const fs::path saved = audited ? fs::path(audited) : dir / "sewer.dxf";
    const auto r = vantor::test::runVantorWithScript(
        "--open " + start.string() + " --load civ_isybau" + support + " --save \"" + saved.string() + "\"", script,
        dir);
    ASSERT_EQ(r.status, 0) << r.out;
    // The template is not shipped: each import notes the missing parts list once.
    EXPECT_NE(ReadBytes(dir / "sewer.K.log").find("_civ_isybau.dwt"), std::string::npos);
    for (const char* log : {"sewer.LK.log", "sewer.H.log", "sewer_out.K.log", "sewer_out.LK.log"})
        EXPECT_TRUE(fs::exists(dir / log)) << log;
    EXPECT_NE(r.out.find("Beobachtungen werden beschriftet: 6/6"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(dir / "_Kanal.txt")) << "the surface's point file";
    EXPECT_EQ(ReadBytes(dir / "sewer_out.K"), ReadBytes(Fixture("sewer_export.K")));
    EXPECT_EQ(ReadBytes(dir / "sewer_out.LK"), ReadBytes(Fixture("sewer_export.LK")));
    // The main pipes are no house connections: the LK export names them.
    for (const char* main : {"Leitung _H1: Haltung H1 des", "Leitung _H2: Haltung H2 des"})
        EXPECT_NE(r.out.find(main), std::string::npos) << main << "\n" << r.out;
    const std::string drawing = ReadBytes(saved);
    EXPECT_NE(drawing.find("SOLID"), std::string::npos);
    // The height typed with a unit is refused by name; the one retyped with
    // a decimal comma is the labels' plotted height (0.5 m at 1:1000).
    EXPECT_NE(r.out.find("Texth\xC3\xB6he \"0.5 mm\": Bitte eine Zahl"), std::string::npos) << r.out;
    const std::vector<double> heights = TextHeightsOnLayer(drawing, "Inspektion");
    ASSERT_FALSE(heights.empty());
    for (double height : heights)
        EXPECT_DOUBLE_EQ(height, 0.5);
    fs::remove_all(dir);
}

// An export onto a full disk (files may not grow past a few bytes): the
// older exchange file and the older log stay whole, the failure is named
// with the system's reason, and nothing says the export ended without
// errors. The laterals' export logs the main pipes it leaves out, so its
// log has something to write; a log goes with the file it tells of, and
// with none written it is not written either.
TEST(IsybauScript, AnExportOnAFullDiskKeepsTheOlderFileAndLog)
{
    const fs::path dir = RunFolder("isybau_full_disk", {"sewer.K", "sewer.LK"});
    const std::string d = dir.string();
    const std::string support = SupportOption();
    const fs::path drawing = dir / "sewer.dxf";
    const auto imported = vantor::test::runVantorWithScript(
        "--load civ_isybau" + support + " --save " + drawing.string(),
        "civ_isybau_importk\n[file " + d + "/sewer.K]\n[dialog 221]\nclick 202\nset 204 \"Kanal (MW)\"\nclick 1\n"
        "civ_isybau_importlk\n[file " + d + "/sewer.LK]\n[dialog 202]\nclick 202\nset 208 \"Kanal (HA)\"\nclick 1\n",
        dir);
    ASSERT_EQ(imported.status, 0) << imported.out;
    std::ofstream(dir / "out.LK", std::ios::binary) << "older LK file\r\n";
    std::ofstream(dir / "out.LK.log", std::ios::binary) << "older log\r\n";
    const fs::path script = vantor::test::currentTestFile(
        dir, ".scr",
        "civ_isybau_exportlk\n[message ok]\n[dialog 200]\nselect 204 \"Kanal (Alle)\"\nset 201 " + d +
            "/out.LK\nclick 1\n");
    const std::string command = "--open " + drawing.string() + " --load civ_isybau" + support + " " + script.string();
    const auto r = vantor::test::runUnderFault(vantor::test::Fault::kFileSizeLimit, dir, [&] {
        const auto run = vantor::test::runVantorCommand(command);
        std::fputs(run.out.c_str(), stdout);
        std::fflush(stdout);
        return run.status;
    });
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(ReadBytes(dir / "out.LK"), "older LK file\r\n");
    EXPECT_EQ(ReadBytes(dir / "out.LK.log"), "older log\r\n");
    EXPECT_EQ(r.out.find("out.LK.log konnte nicht geschrieben werden"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("out.LK wurde nicht geschrieben (File too large)"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("ohne Fehler"), std::string::npos) << r.out;
    if (!HasFailure())
        fs::remove_all(dir);
}

// The sewer imported again into a new network, new structures only: each is
// there already, so none is taken, and the surface through their rims is
// neither made nor given a point file; replacing them builds it.
TEST(IsybauScript, AnImportThatTakesNoStructureMakesNoSurface)
{
    const fs::path dir = RunFolder("isybau_no_surface", {"sewer.K"});
    const std::string d = dir.string();
    const fs::path start = dir / "start.dxf", saved = dir / "saved.dxf";
    ASSERT_EQ(vantor::test::runVantorWithScript("--save " + start.string(), "", dir).status, 0);
    const auto import = [&](const char* network, const char* surface, const char* mode) {
        return "civ_isybau_importk\n[file " + d + "/sewer.K]\n[dialog 221]\nclick 202\nset 204 \"" +
               std::string(network) + "\"\nselect 210 #" + mode + "\ncheck 220 1\nset 211 " + surface + "\nclick 1\n";
    };
    const auto r = vantor::test::runVantorWithScript(
        "--open " + start.string() + " --load civ_isybau" + SupportOption() + " --save " + saved.string(),
        import("Kanal (MW)", "Kanaldeckel", "0") + import("Kanal2 (MW)", "Kanaldeckel2", "0") +
            import("Kanal2 (MW)", "Kanaldeckel3", "1"),
        dir);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Sch\xC3\xA4" "chte werden importiert: 0/3"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(dir / "_Kanaldeckel.txt"));
    EXPECT_FALSE(fs::exists(dir / "_Kanaldeckel2.txt"));
    EXPECT_TRUE(fs::exists(dir / "_Kanaldeckel3.txt"));
    const std::string drawing = ReadBytes(saved);
    EXPECT_EQ(drawing.find("Kanaldeckel2"), std::string::npos);
    EXPECT_NE(drawing.find("Kanaldeckel3"), std::string::npos);
    if (!HasFailure())
        fs::remove_all(dir);
}

TEST(IsybauScript, AfterUnloadingNoCommandIsKnown)
{
    const fs::path dir = vantor::test::outputDir() / ("isybau_unload_" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (const char* command : {"civ_isybau_importk", "civ_isybau_exportk", "civ_isybau_importlk",
                                "civ_isybau_exportlk", "civ_isybau_importh"}) {
        const auto r = vantor::test::runVantorWithScript(
            "", std::string("ARXLOAD civ_isybau\nARXUNLOAD civ_isybau\n") + command + "\n", dir);
        EXPECT_NE(r.out.find("Unknown command"), std::string::npos) << command << r.out;
    }
    fs::remove_all(dir);
}

}  // namespace
