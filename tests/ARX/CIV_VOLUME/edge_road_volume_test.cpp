// Earthwork of a straight road whose formation a survey file gives to the
// millimetre, made as users make it (CIVALIGN, CIVSURFACE, CIVSAMPLELINES and
// the 21.003 dialog through vantor): the first and last sample lines lie on
// the formation's first and last row. At any bearing, near the origin and at
// national-grid coordinates, the mass agrees with the average-end-area rule
// over the true sections; a sample line wider than the formation is named.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run_vantor.h"
#include "volume_test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr double kLength = 100.0;
constexpr double kSpacing = 10.0;
// The formation across the road: a crowned carriageway and slopes up the cut.
constexpr double kOffsets[] = {-20.0, -2.5, 0.0, 2.5, 20.0};
constexpr double kFormation[] = {102.5, 99.95, 100.0, 99.95, 102.5};

// The ground: a plane rising along the road, above the carriageway and
// meeting the slopes.
double Ground(double station) { return 102.0 + 0.004 * station; }

double Formation(double offset)
{
    for (std::size_t k = 1; k < std::size(kOffsets); ++k)
        if (offset <= kOffsets[k])
            return kFormation[k - 1] + (kFormation[k] - kFormation[k - 1]) * (offset - kOffsets[k - 1]) /
                                           (kOffsets[k] - kOffsets[k - 1]);
    return kFormation[std::size(kFormation) - 1];
}

// The cut at a station: the area between ground and formation, integrated
// piece by piece of the formation from where the slopes meet the ground.
double CutArea(double station)
{
    const double top = Ground(station);
    double area = 0.0;
    for (std::size_t k = 1; k < std::size(kOffsets); ++k) {
        double a = kOffsets[k - 1], b = kOffsets[k];
        double za = kFormation[k - 1], zb = kFormation[k];
        // The piece below the ground only.
        if (za > top && zb > top)
            continue;
        if (za > top) {
            a += (b - a) * (za - top) / (za - zb);
            za = top;
        }
        if (zb > top) {
            b -= (b - a) * (zb - top) / (zb - za);
            zb = top;
        }
        area += (b - a) * (top - (za + zb) / 2.0);
    }
    return area;
}

double AverageEndArea()
{
    double total = 0.0;
    for (double s = kSpacing; s <= kLength + 1e-9; s += kSpacing)
        total += kSpacing * (CutArea(s - kSpacing) + CutArea(s)) / 2.0;
    return total;
}

double Millimetres(double v) { return std::round(v * 1000.0) / 1000.0; }

struct Road {
    double x, y;      // start of the axis
    double gon;       // bearing
    // Plan point of (station, offset right).
    void At(double station, double offset, double& e, double& n) const
    {
        const double b = gon * std::numbers::pi / 200.0;
        e = x + station * std::sin(b) + offset * std::cos(b);
        n = y + station * std::cos(b) - offset * std::sin(b);
    }
};

// PENZ rows, each point rounded to the millimetre as survey files give them,
// or to the micrometre where a sum is checked to its last printed place.
void WritePoints(const fs::path& file, const Road& road, const std::vector<double>& stations,
                 const std::vector<double>& offsets, double (*z)(double station, double offset), bool survey)
{
    std::ofstream out(file);
    int number = 1;
    for (double s : stations)
        for (double o : offsets) {
            double e = 0, n = 0;
            road.At(s, o, e, n);
            char line[160];
            if (survey)
                std::snprintf(line, sizeof line, "%d %.3f %.3f %.3f\n", number++, Millimetres(e), Millimetres(n),
                              Millimetres(z(s, o)));
            else
                std::snprintf(line, sizeof line, "%d %.6f %.6f %.6f\n", number++, e, n, z(s, o));
            out << line;
        }
}

// The slope length of the formation between offsets -width and width.
double FormationLength(double width)
{
    std::vector<double> at{-width, width};
    for (double o : kOffsets)
        if (o > -width && o < width)
            at.push_back(o);
    std::sort(at.begin(), at.end());
    double length = 0.0;
    for (std::size_t k = 1; k < at.size(); ++k)
        length += std::hypot(at[k] - at[k - 1], Formation(at[k]) - Formation(at[k - 1]));
    return length;
}

