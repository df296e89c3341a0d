// Numbers typed into the plug-ins' dialog fields and cells as a user types
// them, answered from scripts: a text that is no number as a whole ("4m",
// "12abc"), is not finite or is out of the field's range is refused by a box
// naming the field and what was typed, the field shows its old value again
// and the dialog, then cancelled, builds and writes nothing; a decimal comma
// is read as the point ("3,5" is 3.5).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_vantor.h"
#include "sample_road_scripts.h"

namespace fs = std::filesystem;
using namespace vantor::test;

namespace {

std::string Filled(std::string text, const std::string& value)
{
    for (size_t at = text.find("{}"); at != std::string::npos; at = text.find("{}", at + value.size()))
        text.replace(at, 2, value);
    return text;
}

// The entity lines LIST prints at the script's end.
size_t EntitiesListed(const std::string& out)
{
    const size_t list = out.rfind("Command: LIST");
    return list == std::string::npos ? 0 : occurrences(out.substr(list), "Handle = ");
}

// The text "controls" shows in edit id, in its first listing after from.
std::string Shown(const std::string& out, size_t from, int id)
{
    const size_t line = out.find("\n  " + std::to_string(id) + "  edit", from == std::string::npos ? 0 : from);
    if (line == std::string::npos)
        return "(not listed)";
    const std::string text = out.substr(line + 1, out.find('\n', line + 1) - line - 1);
    const size_t value = text.rfind("= \"");
    return value == std::string::npos ? "(no value)" : text.substr(value + 3, text.find('"', value + 3) - value - 3);
}

// A field: the script up to its dialog's blocks; the blocks with {} where
// the value is typed, left and then "controls" and the closing lines; the
// field's id, its label as the refusal names it and the value it shows
// again; the texts it refuses beside the common ones; a text it reads whole
// and what "controls" then shows in the field.
struct Field {
    const char* name;
    std::string before, blocks;
    int id;
    std::string label, old;
    std::vector<std::string> alsoRefused;
    std::string readWhole, shown;
};

// No number as a whole, not finite, beyond any field's range, subnormal (no
// size a drawing holds), or no text.
const std::vector<std::string> kRefused = {"4m",       "12abc",   "nan",    "inf",   "1e309",
                                           "-1e300",   "1,000.5", "1e-320", "\"\""};

TEST(DialogNumberFields, RefusedByNameWithTheOldValueKeptOrReadWhole)
{
    const fs::path dir = outputDir() / "dialog_number_fields";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string road = SampleRoadWithTerrain(dir);
    const std::string terrain = SampleTerrainScript(dir);
    const std::string lanes = "ARXLOAD civ_lanes\nCIV_LANES\n[dialog 236]\nselect 217 Nord\nselect 219 Achse 1\nclick 1\n";
    const std::string report = (dir / "prisms.txt").string();
    const Field fields[] = {
        {"lane width", lanes, "[dialog 214]\nset 233 {}\nclick 236\ncontrols\ncancel\n", 233, "Links: Breite [m]",
         "3.5", {"-1", "0", "51"}, "3,25", "3.25"},
        {"design speed", lanes, "[dialog 214]\nset 273 {}\nclick 237\ncontrols\ncancel\n", 273,
         "Geschwindigkeit [km/h]", "130.0", {"-1"}, "80,5", "80.5"},
        {"half transition length", lanes, "[dialog 214]\nclick 236\nset 232 {}\nclick 237\ncontrols\ncancel\n", 232,
         "Halbe Verziehungslänge (Bogen-Bogen, Bogen-Gerade)", "169.000000", {"-1"}, "12,5", "12.5"},
        {"prism label height", "ARXLOAD CIV_REB\nCIV_VOLUMES1\n",
         "[dialog 216]\ncheck 228 1\nset 212 Punkte\nset 219 {}\nclick 1\ncontrols\ncancel\n"
         "[dialog 216]\ncheck 228 1\ncontrols\ncancel\n"
         "[dialog 214]\nselect 209 Gelaende\ncheck 223 1\nclick 220\nclick 220\ncancel\n",
         219, "Label points, Text height", "1.0", {"-1", "0"}, "", ""},
        {"prism base height", "ARXLOAD CIV_REB\nCIV_VOLUMES1\n",
         "[dialog 214]\nset 201 " + report + "\nselect 209 Gelaende\nset 215 {}\nclick 1\ncontrols\ncancel\n", 215,
         "Lower Surface Z", "0.000000", {}, "", ""},
        {"earthwork control value KOEL", "ARXLOAD CIV_VOLUME\nCIV_REB21003\n",
         "[dialog 136]\nset 164 {}\nclick 1\ncontrols\nclick 2\n[dialog 123]\nclick 163\ncancel\n", 164, "KOEL", "",
         {}, "", ""},
        {"earthwork control value KWRW", "ARXLOAD CIV_VOLUME\nCIV_REB21003\n",
         "[dialog 136]\nset 161 {}\nclick 1\ncontrols\nclick 2\n[dialog 123]\nclick 163\ncancel\n", 161, "KWRW", "",
         {"3,5", "-1", "10"}, "", ""},
        {"rounding radius", "ARXLOAD Tractrix\nC3D_TRACTRIX\n",
         "[dialog *]\ntab 0\nset 205 {}\nok\ncontrols\ncancel\n", 205, "Radius [m]", "12", {"-1", "0"}, "", ""},
        {"slope hatching density", "ARXLOAD CIV_HatchPoly\nCIV_HATCHPOLY\n",
         "[dialog 200]\nset 206 {}\nclick 234\ncontrols\ncancel\n", 206, "Schraffurabstand [mm]", "2.0", {"-1", "0"},
         "3,5", "3.5"},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.name);
        // The drawing before the command: what a cancelled dialog leaves.
        const Outcome kept = runVantorWithScript("--open " + road, terrain + "LIST\n", dir);
        ASSERT_EQ(kept.status, 0) << kept.out;
        std::vector<std::string> refused = kRefused;
        if (f.old.empty())  // an empty control value is 0, as the field starts
            refused.pop_back();
        refused.insert(refused.end(), f.alsoRefused.begin(), f.alsoRefused.end());
        for (const std::string& typed : refused) {
            SCOPED_TRACE(typed);
            const Outcome r = runVantorWithScript(
                "--open " + road, terrain + f.before + "[message ok]\n" + Filled(f.blocks, typed) + "LIST\n", dir);
            const std::string shownTyped = typed == "\"\"" ? "" : typed;
            EXPECT_EQ(r.status, 0) << r.out;
            EXPECT_TRUE(has(r.out, f.label + " \"" + shownTyped + "\": ")) << r.out;
            EXPECT_EQ(Shown(r.out, r.out.find("Message box"), f.id), f.old) << r.out;
            EXPECT_EQ(EntitiesListed(r.out), EntitiesListed(kept.out)) << "nothing built\n" << r.out;
            EXPECT_FALSE(fs::exists(report)) << "nothing written";
        }
        if (f.readWhole.empty())
            continue;
        const Outcome r = runVantorWithScript("--open " + road, terrain + f.before + Filled(f.blocks, f.readWhole), dir);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_FALSE(has(r.out, "Message box")) << r.out;
        EXPECT_EQ(Shown(r.out, 0, f.id), f.shown) << r.out;
    }
}

