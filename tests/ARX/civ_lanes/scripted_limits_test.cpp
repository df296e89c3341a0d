// The design check of roads whose every element lies exactly at a limit of
// its standard, or 0.01 beyond it, made through vantor at the origin and at
// survey coordinates: a value equal to its limit passes wherever the road
// lies, and one beyond it is listed the same everywhere.

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "check_scripts.h"
#include "run_vantor.h"

namespace {

namespace fs = std::filesystem;
using namespace lanes_check;

struct Road {
    const char* elements;
    const char* profile;  // PVIs "station,elevation[,curve length]", one a line
};

struct Standard {
    const char* name;
    const char* settings;
    const char* dialog;  // the category dialog's answers, checks included
    Road atLimits;
    Road beyond;
    std::vector<std::string> listed;  // blocks of the road beyond its limits
};

// A III at 70 km/h: Rmin 180, Amin 60 (= R/3 of 180), Lkmin 40, Lgmax 1400,
// Smax 7 %, crest 3150, sag 1000, tangent length 70 (the sag's 1000 x 0.07).
const Standard kGerman{
    "DEU",
    "<Settings>\r\n  <Standard>DEU</Standard>\r\n</Settings>\r\n",
    "[dialog 250]\nselect 261 Nord\nselect 263 Achse 1\nselect 262 Gradiente\nselect 217 A III\nselect 219 70\n"
    "check 236 1\ncheck 237 1\ncheck 238 0\ncheck 239 0\ncheck 240 1\ncheck 241 1\n",
    {"L 1400, S 0 180 20, A 180 40, S 180 0 180, L 1400", "0,100\n1000,170,441\n2000,100,140\n3000,170\n"},
    {"L 1400.01, S 0 179.99 19.99, A 179.99 39.99, S 179.99 0 180.03, L 1400.01",
     "0,100\n1000,170.1,441.628598\n2000,100,140.198598\n3000,170.1\n"},
    {"Rmin=180.0:\r\nFolgende Elemente entsprechen nicht der Richtlinie:\r\n"
     " 1    Klothoide            Station=1+400.010         R=179.990\r\n"
     " 2    Kreisbogen           Station=1+420.000         R=179.990\r\n"
     " 3    Klothoide            Station=1+459.990         R=179.990\r\n\r\n",
     "Amin=60.0:\r\nFolgende Elemente entsprechen nicht der Richtlinie:\r\n"
     " 1    Klothoide            Station=1+400.010         A=59.983\r\n\r\n",
     "Lkmin=40.0:\r\nFolgende Elemente entsprechen nicht der Richtlinie:\r\n"
     " 2    Kreisbogen           Station=1+420.000         L=39.990\r\n\r\n",
     "Lgmax=1400.0:\r\nFolgende Elemente entsprechen nicht der Richtlinie:\r\n"
     " 0    Gerade               Station=0+000.000         L=1400.010\r\n"
     " 4    Gerade               Station=1+640.020         L=1400.010\r\n\r\n",
     "(Klothoide):\r\nFolgende Elemente entsprechen nicht der Richtlinie:\r\n"
     " 1    Klothoide            Station=1+400.010         A=59.983     R=179.990\r\n"
     " 3    Klothoide            Station=1+459.990         A=180.010    R=179.990\r\n\r\n",
     "Smax=7.0%:\r\nFolgende Elemente entsprechen nicht der Richtlinie:\r\n"
     "[0] 0+000.000 - [1] 1+000.000: L\xE4ngsneigung=7.010%.\r\n"
     "[1] 1+000.000 - [2] 2+000.000: L\xE4ngsneigung=-7.010%.\r\n"
     "[2] 2+000.000 - [3] 3+000.000: L\xE4ngsneigung=7.010%.\r\n\r\n",
     "Rmin Kuppe=3150.0:\r\nFolgende Elemente entsprechen nicht der Richtlinie:\r\n"
     "[1] 1+000.000: Kuppenhalbmesser=3149.990.\r\n\r\n",
     "Rmin Wanne=1000.0:\r\nFolgende Elemente entsprechen nicht der Richtlinie:\r\n"
     "[2] 2+000.000: Wannenhalbmesser=999.990.\r\n\r\n"}};

// HVS outside built-up areas at 60 km/h: Rmin 120, Amin 70, Lkmin 55,
// Lgmin 50, Lgmax 800, Smax 6 %, crest 3000, sag 1600. The spirals meet
// Amin (196 x 25), A = R (196 x 196) and A = R/3 (450 x 50).
const Standard kSwiss{
    "CH",
    "<Settings>\r\n  <Standard>CH</Standard>\r\n</Settings>\r\n",
    "[dialog 252]\nselect 261 Nord\nselect 262 Achse 1\nselect 263 Gradiente\n"
    "select 217 Hauptverkehrsstrassen HVS\nselect 219 Ausserorts\nselect 259 60\n"
    "check 236 1\ncheck 237 1\ncheck 238 0\ncheck 239 0\ncheck 240 1\ncheck 241 1\ncheck 242 1\n",
    {"L 800, S 0 196 25, A 196 55, S 196 0 196, L 50, A 120 55, L 50, S 0 450 50, A 450 55, S 450 0 50, L 800",
     "0,100\n700,142,360\n1400,100,192\n2100,142\n"},
    {"L 800.01, S 0 196 24.99, A 196 54.99, S 196 0 196.02, L 49.99, A 119.99 55, L 50, S 0 450 49.99, A 450 55, "
     "S 450 0 50, L 800",
     "0,100\n700,142.07,360.598798\n1400,100,192.318798\n2100,142.07\n"},
    {"Rmin=120.0:\r\nFolgende Elemente entsprechen nicht der Richtlinie:\r\n"
     " 5    Kreisbogen           Station=1+126.000         R=119.990\r\n\r\n",
     "Amin=70.0:\r\nFolgende Elemente entsprechen nicht der Richtlinie:\r\n"
     " 1    Klothoide            Station=0+800.010         A=69.986\r\n\r\n",
     "Lkmin=55.0, Lgmin=50.0:\r\nFolgende Elemente entsprechen nicht der Richtlinie:\r\n"
     " 2    Kreisbogen           Station=0+825.000         L=54.990\r\n"
     " 4    Gerade               Station=1+076.010         L=49.990\r\n\r\n",
     "Lgmax=800.0:\r\nFolgende Elemente entsprechen nicht der Richtlinie:\r\n"
     " 0    Gerade               Station=0+000.000         L=800.010\r\n\r\n",
     "(Klothoide):\r\nFolgende Elemente entsprechen nicht der Richtlinie:\r\n"
     " 3    Klothoide            Station=0+879.990         A=196.010    R=196.000\r\n"
     " 7    Klothoide            Station=1+231.000         A=149.985    R=450.000\r\n\r\n",
     "Smax=6.0%:\r\nFolgende Elemente entsprechen nicht der Richtlinie:\r\n"
     "[0] 0+000.000 - [1] 0+700.000: L\xE4ngsneigung=6.010%.\r\n"
     "[1] 0+700.000 - [2] 1+400.000: L\xE4ngsneigung=-6.010%.\r\n"
     "[2] 1+400.000 - [3] 2+100.000: L\xE4ngsneigung=6.010%.\r\n\r\n",
     "Rmin Kuppe=3000.0:\r\nFolgende Elemente entsprechen nicht der Richtlinie:\r\n"
     "[1] 0+700.000: Kuppenhalbmesser=2999.990.\r\n\r\n",
     "Rmin Wanne=1600.0:\r\nFolgende Elemente entsprechen nicht der Richtlinie:\r\n"
     "[2] 1+400.000: Wannenhalbmesser=1599.990.\r\n\r\n"}};

// The origin and two survey grids: zone-prefixed UTM and the Swiss grid.
const char* const kPlacements[] = {"0,0", "32500000,5600000", "2600000,1200000"};

// The exported report of the road placed there, without its date and time.
std::string CheckedReport(const Standard& standard, const Road& road, const char* placement)
{
    const fs::path support = SupportFolder(standard.settings);
    const fs::path report = support / "limits.txt";
    const vantor::test::Outcome outcome = vantor::test::runVantorWithScript(
        "--support " + support.string(),
        std::string("ARXLOAD civ_lanes\nCIVALIGN\nAchse 1\nNord\n") + placement + "\n0\n0\n" + road.elements +
            "\nCIVPROFILE #1F\nGradiente\n" + road.profile + "\nC3D_CHECKSTANDARD\n" + standard.dialog +
            "click 1\n[dialog 249]\nclick 225\nclick 1\n[file " + report.string() + "]\n");
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    std::istringstream lines(ReadBytes(report));
    std::string kept;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Datum:", 0) != 0 && line.rfind("Uhrzeit:", 0) != 0)
            kept += line + "\n";
    return kept;
}

TEST(ScriptedLimits, ValueAtItsLimitPassesAndBeyondIsListedAtEveryPlacement)
{
    for (const Standard* standard : {&kGerman, &kSwiss}) {
        std::string firstAt;
        std::string firstBeyond;
        for (const char* placement : kPlacements) {
            SCOPED_TRACE(std::string(standard->name) + " at " + placement);
            const std::string at = CheckedReport(*standard, standard->atLimits, placement);
            ASSERT_TRUE(vantor::test::has(at, "Vertikale Elemente:\r\n")) << at;
            EXPECT_FALSE(vantor::test::has(at, "entsprechen nicht")) << at;
            // Each check that lists an element beyond its limit passes the road at it.
            for (const std::string& block : standard->listed) {
                const std::string passed =
                    block.substr(0, block.find(":\r\n") + 3) + "Alle Elemente entsprechen der Richtlinie.\r\n";
                EXPECT_TRUE(vantor::test::has(at, passed)) << passed << "\n---\n" << at;
            }
            const std::string beyond = CheckedReport(*standard, standard->beyond, placement);
            for (const std::string& block : standard->listed)
                EXPECT_TRUE(vantor::test::has(beyond, block)) << block << "\n---\n" << beyond;
            // Nothing else is listed: one violation heading per block above.
            size_t headings = 0;
            for (size_t found = beyond.find("entsprechen nicht"); found != std::string::npos;
                 found = beyond.find("entsprechen nicht", found + 1))
                ++headings;
            EXPECT_EQ(headings, standard->listed.size()) << beyond;
            if (firstAt.empty()) {
                firstAt = at;
                firstBeyond = beyond;
            } else {
                EXPECT_EQ(at, firstAt);
                EXPECT_EQ(beyond, firstBeyond);
            }
        }
    }
}

}  // namespace
