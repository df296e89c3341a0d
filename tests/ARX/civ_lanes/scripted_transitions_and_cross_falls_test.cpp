// The design check of roads made as users make them, through vantor: the
// superelevation given by CIVSUPERELEVATION against the minimum grade, and a
// corridor of CIVCORRIDOR against the cross falls of each road category.

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "check_scripts.h"
#include "run_vantor.h"

namespace {

namespace fs = std::filesystem;
using namespace lanes_check;

const char* const kGermanSettings = "<Settings>\r\n  <Standard>DEU</Standard>\r\n</Settings>\r\n";

// C3D_CHECKSTANDARD on "Achse 1" of "Nord" under a German category, with the
// checks asked for, the report exported to file.
std::string GermanCheck(const std::string& category, int speed, bool vertical, bool crossFalls,
                        const fs::path& report)
{
    return "C3D_CHECKSTANDARD\n[dialog 250]\nselect 261 Nord\nselect 263 Achse 1\nselect 262 Gradiente\n"
           "select 217 " + category + "\nselect 219 " + std::to_string(speed) +
           "\ncheck 236 0\ncheck 237 " + (vertical ? "1" : "0") + "\ncheck 238 " + (crossFalls ? "1" : "0") +
           "\nclick 1\n[dialog 249]\nclick 225\nclick 1\n[file " + report.string() + "]\n";
}

// A straight road on a grade of 0.30 % whose right side turns from -2.5 %
// to +2.5 % between 60 and 100 m, with or without the level crown at 80 m
// that superelevation tables list. A II at 80 km/h asks Smin = 1.0 %.
TEST(ScriptedTransitions, LevelCrownStationKeepsTheTransitionFlagged)
{
    for (const bool crown : {true, false}) {
        SCOPED_TRACE(crown ? "with the level crown" : "without it");
        const fs::path support = SupportFolder(kGermanSettings);
        const fs::path report = support / "transition.txt";
        const std::string script =
            "ARXLOAD civ_lanes\n"
            "CIVALIGN\nAchse 1\nNord\n32500100,5600200\n0\n0\nL 200\n"
            "CIVPROFILE #1F\nGradiente\n0,100\n200,100.6\n\n"
            "CIVSUPERELEVATION #1F\n0,-2.5,-2.5\n60,-2.5,-2.5\n" +
            std::string(crown ? "80,-2.5,0\n" : "") + "100,-2.5,2.5\n200,-2.5,2.5\n\n" +
            GermanCheck("A II", 80, true, false, report);
        const vantor::test::Outcome outcome =
            vantor::test::runVantorWithScript("--support " + support.string(), script);
        ASSERT_EQ(outcome.status, 0) << outcome.out;
        const std::string text = ReadBytes(report);
        EXPECT_TRUE(vantor::test::has(text, "Smin=1.0%:\r\nFolgende Elemente entsprechen nicht der Richtlinie:\r\n"
                                            "0+060.000 - 0+100.000: L\xE4ngsneigung=0.300%.\r\n"))
            << text;
    }
}

// Straight, right-hand arc of 400 m, straight; the sections fall to the
// right on the straights and 5 % outward (to the left) in the arc. The
// regions meet at 110 and 190, inside the arc.
const char* const kOutwardCorridor =
    "corridor Kurve\n"
    "assembly Gerade\n"
    "subassembly beide\n"
    "point Links -3.5 0.0875 : ETW\n"
    "point Achse 0 0\n"
    "point Rechts 3.5 -0.0875 : ETW\n"
    "link L Achse Links : Pave\n"
    "link R Achse Rechts : Pave\n"
    "assembly Aussen\n"
    "subassembly beide\n"
    "point Links -3.5 -0.175 : ETW\n"
    "point Achse 0 0\n"
    "point Rechts 3.5 0.175 : ETW\n"
    "link L Achse Links : Pave\n"
    "link R Achse Rechts : Pave\n"
    "baseline \"Achse 1\" Gradiente\n"
    "region Vor 0 110 20 Gerade\n"
    "region Bogen 110 190 20 Aussen\n"
    "region Nach 190 300 20 Gerade\n";

// Under A II the outward fall is flagged; where no table gives the arc's
// superelevation (B I, B II, B IV, C III at the speeds the dialog offers) the
// arc is named as not checked, and no block says that all elements conform.
TEST(ScriptedCrossFalls, ArcsAreFlaggedOrNamedAsNotChecked)
{
    struct Case {
        const char* category;
        int speed;
        bool table;
    } cases[] = {{"A II", 80, true}, {"B I", 80, false}, {"B II", 70, false}, {"B IV", 50, false},
                 {"C III", 50, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        const fs::path support = SupportFolder(kGermanSettings);
        const fs::path corridor = support / "kurve.corridor";
        std::ofstream(corridor, std::ios::binary) << kOutwardCorridor;
        const fs::path report = support / "cross_falls.txt";
        const vantor::test::Outcome outcome = vantor::test::runVantorWithScript(
            "--support " + support.string(),
            "ARXLOAD civ_lanes\n"
            "CIVALIGN\nAchse 1\nNord\n32500100,5600200\n0\n0\nL 100, A -400 100, L 100\n"
            "CIVPROFILE #1F\nGradiente\n0,100\n300,103\n\n"
            "CIVCORRIDOR\n" + corridor.string() + "\n" + GermanCheck(c.category, c.speed, false, true, report));
        ASSERT_EQ(outcome.status, 0) << outcome.out;
        const std::string text = ReadBytes(report);
        ASSERT_TRUE(vantor::test::has(text, "Querneigungen:\r\n")) << text;
        EXPECT_FALSE(vantor::test::has(text, "Alle Elemente entsprechen der Richtlinie.")) << text;
        if (c.table) {
            // At 110 both regions' sections are checked: the arc's own and
            // the straight's that ends there.
            for (const char* line : {"0+110.000 R=-400.0 links : q=-5.000%, (q erf=4.917%)\r\n",
                                     "0+110.000 R=-400.0 links : q=2.500%, (q erf=4.917%)\r\n",
                                     "0+150.000 R=-400.0 rechts : q=5.000%, (q erf=-4.917%)\r\n"})
                EXPECT_TRUE(vantor::test::has(text, line)) << line << "\n" << text;
        } else {
            EXPECT_TRUE(vantor::test::has(text, "Die \xFC" "berpr\xFC" "ften Elemente entsprechen der Richtlinie.\r\n"))
                << text;
            // The arc under a heading of its own, after the verdict.
            EXPECT_TRUE(vantor::test::has(text, "Richtlinie.\r\nFolgende Elemente werden nicht \xFC" "berpr\xFC" "ft:\r\n"
                                                " 1    Kreisbogen           Station=0+110.000 - 0+190.000 R=-400.0\r\n"))
                << text;
        }
    }
}

// A region wholly in the arc under B II, where no table gives the arc's
// superelevation: nothing is checked, and the block names the arc with its
// stations instead of a bare "not checked".
TEST(ScriptedCrossFalls, BlockWhollyInAnArcNamesTheArc)
{
    const fs::path support = SupportFolder(kGermanSettings);
    const fs::path corridor = support / "bogen.corridor";
    const std::string corridorText = kOutwardCorridor;
    std::ofstream(corridor, std::ios::binary)
        << corridorText.substr(0, corridorText.find("region Vor")) << "region Bogen 120 180 20 Aussen\n";
    const fs::path report = support / "cross_falls.txt";
    const vantor::test::Outcome outcome = vantor::test::runVantorWithScript(
        "--support " + support.string(),
        "ARXLOAD civ_lanes\n"
        "CIVALIGN\nAchse 1\nNord\n32500100,5600200\n0\n0\nL 100, A -400 100, L 100\n"
        "CIVPROFILE #1F\nGradiente\n0,100\n300,103\n\n"
        "CIVCORRIDOR\n" + corridor.string() + "\n" + GermanCheck("B II", 70, false, true, report));
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    const std::string text = ReadBytes(report);
    EXPECT_TRUE(vantor::test::has(text, "Basislinie: 0+120.000 - 0+180.000\r\n"
                                        "Folgende Elemente werden nicht \xFC" "berpr\xFC" "ft:\r\n"
                                        " 1    Kreisbogen           Station=0+120.000 - 0+180.000 R=-400.0\r\n"))
        << text;
    EXPECT_FALSE(vantor::test::has(text, "entsprechen")) << text;
}

}  // namespace
