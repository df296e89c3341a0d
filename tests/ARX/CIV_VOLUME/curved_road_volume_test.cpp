// Volumes of a curved road as users make it: CIVALIGN, CIVSURFACE and
// CIVSAMPLELINES through vantor, then the procedure dialogs answered. Two
// materials are mirror images of each other across the axis; in a left and
// in a right curve, near the origin and at national-grid coordinates, the
// one outside the curve gains mass and the one inside loses it, the drawing
// run and the run from its REB files alike.

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run_vantor.h"
#include "volume_test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr double kRadius = 100.0;
constexpr double kArcLength = 60.0;

struct Origin {
    const char* name;
    double x, y;
};
// DA50 holds eastings of up to seven digits before the point.
const Origin kOrigins[] = {{"near the origin", 1000.0, 2000.0},
                           {"national grid", 2500000.0, 5600000.0}};

// Plan point of (station, offset right) on an arc that starts at the origin
// heading east; hostRadius > 0 turns left, as CIVALIGN takes it.
void ArcPoint(const Origin& o, double hostRadius, double station, double offset, double& x, double& y)
{
    const double theta = station / hostRadius;
    x = o.x + (hostRadius + offset) * std::sin(theta);
    y = o.y + hostRadius - (hostRadius + offset) * std::cos(theta);
}

// A surface given as elevation over offset, the same at every station, as a
// PENZ point file in rows across the arc every 10 m.
void WriteSurface(const fs::path& file, const Origin& o, double hostRadius,
                  const std::vector<std::pair<double, double>>& profile)
{
    std::ofstream out(file);
    int number = 1;
    for (double s = 0.0; s <= kArcLength + 1e-9; s += 10.0) {
        for (const auto& [offset, z] : profile) {
            double x = 0, y = 0;
            ArcPoint(o, hostRadius, s, offset, x, y);
            char line[160];
            std::snprintf(line, sizeof line, "%d %.4f %.4f %.3f\n", number++, x, y, z);
            out << line;
        }
    }
}

// A trough 2.5 m deep between offsets from and to (a 0.5 m slope either
// side) below a line 0.5 m above the ground: the material between ground and
// trough is a trapezoid whose centroid lies midway between from and to.
std::vector<std::pair<double, double>> Trough(double from, double to)
{
    std::vector<std::pair<double, double>> profile;
    const double marks[] = {-20.0, from - 0.5, from, to, to + 0.5, 20.0};
    const double z[] = {100.5, 100.5, 97.5, 97.5, 100.5, 100.5};
    for (int i = 0; i < 6; ++i)
        profile.emplace_back(marks[i], z[i]);
    // A row must not hold the same offset twice (at the axis side).
    std::vector<std::pair<double, double>> unique;
    for (const auto& p : profile)
        if (unique.empty() || p.first > unique.back().first)
            unique.push_back(p);
    return unique;
}

std::string RoadScript(const fs::path& out, const Origin& o, double hostRadius)
{
    WriteSurface(out / "ok.txt", o, hostRadius, {{-20.0, 100.0}, {0.0, 100.0}, {20.0, 100.0}});
    WriteSurface(out / "ul.txt", o, hostRadius, Trough(-9.0, -5.0));
    WriteSurface(out / "ur.txt", o, hostRadius, Trough(5.0, 9.0));
    char start[80];
    std::snprintf(start, sizeof start, "%.3f,%.3f", o.x, o.y);
    char arc[40];
    std::snprintf(arc, sizeof arc, "A %.0f %.0f", hostRadius, kArcLength);
    return std::string("CIVALIGN\nAchse\nNord\n") + start + "\n0\n0\n" + arc + "\n" +
           "CIVSAMPLELINES\nAchse\nQuerprofile\n10 20 30 40 50\n15\n15\n" +
           "CIVSURFACE\nOK\n" + (out / "ok.txt").string() + "\n" +
           "CIVSURFACE\nUL\n" + (out / "ul.txt").string() + "\n" +
           "CIVSURFACE\nUR\n" + (out / "ur.txt").string() + "\n" +
           "ARXLOAD CIV_VOLUME\n";
}

// Material `name` between OK (upper) and `lower`, added as row `row` of the grid.
std::string Material(const std::string& name, const std::string& lower, int row)
{
    return "set 114 " + name + "\nclick 100\ncell 4097 " + std::to_string(row) +
           " 0\nselect 121 OK\nclick 103\nselect 121 " + lower + "\nclick 103\ncell 4097 " +
           std::to_string(row + 1) + " 1\nselect 4661 Obere Begrenzung\n";
}

