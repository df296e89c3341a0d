// The cross-fall section: required cross falls on straights and in arcs by
// standard, the blocks per baseline with their verdicts, and blocks where
// nothing could be checked.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cross_fall_check.h"

namespace {

taxel Element(int type, double radius, double length)
{
    taxel e;
    e.type = type;
    e.radius = radius;
    e.length = length;
    return e;
}

CheckInput Road(const wchar_t* standard, std::vector<taxel> elements, double speed = 80.0, int category = 0)
{
    CheckInput input;
    input.standard = standard;
    input.category = category;
    input.elements = std::move(elements);
    input.startStation = 1000.0;
    input.designSpeed = speed;
    input.flags = 0x04;
    return input;
}

tcorridor Corridor(const wchar_t* name, std::vector<std::vector<CrossSlopeSample>> baselines)
{
    tcorridor corridor;
    corridor.name = name;
    for (auto& samples : baselines) {
        tbaseline baseline;
        baseline.samples = std::move(samples);
        corridor.baselines.push_back(std::move(baseline));
    }
    return corridor;
}

std::wstring Section(const CheckInput& input, const std::vector<tcorridor>& corridors, CheckReport* out = nullptr)
{
    CheckReport report;
    WriteCrossFallBlocks(input, corridors, report);
    if (out != nullptr)
        *out = report;
    return std::wstring(static_cast<const wchar_t*>(report.text));
}

// Straight 1000-1100, arc of radius -500 to 1200, straight to 1300.
const std::vector<taxel> kStraightArcStraight = {Element(0, 0, 100), Element(1, -500, 100), Element(0, 0, 100)};

TEST(CrossFallCheck, ArcCrossFall)
{
    struct Case {
        const wchar_t* standard;
        int category, roadType;
        double speed, radius, expected;
    } cases[] = {
        {L"DEU", 0, 0, 80, 500, 4.5 + 50 * (4 - 4.5) / 90},  // 4.222 %, interpolated
        {L"DEU", 0, 0, 80, 100, 8},                          // below the first radius
        {L"DEU", 0, 0, 80, 960, 2.5},                        // at the last radius
        {L"DEU", 0, 0, 80, 5000, 2.5},
        {L"DEU", 0, 0, 110, 620, 8},                         // 105 up to 125 share a table
        {L"DEU", 6, 0, 40, 45, 4},
        {L"DEU", 6, 0, 50, 45, 0},
        {L"DEU", 9, 0, 40, 45, 0},
        {L"DEU", 0, 0, 135, 900, 0},
        {L"CH", 0, 0, 80, 650, 6},                           // a step, no interpolation
        {L"CH", 0, 1, 80, 120, 4},
        {L"CH", 0, 3, 80, 1000, 7},
        {L"A", 0, 0, 80, 450, 7 + 50 * (5.5 - 7) / 100},
        {L"A", 0, 0, 140, 900, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ArcCrossFall(c.standard, c.category, c.roadType, c.speed, c.radius), c.expected, 1e-9)
            << c.standard << " " << c.category << " " << c.speed << " " << c.radius;
}

TEST(CrossFallCheck, GoldenBlocks)
{
    const CheckInput input = Road(L"DEU", kStraightArcStraight);
    const std::vector<tcorridor> corridors = {
        Corridor(L"Ortsdurchfahrt", {{{900, 0, 0},           // before the start: no line
                                      {1050, -2.5, -2.5},    // straight before the arc: falls right
                                      {1150, 3.9, -4.222},   // arc: passes within 0.5
                                      {1160, 3.7, -4.222},   // arc: left too flat
                                      {1250, 2.5, -2.5}}}),  // straight after the arc
        Corridor(L"Einzeln", {{{1050, 2.5, -2.5}}}),         // one sample: no block
    };
    CheckReport report;
    EXPECT_EQ(Section(input, corridors, &report),
              L"\n*17684*:\n\n*17664* *17691*=*17692*:\n"
              L"\n*17695*: Ortsdurchfahrt, *17696*: 0+900.000 - 1+250.000\n"
              L"*17681*\n"
              L"1+050.000 *17670*=INF *17693* : *17691*=-2.500%, (*17692*=2.500%)\n"
              L"1+160.000 *17670*=-500.0 *17693* : *17691*=3.700%, (*17692*=4.222%)\n"
              L"\n");
    ASSERT_EQ(report.runs.size(), 3u);
    EXPECT_EQ(report.runs[2], kReportRed);
}

TEST(CrossFallCheck, StraightDirections)
{
    struct Case {
        const char* name;
        std::vector<taxel> elements;
        double station, left, right;
        std::wstring expected;  // empty: passes
    } cases[] = {
        {"no arcs: either way", {Element(0, 0, 300)}, 1100, -2.5, -2.5, L""},
        {"no arcs: too flat", {Element(0, 0, 300)}, 1100, -2.0, -2.5,
         L"1+100.000 *17670*=INF *17693* : *17691*=-2.000%, (*17692*=\u00B12.500%)\n"},
        {"arc before wins", {Element(1, 400, 100), Element(0, 0, 100), Element(1, -400, 100)}, 1150, 2.5, -2.5,
         L"1+150.000 *17670*=INF *17693* : *17691*=2.500%, (*17692*=-2.500%)\n"
         L"1+150.000 *17670*=INF *17694* : *17691*=-2.500%, (*17692*=2.500%)\n"},
        {"left-turning arc after", {Element(0, 0, 100), Element(1, 400, 100)}, 1050, -2.5, 2.5, L""},
    };
    for (const Case& c : cases) {
        const std::wstring text =
            Section(Road(L"DEU", c.elements), {Corridor(L"K", {{{c.station, c.left, c.right}, {c.station + 1000, 0, 0}}})});
        if (c.expected.empty())
            EXPECT_NE(text.find(L"*17666*"), std::wstring::npos) << c.name;
        else
            EXPECT_NE(text.find(L"*17681*\n" + c.expected + L"\n"), std::wstring::npos)
                << c.name << "\n" << std::string(text.begin(), text.end());
    }
}

TEST(CrossFallCheck, SwissStraightAndStepInArc)
{
    CheckInput input = Road(L"CH", {Element(0, 0, 100), Element(1, 650, 100)});
    const std::wstring text = Section(input, {Corridor(L"K", {{{1050, -3.0, 3.0}, {1150, -6.0, 6.4}, {1160, -5.0, 5.6}}})});
    EXPECT_NE(text.find(L"*17681*\n1+160.000 *17670*=650.0 *17693* : *17691*=-5.000%, (*17692*=-6.000%)\n\n"),
              std::wstring::npos)
        << std::string(text.begin(), text.end());
}

TEST(CrossFallCheck, TwoSamplesAtOneStationAreReportedTwice)
{
    const std::wstring text =
        Section(Road(L"DEU", kStraightArcStraight), {Corridor(L"K", {{{1050, 0, 0}, {1050, 0, 0}}})});
    const std::wstring line = L"1+050.000 *17670*=INF *17693* : *17691*=0.000%, (*17692*=2.500%)\n";
    const size_t first = text.find(line);
    ASSERT_NE(first, std::wstring::npos);
    EXPECT_NE(text.find(line, first + 1), std::wstring::npos);
}

TEST(CrossFallCheck, NoHeadingWithoutABaselineOfTwoSamples)
{
    EXPECT_EQ(Section(Road(L"DEU", kStraightArcStraight), {}), L"");
    EXPECT_EQ(Section(Road(L"DEU", kStraightArcStraight), {Corridor(L"K", {{{1050, 0, 0}}, {}})}), L"");
}

// A block whose samples all lay on spirals or in arcs without a table has
// no verdict: its elements are named under the heading of those not checked.
// One whose samples all lie off the alignment says it was not checked.
TEST(CrossFallCheck, BlockWithNothingCheckedNamesItsElements)
{
    CheckInput austrian = Road(L"A", {Element(2, 400, 50), Element(1, 400, 100)}, 140.0);
    const std::wstring text = Section(austrian, {Corridor(L"K", {{{900, 0, 0}, {1020, 0, 0}, {1100, 0, 0}}})});
    EXPECT_EQ(text, L"\n*17684*:\n\n*17664* *17691*=*17692*:\n\n*17695*: K, *17696*: 0+900.000 - 1+100.000\n"
                    L"*17717*\n"
                    L" 0    *19503*              *17667*=1+020.000\n"
                    L" 1    *19502*              *17667*=1+100.000 *17670*=400.0\n\n");
    CheckReport report;
    Section(austrian, {Corridor(L"K", {{{900, 0, 0}, {950, 0, 0}}})}, &report);
    EXPECT_NE(std::wstring(static_cast<const wchar_t*>(report.text)).find(L"0+950.000\n*17665*.\n\n"),
              std::wstring::npos);
    EXPECT_TRUE(report.runs.empty());
    // The same speed still checks straights.
    austrian.elements = {Element(0, 0, 100), Element(1, 400, 100)};
    EXPECT_NE(Section(austrian, {Corridor(L"K", {{{1050, 0, 0}, {1100, 0, 0}}})}).find(L"*17681*"), std::wstring::npos);
}

}  // namespace

namespace {

// Straight, right-hand arc of radius 400, straight: the straights fall to the
// right as the arc asks, the arc's pavement falls 5 % outward (to the left).
const std::vector<taxel> kStraightArc400Straight = {Element(0, 0, 100), Element(1, -400, 100), Element(0, 0, 100)};
const std::vector<CrossSlopeSample> kOutwardInTheArc = {
    {1050, 2.5, -2.5}, {1120, -5.0, 5.0}, {1180, -5.0, 5.0}, {1250, 2.5, -2.5}};

// Where no table gives the arc's superelevation the arc is named as not
// checked, and the block never says that every element conforms.
TEST(CrossFallCheck, ArcsNoTableCoversAreNamedNotChecked)
{
    const std::wstring notChecked = L"*17717*\n 1    *19502*              *17667*=1+120.000 - 1+180.000 *17670*=-400.0\n";
    struct Case {
        const char* category;
        int position;
        double speed;
        std::wstring verdict;
    } cases[] = {
        {"A II", 1, 80,
         L"*17681*\n1+120.000 *17670*=-400.0 *17693* : *17691*=-5.000%, (*17692*=4.917%)\n"
         L"1+120.000 *17670*=-400.0 *17694* : *17691*=5.000%, (*17692*=-4.917%)\n"
         L"1+180.000 *17670*=-400.0 *17693* : *17691*=-5.000%, (*17692*=4.917%)\n"
         L"1+180.000 *17670*=-400.0 *17694* : *17691*=5.000%, (*17692*=-4.917%)\n\n"},
        {"B I", 5, 80, L"*17716*\n" + notChecked + L"\n"},
        {"B II", 6, 70, L"*17716*\n" + notChecked + L"\n"},
        {"B IV", 8, 50, L"*17716*\n" + notChecked + L"\n"},
        {"C III", 10, 50, L"*17716*\n" + notChecked + L"\n"},
    };
    for (const Case& c : cases) {
        CheckReport report;
        const std::wstring text =
            Section(Road(L"DEU", kStraightArc400Straight, c.speed, c.position), {Corridor(L"K", {kOutwardInTheArc})},
                    &report);
        EXPECT_EQ(text, L"\n*17684*:\n\n*17664* *17691*=*17692*:\n\n*17695*: K, *17696*: 1+050.000 - 1+250.000\n" +
                            c.verdict)
            << c.category << "\n" << std::string(text.begin(), text.end());
        EXPECT_EQ(text.find(L"*17666*"), std::wstring::npos) << c.category;
        ASSERT_EQ(report.runs.size(), 3u) << c.category;
        EXPECT_EQ(report.runs[2], c.position == 1 ? kReportRed : kReportGreen) << c.category;
    }
}

// Violations and elements not checked in one block: the red verdict, then the
// elements not checked under their own heading, outside the red run, so that
// no export reads them as violations; spirals are named too.
TEST(CrossFallCheck, ElementsNotCheckedStandApartFromTheViolations)
{
    const CheckInput input =
        Road(L"DEU", {Element(0, 0, 100), Element(2, -400, 50), Element(1, -400, 100)}, 80, 5);
    CheckReport report;
    const std::wstring text = Section(
        input, {Corridor(L"K", {{{1050, -2.5, -2.5}, {1110, 0, 0}, {1140, 0, 0}, {1200, -5.0, 5.0}}})}, &report);
    const std::wstring violations = L"*17681*\n1+050.000 *17670*=INF *17693* : *17691*=-2.500%, (*17692*=2.500%)\n";
    EXPECT_NE(text.find(violations + L"*17717*\n"
                                     L" 1    *19503*              *17667*=1+110.000 - 1+140.000\n"
                                     L" 2    *19502*              *17667*=1+200.000 *17670*=-400.0\n\n"),
              std::wstring::npos)
        << std::string(text.begin(), text.end());
    ASSERT_EQ(report.runs.size(), 3u);
    EXPECT_EQ(report.runs[2], kReportRed);
    const CString red =
        report.text.Mid(static_cast<int>(report.runs[0]), static_cast<int>(report.runs[1] - report.runs[0]));
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(red)), violations);
}

