// The volume plug-in as vantor loads it: a script makes the small road
// (alignment with a spiral, two surfaces, five sample lines, a corridor with
// two shape codes), then runs the three procedures with their tab dialogs
// answered; the files equal the golden files under runs/.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "acad/acdocman.h"
#include "acad/hostsession.h"
#include "civil_session.h"
#include "material_defs_record.h"
#include "run_vantor.h"
#include "volume_frame.h"
#include "volume_test_support.h"

namespace {

namespace fs = std::filesystem;

std::string Fixture(const std::string& name)
{
    return (fs::path(VANTOR_TEST_DIR) / name).string();
}

std::string Bytes(const fs::path& path)
{
    return volume_test::ReadBytes(path.wstring());
}

// The road: sample line 50 is no section station of the corridor, so the
// 21.003 run asks to add it (answered OK).
std::string RoadScript()
{
    return "CIVALIGN\nAchse\nNord\n1000,2000\n0\n0\nL 60, S 0 500 40, A 500 100\n"
           "CIVPROFILE #1F\nGradiente\n0,100\n200,100\n\n"
           "CIVSAMPLELINES\nAchse\nQuerprofile\n20 40 50 80 100\n15\n15\n"
           "CIVSURFACE\nEG\n" + Fixture("road_eg.txt") + "\n"
           "CIVSURFACE\nFG\n" + Fixture("road_fg.txt") + "\n"
           "CIVCORRIDOR\n" + Fixture("road.corridor") + "\n"
           "ARXLOAD CIV_VOLUME\n";
}

// 21.003 on the drawing page: a material between the two surfaces (EG
// its upper boundary) and one of both shape codes.
std::string Run21003(const fs::path& out)
{
    return "CIV_REB21003\n[dialog 123]\nselect 119 Nord\n"
           "set 114 Abtrag\nclick 100\ncell 4097 1 0\n"
           "select 121 EG\nclick 103\nselect 121 FG\nclick 103\n"
           "cell 4097 2 1\nselect 4661 Obere Begrenzung\n"
           "set 114 Belag\nclick 100\ncell 4097 4 0\n"
           "select 120 Pave\nclick 101\nselect 120 Frost\nclick 101\n"
           "set 113 " + (out / "r.vol").string() + "\nset 116 " + (out / "r.13d").string() +
           "\nset 173 " + (out / "r").string() + "\nclick 1\n[dialog 122]\nclick 1\n";
}

// The same names again; the drawing keeps the materials and choices, and
// the corridor has the station now.
std::string Run21003Again(const fs::path& out)
{
    return "CIV_REB21003\n[dialog 123]\nset 113 " + (out / "r.vol").string() + "\nset 116 " +
           (out / "r.13d").string() + "\nset 173 " + (out / "r").string() + "\nclick 1\n";
}

std::string RebFileRuns(const fs::path& out)
{
    return "CIV_REB21003\n[dialog 123]\nselect 136 REB-Dateien\nset 117 " + (out / "r.13d").string() +
           "\nset 113 " + (out / "combined.vol").string() + "\nclick 1\n"
           "CIV_REB21003\n[dialog 123]\nselect 136 REB-Dateien\n"
           "set 101 " + (out / "r.050").string() + "\nset 105 " + (out / "r.051").string() +
           "\nset 110 " + (out / "r.053").string() + "\nset 111 " + (out / "r.054").string() +
           "\nset 113 " + (out / "separate.vol").string() + "\nclick 1\n";
}

// 21.013 shows the stored materials (the shapes greyed and left out);
// 21.033 gets a layer of FG 0.25 m thick.
std::string Runs21013And21033(const fs::path& out)
{
    return "CIV_REB21013\n[dialog 126]\n"
           "set 113 " + (out / "s.vol").string() + "\nset 116 " + (out / "s.6d").string() +
           "\nset 173 " + (out / "s").string() + "\nclick 1\n"
           "CIV_REB21033\n[dialog 129]\nset 114 Schicht\nclick 100\ncell 4097 1 0\n"
           "select 121 FG\nclick 103\ncell 4097 1 1\ntype 0.25\nkey enter\n"
           "set 113 " + (out / "t.vol").string() + "\nset 116 " + (out / "t.7d").string() +
           "\nset 173 " + (out / "t").string() + "\nclick 1\n";
}

fs::path Folder(const std::string& name)
{
    const fs::path folder = vantor::test::outputDir() / ("scripted_volume_" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void ExpectGolden(const fs::path& out, const std::string& file, const std::string& golden)
{
    EXPECT_EQ(Bytes(out / file), volume_test::FixtureBytes("runs/" + golden)) << file;
}

std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Listings alike but for the millimetres the records round to: the same
// words, numbers within a centimetre and 0.2 % (masses sum the areas up).
void ExpectAlikeUpToMillimetres(const std::string& a, const std::string& b)
{
    std::istringstream la(a), lb(b);
    std::string x, y;
    while (std::getline(la, x)) {
        ASSERT_TRUE(std::getline(lb, y));
        const auto wx = Words(x), wy = Words(y);
        ASSERT_EQ(wx.size(), wy.size()) << x;
        for (size_t i = 0; i < wx.size(); ++i) {
            char* end = nullptr;
            const double vx = std::strtod(wx[i].c_str(), &end);
            if (*end != '\0') {
                EXPECT_EQ(wx[i], wy[i]);
                continue;
            }
            EXPECT_NEAR(vx, std::strtod(wy[i].c_str(), nullptr), 0.01 + 0.002 * std::fabs(vx))
                << x << "\n" << y;
        }
    }
    EXPECT_FALSE(std::getline(lb, y));
}

TEST(ScriptedVolume, Reb21003DrawingRunTwiceAndFileRuns)
{
    const fs::path out = Folder("21003");
    std::string save;
    if (const char* dxf = std::getenv("VANTOR_DXF_OUT"))
        save = std::string("--save ") + dxf;
    const auto outcome = vantor::test::runVantorWithScript(
        save, RoadScript() + Run21003(out) + Run21003Again(out) + RebFileRuns(out));
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_EQ(outcome.out.find("dialog driver"), std::string::npos) << outcome.out;
    for (const char* ext : {"vol", "13d", "050", "051", "053", "054"})
        ExpectGolden(out, std::string("r.") + ext, std::string("r21003.") + ext);
    const std::string combined = Bytes(out / "combined.vol");
    EXPECT_FALSE(combined.empty());
    EXPECT_EQ(combined, Bytes(out / "separate.vol"));
    ExpectAlikeUpToMillimetres(Bytes(out / "r.vol"), combined);
}

TEST(ScriptedVolume, Reb21013And21033DrawingRuns)
{
    const fs::path out = Folder("21013");
    const auto outcome =
        vantor::test::runVantorWithScript("", RoadScript() + Run21003(out) + Runs21013And21033(out));
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_EQ(outcome.out.find("dialog driver"), std::string::npos) << outcome.out;
    for (const char* ext : {"vol", "6d", "050", "066", "067", "068"})
        ExpectGolden(out, std::string("s.") + ext, std::string("r21013.") + ext);
    for (const char* ext : {"vol", "7d", "050", "051", "053", "054"})
        ExpectGolden(out, std::string("t.") + ext, std::string("r21033.") + ext);
    // The layer's thickness in columns 52-59 of DA51.
    EXPECT_EQ(Bytes(out / "t.051").substr(51, 8), "     250");
}

// 21.013 from REB files as another office sends them: the golden run's
// files with a station's section lines of code 2 given twice (two exports
// joined), its last record cut inside a field, or a station where the
// position closes no polygon. The first two are refused by name, the run
// writes no listing; the third is said (message 38) and listed.
TEST(ScriptedVolume, A21013FileRunRefusesAStationGivenTwiceOrACutRecord)
{
    const std::string golden = volume_test::FixtureBytes("runs/r21013.066");
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < golden.size();) {
        const std::size_t end = golden.find("\r\n", at);
        lines.push_back(golden.substr(at, end - at));
        at = end == std::string::npos ? golden.size() : end + 2;
    }
    ASSERT_EQ(lines.size(), 24u);
    const auto joined = [](const std::vector<std::string>& records, bool lastLineEnd) {
        std::string text;
        for (std::size_t i = 0; i < records.size(); ++i)
            text += records[i] + (i + 1 < records.size() || lastLineEnd ? "\r\n" : "");
        return text;
    };
    // Code 2 at 20.000 (lines 7-10) once more after itself.
    std::vector<std::string> twice = lines;
    twice.insert(twice.begin() + 10, lines.begin() + 6, lines.begin() + 10);
    // The last record cut inside its second elevation, without its line end.
    std::vector<std::string> cut = lines;
    cut.back() = cut.back().substr(0, 47);
    // Code 2 at 50.000 where code 1 runs: the position between them closes nothing there.
    std::vector<std::string> flat = lines;
    flat[14] = "66      2" + lines[2].substr(9);
    flat.erase(flat.begin() + 15);
    struct Case {
        const char* what;
        std::string da66;
        std::vector<std::string> said;
        bool listed;
    };
    const Case cases[] = {
        {"a station given twice", joined(twice, true),
         {":11: station 20.000 of 2 is given twice (running number 1 after 4)"}, false},
        {"the last record cut", joined(cut, false), {":24: columns 44-50 hold \"100\", cut short by the end of the line"},
         false},
        {"no polygon at a station", joined(flat, true), {"Keine geschlossene Fl", " 50.000"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path out = Folder("21013_files");
        for (const char* ext : {"050", "067", "068"})
            volume_test::WriteBytes((out / (std::string("r.") + ext)).wstring(),
                                    volume_test::FixtureBytes(std::string("runs/r21013.") + ext));
        volume_test::WriteBytes((out / "r.066").wstring(), c.da66);
        const auto outcome = vantor::test::runVantorWithScript(
            "--lenient", "ARXLOAD CIV_VOLUME\nCIV_REB21013\n[dialog 126]\nselect 148 REB-Dateien\nset 101 " +
                             (out / "r.050").string() + "\nset 105 " + (out / "r.066").string() + "\nset 110 " +
                             (out / "r.067").string() + "\nset 111 " + (out / "r.068").string() + "\nset 113 " +
                             (out / "r.vol").string() + "\nclick 1\n");
        for (const std::string& said : c.said)
            EXPECT_NE(outcome.out.find(said), std::string::npos) << outcome.out;
        EXPECT_EQ(fs::exists(out / "r.vol"), c.listed) << outcome.out;
    }
}

TEST(ScriptedVolume, CancelledDialogsWriteNothing)
{
    const auto outcome = vantor::test::runVantorWithScript(
        "", "ARXLOAD CIV_VOLUME\nCIV_REB21003\n[dialog 123]\ncancel\nCIV_REB21013\n[dialog 126]\ncancel\n"
            "CIV_REB21033\n[dialog 129]\ncancel\n");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_NE(outcome.out.find("Loaded CIV_VOLUME: commands CIV_REB21003 CIV_REB21013 CIV_REB21033"),
              std::string::npos)
        << outcome.out;
    EXPECT_EQ(outcome.out.find("dialog driver"), std::string::npos) << outcome.out;
}

class ScriptedVolumeStored : public vantor::test::CivilSessionTest {};

// The stored material definitions as a hand edited them: a terrain role that
// is no index ("abc", "0,4", "nan", "1e309") is named as the dialog opens and
// its entry left out; the material left with one surface is refused at OK,
// so no listing is written, never one of 0.000 m3 under success.
TEST_F(ScriptedVolumeStored, ARoleThatIsNoIndexBillsNothing)
{
    const fs::path out = Folder("stored_role");
    const fs::path drawn = out / "drawn.dxf";
    const auto made = vantor::test::runVantorWithScript("--save " + drawn.string(), RoadScript() + Run21003(out));
    ASSERT_EQ(made.status, 0) << made.out;
    for (const std::string role : {"abc", "0,4", "nan", "1e309"}) {
        SCOPED_TRACE(role);
        ASSERT_NE(vantor::host::openDrawing(drawn.string()), nullptr);
        CString defs;
        LoadMaterialDefs(defs, kProcedure21003);
        std::wstring text = defs.GetString();
        const std::wstring terrain = L"EG *t 2 *attr 1";
        const size_t at = text.find(terrain);
        ASSERT_NE(at, std::wstring::npos) << std::string(text.begin(), text.end());
        text.replace(at, terrain.size(), L"EG *t 2 *attr " + std::wstring(role.begin(), role.end()));
        StoreMaterialDefs(text.c_str(), kProcedure21003);
        const fs::path edited = out / "edited.dxf";
        ASSERT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), edited.string()));
        const fs::path listing = out / "again.vol";
        fs::remove(listing);
        const auto r = vantor::test::runVantorWithScript(
            "--open " + edited.string(),
            "ARXLOAD CIV_VOLUME\nCIV_REB21003\n[message ok]\n[message ok]\n[dialog 123]\nset 113 " +
                listing.string() + "\nset 116 " + (out / "again.13d").string() + "\nset 173 " +
                (out / "again").string() + "\nclick 1\ncancel\n");
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_TRUE(vantor::test::has(r.out, "Die gespeicherte Funktion von EG ist unbekannt")) << r.out;
        EXPECT_TRUE(vantor::test::has(r.out, "braucht mindestens zwei Oberfl")) << r.out;
        EXPECT_FALSE(fs::exists(listing)) << r.out;
    }
}

}  // namespace

