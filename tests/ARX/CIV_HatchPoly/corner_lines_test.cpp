#include <gtest/gtest.h>

#include <cmath>

#include "hatch_fixture.h"

using namespace hatch_test;

namespace {

class CornerLines : public HatchDrawingTest {
protected:
    void SetUp() override
    {
        HatchDrawingTest::SetUp();
        hatch.m_perpendicularLines = 1;
    }
};

TEST_F(CornerLines, WedgeOfACornerTurningAwayIsFilledUpToTheCornerLine)
{
    // The upper edge turns up, away from the hatch below it.
    Edges({{0, 10}, {10, 10}, {10, 20}}, {{0, 0}, {20, 0}, {20, 20}});
    EXPECT_EQ(hatch.createHatchPoly(), 0);
    // The corner line is two normal spacings long: the second half of the
    // wedge starts at its end, where a line would have no length, and the
    // lines go on long and short as along the upper edge. The station on the
    // vertex has no length either and is not drawn.
    ExpectLines(Lines(), {
                             {10, 10, 20, 0},  // the corner line, drawn first
                             {0, 10, 0, 0},
                             {2, 10, 2, 5},
                             {4, 10, 4, 0},
                             {6, 10, 6, 5},
                             {8, 10, 8, 0},
                             // Wedge: parallel to the incoming normal, then to the outgoing one.
                             {12, 8, 12, 0},
                             {14, 6, 14, 5},
                             {16, 4, 16, 0},
                             {16, 4, 20, 4},
                             {14, 6, 15, 6},
                             {12, 8, 20, 8},
                             {10, 10, 15, 10},
                             {10, 12, 20, 12},
                             {10, 14, 15, 14},
                             {10, 16, 20, 16},
                             {10, 18, 15, 18},
                             {10, 20, 20, 20},
                         });
}

TEST_F(CornerLines, NormalsConvergingAtACornerEndOnTheCornerLine)
{
    // The lower edge turns up, toward the hatch above it.
    Edges({{0, 0}, {20, 0}, {20, 20}}, {{0, 10}, {30, 40}});
    EXPECT_EQ(hatch.createHatchPoly(), 0);
    ExpectLines(Lines(), {
                             {20, 0, 5, 15},  // the corner line
                             {0, 0, 0, 10},
                             {2, 0, 2, 6},
                             {4, 0, 4, 14},
                             {6, 0, 6, 7.5},  // short: level with the corner line's middle
                             {8, 0, 8, 12},   // long: on the corner line
                             {10, 0, 10, 7.5},
                             {12, 0, 12, 8},
                             {14, 0, 14, 6},  // the corner line comes before the short level
                             {16, 0, 16, 4},
                             {18, 0, 18, 2},
                             // Normals left of the second stretch below y 10 meet no edge.
                             {20, 10, 12.5, 10},
                             {20, 12, 8, 12},
                             {20, 14, 12.5, 14},
                             {20, 16, 6, 16},
                             {20, 18, 14, 18},
                             {20, 20, 10, 20},
                         });
}

TEST_F(CornerLines, CrossingCornerLinesEndAtTheCrossingAndGoOnToTheOppositeEdge)
{
    Edges({{0, 4}, {10, 0}, {11, 0}, {21, 4}}, {{0, 10}, {21, 10}});
    EXPECT_EQ(hatch.createHatchPoly(), 0);
    const auto lines = Lines();
    ASSERT_GE(lines.size(), 3u);
    // The crossing lies midway between the two corners.
    const double crossingY = 0.5 * (1.0 + std::sqrt(1.0 + 0.16)) / 0.4;
    ExpectLines({lines.front()}, {{11, 0, 10.5, crossingY}});
    // One continuation per record: two lines over each other, added last.
    ExpectLines({lines[lines.size() - 2], lines.back()}, {{10.5, crossingY, 10.5, 10}, {10.5, crossingY, 10.5, 10}});
    // No slope line crosses the corner line or its continuation.
    for (size_t i = 1; i + 2 < lines.size(); ++i)
        EXPECT_FALSE(lines[i].x0 < 10.5 && lines[i].x1 > 10.5 + 1e-9) << "line " << i;
}

}  // namespace
