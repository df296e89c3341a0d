/*
 * Checks the offset that LaneEdgeOffset returns for a lane edge at a station: the summed lane
 * widths plus a widening that passes from one breakpoint to the next. The tests build their own
 * lanes, breakpoints and alignment elements, set a standard where the shape of the transition
 * matters, and compare with worked numbers. RightEdge reduces the problem to one right lane 3.5
 * wide, so whatever exceeds 3.5 there is the widening. Breakpoints are added in the order in which
 * the alignment passes them, also where stations fall.
 */
#include <gtest/gtest.h>

#include "lane_offset.h"
#include "lanes_test_support.h"

namespace {

using namespace lanes_test;

// Stands in a breakpoint's list for a lane without a value at that station; it is skipped, not
// read as zero.
constexpr double S = kNoBreakpoint;

double RightEdge(double station, const Widenings& w, const Alignment& elements, double direction = 1.0)
{
    const LaneSet right = Right({{3.5, 1}});
    return LaneEdgeOffset(station, 1, right.get(), w.get(), 0.0, direction, elements.get());
}

TEST(LaneEdgeOffset, TransitionsBetweenTwoBreakpointsPerStandard)
{
    const Alignment tangent{Line(300)};
    Widenings rising;
    // Add takes the station, the values of the left lanes, then those of the right. Here the right
    // value goes from 0 to 1.0 over 40 m, so the offset runs from 3.5 to 4.5.
    rising.Add(100, {0}, {0});
    rising.Add(140, {0}, {1.0});
    Widenings falling;
    falling.Add(100, {0}, {1.0});
    falling.Add(140, {0}, {0});
    struct Case {
        const wchar_t* standard;
        const Widenings* widenings;
        double station;
        double offset;
    };
    // At 110, t = 10 / 40 = 0.25: the quartic gives 4 / 64 - 3 / 256 = 0.051, the half cosine (1 -
    // cos 45 degrees) / 2 = 0.146. Codes are matched with their case: deu is unknown here, while
    // DEU has rules of its own in a later test.
    const Case cases[] = {
        // Quartic 4t^3 - 3t^4, mirrored for a decrease.
        {L"SLO", &rising, 110, 3.551},
        {L"ENG", &rising, 130, 4.238},
        {L"SCG", &falling, 130, 3.551},
        // Rounded ramp with 12.5 m roundings (D = 40, M = 27.5).
        {L"HRV", &rising, 105, 3.536},
        {L"HRV", &rising, 120, 4.0},
        {L"HRV", &rising, 135, 4.464},
        {L"HRV", &falling, 105, 4.464},
        // Linear.
        {L"HUN", &rising, 110, 3.75},
        {L"RU", &rising, 110, 3.75},
        {L"A", &rising, 130, 4.25},
        {L"POL", &falling, 110, 4.25},
        {L"CZ", &rising, 120, 4.0},
        // Half cosine, mirrored for a decrease.
        {L"CH", &rising, 110, 3.646},
        {L"CH", &falling, 130, 3.646},
        // Unknown code: plain width between the breakpoints, values at and beyond them.
        {L"deu", &rising, 110, 3.5},
        {L"deu", &rising, 140, 4.5},
        {L"deu", &rising, 150, 4.5},
        {L"deu", &rising, 90, 3.5},
        // Before the first and after the last breakpoint under every standard.
        {L"SLO", &rising, 50, 3.5},
        {L"CH", &rising, 200, 4.5},
    };
    for (const Case& c : cases) {
        const StandardScope standard(c.standard);
        EXPECT_DOUBLE_EQ(RightEdge(c.station, *c.widenings, tangent), c.offset)
            << CString(c.standard).GetString() << " at " << c.station;
    }
}

TEST(LaneEdgeOffset, CroatianRoundingsShrinkOnShortTransitions)
{
    // Two full 12.5 m roundings need 25 m. At 24 m each falls to a third, 8 m, which leaves M = 24
    // - 8 = 16.
    const StandardScope standard(L"HRV");
    const Alignment tangent{Line(300)};
    Widenings apart24;
    apart24.Add(100, {0}, {0});
    apart24.Add(124, {0}, {1.0});
    EXPECT_DOUBLE_EQ(RightEdge(105, apart24, tangent), 3.598);  // 8 m roundings: 25 / 256
    Widenings apart25;
    apart25.Add(100, {0}, {0});
    apart25.Add(125, {0}, {1.0});
    EXPECT_DOUBLE_EQ(RightEdge(112.5, apart25, tangent), 4.0);  // two roundings meet, no ramp
}

TEST(LaneEdgeOffset, GermanRoundingsFollowTheElements)
{
    const StandardScope standard(L"DEU");
    {
        // Both breakpoints inside one 60 m spiral, widening 2.5: 60 / 2.5 >= 20, linear.
        const Alignment alignment{Line(100), EntrySpiral(100, 60), Arc(100, 100)};
        Widenings w;
        w.Add(110, {0}, {0});
        w.Add(150, {0}, {2.5});
        EXPECT_DOUBLE_EQ(RightEdge(120, w, alignment), 4.125);
    }
    {
        // Tangent to arc: 15 m roundings (D = 40, M = 25).
        const Alignment alignment{Line(100), Arc(100, 100)};
        Widenings w;
        w.Add(80, {0}, {0});
        w.Add(120, {0}, {1.0});
        // At 5 m the rounding gives 25 / (2 * 25 * 15) = 0.033; 2 m before the end it counts back
        // from the full value, 1 - 4 / 750 = 0.995.
        EXPECT_DOUBLE_EQ(RightEdge(85, w, alignment), 3.533);
        EXPECT_DOUBLE_EQ(RightEdge(100, w, alignment), 4.0);
        EXPECT_DOUBLE_EQ(RightEdge(118, w, alignment), 4.495);
    }
    {
        // Spiral to arc: a = 7.5 in the spiral, b = 2 * 10 m into the arc (at most the spiral's 60).
        const Alignment alignment{Line(100), EntrySpiral(100, 60), Arc(100, 100)};
        Widenings w;
        w.Add(130, {0}, {0});
        w.Add(170, {0}, {4.0});
        // D = 40, M = 40 - 3.75 - 10 = 26.25; at 5 m: 4 * 25 / (2 * 26.25 * 7.5) = 0.254.
        EXPECT_DOUBLE_EQ(RightEdge(135, w, alignment), 3.754);
    }
}

TEST(LaneEdgeOffset, JumpsAndBreakpointsWithoutValue)
{
    const StandardScope standard(L"HUN");
    const Alignment tangent{Line(300)};
    Widenings jump;
    jump.Add(100, {0}, {0});
    jump.Add(100, {0}, {1.0});
    jump.Add(140, {0}, {1.0});
    EXPECT_DOUBLE_EQ(RightEdge(100, jump, tangent), 3.5);      // the first record of the station
    EXPECT_DOUBLE_EQ(RightEdge(100.0001, jump, tangent), 4.5);  // after the jump
    Widenings gap;
    gap.Add(100, {0}, {0});
    gap.Add(120, {0}, {S});
    gap.Add(140, {0}, {1.0});
    // The record without a value at 120 is bridged: the line runs from 100 to 140, so 110 gets a
    // quarter and 120 a half.
    EXPECT_DOUBLE_EQ(RightEdge(110, gap, tangent), 3.75);
    EXPECT_DOUBLE_EQ(RightEdge(120, gap, tangent), 4.0);
    Widenings openAtStart;
    openAtStart.Add(100, {0}, {S});
    openAtStart.Add(140, {0}, {1.0});
    EXPECT_DOUBLE_EQ(RightEdge(50, openAtStart, tangent), 4.5);
    EXPECT_DOUBLE_EQ(RightEdge(120, openAtStart, tangent), 4.5);
}

TEST(LaneEdgeOffset, SumsTheLanesOutToTheOneAsked)
{
    const StandardScope standard(L"HUN");
    const Alignment tangent{Line(300)};
    const LaneSet left = Left({{3.5, 1}, {3.0, 1}});
    Widenings w;
    w.Add(100, {0.2, 0.3}, {});
    w.Add(140, {0.2, 0.3}, {});
    // Negative numbers count outwards on the left, so lane -2 adds both lanes and both widenings:
    // 3.5 + 3.0 + 0.2 + 0.3 = 7.0.
    EXPECT_DOUBLE_EQ(LaneEdgeOffset(120, -2, left.get(), w.get(), 0, 1, tangent.get()), 7.0);
    EXPECT_DOUBLE_EQ(LaneEdgeOffset(120, -1, left.get(), w.get(), 0, 1, tangent.get()), 3.7);
    EXPECT_DOUBLE_EQ(LaneEdgeOffset(120, 0, left.get(), w.get(), 0, 1, tangent.get()), 0.0);
    const Widenings none;
    EXPECT_DOUBLE_EQ(LaneEdgeOffset(120, -2, left.get(), none.get(), 0, 1, tangent.get()), 6.5);
}

TEST(LaneEdgeOffset, RoundedHalfUpToTheMillimetre)
{
    const Alignment tangent{Line(300)};
    const Widenings none;
    const struct {
        double width;
        double offset;
    } cases[] = {{3.4996, 3.5}, {3.4994, 3.499}, {2.75, 2.75}};
    for (const auto& c : cases) {
        const LaneSet right = Right({{c.width, 1}});
        EXPECT_DOUBLE_EQ(LaneEdgeOffset(0, 1, right.get(), none.get(), 0, 1, tangent.get()), c.offset)
            << c.width;
    }
}

TEST(LaneEdgeOffset, StationsFallingAlongTheAlignment)
{
    const StandardScope standard(L"HUN");
    const Alignment tangent{Line(300)};
    Widenings w;
    w.Add(140, {0}, {0});
    w.Add(100, {0}, {1.0});
    // With direction -1 the way covered is 140 - 130 = 10 of 40 m, a quarter. Station 150
    // therefore lies before the first breakpoint and 90 after the last.
    EXPECT_DOUBLE_EQ(RightEdge(130, w, tangent, -1.0), 3.75);
    EXPECT_DOUBLE_EQ(RightEdge(150, w, tangent, -1.0), 3.5);
    EXPECT_DOUBLE_EQ(RightEdge(90, w, tangent, -1.0), 4.5);
}

}  // namespace
