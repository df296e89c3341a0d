// The lanes' settings file on the support path as users leave it: each
// standard the lanes know runs the lanes by its own rules, and a file that is
// there but cannot be read is named with the reason before the default is
// used.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "fault_injection.h"
#include "run_vantor.h"
#include "sample_road_scripts.h"

namespace fs = std::filesystem;
using namespace vantor::test;

namespace {

// The lane dialog's controls listed before OK, so the vehicle boxes of the
// standard in force show.
const std::string kLanesWithControls = std::string("ARXLOAD civ_lanes\n") +
                                       "CIV_LANES\n[dialog 236]\nselect 217 Nord\nselect 219 Achse 1\nclick 1\n"
                                       "[dialog 214]\ncontrols\nset 217 Fahrstreifen\ncheck 290 1\n"
                                       "set 219 Fahrbahn\nclick 1\n";

// The text "controls" shows for control id, in its first listing.
std::string ControlText(const std::string& out, int id)
{
    const size_t line = out.find("\n  " + std::to_string(id) + "  ");
    if (line == std::string::npos)
        return "(not listed)";
    const std::string text = out.substr(line + 1, out.find('\n', line + 1) - line - 1);
    const size_t value = text.find('"');
    return value == std::string::npos ? text : text.substr(value + 1, text.rfind('"') - value - 1);
}

class LanesSettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = outputDir() / ("lanes_settings_file_" +
                               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_road = SampleRoadWithTerrain(m_dir);
        // The Russian standard's widening table, as a user under it has one.
        fs::copy_file(fs::path(VANTOR_SOURCE_DIR) / "tests/ARX/civ_lanes/aro_razsru.dat", m_dir / "aro_razsru.dat");
    }
    fs::path Settings() const { return m_dir / "C3D_BRIX_Einstellungen.xml"; }
    Outcome Run() const
    {
        return runVantorWithScript("--open " + m_road + " --support " + m_dir.string(), kLanesWithControls, m_dir);
    }

    fs::path m_dir;
    std::string m_road;
};

