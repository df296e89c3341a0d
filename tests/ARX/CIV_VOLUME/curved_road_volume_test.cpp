// Volumes of a curved road as users make it: CIVALIGN, CIVSURFACE and
// CIVSAMPLELINES through vantor, then the procedure dialogs answered. Two
// materials are mirror images of each other across the axis; in a left and
// in a right curve, near the origin and at national-grid coordinates, the
// one outside the curve gains mass and the one inside loses it, the drawing
// run and the run from its REB files alike.

#include <cmath>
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

// One station row of a listing.
struct Row {
    double area = 0, radius = 0, ys = 0, k = 0, total = 0;
};

// Rows by position and station.
std::map<std::string, std::map<double, Row>> ReadListing(const fs::path& file)
{
    std::map<std::string, std::map<double, Row>> rows;
    std::istringstream in(volume_test::ReadBytes(file.wstring()));
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string name;
        double station, area, mass, radius, ys, k, kMass, total;
        if (words >> name >> station >> area >> mass >> radius >> ys >> k >> kMass >> total)
            rows[name][station] = {area, radius, ys, k, total};
    }
    return rows;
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

            const auto drawing = ReadListing(out / "d.vol");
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
                const auto fromFiles = ReadListing(out / rerun);
                ASSERT_EQ(fromFiles.size(), 2u) << rerun;
                for (const auto& [name, stations] : drawing)
                    for (const auto& [station, row] : stations) {
                        const Row& back = fromFiles.at(name).at(station);
                        EXPECT_NEAR(back.k, row.k, 2e-4) << rerun << " " << name << " " << station;
                        EXPECT_NEAR(back.radius, row.radius, 1e-3) << rerun;
                        EXPECT_NEAR(back.total, row.total, 0.01 + 1e-3 * std::fabs(row.total)) << rerun;
                    }
            }
        }
    }
}

}  // namespace
