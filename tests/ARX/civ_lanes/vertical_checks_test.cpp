// The vertical section: grades, the minimum grade inside superelevation
// transitions, tangent lengths and vertical radii, with their verdicts and
// colours; the superelevation stations read from the drawing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acad/hostsession.h"
#include "civil/db_alignment.h"
#include "civil_connection.h"
#include "lane_drawing_fixture.h"
#include "lane_table.h"
#include "vertical_checks.h"

namespace {

// A radius of 0, the default, stands for a point without a vertical curve.
tvert Point(double station, double elevation, double radius = 0.0)
{
    tvert p;
    p.x = station;
    p.y = elevation;
    p.verticalRadius = radius;
    return p;
}

// Gives an input with which every check of the section is made, provided the points include an
// inner one. Tests change single fields from here: bit 0x02 of the flags switches the section on,
// and category 0 of DEU requires a tangent length equal to the design speed, here 100.
CheckInput Profile(std::vector<tvert> points)
{
    CheckInput input;
    input.standard = L"DEU";
    input.flags = 0x02;
    input.points = std::move(points);
    input.category = 0;
    input.designSpeed = 100.0;
    input.Smax = 3.5;
    input.Smin = 0.5;
    input.Rminconv = 4000.0;
    input.Rminconc = 4000.0;
    return input;
}

// Runs the section and returns its text. The superelevations are passed as a function that the
// checks call when they need them; calls, if given, counts how often that happens, and out
// receives the whole report with its colour runs.
std::wstring Section(const CheckInput& input, std::vector<SuperelevationPoint> superelevations = {},
                     CheckReport* out = nullptr, int* calls = nullptr)
{
    CheckReport report;
    WriteVerticalChecks(
        input,
        [&] {
            if (calls != nullptr)
                ++*calls;
            return superelevations;
        },
        report);
    if (out != nullptr)
        *out = report;
    return std::wstring(static_cast<const wchar_t*>(report.text));
}

std::vector<std::wstring> Runs(const CheckReport& report)
{
    std::vector<std::wstring> parts;
    // The runs are a flat list of threes: start, end and colour. The end is exclusive, so the
    // length is end minus start. The result reads colour, colon, text, and the loop condition
    // passes over an incomplete group at the end.
    for (size_t i = 0; i + 2 < report.runs.size(); i += 3)
        parts.push_back(std::to_wstring(report.runs[i + 2]) + L":" +
                        std::wstring(static_cast<const wchar_t*>(report.text.Mid(
                            static_cast<int>(report.runs[i]), static_cast<int>(report.runs[i + 1] - report.runs[i])))));
    return parts;
}

// A crest of radius 3000 and a sag of radius 5000; tangent lengths 105 and
// 81.25. The last transition spans the whole straight grade after the sag.
const std::vector<tvert> kCrestAndSag = {Point(1000, 100), Point(1200, 108, 3000), Point(1500, 99, 5000),
                                         Point(1700, 99.5)};
// The first slope changes sign from 1340 to 1360 and back from 1550 to 1750; the second stays at
// -2.5 and gives no transition. The first interval lies on the grade of -3 %, the second on the
// one of 0.25 %.
const std::vector<SuperelevationPoint> kTransitions = {
    {1340, -2.5, -2.5}, {1360, 2.5, -2.5}, {1550, 2.5, -2.5}, {1750, -2.5, -2.5}};

TEST(VerticalChecks, CrestSagAndTransitionsGolden)
{
    CheckReport report;
    // The grades are 8/200 = 4 %, -9/300 = -3 % and 0.5/200 = 0.25 %. Against a maximum of 3.5
    // only the first fails, as the size counts and not the sign; against the minimum of 0.5 only
    // the last fails. The tangent lengths are 3000 * 0.07 / 2 = 105, which passes 100, and 5000 *
    // 0.0325 / 2 = 81.25, which does not. The crest radius 3000 is below 4000, the sag radius 5000
    // above it.
    EXPECT_EQ(Section(Profile(kCrestAndSag), kTransitions, &report),
              L"\n*17683*:\n\n"
              L"*17664* *17685*<=*17686* (*17708*), *17686*=3.5%:\n"
              L"*17681*\n[0] 1+000.000 - [1] 1+200.000: *17685*=4.000%.\n\n"
              L"*17664* *17685*>=Smin (*17708*), *17709*=0.5%:\n"
              L"*17681*\n1+550.000 - 1+750.000: *17685*=0.250%.\n\n"
              L"*17664* *17701*>=*17702* (*17708*), *17702*=100.0:\n"
              L"*17681*\n[2] 1+500.000: *17701*=81.250.\n\n"
              L"*17664* *17687*>=*17688* (*17707*), *17688*=4000.0:\n"
              L"*17681*\n[1] 1+200.000: *17687*=3000.000.\n\n"
              L"*17664* *17689*>=*17690* (*17706*), *17690*=4000.0:\n"
              L"*17666*\n\n");
    const std::vector<std::wstring> runs = Runs(report);
    // Ten runs for five checks: the first marks a limit in colour 1, the second the failures under
    // it in colour 2, and the last a passed check in colour 4.
    ASSERT_EQ(runs.size(), 10u);
    EXPECT_EQ(runs[0], L"1:*17686*=3.5%");
    EXPECT_EQ(runs[1], L"2:*17681*\n[0] 1+000.000 - [1] 1+200.000: *17685*=4.000%.\n");
    EXPECT_EQ(runs[9], L"4:*17666*");
}

TEST(VerticalChecks, LimitsEqualToTheValuesPass)
{
    CheckInput input = Profile(kCrestAndSag);
    // Each limit is set to the value that comes nearest to failing it: grades of 4 % and 0.25 %,
    // the tangent length 81.25 and the crest radius 3000. The sag limit stays at 4000, below its
    // radius of 5000. One strict comparison in place of an inclusive one would bring the failure
    // text back.
    input.Smax = 4.0;
    input.Smin = 0.25;
    input.designSpeed = 81.25;
    input.Rminconv = 3000.0;
    const std::wstring text = Section(input, kTransitions);
    EXPECT_EQ(text.find(L"*17681*"), std::wstring::npos) << text;
}

TEST(VerticalChecks, DownhillGradeKeepsItsSign)
{
    // -29/400 is -7.25 %. The size is held against the limit of 7, so the downhill grade fails,
    // while the text keeps the minus.
    CheckInput input = Profile({Point(0, 100), Point(400, 71)});
    input.Smax = 7.0;
    EXPECT_NE(Section(input).find(L"[0] 0+000.000 - [1] 0+400.000: *17685*=-7.250%.\n"), std::wstring::npos);
}

TEST(VerticalChecks, ChecksNotMade)
{
    const std::wstring notMadeTangent = L"*17664* *17701*>=*17702* (*17708*), *17702* *17665*.\n\n";
    const std::wstring notMadeCrest = L"*17664* *17687*>=*17688* (*17707*), *17688* *17665*.\n\n";
    const std::wstring notMadeMinGrade = L"*17664* *17685*>=*17709* (*17708*), *17709* *17665*.\n\n";
    struct Case {
        const char* name;
        CheckInput input;
        std::wstring expected;
        bool present;
    };
    // A check without a usable limit or without points to work on still writes its heading, with
    // *17665* in place of the limit. Standard A and category 12 both give a minimum tangent length
    // of 0, two points leave no inner point for a crest, and Smin 0 leaves no minimum grade.
    CheckInput austrian = Profile(kCrestAndSag);
    austrian.standard = L"A";
    CheckInput twoPoints = Profile({Point(0, 100), Point(100, 101)});
    CheckInput noSmin = Profile(kCrestAndSag);
    noSmin.Smin = 0.0;
    CheckInput categoryD = Profile(kCrestAndSag);
    categoryD.category = 12;
    const Case cases[] = {
        {"other standard", austrian, notMadeTangent, true},
        {"German D category", categoryD, notMadeTangent, true},
        {"two points", twoPoints, notMadeCrest, true},
        {"two points still check grades", twoPoints, L"*17686*=3.5%:\n*17666*\n", true},
        {"empty Smin", noSmin, notMadeMinGrade, true},
    };
    for (const Case& c : cases) {
        const std::wstring text = Section(c.input, kTransitions);
        EXPECT_EQ(text.find(c.expected) != std::wstring::npos, c.present) << c.name << "\n" << std::string(text.begin(), text.end());
    }
    int calls = 0;
    Section(noSmin, kTransitions, nullptr, &calls);
    EXPECT_EQ(calls, 0) << "the library is not asked for a check not made";
}

TEST(VerticalChecks, NothingWithoutProfileOrFlag)
{
    EXPECT_EQ(Section(Profile({})), L"");
    CheckInput off = Profile(kCrestAndSag);
    // 0x05 sets the bits on either side of 0x02 but not 0x02 itself, so other flags alone must not
    // produce the section.
    off.flags = 0x05;
    EXPECT_EQ(Section(off), L"");
}

TEST(VerticalChecks, PointWithoutCurveIsCheckedWithRadiusZero)
{
    // The grades are 1 % and then 0 %, which makes point 1 a crest. Without a curve its tangent
    // length and radius are both 0, and both are reported as failures instead of being passed
    // over.
    CheckInput input = Profile({Point(0, 100), Point(100, 101), Point(200, 101)});
    const std::wstring text = Section(input);
    EXPECT_NE(text.find(L"[1] 0+100.000: *17701*=0.000.\n"), std::wstring::npos);
    EXPECT_NE(text.find(L"[1] 0+100.000: *17687*=0.000.\n"), std::wstring::npos);
    // Equal grades in and out count as a sag.
    input.points = {Point(0, 100), Point(100, 101), Point(200, 102)};
    EXPECT_NE(Section(input).find(L"[1] 0+100.000: *17689*=0.000.\n"), std::wstring::npos);
}

// Two points at one station gave a division by zero; the segment now says
// its grade is undefined and the other checks step over it.
TEST(VerticalChecks, TwoPointsAtOneStationGiveAnUndefinedGrade)
{
    CheckInput input = Profile({Point(0, 100), Point(100, 101, 5000), Point(100, 102, 5000), Point(200, 102)});
    // Both slopes change sign between 50 and 150, so the transition covers station 100 and the
    // minimum grade check meets the segment without a grade as well.
    const std::wstring text = Section(input, {{50, 2.5, -2.5}, {150, -2.5, 2.5}});
    EXPECT_NE(text.find(L"[1] 0+100.000 - [2] 0+100.000: *17685*=---.\n"), std::wstring::npos) << std::string(text.begin(), text.end());
    EXPECT_NE(text.find(L"[1] 0+100.000: *17701*=---.\n"), std::wstring::npos);
    EXPECT_EQ(text.find(L"inf"), std::wstring::npos);
    EXPECT_EQ(text.find(L"nan"), std::wstring::npos);
}

// The window of a segment is its straight grade; a transition is taken when
// it overlaps the window, also when it spans it.
TEST(VerticalChecks, TransitionMeetsTheStraightGrade)
{
    // The windows follow from the points and the tangent lengths: 1200 - 105 = 1095, 1200 + 105 =
    // 1305, 1500 - 81.25 = 1418.75 and 1500 + 81.25 = 1581.25. The profile's own ends close the
    // first and the last.
    const CheckInput input = Profile(kCrestAndSag);  // windows 1000..1095, 1305..1418.75, 1581.25..1700
    struct Case {
        double from, to;
        bool reported;
    } cases[] = {
        {1600, 1650, true},   // inside
        {1500, 1600, true},   // ends inside
        {1650, 1800, true},   // begins inside
        {1550, 1750, true},   // spans the window
        {1700, 1800, true},   // touches the end
        {1420, 1580, false},  // between the windows
        {1750, 1800, false},  // beyond the end
    };
    for (const Case& c : cases) {
        // Only the second slope changes sign, which gives exactly one transition from c.from to
        // c.to. The search is for 0.250% because the last grade is the only one below Smin; a
        // transition on the other two would report nothing.
        const std::wstring text = Section(input, {{c.from, 2.5, -2.5}, {c.to, 2.5, 2.5}});
        EXPECT_EQ(text.find(L"*17685*=0.250%.") != std::wstring::npos, c.reported) << c.from << ".." << c.to;
    }
}

TEST(VerticalChecks, TransitionIntervals)
{
    // The intervals come back as one flat list of start and end, two numbers for each transition.
    // A change of sign runs from the last sloped station before it to the first sloped station
    // after it, with level stations between them skipped: -2.5 at 60, 0 at 80 and 2.5 at 100 give
    // 60 and 100. A slope of -0.0 is level too. Each side is followed by itself, and an interval
    // common to both is listed once.
    struct Case {
        const char* name;
        std::vector<SuperelevationPoint> points;
        std::vector<double> intervals;
    } cases[] = {
        {"both sides at once, listed once", {{10, 2.5, -2.5}, {20, 2.5, -2.5}, {30, -2.5, 2.5}}, {20, 30}},
        {"from level to sloped is no change of sign", {{10, 0, 1}, {20, -1, 1}}, {}},
        {"consecutive intervals share a station", {{10, 2, -2}, {20, -2, -2}, {30, 2, -2}}, {10, 20, 20, 30}},
        {"through a level crown", {{0, -2.5, -2.5}, {60, -2.5, -2.5}, {80, -2.5, 0}, {100, -2.5, 2.5}}, {60, 100}},
        {"level over two stations", {{60, -2.5, -2.5}, {70, -2.5, -0.0}, {80, -2.5, 0}, {100, -2.5, 2.5}}, {60, 100}},
        {"level and back the same way", {{60, -2.5, -2.5}, {80, -2.5, 0}, {100, -2.5, -2.5}}, {}},
        {"the sides' intervals differ", {{60, 2.5, -2.5}, {80, 0, -2.5}, {90, -2.5, 2.5}}, {60, 90, 80, 90}},
        {"none", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TransitionIntervals(c.points), c.intervals) << c.name;
}

// A road rotated about its axis on a grade of 0.30 %: its right side runs from
// -2.5 % through a level crown to +2.5 %. The level station neither ends nor
// hides the transition.
TEST(VerticalChecks, LevelCrownStationKeepsTheTransition)
{
    CheckInput input = Profile({Point(0, 100), Point(200, 100.6)});
    // The limit is raised above the grade of 0.6/200 = 0.3 %, so a transition that is found must
    // show up as a failure.
    input.Smin = 1.0;
    const std::vector<SuperelevationPoint> withCrown = {
        {0, -2.5, -2.5}, {60, -2.5, -2.5}, {80, -2.5, 0}, {100, -2.5, 2.5}, {200, -2.5, 2.5}};
    std::vector<SuperelevationPoint> withoutCrown = withCrown;
    // Removes the level station 80. The slope then goes straight from -2.5 at 60 to 2.5 at 100,
    // and the report has to be the same as with it.
    withoutCrown.erase(withoutCrown.begin() + 2);
    for (const auto& points : {withCrown, withoutCrown}) {
        const std::wstring text = Section(input, points);
        EXPECT_NE(text.find(L"*17681*\n0+060.000 - 0+100.000: *17685*=0.300%.\n"), std::wstring::npos)
            << std::string(text.begin(), text.end());
    }
}

// A grade that rounds to zero shows without a sign.
TEST(VerticalChecks, GradeRoundingToZeroHasNoSign)
{
    // The grade is about -0.0000005 %, which three decimals would print as -0.000. It lies below
    // Smin, so the transition over the whole length brings it into the text.
    CheckInput input = Profile({Point(0, 100), Point(200, 99.999999)});
    const std::wstring text = Section(input, {{0, 2.5, -2.5}, {200, -2.5, 2.5}});
    EXPECT_NE(text.find(L"0+000.000 - 0+200.000: *17685*=0.000%.\n"), std::wstring::npos)
        << std::string(text.begin(), text.end());
    EXPECT_EQ(text.find(L"-0.000"), std::wstring::npos);
}

TEST(VerticalChecks, MinimumTangentLength)
{
    // For DEU the result is the design speed times a factor: 1 for the categories 0 and 4, 0.75
    // for 5, 6 and -1, 0.5 for 9 and 11. Category 12 and the standards A and CH give 0, which the
    // section takes as a check not made.
    struct Case {
        const wchar_t* standard;
        int category;
        double expected;
    } cases[] = {{L"DEU", 0, 100}, {L"DEU", 4, 100}, {L"DEU", 5, 75},  {L"DEU", 6, 75}, {L"DEU", -1, 75},
                 {L"DEU", 9, 50}, {L"DEU", 11, 50}, {L"DEU", 12, 0},  {L"A", 0, 0},    {L"CH", 0, 0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(MinimumTangentLength(c.standard, c.category, 100.0), c.expected) << c.category;
    CheckInput input = Profile(kCrestAndSag);
    input.category = 6;
    EXPECT_NE(Section(input).find(L"*17702*=75.0:"), std::wstring::npos);
}

class SuperelevationData : public lanes_test::LaneDrawingTest {};

TEST_F(SuperelevationData, ReadFromTheAlignment)
{
    const AcDbObjectId road = AddRoad(L"Achse 1");
    const CString handle = HandleTextOf(road);
    // A new road has no superelevations, and that gives an empty list, as does a handle that
    // belongs to no object, tried at the end.
    EXPECT_TRUE(ReadSuperelevationPoints(handle).empty());
    {
        AeccDbAlignment* alignment = nullptr;
        ASSERT_EQ(acdbOpenObject(alignment, road, AcDb::kForWrite), Acad::eOk);
        alignment->setSuperElevations({{520, 2.5, -2.5}, {560, -2.5, -2.5}});
        // The alignment must be closed before it is read again: an object still open for writing
        // cannot be opened a second time for reading.
        alignment->close();
    }
    const std::vector<SuperelevationPoint> points = ReadSuperelevationPoints(handle);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_DOUBLE_EQ(points[1].station, 560);
    EXPECT_DOUBLE_EQ(points[0].firstSlope, 2.5);
    EXPECT_DOUBLE_EQ(points[0].secondSlope, -2.5);
    EXPECT_TRUE(ReadSuperelevationPoints(L"FFFFFF").empty());
}

// A crest made by the civil layer: grades of 0.4 % either side, a parabola
// of 8 m (radius 1000, tangent length 4). The minimum grade is examined on
// the straight grades only, not inside the curve.
TEST_F(SuperelevationData, ProfileOfTheCivilLayerGivesTheStraightGrades)
{
    const AcDbObjectId road = AddRoad(L"Achse 1", AddSite(L"Nord"), 2500100.0, 5600200.0);
    const CString handle = HandleTextOf(road);
    // The summit at 700 has a curve of length 8. The grades change by 0.8 %, so the radius is 8 /
    // 0.008 = 1000 and the tangent length 4; the straight grades are 500 to 696 and 704 to 900.
    const auto made = vantor::host::runScript(
        {L"CIVPROFILE #" + std::wstring(handle.GetString()), L"Gradiente", L"500,100", L"700,100.8,8", L"900,100", L""});
    ASSERT_TRUE(made.ok) << std::string(made.error.begin(), made.error.end());
    CPtrArray records;
    int kind = 0;
    {
        CivilConnection connection;
        ASSERT_EQ(kelua_c3d_getvelem(L"Nord", L"Achse 1", L"Gradiente", &kind, &records), 3);
    }
    std::vector<tvert> points;
    for (int i = 0; i < records.GetSize(); ++i) {
        // The caller owns the records: each is copied into the vector and then deleted.
        points.push_back(*static_cast<tvert*>(records[i]));
        delete static_cast<tvert*>(records[i]);
    }
    CheckInput input = Profile(points);
    // The crest limit equals the radius of the made curve, so the crest check passes only if the
    // radius arrives as 1000.
    input.Rminconv = 1000.0;
    struct Case {
        double from, to;
        const wchar_t* reported;  // nullptr: nothing
    } cases[] = {
        {600, 650, L"0+600.000 - 0+650.000: *17685*=0.400%.\n"},
        {697, 703, nullptr},  // inside the curve
        {800, 899, L"0+800.000 - 0+899.000: *17685*=-0.400%.\n"},
    };
    for (const Case& c : cases) {
        {
            AeccDbAlignment* alignment = nullptr;
            ASSERT_EQ(acdbOpenObject(alignment, road, AcDb::kForWrite), Acad::eOk);
            // Sets the stations anew for each case; the first slope changes sign between them. The
            // road's grade of 0.4 % is below Smin 0.5, so a transition is reported wherever it
            // meets a straight grade. 697 to 703 lies between 696 and 704 and meets none.
            alignment->setSuperElevations({{c.from, 2.5, -2.5}, {c.to, -2.5, -2.5}});
            alignment->close();
        }
        const std::wstring text = Section(input, ReadSuperelevationPoints(handle));
        const std::string shown(text.begin(), text.end());
        EXPECT_EQ(text.find(L"*17688*=1000.0:\n*17666*\n") != std::wstring::npos, true) << shown;
        if (c.reported != nullptr)
            EXPECT_NE(text.find(c.reported), std::wstring::npos) << shown;
        else
            EXPECT_EQ(text.find(L"*17709*=0.5%:\n*17666*\n") != std::wstring::npos, true) << shown;
    }
}

}  // namespace