// A cross slope whose difference from the required one equals the tolerance
// as printed passes; one 0.001 beyond it is listed.
TEST(CrossFallCheck, DifferenceEqualToTheTolerancePasses)
{
    struct Case {
        double station, left, right;
        bool listed;
    } cases[] = {
        {1050, 2.4, -2.6, false},     // straight: 0.1 off either way
        {1050, 2.399, -2.5, true},
        {1050, 2.5, -2.601, true},
        {1150, 3.722, -4.722, false},  // arc of -500: 4.222 required, 0.5 off
        {1150, 3.721, -4.222, true},
    };
    for (const Case& c : cases) {
        const std::wstring text = Section(Road(L"DEU", kStraightArcStraight),
                                          {Corridor(L"K", {{{c.station, c.left, c.right}, {2000, 0, 0}}})});
        EXPECT_EQ(text.find(L"*17681*") != std::wstring::npos, c.listed) << c.station << " " << c.left << " " << c.right;
    }
}

// A level side measured as -0 shows as 0.000%.
TEST(CrossFallCheck, LevelSideHasNoSign)
{
    const std::wstring text =
        Section(Road(L"DEU", kStraightArcStraight), {Corridor(L"K", {{{1050, 2.5, -0.0}, {1060, 2.5, -1e-12}}})});
    EXPECT_NE(text.find(L"1+050.000 *17670*=INF *17694* : *17691*=0.000%, (*17692*=-2.500%)\n"
                        L"1+060.000 *17670*=INF *17694* : *17691*=0.000%, (*17692*=-2.500%)\n"),
              std::wstring::npos)
        << std::string(text.begin(), text.end());
    EXPECT_EQ(text.find(L"-0.000"), std::wstring::npos);
}

}  // namespace
