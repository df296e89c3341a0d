// 21.003 through vantor on a tight curve (R 20 m) whose sample lines of 25 m
// reach past the curve's centre and of 15 m stop short of it: every section
// point lies where the sample line puts it, so each station's area and
// centroid equal an independent cut along the line, and the DA54 points lie
// on the line, near the origin and at national-grid coordinates.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run_vantor.h"
#include "volume_test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr double kRadius = 20.0;
constexpr double kLeadIn = 30.0;  // the straight before the curve, heading east
const double kStations[] = {40.0, 50.0, 60.0};

struct Origin {
    const char* name;
    double x, y;
};
// DA50 holds eastings of up to seven digits before the point.
const Origin kOrigins[] = {{"near the origin", 1000.0, 2000.0}, {"national grid", 2500000.0, 5600000.0}};

// The ground is a plane; the formation lies 3 m below it in a trough whose
// sides rise 1:1 beyond a bottom of |x - middle| <= half, so that the
// section of every sample line of the group closes on the ground: past the
// curve's centre for the lines of 25 m, short of it for those of 15 m. The
// trough's edges lie on grid columns, so every cell of the grid is plane and
// the surfaces are the functions exactly.
struct Trough {
    double middle, half;  // from the curve's centre, in x
};

double Upper(const Origin& o, double x, double y)
{
    return 100.0 + 0.02 * (x - o.x) + 0.01 * (y - o.y);
}
double Depth(const Origin& o, const Trough& t, double x)
{
    return 3.0 - std::max(0.0, std::fabs(x - (o.x + kLeadIn + t.middle)) - t.half);
}
double Lower(const Origin& o, const Trough& t, double x, double y)
{
    return Upper(o, x, y) - Depth(o, t, x);
}

// The plan point at offset (right positive) across the curve at a station.
void PointAt(const Origin& o, double station, double offset, double& x, double& y)
{
    const double theta = (station - kLeadIn) / kRadius;
    const double cx = o.x + kLeadIn, cy = o.y + kRadius;
    x = cx + (kRadius + offset) * std::sin(theta);
    y = cy - (kRadius + offset) * std::cos(theta);
}

// Columns every 0.25 m (the trough's edges among them), rows every 5 m.
void WriteSurface(const fs::path& file, const Origin& o, const Trough* trough)
{
    std::ofstream out(file);
    int number = 1;
    for (int column = 0; column <= 440; ++column)
        for (double dy = -40.0; dy <= 70.0; dy += 5.0) {
            const double x = o.x - 20.0 + 0.25 * column, y = o.y + dy;
            char line[160];
            std::snprintf(line, sizeof line, "%d %.3f %.3f %.4f\n", number++, x, y,
                          trough ? Lower(o, *trough, x, y) : Upper(o, x, y));
            out << line;
        }
}

std::string VolumeRun(const fs::path& out)
{
    return "CIV_REB21003\n[dialog 123]\nselect 119 Nord\nset 114 Abtrag\nclick 100\ncell 4097 1 0\n"
           "select 121 OK\nclick 103\nselect 121 UK\nclick 103\ncell 4097 2 1\nselect 4661 Obere Begrenzung\n"
           "set 113 " + (out / "d.vol").string() + "\nset 116 " + (out / "d.13d").string() + "\nset 173 " +
           (out / "d").string() + "\nclick 1\n";
}

struct Pair {
    double station, offset, elevation;
};

// The points of the DA54 records, separators left out.
std::vector<Pair> Da54Points(const fs::path& file)
{
    std::vector<Pair> points;
    std::istringstream in(volume_test::ReadBytes(file.wstring()));
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("54", 0) != 0 || line.size() < 18)
            continue;
        const double station = std::stod(line.substr(9, 9)) / 1000.0;
        for (size_t at = 21; at + 14 <= line.size(); at += 15) {
            const std::string offset = line.substr(at, 7), elevation = line.substr(at + 7, 7);
            if (offset.find_first_not_of(' ') == std::string::npos)
                continue;
            points.push_back({station, std::stod(offset) / 1000.0, std::stod(elevation) / 1000.0});
        }
    }
    return points;
}