std::string DrawingRun(const fs::path& out)
{
    return "CIV_REB21003\n[dialog 123]\nselect 119 Nord\n" + Material("Links", "UL", 1) +
           Material("Rechts", "UR", 4) + "set 113 " + (out / "d.vol").string() + "\nset 116 " +
           (out / "d.13d").string() + "\nset 173 " + (out / "d").string() + "\nclick 1\n";
}

std::string RebFileRuns(const fs::path& out)
{
    return "CIV_REB21003\n[dialog 123]\nselect 136 REB-Dateien\nset 117 " + (out / "d.13d").string() +
           "\nset 113 " + (out / "combined.vol").string() + "\nclick 1\n" +
           "CIV_REB21003\n[dialog 123]\nselect 136 REB-Dateien\nset 101 " + (out / "d.050").string() +
           "\nset 105 " + (out / "d.051").string() + "\nset 110 " + (out / "d.053").string() +
           "\nset 111 " + (out / "d.054").string() + "\nset 113 " + (out / "separate.vol").string() +
           "\nclick 1\n";
}

// The shipped message file.
std::string Support()
{
    return std::string("--support ") + VANTOR_SOURCE_DIR + "/ARX/CIV_VOLUME";
}

fs::path Folder(const std::string& name)
{
    const fs::path folder = vantor::test::outputDir() / ("curved_road_" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

TEST(CurvedRoadVolumes, TheMaterialOutsideTheCurveGainsInDrawingAndFileRuns)
{
    // Last totals of the material outside and inside, per origin, to pin the
    // left curve against the right one.
    std::map<std::string, std::pair<double, double>> pinned;
    for (const Origin& o : kOrigins) {
        for (const double hostRadius : {kRadius, -kRadius}) {
            const bool left = hostRadius > 0;
            const std::string what = std::string(o.name) + (left ? ", left curve" : ", right curve");
            SCOPED_TRACE(what);
            const fs::path out = Folder(std::to_string(&o - kOrigins) + (left ? "l" : "r"));
            const auto outcome = vantor::test::runVantorWithScript(
                Support(), RoadScript(out, o, hostRadius) + DrawingRun(out) + RebFileRuns(out));
            ASSERT_EQ(outcome.status, 0) << outcome.out;
            EXPECT_EQ(outcome.out.find("dialog driver"), std::string::npos) << outcome.out;

            const auto drawing = volume_test::ReadListing(out / "d.vol");
            const std::string outside = left ? "Rechts" : "Links";
            const std::string inside = left ? "Links" : "Rechts";
            ASSERT_EQ(drawing.count(outside), 1u) << outcome.out;
            ASSERT_EQ(drawing.count(inside), 1u) << outcome.out;
            for (const auto& [station, row] : drawing.at(outside)) {
                SCOPED_TRACE(station);
                // REB's radius: right curves positive.
                EXPECT_NEAR(row.radius, left ? -kRadius : kRadius, 1e-3);
                EXPECT_NEAR(std::fabs(row.ys), 7.0, 1e-3);
                EXPECT_NEAR(row.k, 1.07, 1e-3);
                EXPECT_NEAR(drawing.at(inside).at(station).k, 0.93, 1e-3);
                EXPECT_GT(row.area, 1.0);
                EXPECT_NEAR(drawing.at(inside).at(station).area, row.area, 1e-3);
            }
            const double outsideTotal = drawing.at(outside).rbegin()->second.total;
            const double insideTotal = drawing.at(inside).rbegin()->second.total;
            EXPECT_NEAR(outsideTotal / insideTotal, 1.07 / 0.93, 1e-4);
            const auto [it, first] = pinned.emplace(o.name, std::make_pair(outsideTotal, insideTotal));
            if (!first) {
                EXPECT_NEAR(it->second.first, outsideTotal, 1e-3);
                EXPECT_NEAR(it->second.second, insideTotal, 1e-3);
            }
            EXPECT_NEAR(pinned.begin()->second.first, outsideTotal, 1e-3);

            // The run from the REB files lists the same masses, to the
            // millimetres the records hold.
            for (const char* rerun : {"combined.vol", "separate.vol"}) {
                const auto fromFiles = volume_test::ReadListing(out / rerun);
                ASSERT_EQ(fromFiles.size(), 2u) << rerun;
                for (const auto& [name, stations] : drawing)
                    for (const auto& [station, row] : stations) {
                        const volume_test::ListingRow& back = fromFiles.at(name).at(station);
                        EXPECT_NEAR(back.k, row.k, 2e-4) << rerun << " " << name << " " << station;
                        EXPECT_NEAR(back.radius, row.radius, 1e-3) << rerun;
                        EXPECT_NEAR(back.total, row.total, 0.01 + 1e-3 * std::fabs(row.total)) << rerun;
                    }
            }
        }
    }
}

// Runs the road of a left curve near the origin with more script.
vantor::test::Outcome RunLeftCurve(const fs::path& out, const std::string& more)
{
    return vantor::test::runVantorWithScript(Support(), RoadScript(out, kOrigins[0], kRadius) + more);
}

TEST(CurvedRoadVolumes, NamesRebFilesCannotHoldAreRefusedAtOkAndNothingIsWritten)
{
    const fs::path out = Folder("names");
    for (const char* name : {"Abtrag12", "Ab trag"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(RunLeftCurve(out, DrawingRun(out)).status, 0);
        const std::string before = volume_test::ReadBytes((out / "d.054").wstring());
        // The same road made again, one material under the name: OK refuses
        // it, the dialog stays and is cancelled.
        std::string again = DrawingRun(out);
        again.replace(again.find("set 114 Rechts"), 14, std::string("set 114 ") + name);
        again.replace(again.rfind("click 1\n"), 8, "click 1\ncancel\n");
        const auto outcome = RunLeftCurve(out, "[message ok]\n" + again);
        ASSERT_EQ(outcome.status, 0) << outcome.out;
        EXPECT_NE(outcome.out.find(std::string("Der Name des Materials ") + name), std::string::npos)
            << outcome.out;
        EXPECT_EQ(outcome.out.find("dialog driver"), std::string::npos) << outcome.out;
        // The files are those of the first run, all of them.
        const auto listing = volume_test::ReadListing(out / "d.vol");
        EXPECT_EQ(listing.count("Rechts"), 1u);
        EXPECT_EQ(volume_test::ReadBytes((out / "d.054").wstring()), before);
        for (const char* ext : {".054", ".053", ".13d"})
            EXPECT_NE(volume_test::ReadBytes((out / (std::string("d") + ext)).wstring()).find("Rechts"),
                      std::string::npos)
                << ext;
    }
}

// A trough floor with a tooth every 8 mm: one station holds more than 99
// DA54 records.
std::vector<std::pair<double, double>> JaggedTrough()
{
    std::vector<std::pair<double, double>> profile = {{-20.0, 100.5}, {4.5, 100.5}};
    for (int i = 0; i <= 500; ++i)
        profile.emplace_back(5.0 + 0.008 * i, i % 2 == 0 ? 97.5 : 97.6);
    profile.emplace_back(9.5, 100.5);
    profile.emplace_back(20.0, 100.5);
    return profile;
}

TEST(CurvedRoadVolumes, ADenseStationKeepsEveryRecordAndRunsFromItsFiles)
{
    const fs::path out = Folder("dense");
    std::string road = RoadScript(out, kOrigins[0], kRadius);
    WriteSurface(out / "ur.txt", kOrigins[0], kRadius, JaggedTrough());
    const auto outcome = vantor::test::runVantorWithScript(Support(), road + DrawingRun(out) + RebFileRuns(out));
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_EQ(outcome.out.find("dialog driver"), std::string::npos) << outcome.out;
    std::istringstream records(volume_test::ReadBytes((out / "d.054").wstring()));
    int atOneStation = 0;
    for (std::string line; std::getline(records, line);)
        atOneStation += line.compare(0, 18, "54 Rechts    30000") == 0 ? 1 : 0;
    EXPECT_GT(atOneStation, 120);
    const auto drawing = volume_test::ReadListing(out / "d.vol");
    for (const char* rerun : {"combined.vol", "separate.vol"}) {
        const auto fromFiles = volume_test::ReadListing(out / rerun);
        ASSERT_EQ(fromFiles.count("Rechts"), 1u) << rerun;
        const double total = drawing.at("Rechts").rbegin()->second.total;
        EXPECT_GT(total, 100.0);
        EXPECT_NEAR(fromFiles.at("Rechts").rbegin()->second.total, total, 0.01 + 1e-3 * total) << rerun;
    }
}

TEST(CurvedRoadVolumes, LayersKeepTheirOwnThicknessInRunsFromTheirFiles)
{
    const fs::path out = Folder("layers");
    auto layer = [](const std::string& name, const std::string& surface, int row, const char* thickness) {
        return "set 114 " + name + "\nclick 100\ncell 4097 " + std::to_string(row) + " 0\nselect 121 " +
               surface + "\nclick 103\ncell 4097 " + std::to_string(row) + " 1\ntype " + thickness +
               "\nkey enter\n";
    };
    const std::string run =
        "CIV_REB21033\n[dialog 129]\nselect 119 Nord\n" + layer("Decke", "UL", 1, "0.25") +
        layer("Frost", "UR", 3, "0.50") + "set 113 " + (out / "t.vol").string() + "\nset 116 " +
        (out / "t.7d").string() + "\nset 173 " + (out / "t").string() + "\nclick 1\n" +
        "CIV_REB21033\n[dialog 129]\nselect 148 REB-Dateien\nset 117 " + (out / "t.7d").string() +
        "\nset 113 " + (out / "combined.vol").string() + "\nclick 1\n" +
        "CIV_REB21033\n[dialog 129]\nselect 148 REB-Dateien\nset 101 " + (out / "t.050").string() +
        "\nset 105 " + (out / "t.051").string() + "\nset 110 " + (out / "t.053").string() +
        "\nset 111 " + (out / "t.054").string() + "\nset 113 " + (out / "separate.vol").string() +
        "\nclick 1\n";
    const auto outcome = RunLeftCurve(out, run);
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_EQ(outcome.out.find("dialog driver"), std::string::npos) << outcome.out;
    for (const char* listing : {"t.vol", "combined.vol", "separate.vol"}) {
        SCOPED_TRACE(listing);
        const std::string text = volume_test::ReadBytes((out / listing).wstring());
        const size_t decke = text.find("DICKE =        0.250");
        const size_t frost = text.find("DICKE =        0.500");
        EXPECT_NE(decke, std::string::npos) << text;
        EXPECT_NE(frost, std::string::npos) << text;
        EXPECT_LT(decke, frost) << text;
        EXPECT_EQ(text.find("-0.000"), std::string::npos) << "zero has no sign\n" << text;
    }
}

std::string FileRun(const fs::path& combined, const fs::path& vol)
{
    return "[message ok]\nCIV_REB21003\n[dialog 123]\nselect 136 REB-Dateien\nset 117 " + combined.string() +
           "\nset 113 " + vol.string() + "\nclick 1\n";
}

std::string SeparateFileRun(const fs::path& out, const fs::path& da50, const fs::path& vol)
{
    return "[message ok]\nCIV_REB21003\n[dialog 123]\nselect 136 REB-Dateien\nset 101 " + da50.string() +
           "\nset 105 " + (out / "d.051").string() + "\nset 110 " + (out / "d.053").string() +
           "\nset 111 " + (out / "d.054").string() + "\nset 113 " + vol.string() + "\nclick 1\n";
}

// The records with columns first..last of the n-th line of a type replaced
// by word (blanks in front); line receives that line's number.
std::string WithField(std::string records, const std::string& type, int n, int first, int last,
                      const std::string& word, int& line)
{
    size_t at = records.compare(0, type.size(), type) == 0 ? 0 : std::string::npos;
    if (at == std::string::npos)
        at = records.find("\n" + type) + 1;
    for (int k = 0; k < n; ++k)
        at = records.find("\n" + type, at) + 1;
    line = 1 + static_cast<int>(std::count(records.begin(), records.begin() + at, '\n'));
    const size_t width = static_cast<size_t>(last - first + 1);
    records.replace(at + first - 1, width, std::string(width - word.size(), ' ') + word);
    return records;
}

// The second station of the first position set below the first station:
// the stations of the records then run 20, 15, ... .
std::string StationTurningBack(std::string records, double& station)
{
    const size_t first = records.find("\r\n54") + 2;
    const std::string name = records.substr(first + 2, 7);
    const std::string firstStation = records.substr(first + 9, 9);
    size_t at = first;
    while (records.compare(at + 9, 9, firstStation) == 0)
        at = records.find("\r\n54", at) + 2;
    const std::string second = records.substr(at + 9, 9);
    station = std::stod(firstStation) / 1000.0 - 5.0;
    char text[16];
    std::snprintf(text, sizeof text, "%9.0f", station * 1000.0);
    for (; records.compare(at, 2, "54") == 0 && records.compare(at + 2, 7, name) == 0 &&
           records.compare(at + 9, 9, second) == 0;
         at = records.find("\r\n", at) + 2)
        records.replace(at + 9, 9, text);
    return records;
}

TEST(CurvedRoadVolumes, RunsThatCannotBeDoneSayWhyAndWriteNothing)
{
    const fs::path out = Folder("refused");
    ASSERT_EQ(RunLeftCurve(out, DrawingRun(out)).status, 0);
    // A digit damaged into a letter, and a number of another form.
    std::string records = volume_test::ReadBytes((out / "d.13d").wstring());
    const size_t first54 = records.find("\r\n54 ") + 2;
    const int line54 = 1 + static_cast<int>(std::count(records.begin(), records.begin() + first54, '\n'));
    std::string damaged = records, infinite = records;
    damaged[first54 + 26] = 'o';
    infinite.replace(first54 + 21, 7, "    inf");
    volume_test::WriteBytes((out / "damaged.13d").wstring(), damaged);
    volume_test::WriteBytes((out / "infinite.13d").wstring(), infinite);
    fs::create_directory(out / "folder.vol");
    const std::string at = ":" + std::to_string(line54) + ": columns 22-28 hold ";
    // Damaged DA50 fields: radius, station, spiral parameter, in the combined
    // file and in the separate one.
    struct Damage {
        const char* file;
        int record, first, last;
        const char* word;
    } const damages[] = {{"d.13d", 0, 31, 40, "inf"},
                         {"d.13d", 1, 7, 18, "12a45"},
                         {"d.13d", 0, 41, 50, "1e308"},
                         {"d.050", 1, 31, 40, "nan"}};
    std::vector<std::string> damagedAt;
    for (const Damage& d : damages) {
        int line = 0;
        const std::string name = std::string("damaged_") + d.word + fs::path(d.file).extension().string();
        volume_test::WriteBytes((out / name).wstring(),
                                WithField(volume_test::ReadBytes((out / d.file).wstring()), "50",
                                          d.record, d.first, d.last, d.word, line));
        damagedAt.push_back("Die REB-Datei wird nicht gelesen: " + (out / name).string() + ":" +
                            std::to_string(line) + ": columns " + std::to_string(d.first) + "-" +
                            std::to_string(d.last) + " hold \"" + d.word + "\"");
    }
    double turnedStation = 0.0;
    volume_test::WriteBytes((out / "turning.13d").wstring(), StationTurningBack(records, turnedStation));
    char turned[32];
    std::snprintf(turned, sizeof turned, "station %.3f of", turnedStation);

    struct Case {
        const char* what;
        std::string script;
        std::string said;
        fs::path notWritten;
    } cases[] = {
        {"no such file", FileRun(out / "missing.13d", out / "m.vol"),
         "Die REB-Datei wird nicht gelesen: Error opening file " + (out / "missing.13d").string() +
             " (No such file or directory)",
         out / "m.vol"},
        {"a damaged digit", FileRun(out / "damaged.13d", out / "x.vol"),
         "Die REB-Datei wird nicht gelesen: " + (out / "damaged.13d").string() + at, out / "x.vol"},
        {"an infinite offset", FileRun(out / "infinite.13d", out / "i.vol"),
         "Die REB-Datei wird nicht gelesen: " + (out / "infinite.13d").string() + at + "\"inf\"",
         out / "i.vol"},
        {"a DA50 radius inf", FileRun(out / "damaged_inf.13d", out / "r1.vol"), damagedAt[0],
         out / "r1.vol"},
        {"a DA50 station 12a45", FileRun(out / "damaged_12a45.13d", out / "r2.vol"), damagedAt[1],
         out / "r2.vol"},
        {"a DA50 spiral parameter 1e308", FileRun(out / "damaged_1e308.13d", out / "r3.vol"),
         damagedAt[2], out / "r3.vol"},
        {"a DA50 radius nan in the separate file",
         SeparateFileRun(out, out / "damaged_nan.050", out / "r4.vol"), damagedAt[3], out / "r4.vol"},
        {"no DA50 file", SeparateFileRun(out, out / "missing.050", out / "r5.vol"),
         "Die REB-Datei wird nicht gelesen: Error opening file " + (out / "missing.050").string() +
             " (No such file or directory)",
         out / "r5.vol"},
        {"a station turning back", FileRun(out / "turning.13d", out / "r6.vol"), turned, out / "r6.vol"},
        {"a folder as listing", FileRun(out / "d.13d", out / "folder.vol"),
         "Fehler beim Schreiben der Datei: " + (out / "folder.vol").string(), out / "folder.vol" / "x"},
        {"a folder as listing of a drawing run",
         "[message ok]\n" + [&] {
             std::string run = DrawingRun(out);
             run.replace(run.find((out / "d.vol").string()), (out / "d.vol").string().size(),
                         (out / "folder.vol").string());
             run.replace(run.find((out / "d.13d").string()), (out / "d.13d").string().size(),
                         (out / "new.13d").string());
             return run;
         }(),
         "Fehler beim Schreiben der Datei: " + (out / "folder.vol").string(), out / "new.13d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = volume_test::ReadBytes((out / "d.054").wstring());
        const auto outcome = RunLeftCurve(out, c.script);
        ASSERT_EQ(outcome.status, 0) << outcome.out;
        EXPECT_EQ(outcome.out.find("dialog driver"), std::string::npos) << outcome.out;
        EXPECT_NE(outcome.out.find(c.said), std::string::npos) << outcome.out;
        EXPECT_FALSE(fs::exists(c.notWritten));
        EXPECT_EQ(volume_test::ReadBytes((out / "d.054").wstring()), before);
    }
}

}  // namespace

namespace {

// A drawing run of procedure `command` (page `dialog`) writing the listing
// and, where named, the combined file.
std::string ListingRun(const char* command, int dialog, const fs::path& vol, const fs::path& combined)
{
    return std::string(command) + "\n[dialog " + std::to_string(dialog) + "]\nselect 119 Nord\n" +
           Material("Links", "UL", 1) + Material("Rechts", "UR", 4) + "set 113 " + vol.string() +
           (combined.empty() ? "" : "\nset 116 " + combined.string()) + "\nclick 1\n";
}

// At eastings of eight digits DA50 cannot hold the alignment's start: a run
// that asks for the listing alone lists as at seven digits and shows no box;
// one that asks for a REB file too is refused that file, naming the field as
// the REB axis export names it, and still writes the listing.
TEST(CurvedRoadVolumes, EightDigitEastingsRefuseOnlyTheRebFilesAsked)
{
    const Origin sevenDigits = kOrigins[1];
    const Origin eightDigits{"zone-prefixed grid", 32500000.0, 5600000.0};
    const struct {
        const char* command;
        int dialog;
    } procedures[] = {{"CIV_REB21003", 123}, {"CIV_REB21013", 126}};
    for (const auto& p : procedures) {
        SCOPED_TRACE(p.command);
        std::map<std::string, std::string> listings;
        for (const Origin& o : {sevenDigits, eightDigits}) {
            SCOPED_TRACE(o.name);
            const fs::path out = Folder(std::string("digits_") + p.command + "_" + std::to_string(o.x));
            const auto outcome = vantor::test::runVantorWithScript(
                Support(), RoadScript(out, o, kRadius) + ListingRun(p.command, p.dialog, out / "d.vol", {}));
            ASSERT_EQ(outcome.status, 0) << outcome.out;
            EXPECT_FALSE(vantor::test::has(outcome.out, "Message box")) << outcome.out;
            listings[o.name] = volume_test::ReadBytes((out / "d.vol").wstring());
            EXPECT_EQ(volume_test::ReadListing(out / "d.vol").size(), 2u) << outcome.out;
        }
        EXPECT_EQ(listings[eightDigits.name], listings[sevenDigits.name]);

        const fs::path out = Folder(std::string("digits_combined_") + p.command);
        const auto refused = vantor::test::runVantorWithScript(
            Support(), RoadScript(out, eightDigits, kRadius) + "[message ok]\n" +
                           ListingRun(p.command, p.dialog, out / "d.vol", out / "d.rebfile"));
        ASSERT_EQ(refused.status, 0) << refused.out;
        EXPECT_TRUE(vantor::test::has(refused.out, "Nur die Massenliste ist geschrieben, keine REB-Datei: DA50 "
                                                   "record 1, Y: 32500000.000 is wider than its 10 columns"))
            << refused.out;
        EXPECT_FALSE(fs::exists(out / "d.rebfile"));
        EXPECT_EQ(volume_test::ReadBytes((out / "d.vol").wstring()), listings[eightDigits.name]);
    }
}

}  // namespace