std::string RoadScript(const fs::path& out, const Road& road, double width, bool survey = true)
{
    std::vector<double> rows;
    for (double s = 0.0; s <= kLength + 1e-9; s += kSpacing)
        rows.push_back(s);
    WritePoints(out / "fg.txt", road, rows, std::vector<double>(std::begin(kOffsets), std::end(kOffsets)),
                [](double, double o) { return Formation(o); }, survey);
    WritePoints(out / "eg.txt", road, {-10.0, kLength + 10.0}, {-30.0, 30.0},
                [](double s, double) { return Ground(s); }, survey);
    char start[80];
    std::snprintf(start, sizeof start, "%.3f,%.3f", road.x, road.y);
    char direction[40];
    std::snprintf(direction, sizeof direction, "%.10f", 90.0 - road.gon * 0.9);
    std::string stations;
    for (double s : rows)
        stations += std::to_string(static_cast<int>(s)) + " ";
    const std::string w = std::to_string(width);
    return std::string("CIVALIGN\nAchse\nNord\n") + start + "\n" + direction + "\n0\nL " +
           std::to_string(static_cast<int>(kLength)) + "\n" + "CIVSAMPLELINES\nAchse\nQuerprofile\n" + stations +
           "\n" + w + "\n" + w + "\n" + "CIVSURFACE\nEG\n" + (out / "eg.txt").string() + "\n" +
           "CIVSURFACE\nFG\n" + (out / "fg.txt").string() + "\n" + "ARXLOAD CIV_VOLUME\n" +
           "CIV_REB21003\n[dialog 123]\nselect 119 Nord\nset 114 Abtrag\nclick 100\ncell 4097 1 0\n"
           "select 121 EG\nclick 103\nselect 121 FG\nclick 103\ncell 4097 2 1\nselect 4661 Obere Begrenzung\n"
           "set 113 " +
           (out / "d.vol").string() + "\nset 116 " + (out / "d.13d").string() + "\nset 173 " + (out / "d").string() +
           "\nclick 1\n";
}

// The last running total of the listing.
double LastTotal(const fs::path& listing)
{
    std::istringstream in(volume_test::ReadBytes(listing.wstring()));
    double last = 0.0;
    bool any = false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string name;
        double station, area, mass, radius, ys, k, kMass, total;
        if (words >> name >> station >> area >> mass >> radius >> ys >> k >> kMass >> total) {
            last = total;
            any = true;
        }
    }
    return any ? last : -1.0;
}

