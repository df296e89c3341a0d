// The design-standard commands as a user runs them from a vantor script:
// C3D_COUNTRY rewriting the settings file, and C3D_CHECKSTANDARD on the
// sample road with the report exported.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "check_scripts.h"
#include "run_vantor.h"

namespace {

namespace fs = std::filesystem;
using namespace lanes_check;

TEST(ScriptedCountry, ChoiceRewritesTheSettingsFile)
{
    struct Case {
        const char* before;
        const char* answer;
        const char* after;
    };
    const Case cases[] = {
        {"<Settings>\r\n  <Standard>DEU</Standard>\r\n</Settings>\r\n", "select 217 Schweiz\nclick 1\n",
         "<Settings>\r\n  <Standard>CH</Standard>\r\n</Settings>\r\n"},
        // A setting that is not a code shows Deutschland; OK writes its code.
        {"<Settings>\r\n  <Standard>ch</Standard>\r\n</Settings>\r\n", "click 1\n",
         "<Settings>\r\n  <Standard>DEU</Standard>\r\n</Settings>\r\n"},
        // Without a Standard line the line is added.
        {"<Settings>\r\n  <RoadwayColor>3</RoadwayColor>\r\n</Settings>\r\n", "select 217 \xD6sterreich\nclick 1\n",
         "<Settings>\r\n  <RoadwayColor>3</RoadwayColor>\r\n  <Standard>A</Standard>\r\n</Settings>\r\n"},
        // Cancel writes nothing.
        {"<Settings>\r\n  <Standard>A</Standard>\r\n</Settings>\r\n", "select 217 Schweiz\ncancel\n",
         "<Settings>\r\n  <Standard>A</Standard>\r\n</Settings>\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        const fs::path support = SupportFolder(c.before);
        const vantor::test::Outcome outcome = vantor::test::runVantorWithScript(
            "--support " + support.string(),
            std::string("ARXLOAD civ_lanes\nC3D_COUNTRY\n[dialog 253]\n") + c.answer);
        EXPECT_EQ(outcome.status, 0) << outcome.out;
        EXPECT_EQ(ReadBytes(support / "C3D_BRIX_Einstellungen.xml"), c.after);
    }
}

TEST(ScriptedCheck, SampleRoadCheckedAndReportExported)
{
    const fs::path support = SupportFolder("<Settings>\r\n  <Standard>DEU</Standard>\r\n</Settings>\r\n");
    const std::string drawing = vantor::test::outputPath("check_sample_road.dxf");
    const std::string make = std::string(VANTOR_BINARY_DIR) + "/bin/make_sample " + VANTOR_SOURCE_DIR +
                             "/samples/make_sample/sample_road.txt " + drawing;
    ASSERT_EQ(std::system(make.c_str()), 0);
    const fs::path report = support / "Achse 1.TXT";
    const vantor::test::Outcome outcome = vantor::test::runVantorWithScript(
        "--open " + drawing + " --support " + support.string(),
        "ARXLOAD civ_lanes\n"
        "C3D_CHECKSTANDARD\n"
        "[dialog 250]\n"
        "select 261 Nord\n"
        "select 263 Achse 1\n"
        "select 217 A II\n"
        "select 219 80\n"
        "check 241 1\n"
        "click 1\n"
        "[dialog 249]\n"
        "click 225\n"
        "click 1\n"
        "[file " + report.string() + "]\n");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    const std::string text = ReadBytes(report);
    ASSERT_FALSE(text.empty()) << outcome.out;
    EXPECT_EQ(text.rfind("\xDC" "berpr\xFC" "fung der Trassierungsparameter\r\nGebiet: Nord\r\nAchse: Achse 1\r\n", 0), 0u)
        << text;
    EXPECT_TRUE(vantor::test::has(text, "Kategorie: A II\r\nEntwurfsgeschwindigkeit: 80\r\n")) << text;
    EXPECT_TRUE(vantor::test::has(text, "Horizontale Elemente:\r\n\r\n")) << text;
    // Radius 250 at A II, 80 km/h: Rmin 250 is met, the arcs of 300 as well.
    EXPECT_TRUE(vantor::test::has(text, "Rmin=250.0:\r\nAlle Elemente entsprechen der Richtlinie.")) << text;
    EXPECT_EQ(text.find('\n' + std::string(1, '\n')), std::string::npos) << "every line ends in CR LF";
}

// The alignments of no site are listed under a name of the message file;
// the report still finds their geometry.
TEST(ScriptedCheck, AlignmentWithoutSite)
{
    const fs::path support = SupportFolder("<Settings>\r\n  <Standard>A</Standard>\r\n</Settings>\r\n");
    const fs::path report = support / "report.txt";
    const vantor::test::Outcome outcome = vantor::test::runVantorWithScript(
        "--support " + support.string(),
        "ARXLOAD civ_lanes\n"
        "CIVALIGN\nAchse 0\n\n0,0\n0\n0\nL 100, A 30 20, L 50\n"
        "C3D_CHECKSTANDARD\n"
        "[dialog 251]\n"
        "select 261 <ohne Gebiet>\n"
        "select 217 60\n"
        "click 1\n"
        "[dialog 249]\n"
        "click 225\n"
        "click 1\n"
        "[file " + report.string() + "]\n");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    const std::string text = ReadBytes(report);
    EXPECT_TRUE(vantor::test::has(text, "Gebiet: <ohne Gebiet>\r\nAchse: Achse 0\r\n")) << text;
    // Rmin 80 at 60 km/h: the arc of 30 is reported.
    EXPECT_TRUE(vantor::test::has(text, " 1    Kreisbogen           Station=0+100.000         R=30.000\r\n")) << text;
}

}  // namespace

namespace {

// The vertical section through a profile of the civil layer: each standard's
// crest and sag limits taken from its tables, a radius at the limit passing.
TEST(ScriptedCheck, VerticalRadiiAroundEachStandardsLimits)
{
    struct Case {
        const char* standard;
        double crest, sag;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {"DEU", 4400, 1300,
         {"Rmin Kuppe=4400.0:\r\nFolgende Elemente entsprechen nicht der Richtlinie:\r\n"
          "[1] 0+640.000: Kuppenhalbmesser=4384.000.\r\n\r\n",
          "Rmin Wanne=1300.0:\r\nFolgende Elemente entsprechen nicht der Richtlinie:\r\n"
          "[2] 1+280.000: Wannenhalbmesser=1284.000.\r\n\r\n",
          // The tangent length R x grade change / 2 of the sags, against 80 m.
          "Tmin=80.0:\r\nFolgende Elemente entsprechen nicht der Richtlinie:\r\n"
          "[2] 1+280.000: Tangentenl\xE4nge=40.125.\r\n[4] 2+560.000: Tangentenl\xE4nge=40.625.\r\n"
          "[6] 3+840.000: Tangentenl\xE4nge=41.125.\r\n\r\n"}},
        {"A", 3000, 1700,
         {"Rmin Kuppe=3000.0:\r\nFolgende Elemente entsprechen nicht der Richtlinie:\r\n"
          "[1] 0+640.000: Kuppenhalbmesser=2984.000.\r\n\r\n",
          "Rmin Wanne=1700.0:\r\nFolgende Elemente entsprechen nicht der Richtlinie:\r\n"
          "[2] 1+280.000: Wannenhalbmesser=1684.000.\r\n\r\n"}},
        {"CH", 6000, 3500,
         {"Rmin Kuppe=6000.0:\r\nFolgende Elemente entsprechen nicht der Richtlinie:\r\n"
          "[1] 0+640.000: Kuppenhalbmesser=5984.000.\r\n\r\n",
          "Rmin Wanne=3500.0:\r\nFolgende Elemente entsprechen nicht der Richtlinie:\r\n"
          "[2] 1+280.000: Wannenhalbmesser=3484.000.\r\n\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.standard);
        const fs::path support =
            SupportFolder(std::string("<Settings>\r\n  <Standard>") + c.standard + "</Standard>\r\n</Settings>\r\n");
        const fs::path report = support / "vertical.txt";
        const vantor::test::Outcome outcome = vantor::test::runVantorWithScript(
            "--support " + support.string(),
            "ARXLOAD civ_lanes\n" + ProfileScript(c.crest, c.sag) + VerticalCheck(c.standard, report));
        ASSERT_EQ(outcome.status, 0) << outcome.out;
        const std::string text = ReadBytes(report);
        ASSERT_TRUE(vantor::test::has(text, "Vertikale Elemente:\r\n")) << outcome.out << text;
        for (const std::string& block : c.found)
            EXPECT_TRUE(vantor::test::has(text, block)) << block << "\n---\n" << text;
        // Grades of 3.125 % are within every standard's maximum.
        EXPECT_FALSE(vantor::test::has(text, "%.\r\n")) << text;
    }
}

}  // namespace