// Values read with a decimal comma reach what is built and written.
TEST(DialogNumberFields, DecimalCommaReachesWhatIsBuilt)
{
    const fs::path dir = outputDir() / "dialog_number_fields_built";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string road = SampleRoadWithTerrain(dir);
    const std::string terrain = SampleTerrainScript(dir);

    // The lower plane of the prism run at 99.5 m.
    const fs::path report = dir / "prisms.txt";
    const Outcome prisms = runVantorWithScript(
        "--open " + road,
        terrain + "ARXLOAD CIV_REB\nCIV_VOLUMES1\n[dialog 214]\nset 201 " + report.string() +
            "\nselect 209 Gelaende\nset 215 99,5\nclick 1\n",
        dir);
    EXPECT_EQ(prisms.status, 0) << prisms.out;
    EXPECT_TRUE(has(fileBytes(report), "Gelaende                              99.500")) << fileBytes(report).size();

    // Point labels 2.5 high, shown so when the settings open again.
    const Outcome labels = runVantorWithScript(
        "--open " + road,
        terrain + "ARXLOAD CIV_REB\nCIV_VOLUMES1\n[dialog 216]\ncheck 228 1\nset 212 Punkte\nset 219 2,5\nclick 1\n"
                  "[dialog 216]\ncontrols\ncancel\n[dialog 214]\nselect 209 Gelaende\ncheck 223 1\nclick 220\n"
                  "click 220\ncancel\n",
        dir);
    EXPECT_EQ(labels.status, 0) << labels.out;
    EXPECT_TRUE(has(labels.out, "219  edit  \"Text height:\"  = \"2.5\"")) << labels.out;

    // KOEL of 0.5 m, stored with a point.
    const Outcome koel = runVantorWithScript(
        "--open " + road,
        terrain + "ARXLOAD CIV_VOLUME\nCIV_REB21003\n[dialog 136]\nset 164 0,5\nclick 1\n[dialog 136]\ncontrols\n"
                  "click 2\n[dialog 123]\nclick 163\nclick 163\ncancel\n",
        dir);
    EXPECT_EQ(koel.status, 0) << koel.out;
    EXPECT_TRUE(has(koel.out, "164  edit  \"KOEL:\"  = \"0.5\"")) << koel.out;

    // A thickness of 1,5 m in the earthwork grid's number cell, after a
    // refused "1,5x" that Escape left.
    const std::string cell = "cell 4097 1 1\n";
    const Outcome thickness = runVantorWithScript(
        "--open " + road,
        terrain + "ARXLOAD CIV_VOLUME\nCIV_REB21033\n[message ok]\n[dialog 129]\nset 114 Schicht\nclick 100\n"
                  "cell 4097 1 0\nselect 121 Gelaende\nclick 103\n" + cell + "type 1,5x\nkey enter\nkey escape\n" +
                  cell + "type 1,5\nkey enter\ncancel\n",
        dir);
    EXPECT_EQ(thickness.status, 0) << thickness.out;
    EXPECT_EQ(occurrences(thickness.out, "Message box"), 1u) << thickness.out;
    EXPECT_TRUE(has(thickness.out, "Dicke [m] \"1,5x\": ")) << thickness.out;

    // The lanes' widening table: a station that is none refused naming its
    // column, a lane value with a decimal comma taken.
    const Outcome table = runVantorWithScript(
        "--open " + road,
        "ARXLOAD civ_lanes\nCIV_LANES\n[dialog 236]\nselect 217 Nord\nselect 219 Achse 1\nclick 1\n"
        "[message ok]\n[dialog 214]\nclick 238\ncell 226 1 0\ncell 226 1 0\ntype 0+5x0\nkey enter\n"
        "cell 226 1 2\ncell 226 1 2\ntype 0,5\nkey enter\ncancel\n",
        dir);
    EXPECT_EQ(table.status, 0) << table.out;
    EXPECT_EQ(occurrences(table.out, "Message box"), 1u) << table.out;
    EXPECT_TRUE(has(table.out, "Station \"0+5x0\": ")) << table.out;

    // A rounding of radius 12,5 between two kerbs at national-grid
    // coordinates, the radius typed before the picks.
    const fs::path rounded = dir / "rounded.dxf";
    const Outcome rounding = runVantorWithScript(
        "--save " + rounded.string(),
        "LAYER Make Kante\nPLINE\n2500000,5600000\n2500040,5600000 0.05\n2500100,5600000\n\nPLINE\n2500100,5599900\n"
        "2500100,5600100\n\nARXLOAD Tractrix\nC3D_TRACTRIX\n[dialog *]\ntab 0\nset 205 12,5\n"
        "select 273 Polylinie\nclick 201\n#1E 2500080,5600000\n[dialog *]\nclick 261\n#1F 2500100,5600080\n"
        "[dialog *]\nok\n",
        dir);
    EXPECT_EQ(rounding.status, 0) << rounding.out;
    EXPECT_TRUE(has(fileBytes(rounded), "\nR=12.50\n")) << rounding.out;
}