// Each of the lanes' standards is taken as written and shows its own vehicle
// boxes (Slovenia's bus, not Germany's "Bus 2"); a code the lanes do not know
// is named with the list they know, and Germany's rules used.
TEST_F(LanesSettingsFile, EveryStandardOfTheLanesRunsByItsOwnRules)
{
    struct Case {
        const char* standard;
        const char* box241;  // the text of the third vehicle box
        bool named;
    };
    const Case cases[] = {
        {"A", "Lkw (6.0m)", false},      {"DEU", "Bus 2 (9.0m)", false}, {"ENG", "Bus (8.5m)", false},
        {"HRV", "Pkw (4.0m)", false},    {"HUN", "", false},             {"POL", "Bus (8.5m)", false},
        {"RU", "Lastzug (9.0m)", false}, {"SCG", "Pkw (4.0m)", false},   {"SLO", "Bus (8.5m)", false},
        {"CH", "", false},               {"XYZ", "Bus 2 (9.0m)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.standard);
        std::ofstream(Settings(), std::ios::binary | std::ios::trunc)
            << "<C3D_BRIX>\r\n  <Standard>" << c.standard << "</Standard>\r\n</C3D_BRIX>\r\n";
        const Outcome r = Run();
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(has(r.out, "Einstellungsdatei " + Settings().string() + ", Standard \"" + c.standard +
                                 "\": keine der Normen A, DEU, ENG, HRV, HUN, POL, RU, SCG, SLO, CH, CZ; es gilt DEU."),
                  c.named)
            << r.out;
        EXPECT_EQ(has(r.out, "keine der Normen"), c.named) << r.out;
        if (*c.box241 != '\0')
            EXPECT_EQ(ControlText(r.out, 241), c.box241) << r.out;
    }
}

// A settings file holding CH that is cut short, empty, holds zero bytes or
// cannot be read by the user is named with the reason; the lanes are drawn
// by the default rules all the same.
TEST_F(LanesSettingsFile, ASettingsFileThatCannotBeReadIsNamedWithTheReason)
{
    const std::string ch = "<C3D_BRIX>\r\n  <Standard>CH</Standard>\r\n</C3D_BRIX>\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
        bool unreadable;
    };
    const Case cases[] = {
        {"cut short", ch.substr(0, 40), "XML error 6 (Unexpected end of the text.) at line 3, column 2", false},
        {"empty", "", "die Datei ist leer", false},
        {"zero bytes", std::string("<C3D_BRIX>\0<Standard>CH</Standard>\0", 35),
         "sie enth\xC3\xA4lt Nullbytes, keine 8-Bit-Textdatei", false},
        {"unreadable for the user", ch, "Permission denied", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(Settings());
        std::ofstream(Settings(), std::ios::binary) << c.bytes;
        Outcome r;
        if (c.unreadable) {
            ::chmod(Settings().c_str(), 0);
            // As another user: root gives up its power to read any file.
            const auto run = runUnderFault(Fault::kInThePath, m_dir, [&] {
                if (::geteuid() == 0 && !dropFilePermissionOverride())
                    return 125;
                const Outcome inner = Run();
                std::fputs(inner.out.c_str(), stdout);
                std::fflush(stdout);
                return inner.status;
            });
            ::chmod(Settings().c_str(), 0644);
            r = {run.status, run.out};
        } else {
            r = Run();
        }
        EXPECT_EQ(r.status, 0) << r.out;
        const std::string named = "Einstellungsdatei " + Settings().string() + " kann nicht gelesen werden: " +
                                  c.reason + "; f\xC3\xBCr Standard gilt DEU.";
        EXPECT_TRUE(has(r.out, named)) << r.out;
        EXPECT_TRUE(has(r.out, "f\xC3\xBCr RoadwayColor gilt 9.")) << r.out;
        EXPECT_EQ(ControlText(r.out, 241), "Bus 2 (9.0m)") << r.out;
    }
}

// A settings file in a folder the user cannot write: C3D_COUNTRY's refusal
// names the file with the system's reason, and the file stays as it was.
TEST_F(LanesSettingsFile, ASettingsFileThatCannotBeWrittenIsNamedWithTheReason)
{
    const std::string de = "<C3D_BRIX>\r\n  <Standard>DEU</Standard>\r\n</C3D_BRIX>\r\n";
    std::ofstream(Settings(), std::ios::binary) << de;
    const auto run = runUnderFault(Fault::kReadOnlyFolder, m_dir, [&] {
        const Outcome inner = runVantorWithScript("--lenient --support " + m_dir.string(),
                                                  "ARXLOAD civ_lanes\nC3D_COUNTRY\n[dialog 253]\nselect 217 Schweiz\n"
                                                  "click 1\n",
                                                  m_dir.parent_path());
        std::fputs(inner.out.c_str(), stdout);
        std::fflush(stdout);
        return inner.status;
    });
    if (run.status == 125)
        GTEST_SKIP() << "no folder can be made read-only for this user";
    EXPECT_TRUE(has(run.out, Settings().string() + " (Permission denied)")) << run.out;
    std::ifstream in(Settings(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), de);
}

// A line is as long as its bytes before its end (LF or CR LF): one of 2046
// bytes is settings text and C3D_COUNTRY writes the choice; a longer one, or
// a file larger than any settings file, leaves the file as it was and the
// box names the reason, not a missing file. The note on a file too large is
// given once, though both commands read several settings from it.
TEST_F(LanesSettingsFile, C3dCountryNamesWhyASettingsFileIsLeftUnchanged)
{
    const std::string head = "<C3D_BRIX>\n", tail = "  <Standard>DEU</Standard>\n</C3D_BRIX>\n";
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;  // null: the choice is written
    };
    const Case cases[] = {
        {"2046 bytes and LF", head + std::string(2046, 'x') + "\n" + tail, nullptr},
        {"2046 bytes and CR LF", head + std::string(2046, 'x') + "\r\n" + tail, nullptr},
        {"2047 bytes and LF", head + std::string(2047, 'x') + "\n" + tail,
         "Zeile 2 ist l\xC3\xA4nger als 2046 Bytes."},
        {"2047 bytes and CR LF", head + std::string(2047, 'x') + "\r\n" + tail,
         "Zeile 2 ist l\xC3\xA4nger als 2046 Bytes."},
        {"larger than a settings file", head + tail + std::string(2u << 20, ' '),
         "2097202 Bytes, mehr als eine Einstellungsdatei h\xC3\xA4lt."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(Settings());
        std::ofstream(Settings(), std::ios::binary) << c.bytes;
        const Outcome r = runVantorWithScript(
            "--open " + m_road + " --support " + m_dir.string(),
            std::string("ARXLOAD civ_lanes\n") + (c.reason ? "[message ok]\n" : "") +
                "C3D_COUNTRY\n[dialog 253]\nselect 217 Schweiz\nclick 1\n" + kLanesWithControls.substr(18),
            m_dir);
        EXPECT_EQ(r.status, 0) << r.out;
        std::ifstream in(Settings(), std::ios::binary);
        const std::string after{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (c.reason == nullptr) {
            EXPECT_NE(after.find("<Standard>CH</Standard>"), std::string::npos) << after.substr(2040);
            EXPECT_FALSE(has(r.out, "Message box")) << r.out;
            continue;
        }
        EXPECT_EQ(after, c.bytes);
        EXPECT_TRUE(has(r.out, "Die Einstellungsdatei " + Settings().string() + " bleibt unver\xC3\xA4ndert: " +
                                   c.reason))
            << r.out;
        size_t notes = 0;
        for (size_t at = r.out.find("more than a settings file holds; it is not read."); at != std::string::npos;
             at = r.out.find("more than a settings file holds; it is not read.", at + 1))
            ++notes;
        EXPECT_EQ(notes, c.bytes.size() > (1u << 20) ? 1u : 0u) << r.out;
    }
}

}  // namespace
