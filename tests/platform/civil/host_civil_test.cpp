// The host program with and without the civil layer, and its command that
// makes an alignment from a list of elements.
#include "run_vantor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using namespace vantor::test;

namespace {

const char* const kAlignmentScript = "CIVALIGN\n"
                                     "Achse 1\n"
                                     "Nord\n"
                                     "1000,2000\n"
                                     "90\n"
                                     "500\n"
                                     "L 100, S 0 -250 60, A -250 40, S -250 0 60, L 80\n";

TEST(HostCivil, ScriptCommandMakesAnAlignmentThatIsSavedAndLoadedAgain)
{
    const fs::path saved = outputDir() / "host_alignment.dxf";
    const Outcome made = runVantorWithScript("--save " + saved.string(), kAlignmentScript);
    ASSERT_EQ(made.status, 0) << made.out;
    EXPECT_TRUE(has(made.out, "Alignment \"Achse 1\"")) << made.out;
    EXPECT_TRUE(has(made.out, "5 entities, stations 500.000 to 840.000")) << made.out;

    // Opened again, the alignment is there, listed with its figures.
    const Outcome again = runVantorWithScript("--open " + saved.string(), "LIST\n");
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_TRUE(has(again.out, "AeccDbAlignment")) << again.out;
    EXPECT_TRUE(has(again.out, "Name = Achse 1  Entities = 5  Stations = 500.000 to 840.000")) << again.out;
}

// A refused answer ends the script with exit 1 at the answer's line; the
// answers after it are not run as commands, and nothing is saved.
TEST(HostCivil, RefusedAnswersEndTheScriptAtTheirLine)
{
    const std::string alignment = "CIVALIGN\nA\n\n0,0\n0\n0\nL 200\n";  // lines 1-7
    struct Case {
        std::string script;
        int line;
        std::string reason;
    };
    const Case cases[] = {
        {"CIVALIGN\nB\n\n0,0\n0\n0\nL -100\nLIST\n", 7, "length"},
        {"CIVALIGN\nB\n\n0,0\n0\n0\nL 100 A 0 20\n", 7, "radius"},
        {"CIVALIGN\nB\n\n0,0\n0\nkm 5\nL 100\n", 6, "Not a station: \"km 5\""},
        {"CIVALIGN\n\n", 2, "A name is needed"},
        {alignment + "CIVALIGN\nA\n\n", 10, "An alignment named \"A\" exists already"},
        {alignment + "CIVALIGN\nA\nYes\n\n\nL 100 A 0 20\n", 13, "radius"},
        {alignment + "CIVPROFILE #FFFF\nGradiente\n", 8, "No alignment selected"},
        {alignment + "CIVPROFILE #1D\nGradiente\n0,100\n250,104\n\n", 11, "PVI station 250 is off the alignment"},
        {alignment + "CIVPROFILE #1D\nGradiente\n0,100\n0+120,zwei\n\n", 11, "Not a PVI: \"0+120,zwei\""},
        {alignment + "CIVPROFILE #1D\nGradiente\n0,100\n120,100,-5\n\n", 11,
         "Not a PVI: \"120,100,-5\" (parabola length \"-5\": not below 0)"},
        {alignment + "CIVPROFILE #1D\nG\n0,100\n100,100\n\nCIVPROFILE #1D\nG\n", 14, "a profile named \"G\" already"},
        // PVIs that do not fit name the two that clash, as typed.
        {alignment + "CIVPROFILE #1D\nG\n0,100\n100,110,250\n200,100\n\n", 13,
         "The PVIs \"0,100\" and \"100,110,250\" do not fit (their curves overlap): no profile made."},
        {alignment + "CIVPROFILE #1D\nG\n0,100\n0+050,104\n50,106\n\n", 13,
         "The PVIs \"0+050,104\" and \"50,106\" do not fit (the same station)"},
        {alignment + "CIVPROFILE #1D\nG\n0,100\n120,100,80\n180,104\n60,104,80\n\n", 14,
         "The PVIs \"60,104,80\" and \"120,100,80\" do not fit (their curves overlap)"},
    };
    const fs::path saved = outputDir() / "host_civil_refused.dxf";
    for (const Case& c : cases) {
        fs::remove(saved);
        const Outcome r = runVantorWithScript("--save " + saved.string(), c.script);
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_TRUE(has(r.out, ".scr:" + std::to_string(c.line) + ": ")) << c.script << "\n" << r.out;
        EXPECT_TRUE(has(r.out, c.reason)) << r.out;
        EXPECT_FALSE(has(r.out, "unknown command")) << r.out;
        EXPECT_FALSE(fs::exists(saved)) << c.script;
    }
}

// Next session, CIVALIGN on the alignment's name replaces its elements in
// place: the same handle, starting station and profile; UNDO takes it back.
TEST(HostCivil, ReplacingTheElementsOfASavedAlignmentKeepsItsHandleStationsAndProfiles)
{
    const fs::path saved = outputDir() / "host_replaced_in.dxf";
    const Outcome made = runVantorWithScript("--save " + saved.string(),
                                             std::string(kAlignmentScript) +
                                                 "CIVPROFILE #1F\nGradiente\n500,100\n800,101\n\n");
    ASSERT_EQ(made.status, 0) << made.out;
    const Outcome r = runVantorWithScript("--open " + saved.string(),
                                          "CIVALIGN\nAchse 1\nYes\n\n\nL 100, A -250 40, L 180\nLIST\n"
                                          "UNDO\nLIST\n");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string profile = "Handle = 20  Class = AeccDbProfile  Layer = 0\n"
                                "    Name = Gradiente  PVIs = 2  Stations = 500.000 to 800.000";
    const size_t undo = r.out.find("Command: UNDO");
    ASSERT_NE(undo, std::string::npos) << r.out;
    const std::string changed = r.out.substr(0, undo), undone = r.out.substr(undo);
    EXPECT_TRUE(has(changed, "Start point <1000.000,2000.000>")) << r.out;
    EXPECT_TRUE(has(changed, "Start direction <90.000>")) << r.out;
    EXPECT_TRUE(has(changed, "Handle = 1F  Class = AeccDbAlignment  Layer = 0\n"
                             "    Name = Achse 1  Entities = 3  Stations = 500.000 to 820.000")) << r.out;
    EXPECT_TRUE(has(changed, profile)) << r.out;
    EXPECT_TRUE(has(undone, "Name = Achse 1  Entities = 5  Stations = 500.000 to 840.000")) << r.out;
    EXPECT_TRUE(has(undone, profile)) << r.out;
}

// MOVE takes an alignment along in plan, one step for UNDO; the start point
// CIVALIGN offers for a replacement shows where it is.
TEST(HostCivil, MoveTakesAnAlignmentAlongAndUndoBringsItBack)
{
    const std::string whereIsA = "CIVALIGN\nA\nYes\n*cancel*\n";
    const Outcome r = runVantorWithScript("", "CIVALIGN\nA\n\n2500000,5600000\n90\n0\nL 100, A 50 20\n"
                                              "MOVE #1D\n2500000,5600000\n2500010.5,5599995\n" + whereIsA +
                                              "UNDO\n" + whereIsA);
    ASSERT_EQ(r.status, 0) << r.out;
    const size_t undo = r.out.find("Command: UNDO");
    ASSERT_NE(undo, std::string::npos) << r.out;
    EXPECT_TRUE(has(r.out.substr(0, undo), "Start point <2500010.500,5599995.000>")) << r.out;
    EXPECT_TRUE(has(r.out.substr(undo), "Start point <2500000.000,5600000.000>")) << r.out;
    EXPECT_FALSE(has(r.out, "could not be moved")) << r.out;
}

// Profile PVIs take stations in km+m; the profile is listed with its figures.
TEST(HostCivil, ProfileTakesStationsInKilometrePlusMetres)
{
    const Outcome r = runVantorWithScript("", "CIVALIGN\nA\n\n0,0\n0\n1+000\nL 200\n"
                                              "CIVPROFILE #1D\nGradiente\n1+000,100\n1+100.5,104,40\n1200,101\n\n"
                                              "LIST\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(has(r.out, "Name = Gradiente  PVIs = 3  Stations = 1000.000 to 1200.000")) << r.out;
}

// Without the layer its command is unknown and alignments of a drawing are
// kept as proxies: saved again, they are alignments for a host with the layer.
TEST(HostCivil, WithoutTheCivilLayerAlignmentsPassThroughUnchanged)
{
    const fs::path dir = outputDir();
    const fs::path made = dir / "host_proxy_in.dxf";
    const fs::path passed = dir / "host_proxy_out.dxf";
    ASSERT_EQ(runVantorWithScript("--save " + made.string(), kAlignmentScript).status, 0);
    const Outcome without = runVantorWithScript("--no-civil --open " + made.string() + " --save " + passed.string(), "LIST\n");
    ASSERT_EQ(without.status, 0) << without.out;
    EXPECT_TRUE(has(without.out, "AcDbProxyEntity")) << without.out;
    const Outcome with = runVantorWithScript("--open " + passed.string(), "LIST\n");
    EXPECT_TRUE(has(with.out, "AeccDbAlignment")) << with.out;

    const Outcome unknown = runVantorWithScript("--no-civil", "CIVALIGN\n");
    EXPECT_EQ(unknown.status, 1) << unknown.out;
    EXPECT_TRUE(has(unknown.out, "unknown command CIVALIGN")) << unknown.out;
}

} // namespace
