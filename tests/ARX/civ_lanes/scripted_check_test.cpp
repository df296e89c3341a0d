// The design-standard commands as a user runs them from a vantor script:
// C3D_COUNTRY rewriting the settings file, and C3D_CHECKSTANDARD on the
// sample road with the report exported.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "run_vantor.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A support folder of the test's own, with the plug-in's message defaults.
fs::path SupportFolder(const std::string& settings)
{
    const fs::path folder = vantor::test::outputPath(
        std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_support");
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(fs::path(VANTOR_SOURCE_DIR) / "ARX/civ_lanes/CIV_LANES.txt", folder / "CIV_LANES.txt");
    if (!settings.empty())
        std::ofstream(folder / "C3D_BRIX_Einstellungen.xml", std::ios::binary) << settings;
    return folder;
}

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

// Without a settings file the choice cannot be kept: the user is told.
TEST(ScriptedCountry, MissingSettingsFileIsReported)
{
    const fs::path support = SupportFolder("");
    const vantor::test::Outcome outcome = vantor::test::runVantorWithScript(
        "--support " + support.string(),
        "ARXLOAD civ_lanes\nC3D_COUNTRY\n[dialog 253]\nselect 217 Schweiz\nclick 1\n[message ok]\n");
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_FALSE(fs::exists(support / "C3D_BRIX_Einstellungen.xml"));
    EXPECT_FALSE(vantor::test::has(outcome.out, "unanswered")) << outcome.out;
    // Unanswered, the box shows up on standard error with its text.
    const vantor::test::Outcome silent = vantor::test::runVantorWithScript(
        "--support " + support.string(), "ARXLOAD civ_lanes\nC3D_COUNTRY\n[dialog 253]\nclick 1\n");
    EXPECT_TRUE(vantor::test::has(silent.out, "Die Einstellung konnte nicht gespeichert werden")) << silent.out;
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

// Crest, sag, crest, sag, crest, sag: grades of 1/32 either way, so that a
// parabola of length L has the radius 16 L exactly. The first pair lies 16 m
// below each standard's limits, the second at them, the third 16 m above.
std::string ProfileScript(double crest, double sag)
{
    const double radii[6] = {crest - 16, sag - 16, crest, sag, crest + 16, sag + 16};
    std::ostringstream script;
    script << "CIVALIGN\nAchse 1\nNord\n32500100,5600200\n0\n0\nL 4600\n"
           << "CIVPROFILE #1F\nGradiente\n0,100\n";
    for (int i = 0; i < 6; ++i)
        script << 640 * (i + 1) << ',' << (i % 2 == 0 ? 120 : 100) << ',' << radii[i] / 16 << '\n';
    script << "4480,120\n\n";
    return script.str();
}

// The vertical section through a profile of the civil layer: each standard's
// crest and sag limits taken from its tables, a radius at the limit passing.
TEST(ScriptedCheck, VerticalRadiiAroundEachStandardsLimits)
{
    struct Case {
        const char* standard;
        double crest, sag;
        const char* dialog;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {"DEU", 4400, 1300,
         "[dialog 250]\nselect 261 Nord\nselect 263 Achse 1\nselect 262 Gradiente\nselect 217 A II\n"
         "select 219 80\n",
         {"Rmin Kuppe=4400.0:\r\nFolgende Elemente entsprechen nicht der Richtlinie:\r\n"
          "[1] 0+640.000: Kuppenhalbmesser=4384.000.\r\n\r\n",
          "Rmin Wanne=1300.0:\r\nFolgende Elemente entsprechen nicht der Richtlinie:\r\n"
          "[2] 1+280.000: Wannenhalbmesser=1284.000.\r\n\r\n",
          // The tangent length R x grade change / 2 of the sags, against 80 m.
          "Tmin=80.0:\r\nFolgende Elemente entsprechen nicht der Richtlinie:\r\n"
          "[2] 1+280.000: Tangentenl\xE4nge=40.125.\r\n[4] 2+560.000: Tangentenl\xE4nge=40.625.\r\n"
          "[6] 3+840.000: Tangentenl\xE4nge=41.125.\r\n\r\n"}},
        {"A", 3000, 1700,
         "[dialog 251]\nselect 261 Nord\nselect 263 Achse 1\nselect 262 Gradiente\nselect 217 80\n",
         {"Rmin Kuppe=3000.0:\r\nFolgende Elemente entsprechen nicht der Richtlinie:\r\n"
          "[1] 0+640.000: Kuppenhalbmesser=2984.000.\r\n\r\n",
          "Rmin Wanne=1700.0:\r\nFolgende Elemente entsprechen nicht der Richtlinie:\r\n"
          "[2] 1+280.000: Wannenhalbmesser=1684.000.\r\n\r\n"}},
        {"CH", 6000, 3500,
         "[dialog 252]\nselect 261 Nord\nselect 262 Achse 1\nselect 263 Gradiente\n"
         "select 217 Hochleistungsstrassen HLS\nselect 259 80\n",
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
            "ARXLOAD civ_lanes\n" + ProfileScript(c.crest, c.sag) + "C3D_CHECKSTANDARD\n" + c.dialog +
                "check 236 0\ncheck 237 1\ncheck 238 0\nclick 1\n[dialog 249]\nclick 225\nclick 1\n[file " +
                report.string() + "]\n");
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

namespace {

// Message texts with conversions of their own, in a message file a user may
// have edited: each message that takes arguments shows its built-in text
// instead of handing them to the formatter. Lenient, so that the box's text
// is reported.
TEST(ScriptedMessages, HostileMessageTextsFallBackToTheBuiltInText)
{
    struct Case {
        const char* what;
        const char* settings;
        std::string script;
        const char* shown;
    };
    const fs::path missingFolder = fs::path(vantor::test::outputPath("no_such_folder")) / "report.txt";
    const Case cases[] = {
        {"no settings file", "", "C3D_COUNTRY\n[dialog 253]\nselect 217 Schweiz\nclick 1\n",
         "message box \"The setting could not be saved: C3D_BRIX_Einstellungen.xm"},
        {"settings file that is not text", "\x01\x02\x00\x7F binary\n", "C3D_COUNTRY\n[dialog 253]\nclick 1\n",
         "message box \"Not a settings file, left unchanged: /"},
        {"report not written", "<Settings>\r\n  <Standard>A</Standard>\r\n</Settings>\r\n",
         "CIVALIGN\nAchse 0\n\n0,0\n0\n0\nL 100, A 30 20, L 50\nC3D_CHECKSTANDARD\n[dialog 251]\n"
         "select 261 <ohne Gebiet>\nselect 217 60\nclick 1\n[dialog 249]\nclick 225\nclick 1\n[file " +
             missingFolder.string() + "]\n",
         "message box \"The file /"},
    };
    const char* const hostile[] = {"%s%s%s%s%s%s%s%s%n", "%d %f %ls %p %x", "%*.*s %1$s", "%s %s"};
    for (const Case& c : cases) {
        for (const char* text : hostile) {
            SCOPED_TRACE(std::string(c.what) + ": " + text);
            const fs::path support = SupportFolder(c.settings);
            if (std::string(c.what) == "settings file that is not text")
                std::ofstream(support / "C3D_BRIX_Einstellungen.xml", std::ios::binary)
                    << std::string("\x01\x02\x00\x7F binary\n", 12);
            std::istringstream shipped(ReadBytes(support / "CIV_LANES.txt"));
            std::ofstream messages(support / "CIV_LANES.txt", std::ios::binary);
            for (std::string line; std::getline(shipped, line);)
                if (line.rfind("10125 ", 0) != 0 && line.rfind("10126 ", 0) != 0 && line.rfind("17715 ", 0) != 0)
                    messages << line << '\n';
            messages << "10125 " << text << "\n10126 " << text << "\n17715 " << text << "\n";
            messages.close();
            const vantor::test::Outcome outcome =
                vantor::test::runVantorWithScript("--lenient --support " + support.string(), "ARXLOAD civ_lanes\n" + c.script);
            EXPECT_EQ(outcome.status, 0) << outcome.out;
            EXPECT_TRUE(vantor::test::has(outcome.out, c.shown)) << outcome.out;
        }
    }
}

}  // namespace
