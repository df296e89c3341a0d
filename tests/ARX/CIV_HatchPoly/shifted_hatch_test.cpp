// Slope hatching built near the origin and at national-grid coordinates draws
// the same lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hatch_fixture.h"
#include "shifted_runs.h"

using namespace hatch_test;

namespace {

class ShiftedHatch : public HatchDrawingTest {};

std::vector<Vx> Moved(const std::vector<Vx>& vertices, const AcGeVector3d& shift)
{
    std::vector<Vx> out;
    for (const Vx& v : vertices)
        out.push_back({v.x + shift.x, v.y + shift.y, v.bulge});
    return out;
}

TEST_F(ShiftedHatch, EveryLayoutDrawsTheSameLinesAtSurveyCoordinates)
{
    struct Case {
        std::string name;
        std::vector<Vx> upper, lower;
        int perpendicular = 0;
        int bisectors = 1;
        bool closed = false;
    };
    const std::vector<Case> cases = {
        {"parallel", {{0, 10}, {10, 10}}, {{0, 0}, {10, 0}}},
        {"parallel, perpendicular", {{0, 10}, {10, 10}}, {{0, 0}, {10, 0}}, 1},
        {"shorter lower edge", {{0, 10}, {10, 10}}, {{0, 0}, {5, 0}}},
        {"corner turning away", {{0, 10}, {10, 10}, {10, 20}}, {{0, 0}, {20, 0}, {20, 20}}, 1},
        {"corner turning away, no bisectors", {{0, 10}, {10, 10}, {10, 20}}, {{0, 0}, {20, 0}, {20, 20}}, 1, 0},
        {"corner turning toward", {{0, 0}, {20, 0}, {20, 20}}, {{0, 10}, {30, 40}}, 1},
        {"crossing corner lines", {{0, 4}, {10, 0}, {11, 0}, {21, 4}}, {{0, 10}, {21, 10}}, 1},
        {"oblique bent edges", {{3.3, 17.1}, {14.2, 19.4}, {27.5, 15.8}}, {{1.1, 4.2}, {15.7, 6.9}, {29.4, 1.3}}},
        {"arc edges", {{0, 10, 0.2}, {20, 10}}, {{0, 0, 0.1}, {20, 0}}, 1},
        {"ring of two closed edges", {{0, 0}, {30, 0}, {30, 30}, {0, 30}},
         {{8, 8}, {22, 8}, {22, 22}, {8, 22}}, 1, 1, true},
    };
    vantor::test::ExpectTableSameWhenShifted<Case>(
        cases, [](const Case& c) { return c.name; },
        [&](const Case& c, const AcGeVector3d& shift) {
            hatch.m_perpendicularLines = c.perpendicular;
            hatch.m_considerAngleBisectors = c.bisectors;
            Edges(Moved(c.upper, shift), Moved(c.lower, shift), c.closed);
            vantor::test::ShiftedResult out;
            const size_t stored = records.size();
            out.code = hatch.createHatchPoly();
            for (const LineEnds& l : Lines()) {
                out.add(AcGePoint3d(l.x0, l.y0, 0));
                out.add(AcGePoint3d(l.x1, l.y1, 0));
            }
            out.counts.push_back(static_cast<int>(Created().size()));
            out.counts.push_back(static_cast<int>(records.size() - stored));
            return out;
        });
}

}  // namespace
