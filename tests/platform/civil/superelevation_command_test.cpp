// CIVSUPERELEVATION as scripts use it: an alignment's superelevation stations
// and cross slopes given, saved with the alignment and read back, also on a
// drawing saved by an earlier main; mistyped stations and slopes refused by
// name, leaving the alignment as it was.
#include "run_vantor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vantor::test;

namespace {

// Groups 97 and 47 to 49 of each AeccDbAlignment section of a saved drawing,
// as "count: station left right; ...".
std::vector<std::string> superElevationsIn(const fs::path& drawing)
{
    std::istringstream in(fileBytes(drawing));
    std::vector<std::string> found;
    std::string code, value;
    bool inAlignment = false;
    while (std::getline(in, code) && std::getline(in, value)) {
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        const int group = std::stoi(code);
        if (group == 100 || group == 0)
            inAlignment = group == 100 && value == "AeccDbAlignment";
        else if (inAlignment && group == 97)
            found.push_back(value + ":");
        else if (inAlignment && group >= 47 && group <= 49)
            found.back() += " " + std::to_string(std::stod(value)).substr(0, 6);
    }
    return found;
}

const char* const kRoad = "CIVALIGN\nAchse 1\nNord\n32500100,5600200\n0\n0\nL 200\n";  // #1F, lines 1-7

TEST(SuperElevationCommand, StationsAreSavedWithTheAlignmentAndReplacedAsAWhole)
{
    const fs::path saved = outputDir() / "superelevation_given.dxf";
    const Outcome made = runVantorWithScript("--save " + saved.string(),
                                             std::string(kRoad) +
                                                 "CIVSUPERELEVATION #1F\n"
                                                 "0+100,-2.5,2.5\n"  // given out of order, km+m
                                                 "60,-2.5,-2.5\n"
                                                 "80,-2.5,0\n"
                                                 "\n");
    ASSERT_EQ(made.status, 0) << made.out;
    EXPECT_TRUE(has(made.out, "Alignment \"Achse 1\": superelevation at 3 stations, 60.000 to 100.000.")) << made.out;
    EXPECT_EQ(superElevationsIn(saved),
              (std::vector<std::string>{"3: 60.000 -2.500 -2.500 80.000 -2.500 0.0000 100.00 -2.500 2.5000"}));

    // Reopened, new stations replace the old; none at all removes them.
    const fs::path again = outputDir() / "superelevation_replaced.dxf";
    const Outcome replaced = runVantorWithScript("--open " + saved.string() + " --save " + again.string(),
                                                 "CIVSUPERELEVATION #1F\n150,2.5,-2.5\n\n");
    ASSERT_EQ(replaced.status, 0) << replaced.out;
    EXPECT_EQ(superElevationsIn(again), (std::vector<std::string>{"1: 150.00 2.5000 -2.500"}));
    const Outcome removed = runVantorWithScript("--open " + again.string() + " --save " + again.string(),
                                                "CIVSUPERELEVATION #1F\n\n");
    ASSERT_EQ(removed.status, 0) << removed.out;
    EXPECT_TRUE(has(removed.out, "Alignment \"Achse 1\": no superelevation.")) << removed.out;
    EXPECT_EQ(superElevationsIn(again), (std::vector<std::string>{"0:"}));
}

// A refusal names the answer and why, ends the script at its line and leaves
// the alignment without the stations given before it.
TEST(SuperElevationCommand, MistypedAnswersAreRefusedByName)
{
    struct Case {
        std::string answer;
        std::string reason;
    };
    const Case cases[] = {
        {"60,-2,5,0", "Not a superelevation station: \"60,-2,5,0\" (station,left,right)"},
        {"60,-2.5", "(station,left,right)"},
        {"60,nan,2.5", "left cross slope \"nan\""},
        {"60,-2.5,inf", "right cross slope \"inf\""},
        {"60,-2.5,1e308", "right cross slope \"1e308\""},
        {"60,-2.5,2.5%", "right cross slope \"2.5%\": not a number"},
        {"60m,-2.5,2.5", "station \"60m\""},
        {"-0+020,-2.5,2.5", "Superelevation station -0+020 is off the alignment (stations 0.000 to 200.000)"},
        {"200.5,-2.5,2.5", "is off the alignment"},
        {"0+080,-2.5,2.5", "Superelevation station 0+080 is given twice"},
        {",,", "station \"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const fs::path saved = outputDir() / "superelevation_refused.dxf";
        fs::remove(saved);
        const Outcome run = runVantorWithScript(
            "--save " + saved.string(), std::string(kRoad) + "CIVSUPERELEVATION #1F\n80,-2.5,0\n" + c.answer + "\n\n");
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_TRUE(has(run.out, ":10: ")) << run.out;
        EXPECT_TRUE(has(run.out, c.reason)) << run.out;
        EXPECT_FALSE(fs::exists(saved));
    }
    const Outcome noAlignment = runVantorWithScript("", std::string(kRoad) + "CIVSUPERELEVATION #FFFF\n");
    EXPECT_EQ(noAlignment.status, 1);
    EXPECT_TRUE(has(noAlignment.out, "No alignment selected")) << noAlignment.out;
}

// A drawing saved by an earlier main (earlier_mains of tests/host/reopen)
// takes superelevation stations for its alignment and keeps the rest.
TEST(SuperElevationCommand, DrawingOfAnEarlierMainTakesStations)
{
    const fs::path earlier =
        fs::path(VANTOR_SOURCE_DIR) / "tests/host/reopen/earlier_mains/road_lanes_sample_lines.dxf";
    const fs::path saved = outputDir() / "superelevation_earlier_main.dxf";
    const Outcome run = runVantorWithScript("--open " + earlier.string() + " --save " + saved.string(),
                                            "CIVSUPERELEVATION #1F\n500,-2.5,-2.5\n600,2.5,-2.5\n\n");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(has(run.out, "Alignment \"Achse 1\": superelevation at 2 stations")) << run.out;
    const std::vector<std::string> found = superElevationsIn(saved);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front(), "2: 500.00 -2.500 -2.500 600.00 2.5000 -2.500");
}

} // namespace