struct Group {
    const char* name;
    double width;
    Trough trough;
};
// The 25 m lines reach 5 m past the centre, the 15 m lines stop 5 m short.
const Group kGroups[] = {{"lines of 25 m", 25.0, {9.25, 8.25}}, {"lines of 15 m", 15.0, {10.75, 2.25}}};

TEST(TightCurveVolumes, SectionsPastTheCurvesCentreAreCutAlongTheSampleLine)
{
    for (const Origin& o : kOrigins)
        for (const Group& g : kGroups) {
            SCOPED_TRACE(std::string(o.name) + ", " + g.name);
            const fs::path out = vantor::test::outputDir() /
                                 ("tight_curve_" + std::to_string(&o - kOrigins) + std::to_string(&g - kGroups));
            fs::remove_all(out);
            fs::create_directories(out);
            WriteSurface(out / "ok.txt", o, nullptr);
            WriteSurface(out / "uk.txt", o, &g.trough);
            char start[80], width[40];
            std::snprintf(start, sizeof start, "%.3f,%.3f", o.x, o.y);
            std::snprintf(width, sizeof width, "%.0f", g.width);
            const std::string script = std::string("CIVALIGN\nAchse\nNord\n") + start +
                                       "\n0\n0\nL 30, A 20 40, L 30\nCIVSAMPLELINES\nAchse\nQuerprofile\n40 50 60\n" +
                                       width + "\n" + width + "\nCIVSURFACE\nOK\n" + (out / "ok.txt").string() +
                                       "\nCIVSURFACE\nUK\n" + (out / "uk.txt").string() + "\nARXLOAD CIV_VOLUME\n" +
                                       VolumeRun(out);
            const auto outcome = vantor::test::runVantorWithScript(
                std::string("--support ") + VANTOR_SOURCE_DIR + "/ARX/CIV_VOLUME", script, out);
            ASSERT_EQ(outcome.status, 0) << outcome.out;
            EXPECT_EQ(outcome.out.find("dialog driver"), std::string::npos) << outcome.out;

            const auto listing = volume_test::ReadListing(out / "d.vol");
            ASSERT_EQ(listing.count("Abtrag"), 1u) << outcome.out;
            const auto& rows = listing.at("Abtrag");
            for (const double station : kStations) {
                SCOPED_TRACE(station);
                ASSERT_EQ(rows.count(station), 1u);
                // The cut along the line, summed in steps of 0.1 mm: the
                // depth is piecewise linear along it.
                double area = 0.0, moment = 0.0;
                constexpr int kSteps = 500000;
                const double step = 2.0 * g.width / kSteps;
                for (int i = 0; i < kSteps; ++i) {
                    const double s = -g.width + (i + 0.5) * step;
                    double x = 0, y = 0;
                    PointAt(o, station, s, x, y);
                    const double depth = std::max(0.0, Depth(o, g.trough, x));
                    area += depth * step;
                    moment += s * depth * step;
                }
                EXPECT_NEAR(rows.at(station).area, area, 0.002);
                EXPECT_NEAR(rows.at(station).ys, moment / area, 0.005);
            }

            // Every DA54 point lies on the line: at its offset the ground or
            // the formation has its elevation.
            const std::vector<Pair> points = Da54Points(out / "d.054");
            ASSERT_FALSE(points.empty());
            for (const Pair& p : points) {
                double x = 0, y = 0;
                PointAt(o, p.station, p.offset, x, y);
                EXPECT_LT(std::min(std::fabs(p.elevation - Upper(o, x, y)), std::fabs(p.elevation - Lower(o, g.trough, x, y))),
                          0.002)
                    << "station " << p.station << ", offset " << p.offset;
            }
        }
}

} // namespace
