// 21.003 through vantor on a cut whose side slopes end on the terrain, as a
// daylight computation leaves them: the formation's section line ends
// exactly on the terrain's, so only KOEL, typed in the Settings dialog that
// the drawing page's button opens, lets the two lines close. Every
// station's area equals the section cut by hand from the same planes.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "run_vantor.h"
#include "volume_test_support.h"

namespace {

namespace fs = std::filesystem;

// The road runs east from (E0, N0); the terrain rises 3 % along it and 5 %
// to the left (north); the cut's formation lies level at 96 m, 5 m each
// side of the axis, its slopes rising 1:1.5 to the terrain.
struct Cut {
    double e0, n0;
    double Terrain(double s, double offset) const { return 100.0 + 0.03 * s + 0.05 * offset; }
    // Offsets of the daylight points, left positive.
    double Left(double s) const { return (4.0 + 0.03 * s + 5.0 / 1.5) / (1.0 / 1.5 - 0.05); }
    double Right(double s) const { return -(4.0 + 0.03 * s + 5.0 / 1.5) / (1.0 / 1.5 + 0.05); }
    // The section by hand: terrain straight from daylight to daylight over
    // the formation's four corners.
    double Area(double s) const
    {
        const double l = Left(s), r = Right(s);
        const double pts[4][2] = {{l, Terrain(s, l)}, {5.0, 96.0}, {-5.0, 96.0}, {r, Terrain(s, r)}};
        double twice = 0.0;
        for (int k = 0; k < 4; ++k)
            twice += pts[k][0] * pts[(k + 1) % 4][1] - pts[(k + 1) % 4][0] * pts[k][1];
        return std::fabs(twice) / 2.0;
    }
};

void WritePoints(const fs::path& file, const Cut& cut, bool formation)
{
    std::ofstream out(file);
    out.setf(std::ios::fixed);
    out.precision(4);
    int n = 0;
    auto point = [&](double s, double offset, double z) {
        out << ++n << ' ' << cut.e0 + s << ' ' << cut.n0 + offset << ' ' << z << '\n';
    };
    if (!formation) {
        for (double s = -20.0; s <= 220.0; s += 10.0)
            for (double offset = -50.0; offset <= 50.0; offset += 10.0)
                point(s, offset, cut.Terrain(s, offset));
        return;
    }
    for (double s = 0.0; s <= 200.0; s += 5.0) {
        point(s, cut.Right(s), cut.Terrain(s, cut.Right(s)));
        point(s, -5.0, 96.0);
        point(s, 5.0, 96.0);
        point(s, cut.Left(s), cut.Terrain(s, cut.Left(s)));
    }
}

// Station and area of each listed row of the position.
std::map<double, double> ListedAreas(const std::string& listing, const std::string& position)
{
    std::map<double, double> areas;
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string name, station, area;
        if (words >> name >> station >> area && name == position && station != "VORGABEMASSE")
            areas[std::stod(station)] = std::stod(area);
    }
    return areas;
}

void RunCut(const Cut& cut)
{
    const fs::path out = vantor::test::outputDir() / ("daylight_volume_" + std::to_string(int(cut.e0)));
    fs::remove_all(out);
    fs::create_directories(out);
    WritePoints(out / "eg.txt", cut, false);
    WritePoints(out / "fg.txt", cut, true);
    std::ostringstream start;
    start.setf(std::ios::fixed);
    start.precision(3);
    start << cut.e0 << ',' << cut.n0;
    const std::string road = "CIVALIGN\nAchse\nNord\n" + start.str() + "\n0\n0\nL 200\n"
                             "CIVPROFILE #1F\nGradiente\n0,96\n200,96\n\n"
                             "CIVSAMPLELINES\nAchse\nQuerprofile\n10 30 50 70 90 110 130 150 170 190\n30\n30\n"
                             "CIVSURFACE\nEG\n" + (out / "eg.txt").string() + "\n"
                             "CIVSURFACE\nFG\n" + (out / "fg.txt").string() + "\n"
                             "ARXLOAD CIV_VOLUME\n";
    // The Settings dialog's block stands before the block of the drawing
    // page whose button (163) opens it.
    const std::string run = "CIV_REB21003\n"
                            "[dialog 136]\nset 164 0.5\nok\n"
                            "[dialog 123]\nselect 119 Nord\n"
                            "set 114 Abtrag\nclick 100\ncell 4097 1 0\n"
                            "select 121 EG\nclick 103\nselect 121 FG\nclick 103\n"
                            "cell 4097 2 1\nselect 4661 Obere Begrenzung\n"
                            "click 163\n"
                            "set 113 " + (out / "d.vol").string() + "\nset 116 " + (out / "d.13d").string() +
                            "\nset 173 " + (out / "d").string() + "\nclick 1\n";
    auto outcome = vantor::test::runVantorWithScript("", road + run, out);
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_EQ(outcome.out.find("dialog driver"), std::string::npos) << outcome.out;
    const std::map<double, double> areas = ListedAreas(volume_test::ReadBytes((out / "d.vol").wstring()), "Abtrag");
    ASSERT_EQ(areas.size(), 10u) << volume_test::ReadBytes((out / "d.vol").wstring());
    for (const auto& [station, area] : areas)
        EXPECT_NEAR(area, cut.Area(station), 0.002) << "station " << station;

    // Without KOEL the lines only touch where the slopes end: stations
    // without a closed area, which is what the fixture is for.
    fs::remove(out / "d.vol");
    std::string plain = run;
    plain.erase(plain.find("[dialog 136]"), std::string("[dialog 136]\nset 164 0.5\nok\n").size());
    plain.erase(plain.find("click 163\n"), std::string("click 163\n").size());
    outcome = vantor::test::runVantorWithScript("", road + plain, out);
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_NE(outcome.out.find("Keine geschlossene Fl"), std::string::npos) << outcome.out;
}

// Near the origin and on the national grid.
TEST(DaylightVolume, KoelSetThroughSettingsClosesEveryStation)
{
    for (const Cut& cut : {Cut{1000.0, 2000.0}, Cut{2500100.0, 5600200.0}}) {
        SCOPED_TRACE(cut.e0);
        RunCut(cut);
    }
}

}  // namespace
