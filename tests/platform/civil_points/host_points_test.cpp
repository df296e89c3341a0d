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

size_t occurrences(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(HostPoints, ScriptCommandsMakePointsAndSampleLinesThatAreSavedAndLoadedAgain)
{
    const fs::path saved = outputDir() / "host_points.dxf";
    const std::string script = "CIVALIGN\nAchse\n\n0,0\n0\n0\nL 200\n"
                               "CIVSAMPLELINES\nAchse\nQuer\n20, 40 60.5\n10\n15\n"
                               "CIVPOINTS\n1,2,3\n4,5,6\n7,8,9\n\nAufnahme\n"
                               "CIVPOINTS\n10,11,12\n\n\n";
    const Outcome made = runVantorWithScript("--save " + saved.string(), script);
    ASSERT_EQ(made.status, 0) << made.out;
    EXPECT_TRUE(has(made.out, "Sample-line group \"Quer\"")) << made.out;
    EXPECT_TRUE(has(made.out, "3 sample lines")) << made.out;
    EXPECT_TRUE(has(made.out, "Points 1-3 added.")) << made.out;
    EXPECT_TRUE(has(made.out, "Points 4 added.")) << made.out;

    // Opened again: the numbers go on, the group name is taken.
    const Outcome again = runVantorWithScript("--open " + saved.string(),
                                 "CIVPOINTS\n0,0,0\n\n\nCIVSAMPLELINES\nAchse\nQuer\n10\n5\n5\nLIST\n");
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_TRUE(has(again.out, "Points 5 added.")) << again.out;
    EXPECT_TRUE(has(again.out, "could not be made")) << again.out;
    EXPECT_EQ(occurrences(again.out, "AeccDbSampleLine"), 3u) << again.out;
    EXPECT_EQ(occurrences(again.out, "AeccDbCogoPoint"), 5u) << again.out;
}

TEST(HostPoints, BadInputIsReportedAndNothingIsMade)
{
    const Outcome r = runVantorWithScript("", "CIVALIGN\nAchse\n\n0,0\n0\n0\nL 100\n"
                                 "CIVSAMPLELINES\nNirgends\n"
                                 "CIVSAMPLELINES\nAchse\nQ\n10 x5\n"
                                 "CIVSAMPLELINES\nAchse\nQ\n10 150\n5\n5\nLIST\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(has(r.out, "No alignment is named \"Nirgends\"")) << r.out;
    EXPECT_TRUE(has(r.out, "Not a station: \"x5\"")) << r.out;
    EXPECT_TRUE(has(r.out, "could not be made")) << r.out; // 150 lies beyond the end
    EXPECT_FALSE(has(r.out, "AeccDbSampleLine")) << r.out;
}

} // namespace
