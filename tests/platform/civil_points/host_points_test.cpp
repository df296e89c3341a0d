// The host's commands that make points and sample lines, through the host
// program: a script builds them, the drawing is saved and opened again.
#include "run_vantor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace vantor::test;

namespace {

TEST(HostPoints, ScriptCommandsMakePointsAndSampleLinesThatAreSavedAndLoadedAgain)
{
    const fs::path saved = outputDir() / "host_points.dxf";
    // Each line answers one prompt. Stations may be separated by commas or blanks, so "20, 40
    // 60.5" makes three lines. In CIVPOINTS an empty line ends the points and the next line is a
    // further answer, left empty in the second call.
    const std::string script = "CIVALIGN\nAchse\n\n0,0\n0\n0\nL 200\n"
                               "CIVSAMPLELINES\nAchse\nQuer\n20, 40 60.5\n10\n15\n"
                               "CIVPOINTS\n1,2,3\n4,5,6\n7,8,9\n\nAufnahme\n"
                               "CIVPOINTS\n10,11,12\n\n\n";
    const Outcome made = runVantorWithScript("--save " + saved.string(), script);
    // Fatal, because the second run opens the drawing saved here.
    ASSERT_EQ(made.status, 0) << made.out;
    EXPECT_TRUE(has(made.out, "Sample-line group \"Quer\"")) << made.out;
    EXPECT_TRUE(has(made.out, "3 sample lines")) << made.out;
    EXPECT_TRUE(has(made.out, "Points 1-3 added.")) << made.out;
    EXPECT_TRUE(has(made.out, "Points 4 added.")) << made.out;

    // Opened again: the numbers go on.
    const Outcome again = runVantorWithScript("--open " + saved.string(), "CIVPOINTS\n0,0,0\n\n\nLIST\n");
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_TRUE(has(again.out, "Points 5 added.")) << again.out;
    EXPECT_EQ(occurrences(again.out, "AeccDbSampleLine"), 3u) << again.out;
    // Four points come from the saved drawing and one from this run. The new one gets number 5, so
    // numbering continues from what was loaded.
    EXPECT_EQ(occurrences(again.out, "AeccDbCogoPoint"), 5u) << again.out;
    // The name is written with two decimals and the station with three, so 60.5 appears as
    // 0+060.50 and as 60.500.
    EXPECT_TRUE(has(again.out, "Name = 0+060.50  Station = 60.500")) << again.out;
}

// Stations in the host's own notation are read as the stations they name.
TEST(HostPoints, StationsAreReadInKilometrePlusMetres)
{
    // The digits before the plus count thousands: 1+060.50 is 1000 + 60.5 = 1060.5. Plain numbers
    // may be mixed in, and the alignment is 1200 long so that all three stations lie on it.
    const Outcome r = runVantorWithScript("", "CIVALIGN\nAchse\n\n0,0\n0\n0+000\nL 1200\n"
                                              "CIVSAMPLELINES\nAchse\nQuer\n0+010 1+060.50,1100\n\n\nLIST\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(has(r.out, "Station = 10.000")) << r.out;
    EXPECT_TRUE(has(r.out, "Station = 1060.500")) << r.out;
    EXPECT_TRUE(has(r.out, "Station = 1100.000")) << r.out;
}

// The most lines one answer makes is allowed: the range is counted, not stepped.
TEST(HostPoints, RangeOfTheMostLinesIsMade)
{
    // Both ends of a range count: 99999 / 1 + 1 = 100000 lines, exactly the limit. One more would
    // be refused.
    const Outcome r = runVantorWithScript("", "CIVALIGN\nAchse\n\n2500000,5600000\n0\n0\nL 99999\n"
                                              "CIVSAMPLELINES\nAchse\nQuer\n0 to 99999 every 1\n1\n1\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(has(r.out, "100000 sample lines")) << r.out;
}

// A refused answer ends the script at its own line, and nothing is saved.
TEST(HostPoints, RefusedInputEndsTheScriptAtItsLine)
{
    const std::string alignment = "CIVALIGN\nAchse\n\n0,0\n0\n0\nL 100\n";  // lines 1-7
    struct Case {
        std::string script;
        int line;
        std::string reason;
    };
    // The step cases depend on the order of the checks. 100 / 0.0009 is about 111111 lines, so the
    // count is reported although the step is also below 0.01. A step of 0.005 asks for 20001
    // lines, which the count allows, and so meets the minimum. 1e-320 is above zero, but dividing
    // 100 by it overflows, so it is refused as a step. 50 and 50.001 are a millimetre apart and
    // would get the same name.
    const Case cases[] = {
        {"CIVSAMPLELINES\nNirgends\n10\n", 9, "No alignment is named \"Nirgends\""},
        {"CIVSAMPLELINES\nAchse\nQ\n10 x5\n5\n", 11, "Not a station: \"x5\""},
        {"CIVSAMPLELINES\nAchse\nQ\n0+1500\n5\n", 11, "Not a station: \"0+1500\""},
        {"CIVSAMPLELINES\nAchse\nQ\n10 150\n5\n5\n", 11, "Station 150 is off the alignment (stations 0.000 to 100.000)"},
        {"CIVSAMPLELINES\nAchse\nQ\n10\n-5\n5\n", 12, "Value must be positive"},
        {"CIVSAMPLELINES\nAchse\nQ\n10 To 50 EVERY\n5\n5\n", 11, "A station range is written FIRST to LAST every STEP"},
        // Numbers that are none, and steps that would ask for more lines than memory holds.
        {"CIVSAMPLELINES\nAchse\nQ\n10 nan\n5\n5\n", 11, "Station \"nan\": not a number (NaN)"},
        {"CIVSAMPLELINES\nAchse\nQ\nnan to 100 every 10\n5\n5\n", 11, "Station \"nan\": not a number (NaN)"},
        {"CIVSAMPLELINES\nAchse\nQ\n0 to inf every 10\n5\n5\n", 11, "Station \"inf\": not a finite number"},
        {"CIVSAMPLELINES\nAchse\nQ\n0 to 100 every nan\n5\n5\n", 11, "must be a positive finite length: \"nan\""},
        {"CIVSAMPLELINES\nAchse\nQ\n0 to 100 every -inf\n5\n5\n", 11, "must be a positive finite length"},
        {"CIVSAMPLELINES\nAchse\nQ\n0 to 100 every 1e-320\n5\n5\n", 11, "must be a positive finite length: \"1e-320\""},
        {"CIVSAMPLELINES\nAchse\nQ\n0 to 100 every 1e-9\n5\n5\n", 11, "more than 100000 sample lines"},
        {"CIVSAMPLELINES\nAchse\nQ\n0 to 100 every 0.0009\n5\n5\n", 11, "more than 100000 sample lines"},
        // One sample line per station, named by the centimetre.
        {"CIVSAMPLELINES\nAchse\nQ\n20 50 50\n5\n5\n", 11, "Station \"50\" is given twice (also as \"50\")"},
        {"CIVSAMPLELINES\nAchse\nQ\n50 0+050.001\n5\n5\n", 11, "Station \"0+050.001\" is given twice (also as \"50\")"},
        {"CIVSAMPLELINES\nAchse\nQ\n0 to 100 every 0.005\n5\n5\n", 11, "must be at least 0.01"},
        {"CIVSAMPLELINES\nAchse\nQ\n10\n\n\nCIVSAMPLELINES\nAchse\nQ\n20\n\n\n", 16, "named \"Q\" already"},
        {"CIVPOINTS\n1,2,3\nzwei\n", 10, "zwei"},
    };
    const fs::path saved = outputDir() / "host_points_refused.dxf";
    for (const Case& c : cases) {
        // Removes what an earlier run may have left, otherwise the check that nothing was saved
        // could fail for the wrong reason. A missing file is no error here.
        fs::remove(saved);
        const Outcome r = runVantorWithScript("--save " + saved.string(), alignment + c.script);
        EXPECT_EQ(r.status, 1) << r.out;
        // The colons on both sides make the whole line number match, so 1 is not found in 11.
        EXPECT_TRUE(has(r.out, ".scr:" + std::to_string(c.line) + ": ")) << r.out;
        EXPECT_TRUE(has(r.out, c.reason)) << r.out;
        EXPECT_FALSE(fs::exists(saved)) << c.script;
    }
}

} // namespace