// The sample road with its stations starting at -500: every station of its
// first 500 m is written with a minus.
std::string SampleRoadBeforeZero(const fs::path& dir)
{
    std::string text = fileBytes(fs::path(VANTOR_SOURCE_DIR) / "samples/make_sample/sample_road.txt");
    const size_t at = text.find("STATION 500.0");
    EXPECT_NE(at, std::string::npos);
    text.replace(at, 13, "STATION -500.0");
    std::ofstream(dir / "road_before_zero.txt", std::ios::binary) << text;
    const fs::path road = dir / "road_before_zero.dxf";
    const std::string make = std::string(VANTOR_BINARY_DIR) + "/bin/make_sample " +
                             (dir / "road_before_zero.txt").string() + " " + road.string();
    EXPECT_EQ(std::system(make.c_str()), 0);
    return road.string();
}

// A station typed into the widening table is read as the host's prompts read
// it: the sign is the whole station's, the metres follow the "+"; one off
// the alignment (-500 to 180) is refused naming the column and the
// alignment's stations.
TEST(DialogNumberFields, WideningTableStationsReadAsThePromptsReadThem)
{
    const fs::path dir = outputDir() / "dialog_number_fields_stations";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string road = SampleRoadBeforeZero(dir);
    struct Case {
        std::string typed;
        bool taken;
    };
    const Case cases[] = {
        {"-0+420", true}, {"0+120,5", true}, {"-1+020", false}, {"1+000", false}, {"1e-320", false},
    };
    const std::string cell = "cell 226 1 0\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const Outcome r = runVantorWithScript(
            "--open " + road,
            "ARXLOAD civ_lanes\nCIV_LANES\n[dialog 236]\nselect 217 Nord\nselect 219 Achse 1\nclick 1\n" +
                std::string(c.taken ? "" : "[message ok]\n") + "[dialog 214]\nclick 238\n" + cell + cell +
                "type " + c.typed + "\nkey enter\ncancel\n",
            dir);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(has(r.out, "Message box"), !c.taken) << r.out;
        if (!c.taken) {
            EXPECT_TRUE(has(r.out, "Station \"" + c.typed + "\": Die Station muss eine Zahl oder km+m (1+234.500) von "
                                   "-0-500.000 bis 0+180.000 sein.")) << r.out;
        }
    }
}

