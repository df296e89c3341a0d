// The settings file as the product installs it beside the modules: with no
// support folder, C3D_COUNTRY switches the standard in that file and the
// design check reports by it; without the file the user is told. Each test
// puts the installed file back as it found it.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "../check_scripts.h"
#include "run_vantor.h"

namespace {

namespace fs = std::filesystem;
using namespace lanes_check;

const fs::path kInstalled = fs::path(VANTOR_MODULE_DIR) / "C3D_BRIX_Einstellungen.xml";
const fs::path kShipped = fs::path(VANTOR_SOURCE_DIR) / "ARX/civ_lanes/C3D_BRIX_Einstellungen.xml";

class InstalledSettings : public ::testing::Test {
protected:
    void SetUp() override { m_found = ReadBytes(kInstalled); }
    void TearDown() override
    {
        std::ofstream(kInstalled, std::ios::binary) << m_found;
    }
    // As if the user had deleted it.
    void HideInstalledFile() { fs::remove(kInstalled); }

    std::string m_found;
};

// From an empty working folder, no support folder: the German default, then
// each country chosen, the check by its standard's crest radius, and back
// to Germany, which gives the file as shipped.
TEST_F(InstalledSettings, CountrySwitchesTheStandardOfTheCheck)
{
    ASSERT_EQ(m_found, ReadBytes(kShipped)) << "the installed file is the shipped one";
    struct Case {
        const char* entry;  // of the country dialog; null: not asked
        const char* standard;
        double crest, sag;
    };
    const Case cases[] = {
        {nullptr, "DEU", 4400, 1300},
        {"\xD6sterreich", "A", 3000, 1700},
        {"Schweiz", "CH", 6000, 3500},
        {"Deutschland", "DEU", 4400, 1300},
    };
    const fs::path dir = vantor::test::outputPath("installed_settings");
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.standard);
        const fs::path report = dir / (std::string(c.standard) + ".txt");
        const std::string country =
            c.entry ? std::string("C3D_COUNTRY\n[dialog 253]\nselect 217 ") + c.entry + "\nclick 1\n" : "";
        std::ofstream(dir / "check.scr", std::ios::binary)
            << "ARXLOAD civ_lanes\n" + country + ProfileScript(c.crest, c.sag) + VerticalCheck(c.standard, report);
        const vantor::test::Outcome outcome = vantor::test::runShellCommand(
            "cd '" + dir.string() + "' && " + VANTOR_BINARY_DIR + "/bin/vantor check.scr 2>&1");
        ASSERT_EQ(outcome.status, 0) << outcome.out;
        EXPECT_FALSE(vantor::test::has(outcome.out, "not found")) << outcome.out;
        EXPECT_TRUE(vantor::test::has(ReadBytes(kInstalled), std::string("<Standard>") + c.standard + "</Standard>"));
        const std::string text = ReadBytes(report);
        char crest[64];
        std::snprintf(crest, sizeof crest, "Rmin Kuppe=%.1f:\r\n", c.crest);
        EXPECT_TRUE(vantor::test::has(text, crest)) << crest << "\n---\n" << text;
    }
    EXPECT_EQ(ReadBytes(kInstalled), ReadBytes(kShipped));
}

// Without a settings file the choice cannot be kept: the user is told.
TEST_F(InstalledSettings, MissingSettingsFileIsReported)
{
    HideInstalledFile();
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


// Message texts with conversions of their own, in a message file a user may
// have edited: each message that takes arguments shows its built-in text
// instead of handing them to the formatter. Lenient, so that the box's text
// is reported.
TEST_F(InstalledSettings, HostileMessageTextsFallBackToTheBuiltInText)
{
    struct Case {
        const char* what;
        const char* settings;
        std::string script;
        const char* shown;
    };
    HideInstalledFile();
    const fs::path missingFolder = fs::path(vantor::test::outputPath("no_such_folder")) / "report.txt";
    const Case cases[] = {
        {"no settings file", "", "C3D_COUNTRY\n[dialog 253]\nselect 217 Schweiz\nclick 1\n",
         "message box \"The setting could not be saved: C3D_BRIX_Einstellungen.xm"},
        {"settings file that is not text", "\x01\x02\x00\x7F binary\n", "C3D_COUNTRY\n[dialog 253]\nclick 1\n",
         "message box \"The settings file /"},
        {"report not written", "<Settings>\r\n  <Standard>A</Standard>\r\n</Settings>\r\n",
         "CIVALIGN\nAchse 0\n\n0,0\n0\n0\nL 100, A 30 20, L 50\nC3D_CHECKSTANDARD\n[dialog 251]\n"
         "select 261 <ohne Gebiet>\nselect 217 60\nclick 1\n[dialog 249]\nclick 225\nclick 1\n[file " +
             missingFolder.string() + "]\n",
         "message box \"The file /"},
    };
    const char* const hostile[] = {"%s%s%s%s%s%s%s%s%n", "%d %f %ls %p %x", "%*.*s %1$s", "%s %s %s"};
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
