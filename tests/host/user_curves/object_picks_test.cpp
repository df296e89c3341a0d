// Picks that want no curve but an object: a civil alignment, profile or
// surface (lanes, design check, REB, DA66, reports), a widening or bus bay
// to edit, a drop island to place a type-3 island by. Picked in vantor on a
// small road, a wrong kind is refused at the pick, named by kind and
// handle, and nothing is drawn.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_vantor.h"
#include "test_output.h"
#include "user_curves.h"

namespace {

namespace fs = std::filesystem;

// The road the pickers' dialogs list: an alignment, sample lines, a surface
// and one point.
std::string RoadScript(const fs::path& ground)
{
    // The order matters: CIVSAMPLELINES answers its first prompt with Achse, the name the CIVALIGN
    // lines before it have just given. An empty line is an answer too, so dropping one would shift
    // every later line to the wrong prompt.
    return "CIVALIGN\nAchse\nNord\n1000,2000\n0\n\nL 100, A 200 50, L 240\n"
           "CIVSAMPLELINES\nAchse\nQuerprofile\n50 300\n10\n10\n"
           "CIVSURFACE\nDGM\n" +
           ground.string() +
           "\n"
           "CIVPOINTS\n1020,1999,101\n\nAlle\n";
}

// The handle of the first entity of the DXF name in a saved drawing's
// entities.
std::string HandleOfFirst(const fs::path& saved, const std::string& dxfName)
{
    // Binary mode leaves any carriage return in the lines, which is why the trimming below strips
    // it. A DXF file alternates a group code line with a value line, so both are read in one
    // condition and a lone last line ends the loop.
    std::ifstream in(saved, std::ios::binary);
    std::string code, value;
    bool found = false;
    while (std::getline(in, code) && std::getline(in, value)) {
        // Group codes may be padded, so "  0" has to become "0" before the comparisons. A blank
        // string ends up empty: the first erase removes everything, and the second then starts at
        // npos + 1, which is 0.
        const auto trim = [](std::string t) {
            t.erase(0, t.find_first_not_of(" \r"));
            t.erase(t.find_last_not_of(" \r") + 1);
            return t;
        };
        code = trim(code);
        value = trim(value);
        // Each group 0 starts a new record and sets the flag afresh, so a handle (group 5) counts
        // only inside a record of the wanted name, not in one that follows it.
        if (code == "0")
            found = value == dxfName;
        else if (found && code == "5")
            return value;
    }
    // Empty means that no such record with a handle was read; the caller asserts on it before
    // using the result as a pick.
    return {};
}

// Builds the road once on top of a drawing that already holds the wrong kinds, then runs one
// session per kind in which every pick is answered with that entity. The output is checked for the
// refusals and the saved drawing for an unchanged entity count.
TEST(ObjectPicks, EveryPickOfAnObjectRefusesAWrongKindNamingKindAndHandle)
{
    const fs::path dir = vantor::test::outputDir() / "object_picks";
    fs::create_directories(dir);
    const fs::path drawing = dir / "wrong_kinds.dxf", ground = dir / "ground.txt";
    // The stream is a temporary, closed at the end of this statement, so the drawing is complete
    // on disk before vantor opens it.
    std::ofstream(drawing, std::ios::binary)
        << vantor::test::markBlockDxf()
        << vantor::test::drawingDxf({vantor::test::lineDxf(0, 0, 10, 0, "A0"),
                                     vantor::test::otherEntityDxf("CIRCLE", "F2"),
                                     vantor::test::otherEntityDxf("INSERT", "F3"),
                                     vantor::test::otherEntityDxf("TEXT", "F4")});
    {
        // The inner block closes the stream, and so flushes the points, before the run that reads
        // them.
        std::ofstream points(ground, std::ios::binary);
        int n = 0;
        // Seven by seven points on a tilted plane, 49 in all. The first is "1 950 1850 96.5": 100
        // - 0.5 - 3.
        for (int x = 950; x <= 1550; x += 100)
            for (int y = 1850; y <= 2450; y += 100)
                points << ++n << ' ' << x << ' ' << y << ' ' << 100 + 0.01 * (x - 1000) + 0.02 * (y - 2000) << '\n';
    }
    const fs::path road = dir / "road.dxf";
    const vantor::test::Outcome built =
        vantor::test::runVantorWithScript("--open " + drawing.string() + " --save " + road.string(),
                                          RoadScript(ground), dir);
    ASSERT_EQ(built.status, 0) << built.out;
    // The baseline is counted after the road is built, since each session below starts from this
    // file.
    const int before = vantor::test::savedEntityCount(road);
    // The point is made by the script, so its handle has to be read back, while the other wrong
    // kinds have handles written into the drawing above.
    const std::string point = HandleOfFirst(road, "AECC_COGO_POINT");
    ASSERT_FALSE(point.empty());

    // Each pick: the script from its command to the end of its dialog, #H
    // picked, and the refusal as shown, %s for the entity. After a box the
    // prompt comes again, and Escape goes back to the dialog.
    const std::string again = "[message ok]\n*cancel*\n";
    const auto box = [](const std::string& text) { return "Message box \"Vantor\": " + text + " [OK]: OK"; };
    // The entries run in this order in one session. An ARXLOAD stands only in some of them and
    // stays in effect for those after it, so take care when moving or removing an entry.
    const struct {
        const char* name;
        std::string script;
        std::string refusal;
    } picks[] = {
        {"widening edit", "ARXLOAD CIV_Widening\nCIV_Wideningedit\n#H\n[message ok]\n",
         box("The selected object %s is no widening.")},
        {"bus bay edit", "C3D_Busstopedit\n#H\n[message ok]\n", box("The selected object %s is no bus bay.")},
        {"lanes", "ARXLOAD civ_lanes\nCIV_LANES\n[dialog 236]\nclick 224\n#H\n" + again + "[dialog 236]\ncancel\n",
         box("Das gew\xc3\xa4hlte Objekt %s ist keine Achse. Bitte eine Achse w\xc3\xa4hlen.")},
        {"lanes' design speed", "CIV_LANESTEST\n#H\n[message ok]\n",
         box("Das gew\xc3\xa4hlte Objekt %s ist keine Achse. Bitte eine Achse w\xc3\xa4hlen.")},
        {"design check", "C3D_CHECKSTANDARD\n[dialog 250]\nclick 231\n#H\n" + again + "[dialog 250]\ncancel\n",
         box("Das gew\xc3\xa4hlte Objekt %s ist keine Achse. Bitte eine Achse w\xc3\xa4hlen.")},
        {"REB alignment export",
         "ARXLOAD CIV_REB\nCIV_REB040EXPORT\n[dialog 205]\nclick 203\n#H\n" + again + "[dialog 205]\ncancel\n",
         box("Selected entity %s is not an Alignment!")},
        {"REB profile export", "CIV_REB021EXPORT\n[dialog 207]\nclick 203\n#H\n" + again + "[dialog 207]\ncancel\n",
         box("Selected entity %s is not a Profile or an Alignment!")},
        {"REB profile import", "CIV_REB021IMPORT\n[dialog 204]\nclick 203\n#H\n" + again + "[dialog 204]\ncancel\n",
         box("Selected entity %s is not a ProfileView or an Alignment!")},
        {"REB surface export", "CIV_REB058EXPORT\n[dialog 213]\nclick 216\n#H\n" + again + "[dialog 213]\ncancel\n",
         box("Selected entity %s is not a TinSurface or a TinVolumeSurface!")},
        {"prism volumes", "CIV_VOLUMES1\n[dialog 214]\nclick 202\n#H\n" + again + "[dialog 214]\ncancel\n",
         box("Selected entity %s is not a TinSurface or a TinVolumeSurface!")},
        {"DA66 export",
         "ARXLOAD CIV_REB66\nCIV_REB066EXPORT\n[dialog 107]\nclick 107\n#H\n" + again + "[dialog 107]\ncancel\n",
         box("The selected object %s is not an alignment!")},
        {"DA66 import", "CIV_REB066IMPORT\n[dialog 102]\nclick 107\n#H\n" + again + "[dialog 102]\ncancel\n",
         box("The selected object %s is not an alignment!")},
        {"report alignment",
         "ARXLOAD CIV_Report\n_Report_Que\n[dialog 102]\nclick 126\n#H\n" + again + "[dialog 102]\ncancel\n",
         box("Das gew\xc3\xa4hlte Objekt %s ist keine Achse.")},
        {"report surface", "_Report_Que\n[dialog 102]\nclick 232\n#H\n" + again + "[dialog 102]\ncancel\n",
         box("Das gew\xc3\xa4hlte Objekt %s ist kein TIN-DGM.")},
        {"report profile", "_Report_GLS\n[dialog 117]\nclick 125\n#H\n" + again + "[dialog 117]\ncancel\n",
         box("Das gew\xc3\xa4hlte Objekt %s ist kein L\xc3\xa4ngsschnitt.")},
        {"island reference", "ARXLOAD CIV_Islands\nc3d_Islands\n[dialog 101]\ntab 2\nclick 304\n#H\n[dialog 101]\ncancel\n",
         "%s ist keine Tropfeninsel.\n"},
    };
    const struct {
        std::string kind, handle;
    } wrong[] = {{"LINE", "A0"}, {"CIRCLE", "F2"}, {"INSERT", "F3"}, {"TEXT", "F4"}, {"AECC_COGO_POINT", point}};
    // The search resumes behind the inserted text, so a replacement is never searched again. The
    // text to replace must not be empty, or the loop would not end.
    const auto with = [](std::string text, const std::string& from, const std::string& to) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    };
    for (const auto& w : wrong) {
        SCOPED_TRACE(w.kind);
        std::string script;
        for (const auto& p : picks)
            script += with(p.script, "#H", "#" + w.handle);
        const fs::path saved = dir / "picked.dxf";
        // A file left by the previous kind or an earlier run would otherwise be counted below if
        // this session saved nothing.
        fs::remove(saved);
        const vantor::test::Outcome r = vantor::test::runVantorWithScript(
            "--open " + road.string() + " --save " + saved.string(), script, dir);
        ASSERT_EQ(r.status, 0) << r.out;
        for (const auto& p : picks) {
            const std::string said = with(p.refusal, "%s", w.kind + " " + w.handle);
            // Entries can share a refusal, and the output is searched as a whole, so the expected
            // number is that of all entries with the same text. "ist keine Achse. Bitte eine Achse
            // wählen." belongs to the lanes, their design speed and the design check, which makes
            // 3.
            size_t expected = 0;
            for (const auto& q : picks)
                expected += q.refusal == p.refusal ? 1 : 0;
            // An exact count also catches a refusal shown twice for one pick, not just a missing
            // one.
            EXPECT_EQ(vantor::test::occurrences(r.out, said), expected) << p.name << "\n" << r.out;
        }
        EXPECT_EQ(vantor::test::savedEntityCount(saved), before) << r.out;
    }
}

}  // namespace