// A settings value edited by hand that is not what its key takes is named
// with the file, the key and the value, and the default used; the lanes are
// drawn all the same.
TEST(DialogNumberFields, LanesSettingsValueNotTakenIsNamed)
{
    const fs::path dir = outputDir() / "dialog_number_fields_settings";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string road = SampleRoadWithTerrain(dir);
    const fs::path settings = dir / "C3D_BRIX_Einstellungen.xml";
    const std::pair<const char*, const char*> values[] = {
        {"DEU", "3,5"}, {"A", "1e1"}, {"XYZ", "abc"}, {"de", "300"}, {"CH", "-5"},
    };
    for (const auto& [standard, color] : values) {
        SCOPED_TRACE(std::string(standard) + " / " + color);
        std::ofstream(settings, std::ios::binary | std::ios::trunc)
            << "<C3D_BRIX>\r\n  <Standard>" << standard << "</Standard>\r\n  <RoadwayColor>" << color
            << "</RoadwayColor>\r\n</C3D_BRIX>\r\n";
        const Outcome r = runVantorWithScript("--open " + road + " --support " + dir.string(),
                                              std::string("ARXLOAD civ_lanes\n") + kSampleLanesScript, dir);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_TRUE(has(r.out, "Einstellungsdatei " + settings.string() + ", RoadwayColor \"" + color +
                                   "\": keine Farbnummer von 1 bis 255; es gilt 9."))
            << r.out;
        const bool known = std::string(standard) == "DEU" || std::string(standard) == "A" ||
                           std::string(standard) == "CH";
        EXPECT_EQ(has(r.out, "Einstellungsdatei " + settings.string() + ", Standard \"" + standard +
                                 "\": keine der Normen A, DEU, ENG, HRV, HUN, POL, RU, SCG, SLO, CH, CZ; es gilt DEU."),
                  !known)
            << r.out;
    }
}

// A digit-only field takes no other text from a script: the line is refused
// by the field's number, not cut to its digits ("2,0" as 20).
TEST(DialogNumberFields, DigitOnlyFieldRefusesOtherTextAtItsLine)
{
    const fs::path dir = outputDir() / "dialog_number_fields_digits";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string road = SampleRoadWithTerrain(dir);
    const std::string terrain = SampleTerrainScript(dir);
    const fs::path exported = dir / "road.d66";
    for (const std::string typed : {"2,0", "2.5", "1e1", "-2"}) {
        SCOPED_TRACE(typed);
        fs::remove(exported);
        const Outcome r = runVantorWithScript(
            "--open " + road,
            terrain + "ARXLOAD CIV_REB66\nCIV_REB066EXPORT\n[dialog 107]\nset 101 " + exported.string() +
                "\nselect 111 Gelaende\nclick 100\nclick 1\n[dialog 109]\nset 101 " + typed + "\nclick 1\n",
            dir);
        EXPECT_NE(r.status, 0) << r.out;
        EXPECT_TRUE(has(r.out, "dialog 109: set 101: the field takes digits only, not \"" + typed + "\"")) << r.out;
        EXPECT_FALSE(fs::exists(exported)) << "nothing written";
    }
}

}  // namespace
