// A terrain surveyed to the millimetre, made once within a boundary and once
// without (CIVSURFACE through vantor), its sections exported as DA66 and its
// cut measured after 21.003. Where both surfaces hold ground they read alike,
// on the boundary's edge (across the survey's first or last row, or through
// its triangles) and just inside it, near the origin and at national-grid
// coordinates.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "run_vantor.h"
#include "volume_test_support.h"

namespace {

namespace fs = std::filesystem;

// Plan point of (station, offset right) on a road's axis.
using Axis = std::function<std::pair<double, double>(double station, double offset)>;

struct Terrain {
    const char* name;
    double straight, arc;     // the axis: a line, then an arc of radius 60 to the left
    double startDirection;    // degrees, counter-clockwise from east
    std::vector<double> rows;   // stations of the survey's rows
    std::vector<double> across; // offsets of each row's points
    // The boundary's corners as (station, offset), straight across the rows
    // between corners of one station; along the sides a vertex at each row
    // (the survey's outer points), or every sideStep metres.
    std::vector<std::pair<double, double>> corners;
    double sideStep;
    std::string stations; // of the sample lines
    std::size_t pointsRead, pointsAdded;
};

double Ground(double station, double offset)
{
    return 450.0 + 0.01 * station + 0.3 * std::sin(station / 7.0) * std::cos(offset / 5.0) + 0.002 * offset * offset;
}

// The formation: a vee below the ground at the axis, meeting it within the
// boundary on both sides.
double Formation(double station, double offset) { return Ground(station, 0.0) - 1.5 + 0.3 * std::abs(offset); }

std::vector<double> Steps(double from, double to, double step)
{
    std::vector<double> values;
    for (int k = 0; from + k * step <= to + 1e-9; ++k)
        values.push_back(from + k * step);
    return values;
}

std::string Millimetres(double x, double y)
{
    char text[80];
    std::snprintf(text, sizeof text, "%.3f,%.3f", x, y);
    return text;
}

void WritePoints(const fs::path& file, const Axis& axis, const std::vector<double>& rows,
                 const std::vector<double>& across, double (*z)(double, double))
{
    std::ofstream out(file, std::ios::binary);
    int number = 1;
    for (double s : rows)
        for (double o : across) {
            const auto [x, y] = axis(s, o);
            char line[160];
            std::snprintf(line, sizeof line, "%d %.3f %.3f %.3f\r\n", number++, x, y, z(s, o));
            out << line;
        }
}

// Sections of a DA66 file by surface code and station: (offset, elevation)
// in millimetres, as written.
using Sections = std::map<int, std::map<long, std::vector<std::pair<long, long>>>>;

Sections ReadDa66(const fs::path& file)
{
    Sections sections;
    std::istringstream in(volume_test::ReadBytes(file.wstring()));
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 21 || line.compare(0, 2, "66") != 0)
            continue;
        auto& points = sections[std::stoi(line.substr(2, 7))][std::stol(line.substr(9, 9))];
        for (std::size_t at = 21; at + 14 <= line.size(); at += 15)
            points.push_back({std::stol(line.substr(at, 7)), std::stol(line.substr(at + 7, 7))});
    }
    return sections;
}

// The section's elevation at an offset (metres), linear between its points;
// NaN beyond its ends.
double At(const std::vector<std::pair<long, long>>& section, double offset)
{
    for (std::size_t k = 1; k < section.size(); ++k) {
        const double a = section[k - 1].first / 1000.0, b = section[k].first / 1000.0;
        if (offset >= a && offset <= b)
            return (b > a ? section[k - 1].second + (section[k].second - section[k - 1].second) * (offset - a) / (b - a)
                          : section[k].second) /
                   1000.0;
    }
    return NAN;
}

// 21.003's areas by material and station.
std::map<std::string, std::map<double, double>> ReadAreas(const fs::path& listing)
{
    std::map<std::string, std::map<double, double>> areas;
    std::istringstream in(volume_test::ReadBytes(listing.wstring()));
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string name;
        double station, area, mass, radius, ys, k, kMass, total;
        if (words >> name >> station >> area >> mass >> radius >> ys >> k >> kMass >> total)
            areas[name][station] = area;
    }
    return areas;
}

