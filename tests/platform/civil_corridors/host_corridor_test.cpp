// The host's command that makes a corridor from a description file, through
// the host program: a script builds it, the drawing is saved and opened again;
// a bad file is refused with its line and makes nothing.
#include "run_vantor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace vantor::test;

namespace {

fs::path description(const std::string& name, const std::string& text)
{
    const fs::path path = outputDir() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

const char* const kBody = "assembly A\nsubassembly S\npoint P0 0 0\npoint P1 3 -0.06 : ETW\nlink L P0 P1 : Pave\n";

TEST(HostCorridor, ScriptMakesACorridorThatIsSavedAndLoadedAgain)
{
    const fs::path file = description("host.corridor", std::string("corridor Strasse\n") + kBody +
                                                           "baseline Achse\nregion R 0 200 25 A\nstation 30\n");
    const fs::path saved = outputDir() / "host_corridor.dxf";
    const Outcome made = runVantorWithScript("--save " + saved.string(),
                                             "CIVALIGN\nAchse\n\n0,0\n0\n0\nL 200\nCIVCORRIDOR\n" + file.string() + "\n");
    ASSERT_EQ(made.status, 0) << made.out;
    EXPECT_TRUE(made.out.find("Corridor \"Strasse\"") != std::string::npos) << made.out;
    EXPECT_TRUE(made.out.find("1 baselines, 10 section stations") != std::string::npos) << made.out;

    const Outcome again = runVantorWithScript("--open " + saved.string(), "LIST\n");
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(occurrences(again.out, "AeccDbCorridor"), 1u) << again.out;
}

TEST(HostCorridor, BadDescriptionIsRefusedWithItsLineAndMakesNothing)
{
    // The host's own commands refuse: the script ends there with exit 1.
    const fs::path file = description("bad_host.corridor", std::string("corridor Strasse\n") + kBody +
                                                               "baseline Nirgends\nregion R 0 200 25 A\n");
    const Outcome r = runVantorWithScript("", "CIVALIGN\nAchse\n\n0,0\n0\n0\nL 200\nCIVCORRIDOR\n" + file.string() +
                                                  "\nLIST\n");
    ASSERT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(r.out.find(file.string() + ":7: the drawing has no alignment \"Nirgends\"") != std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("Corridor \""), std::string::npos) << r.out;
    EXPECT_EQ(occurrences(r.out, "AeccDbCorridor"), 0u) << r.out;
}

// Regions that meet end to end make a corridor; regions that overlap, one
// region given twice, or one reaching beyond the alignment are refused at
// their line, and nothing is built.
TEST(HostCorridor, RegionsOverlappingOrOffTheAlignmentAreRefusedAtTheirLine)
{
    struct Case {
        const char* regions;
        const char* refusal;  // "" when the corridor is built
    };
    const Case cases[] = {
        {"region r1 0 300 20 A\nregion r2 300 610 20 A\n", ""},
        {"region r1 0 300 20 A\nregion r2 200 610 20 A\n",
         ":9: region \"r2\" (200.000 to 610.000) overlaps region \"r1\" (0.000 to 300.000)"},
        {"region r1 0 300 20 A\nregion r1 0 300 20 A\n",
         ":9: region \"r1\" (0.000 to 300.000) overlaps region \"r1\" (0.000 to 300.000)"},
        {"region r1 0 300 20 A\nregion r2 300 700 20 A\n",
         ":9: region \"r2\" (300.000 to 700.000) reaches beyond the alignment (stations 0.000 to 610.000)"},
        {"region r1 300 300 20 A\n", ":8: region \"r1\" has no length (it starts and ends at 300.000)"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.regions);
        const fs::path file = description("regions_" + std::to_string(++index) + ".corridor",
                                          std::string("corridor Strasse\n") + kBody + "baseline Achse\n" + c.regions);
        for (const char* at : {"0,0", "32500000,5600000"}) {
            const Outcome r = runVantorWithScript("", std::string("CIVALIGN\nAchse\n\n") + at +
                                                          "\n0\n0\nL 610\nCIVCORRIDOR\n" + file.string() + "\nLIST\n");
            if (*c.refusal == '\0') {
                EXPECT_EQ(r.status, 0) << r.out;
                EXPECT_EQ(occurrences(r.out, "AeccDbCorridor"), 1u) << r.out;
                continue;
            }
            EXPECT_EQ(r.status, 1) << r.out;
            EXPECT_NE(r.out.find(file.string() + c.refusal), std::string::npos) << r.out;
            EXPECT_EQ(occurrences(r.out, "AeccDbCorridor"), 0u) << r.out;
        }
    }
}

} // namespace