fs::path Folder(const std::string& name)
{
    const fs::path folder = vantor::test::outputDir() / ("edge_road_" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::string Support()
{
    return std::string("--support ") + VANTOR_SOURCE_DIR + "/ARX/CIV_VOLUME";
}

const char kNote[] = "Schnitt nicht \xC3\xBC"
                     "ber die ganze Probelinie (die Linie verl\xC3\xA4sst die Oberfl\xC3\xA4"
                     "che) bei Oberfl\xC3\xA4"
                     "che ";

TEST(EdgeRoadVolumes, TheMassAgreesWithTheAverageEndAreaAtAnyBearing)
{
    const double expected = AverageEndArea();
    ASSERT_GT(expected, 1000.0);
    struct Place {
        const char* name;
        double x, y;
    };
    // DA50 holds eastings of up to seven digits before the point.
    const Place places[] = {{"origin", 1000.0, 2000.0}, {"national grid", 2534567.891, 5612345.678}};
    for (const Place& place : places)
        for (double gon : {0.0, 20.0, 45.0, 137.0, 333.0}) {
            const std::string what = std::string(place.name) + ", " + std::to_string(gon) + " gon";
            SCOPED_TRACE(what);
            const fs::path out = Folder(std::to_string(&place - places) + "_" + std::to_string(int(gon)));
            const auto outcome =
                vantor::test::runVantorWithScript(Support(), RoadScript(out, {place.x, place.y, gon}, 20.0));
            ASSERT_EQ(outcome.status, 0) << outcome.out;
            EXPECT_EQ(outcome.out.find("dialog driver"), std::string::npos) << outcome.out;
            // Every line lies on the formation, the first and last on its edge.
            EXPECT_EQ(outcome.out.find(kNote), std::string::npos) << outcome.out;
            EXPECT_NEAR(LastTotal(out / "d.vol"), expected, 0.005 * expected) << outcome.out;
        }
}

// 21.013 on the stored materials, 21.033 on a layer of the formation.
std::string LinesAndLayerRuns(const fs::path& out)
{
    return "CIV_REB21013\n[dialog 126]\nset 113 " + (out / "s.vol").string() + "\nset 116 " +
           (out / "s.6d").string() + "\nset 173 " + (out / "s").string() +
           "\nclick 1\n"
           "CIV_REB21033\n[dialog 129]\nset 114 Schicht\nclick 100\ncell 4097 1 0\n"
           "select 121 FG\nclick 103\ncell 4097 1 1\ntype 0.25\nkey enter\nset 113 " +
           (out / "t.vol").string() + "\nset 116 " + (out / "t.7d").string() + "\nset 173 " +
           (out / "t").string() + "\nclick 1\n";
}

// Sample lines a little narrower than the formation end between the first
// and last rows' points: on those rows they still measure their whole width
// at any bearing, in all three procedures.
TEST(EdgeRoadVolumes, LinesEndingBetweenTheEdgeRowsPointsMeasureTheirWholeWidth)
{
    constexpr double kWidth = 19.5;  // past where the slopes meet the ground
    const double cut = AverageEndArea();
    const double layer = kLength * FormationLength(kWidth);
    struct Place {
        const char* name;
        double x, y;
    };
    // Eight-digit eastings do not fit DA50: the listings are written alone.
    const Place places[] = {{"origin", 100.0, 200.0}, {"national grid", 32500000.0, 5600000.0}};
    for (const Place& place : places)
        for (double degrees : {0.0, 10.0, 30.0, 45.0, 60.0, 135.0, -28.6}) {
            SCOPED_TRACE(std::string(place.name) + ", " + std::to_string(degrees) + " degrees");
            const fs::path out = Folder("inner_" + std::to_string(&place - places) + "_" +
                                        std::to_string(static_cast<int>(std::lround(degrees * 10))));
            std::string script = RoadScript(out, {place.x, place.y, degrees / 0.9}, kWidth, false) + LinesAndLayerRuns(out);
            // Each run's note that DA50 cannot take the easting is acknowledged.
            for (std::size_t at = script.find("CIV_REB2"); place.x > 1e7 && at != std::string::npos;
                 at = script.find("CIV_REB2", at + 20))
                script.insert(at, "[message ok]\n");
            const auto outcome = vantor::test::runVantorWithScript(Support(), script);
            EXPECT_EQ(outcome.out.find("dialog driver"), std::string::npos) << outcome.out;
            EXPECT_EQ(outcome.out.find(kNote), std::string::npos) << outcome.out;
            EXPECT_EQ(outcome.out.find("Keine geschlossene"), std::string::npos) << outcome.out;
            EXPECT_NEAR(LastTotal(out / "d.vol"), cut, 0.001) << outcome.out;
            EXPECT_NEAR(LastTotal(out / "s.vol"), cut, 0.001) << outcome.out;
            EXPECT_NEAR(LastTotal(out / "t.vol"), layer, 0.001) << outcome.out;
        }
}

// 21.003 again with the stored materials, into r.*.
std::string RunAgain(const fs::path& out)
{
    return "CIV_REB21003\n[dialog 123]\nset 113 " + (out / "r.vol").string() + "\nset 116 " +
           (out / "r.13d").string() + "\nset 173 " + (out / "r").string() + "\nclick 1\n";
}

// A sample line moved a metre back along the road lists the station it now
// lies at, and 21.003 measures the section there.
TEST(EdgeRoadVolumes, AMovedSampleLineIsMeasuredAtTheStationItNames)
{
    const fs::path out = Folder("moved_line");
    const Road road{2534567.891, 5612345.678, 30.0 / 0.9};
    const std::string made = RoadScript(out, road, 20.0, false) + "LIST\n";
    auto outcome = vantor::test::runVantorWithScript(Support(), made);
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    const std::string line = vantor::test::handleListed(outcome.out, "0+050.00");
    ASSERT_FALSE(line.empty()) << outcome.out;
    double e0 = 0, n0 = 0, e1 = 0, n1 = 0;
    road.At(0.0, 0.0, e0, n0);
    road.At(-1.0, 0.0, e1, n1);
    char back[80];
    std::snprintf(back, sizeof back, "%.9f,%.9f", e1 - e0, n1 - n0);
    outcome = vantor::test::runVantorWithScript(
        Support(), made + "MOVE\n" + line + "\n0,0\n" + back + "\nLIST\n" + RunAgain(out));
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_NE(outcome.out.find("Name = 0+050.00  Station = 49.000"), std::string::npos) << outcome.out;
    EXPECT_NE(volume_test::ReadBytes((out / "r.vol").wstring()).find(" 49.000 "), std::string::npos);
    double expected = 0.0;
    std::vector<double> stations;
    for (double s = 0.0; s <= kLength + 1e-9; s += kSpacing)
        stations.push_back(s == 50.0 ? 49.0 : s);
    for (std::size_t k = 1; k < stations.size(); ++k)
        expected += (stations[k] - stations[k - 1]) * (CutArea(stations[k - 1]) + CutArea(stations[k])) / 2.0;
    EXPECT_NEAR(LastTotal(out / "r.vol"), expected, 0.001) << outcome.out;
}

// A material whose surface was erased since the materials were stored is
// refused by name, and the run writes nothing.
TEST(EdgeRoadVolumes, AMaterialOfAnErasedSurfaceIsRefused)
{
    const fs::path out = Folder("erased_surface");
    const std::string made = RoadScript(out, {1000.0, 2000.0, 0.0}, 20.0) + "LIST\n";
    auto outcome = vantor::test::runVantorWithScript(Support(), made);
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    const std::string fg = vantor::test::handleListed(outcome.out, "FG");
    ASSERT_FALSE(fg.empty()) << outcome.out;
    outcome = vantor::test::runVantorWithScript(Support(), made + "ERASE\n" + fg + "\n[message ok]\n" + RunAgain(out));
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_NE(outcome.out.find("Nichts geschrieben: das Material nennt eine Oberfl\xC3\xA4" "che, die die Zeichnung "
                               "nicht enth\xC3\xA4lt (Material, Oberfl\xC3\xA4" "che): Abtrag, FG"),
              std::string::npos)
        << outcome.out;
    for (const char* file : {"r.vol", "r.13d", "r.050", "r.051", "r.053", "r.054"})
        EXPECT_FALSE(fs::exists(out / file)) << file;
}

TEST(EdgeRoadVolumes, SampleLinesWiderThanTheFormationAreNamed)
{
    const fs::path out = Folder("wide");
    const auto outcome =
        vantor::test::runVantorWithScript(Support(), RoadScript(out, {2534567.891, 5612345.678, 20.0}, 25.0));
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    std::string stations;
    for (double s = 0.0; s <= kLength + 1e-9; s += kSpacing) {
        char one[24];
        std::snprintf(one, sizeof one, " %.3f", s);
        stations += one;
    }
    EXPECT_NE(outcome.out.find(std::string(kNote) + "FG:" + stations), std::string::npos) << outcome.out;
    // The ground reaches across every line.
    EXPECT_EQ(outcome.out.find(std::string(kNote) + "EG"), std::string::npos) << outcome.out;
    // What lies on the formation is measured all the same.
    const double expected = AverageEndArea();
    EXPECT_NEAR(LastTotal(out / "d.vol"), expected, 0.005 * expected);
}

}  // namespace
