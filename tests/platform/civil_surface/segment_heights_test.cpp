#include "civil_tin/segment_heights.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace vantor::civil::tin {
namespace {

// Every segment scanned: along the first that passes through the point,
// else the nearest. The index must answer the same wherever it looks.
double byScan(const std::vector<Polyline>& lines, double x, double y)
{
    double best = std::numeric_limits<double>::infinity(), z = 0.0;
    for (const Polyline& line : lines)
        for (std::size_t i = 1; i < line.size(); ++i) {
            const Point3 &a = line[i - 1], &b = line[i];
            const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
            const double t = len2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
            const double d = std::pow(a.x + t * dx - x, 2) + std::pow(a.y + t * dy - y, 2);
            if (d <= 1e-18)
                return a.z + t * (b.z - a.z);
            if (d < best) {
                best = d;
                z = a.z + t * (b.z - a.z);
            }
        }
    return z;
}

// Short grid-like edges, long slanted breaklines that cross them, a
// repeated vertex and one line far off, near the origin and at survey
// coordinates; asked at vertices, along segments, at crossings, beside the
// lines and outside everything.
TEST(SegmentHeights, AnswerAsAScanOfEverySegment)
{
    for (const double east : {0.0, 2500100.0, 32500100.0}) {
        SCOPED_TRACE(east);
        const double north = east == 0.0 ? 0.0 : 5600200.0;
        std::mt19937_64 random(7);
        std::uniform_real_distribution<double> u(0.0, 1.0);
        std::vector<Polyline> lines;
        for (int k = 0; k < 12; ++k) {  // long, slanted, with heights of their own
            Polyline line;
            for (int i = 0; i <= 6; ++i)
                line.push_back({east + i * 40.0 + k, north + k * 9.0 + i * (k % 3 - 1) * 7.3, 100.0 + k + i});
            lines.push_back(line);
        }
        for (int r = 0; r < 30; ++r)  // short edges of a surface, crossed by the above
            for (int c = 0; c < 30; ++c)
                lines.push_back({{east + c * 8.0, north + r * 4.0, 50.0 + r}, {east + c * 8.0 + 8.0, north + r * 4.0 + 4.0, 51.0 + r}});
        lines.push_back({{east + 3, north + 3, 7}, {east + 3, north + 3, 8}, {east + 9, north + 5, 9}});
        lines.push_back({{east + 5000, north - 4000, 1}, {east + 5100, north - 4100, 2}});
        const SegmentHeights heights(lines);

        std::vector<std::pair<double, double>> asked;
        for (const Polyline& line : lines)
            for (std::size_t i = 1; i < line.size(); ++i) {
                const Point3 &a = line[i - 1], &b = line[i];
                for (const double t : {0.0, 0.25, 0.5, 1.0})
                    asked.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
                asked.push_back({(a.x + b.x) / 2 + 0.3, (a.y + b.y) / 2 - 0.2});
            }
        for (int i = 0; i < 500; ++i)
            asked.push_back({east - 50 + u(random) * 400, north - 50 + u(random) * 250});
        asked.push_back({east + 1e5, north - 1e5});
        for (const auto& [x, y] : asked)
            ASSERT_EQ(heights.at(x, y), byScan(lines, x, y)) << x - east << ", " << y - north;
    }
}

TEST(SegmentHeights, NoSegmentsGiveZero)
{
    const std::vector<Polyline> none, single{{{1, 2, 3}}};
    EXPECT_EQ(SegmentHeights(none).at(1, 2), 0.0);
    EXPECT_EQ(SegmentHeights(single).at(1, 2), 0.0);
}

} // namespace
} // namespace vantor::civil::tin