TEST(BoundedTerrain, ReadsAsTheTerrainWithoutItsBoundaryWhereBothHoldGround)
{
    // A bend of 17 rows of 17 points whose boundary runs round them, its end
    // edges straight from corner to corner across the first and last rows;
    // a straight strip whose boundary starts on its first row and cuts its
    // sides and its far end, with a vertex every 10 m.
    const Terrain terrains[] = {
        {"bend", 20, 60, 0.0, Steps(0, 80, 5), Steps(-20, 20, 2.5), {{0, -20}, {0, 20}, {80, 20}, {80, -20}}, 0,
         "0 40 80", 289, 0},
        {"strip", 200, 0, 90.0 - 33.0 * 0.9, Steps(20, 200, 5), Steps(-25, 25, 2.5),
         {{20, -17.3}, {20, -7.3}, {20, 2.7}, {20, 12.7}, {20, 17.3}, {181.3, 17.3}, {181.3, 7.3}, {181.3, -2.7},
          {181.3, -12.7}, {181.3, -17.3}},
         10, "20 20.05 100 181.25 181.3 181.35", 777, 197},
    };
    const std::pair<double, double> places[] = {{0.0, 0.0}, {2600000.0, 1200000.0}};
    for (const Terrain& terrain : terrains)
        for (const auto& [east, north] : places) {
            SCOPED_TRACE(std::string(terrain.name) + " at " + std::to_string(east));
            const double direction = terrain.startDirection * std::acos(-1.0) / 180.0;
            const Axis axis = [&](double s, double o) {
                double x = std::min(s, terrain.straight), y = -o;
                if (s > terrain.straight) {
                    const double turned = (s - terrain.straight) / 60.0;
                    x = terrain.straight + (60.0 + o) * std::sin(turned);
                    y = 60.0 - (60.0 + o) * std::cos(turned);
                }
                return std::pair{east + x * std::cos(direction) - y * std::sin(direction),
                                 north + x * std::sin(direction) + y * std::cos(direction)};
            };
            const fs::path dir = vantor::test::outputDir() /
                                 ("bounded_terrain_" + std::string(terrain.name) + "_" + std::to_string(east > 0));
            fs::remove_all(dir);
            fs::create_directories(dir);
            WritePoints(dir / "eg.txt", axis, terrain.rows, terrain.across, Ground);
            WritePoints(dir / "fg.txt", axis, Steps(terrain.rows.front(), terrain.rows.back(), 10), {-25, 0, 25},
                        Formation);

            std::string outline = "PLINE\n";
            const auto vertex = [&](double station, double offset) {
                const auto [x, y] = axis(station, offset);
                outline += Millimetres(x, y) + "\n";
            };
            for (std::size_t k = 0; k < terrain.corners.size(); ++k) {
                const auto [s, o] = terrain.corners[k];
                const double next = terrain.corners[(k + 1) % terrain.corners.size()].first;
                vertex(s, o);
                const double way = next > s ? 1.0 : -1.0;
                if (next != s && terrain.sideStep > 0)
                    for (double r = s + way * terrain.sideStep; (r - s) * (r - next) < 0; r += way * terrain.sideStep)
                        vertex(r, o);
                else if (next != s)
                    for (std::size_t i = 0; i < terrain.rows.size(); ++i) {
                        const double r = way > 0 ? terrain.rows[i] : terrain.rows[terrain.rows.size() - 1 - i];
                        if ((r - s) * (r - next) < 0)
                            vertex(r, o);
                    }
            }
            outline += "Close\n";
            const auto [x0, y0] = axis(0, 0);
            char elements[80];
            std::snprintf(elements, sizeof elements, terrain.arc > 0 ? "L %g, A 60 %g" : "L %g", terrain.straight,
                          terrain.arc);
            char start[160];
            std::snprintf(start, sizeof start, "%.6f,%.6f\n%.10f\n", x0, y0, terrain.startDirection);
            const std::string script =
                outline + "CIVALIGN\nAchse\nNord\n" + start + "0\n" + elements + "\n" +
                "CIVSURFACE\nEG\nBoundary #1D\n" + (dir / "eg.txt").string() + "\nCIVSURFACE\nEGF\n" +
                (dir / "eg.txt").string() + "\nCIVSURFACE\nFG\n" + (dir / "fg.txt").string() + "\n" +
                "CIVSAMPLELINES\nAchse\nQuerprofile\n" + terrain.stations + "\n20\n20\n" +
                "ARXLOAD CIV_REB66\nCIV_REB066EXPORT\n[dialog 107]\nset 101 " + (dir / "eg.d66").string() +
                "\nselect 111 EG\nclick 100\nselect 111 EGF\nclick 100\nclick 1\n"
                "[dialog 109]\nset 101 1\nclick 1\n[dialog 109]\nset 101 2\nclick 1\n"
                "ARXLOAD CIV_VOLUME\nCIV_REB21003\n[dialog 123]\nselect 119 Nord\n"
                "set 114 Mit\nclick 100\ncell 4097 1 0\nselect 121 EG\nclick 103\nselect 121 FG\nclick 103\n"
                "cell 4097 2 1\nselect 4661 Obere Begrenzung\n"
                "set 114 Ohne\nclick 100\ncell 4097 4 0\nselect 121 EGF\nclick 103\nselect 121 FG\nclick 103\n"
                "cell 4097 5 1\nselect 4661 Obere Begrenzung\n"
                "set 113 " + (dir / "d.vol").string() + "\nset 116 " + (dir / "d.13d").string() + "\nset 173 " +
                (dir / "d").string() + "\nclick 1\n";
            const auto outcome = vantor::test::runVantorWithScript(
                std::string("--support ") + VANTOR_SOURCE_DIR + "/ARX/CIV_VOLUME --support " + VANTOR_SOURCE_DIR +
                    "/ARX/CIV_REB66",
                script, dir);
            ASSERT_EQ(outcome.status, 0) << outcome.out;
            EXPECT_EQ(outcome.out.find("dialog driver"), std::string::npos) << outcome.out;
            // The file's points, and what the cut added where the boundary
            // crosses the survey's triangles: nothing on its rows.
            EXPECT_TRUE(vantor::test::has(outcome.out, std::to_string(terrain.pointsRead) + " points read, " +
                                                           std::to_string(terrain.pointsAdded) +
                                                           " added by the boundary's cut"))
                << outcome.out;

            const Sections sections = ReadDa66(dir / "eg.d66");
            ASSERT_EQ(sections.count(1), 1u);
            ASSERT_EQ(sections.count(2), 1u);
            const auto& bounded = sections.at(1);
            const auto& plain = sections.at(2);
            const auto areas = ReadAreas(dir / "d.vol");
            for (const auto& [station, section] : bounded) {
                SCOPED_TRACE("station " + std::to_string(station / 1000.0));
                ASSERT_EQ(plain.count(station), 1u);
                const auto& without = plain.at(station);
                const std::map<long, long> plainAt(without.begin(), without.end());
                std::map<long, long> seen;
                for (const auto& [offset, z] : section) {
                    // A point of both as written; one the cut added within a
                    // millimetre, and the rounding of the file's millimetres.
                    if (const auto same = plainAt.find(offset); same != plainAt.end()) {
                        EXPECT_EQ(z, same->second) << "offset " << offset;
                    } else {
                        EXPECT_NEAR(z / 1000.0, At(without, offset / 1000.0), 0.0015) << "offset " << offset;
                    }
                    const auto [at, fresh] = seen.emplace(offset, z);
                    EXPECT_TRUE(fresh || at->second == z) << "offset " << offset << " given twice";
                }
                // Every point of the unbounded section within the bounded one.
                for (const auto& [offset, z] : without)
                    if (offset >= section.front().first && offset <= section.back().first) {
                        EXPECT_TRUE(seen.count(offset)) << "offset " << offset << " left out";
                    }
                EXPECT_NEAR(areas.at("Mit").at(station / 1000.0), areas.at("Ohne").at(station / 1000.0), 0.001);
            }
        }
}

}  // namespace
