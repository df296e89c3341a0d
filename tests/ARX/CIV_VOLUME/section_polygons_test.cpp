/*
 * Checks how ComputePositionPolygons turns the lines named at a station into closed section
 * polygons. A test fills a VolumeContext with lines, adds a position and a station, names lines or
 * limit values in the station's entries, and compares the polygons or their area with figures that
 * can be worked out by hand. Entry 0 holds the upper line, entry 1 the lower one, entry 2 the left
 * limit and entry 3 the right limit. Context and entries must be filled before the call, which
 * leaves its result in the station.
 */
#include <gtest/gtest.h>

#include "section_polygons.h"
#include "volume_masses.h"
#include "volume_test_support.h"

namespace {

using volume_test::AddLine;
using volume_test::AddPosition;
using volume_test::AddStation;

// Sets all three fields of the entry, so a limit given by value alone is passed with two empty
// names.
void Name(tProf& t, int entry, const wchar_t* name1, const wchar_t* name2 = L"",
          double value = 0.0)
{
    t.entries[entry].name1 = name1;
    t.entries[entry].name2 = name2;
    t.entries[entry].value = value;
}

double Area(const tProf& t)
{
    return PolygonListArea(t.polygons).area;
}

// Upper line flat at 2 over a lower line that crosses it once.
struct Horizons {
    VolumeContext context;
    tPosition* position;
    tProf* t;

    explicit Horizons(std::vector<double> lower)
    {
        AddLine(context, L"UP", 100.0, {-10, 2, 10, 2});
        AddLine(context, L"LO", 100.0, std::move(lower));
        position = AddPosition(context, L"P1");
        t = AddStation(*position, 100.0);
        Name(*t, 0, L"UP");
        Name(*t, 1, L"LO");
    }
};

TEST(ComputePositionPolygons, NoLimitsGiveTheLensesBetweenCrossings)
{
    VolumeContext context;
    AddLine(context, L"G1", 0.0, {-10, -1, 0, 1, 10, -1});
    AddLine(context, L"G2", 0.0, {-10, 0, 10, 0});
    AddLine(context, L"G3", 0.0, {-10, 3, 10, 3});
    tPosition* p = AddPosition(context, L"P");
    tProf* lens = AddStation(*p, 0.0);
    Name(*lens, 0, L"G1");
    Name(*lens, 1, L"G2");
    tProf* apart = AddStation(*p, 0.0);
    Name(*apart, 0, L"G3");  // above G2 everywhere, never crossing it
    Name(*apart, 1, L"G2");

    EXPECT_TRUE(ComputePositionPolygons(*p, context));
    // G1 rises from -1 to 1 over ten metres, so it meets G2 at -5, and again at 5 on its way down.
    // The first point is repeated to close the polygon, and a kNoValue pair ends it.
    const std::vector<double> expected = {-5, 0, 0, 1, 5, 0, -5, 0, kNoValue, kNoValue};
    ASSERT_EQ(lens->polygons.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(lens->polygons[i], expected[i], 1e-9) << i;
    // A station without a polygon holds the single value 0, not an empty list.
    EXPECT_EQ(apart->polygons, std::vector<double>{0.0});
}

TEST(ComputePositionPolygons, RightLimitReachedThroughTheExtension)
{
    // The horizons end 0.3 m short of a vertical limit given by value alone.
    struct Case {
        double koel;
        double area;
    } cases[] = {{0.0, 0.0}, {0.5, 5.0 + 10.3 * 2}};
    // With KOEL 0 the horizons stop at 10, short of the limit at 10.3, and nothing is enclosed.
    // With 0.5 they reach it: the triangle from -5 to 0 gives 5 * 2 / 2 = 5, the strip from 0 to
    // 10.3 gives 20.6.
    for (const Case& c : cases) {
        Horizons h({-10, 4, 0, 0, 10, 0});  // crossing at -5, below the upper line right of it
        h.context.koel = c.koel;
        Name(*h.t, 3, L"", L"", 10.3);
        ComputePositionPolygons(*h.position, h.context);
        EXPECT_NEAR(Area(*h.t), c.area, 1e-6) << "KOEL " << c.koel;
    }
}

TEST(ComputePositionPolygons, LeftLimitLineShiftedByItsValue)
{
    // Limit line z = 2y + 8; its value lifts it and moves both ends left.
    struct Case {
        double value;
        double area;
    } cases[] = {{0.0, 12.0}, {2.0, 14.0}};
    // Unshifted, the limit meets the upper line at -3 and the lower one at -4: (3 + 4) / 2 * 2 = 7
    // left of 0, plus the triangle 5 * 2 / 2 = 5 right of it. A value of 2 moves the ends to -4
    // and -5, which adds 2.
    for (const Case& c : cases) {
        Horizons h({-10, 0, 0, 0, 10, 4});  // crossing at 5, below the upper line left of it
        AddLine(h.context, L"LL", 100.0, {-6, -4, -2, 4});
        Name(*h.t, 2, L"LL", L"", c.value);
        ComputePositionPolygons(*h.position, h.context);
        EXPECT_NEAR(Area(*h.t), c.area, 1e-9) << "value " << c.value;
    }
}

TEST(ComputePositionPolygons, BothLimitsWithoutInnerCrossing)
{
    VolumeContext context;
    AddLine(context, L"UP", 0.0, {-10, 2, 10, 2});
    AddLine(context, L"LO", 0.0, {-10, 0, 10, 0});
    tPosition* p = AddPosition(context, L"P");
    tProf* t = AddStation(*p, 0.0);
    Name(*t, 0, L"UP");
    Name(*t, 1, L"LO");
    Name(*t, 2, L"", L"", -3.0);
    Name(*t, 3, L"", L"", 4.0);
    ComputePositionPolygons(*p, context);
    EXPECT_NEAR(Area(*t), 7.0 * 2.0, 1e-9);
    // The strip runs from -3 to 4, so its centre lies at 0.5.
    EXPECT_NEAR(PolygonListArea(t->polygons).ys, 0.5, 1e-9);
}

TEST(ComputePositionPolygons, LimitLinesOnlyEncloseTheirCrossings)
{
    VolumeContext context;
    AddLine(context, L"LL", 0.0, {0, 0, 2, 2, 0, 4});
    AddLine(context, L"LR", 0.0, {0, 0, -2, 2, 0, 4});
    tPosition* p = AddPosition(context, L"P");
    tProf* t = AddStation(*p, 0.0);
    // Both limit lines stand in one entry. They meet at (0,0) and (0,4) and enclose a rhombus with
    // diagonals of 4, so 4 * 4 / 2 = 8.
    Name(*t, 2, L"LL", L"LR");
    ComputePositionPolygons(*p, context);
    EXPECT_NEAR(Area(*t), 8.0, 1e-9);
}

TEST(ComputePositionPolygons, StationLineTakenWithinAMillimetre)
{
    struct Case {
        double lineStation;
        bool used;
    } cases[] = {{100.0009, true}, {99.9991, true}, {100.0011, false}, {99.998, false}};
    for (const Case& c : cases) {
        VolumeContext context;
        AddLine(context, L"G1", c.lineStation, {-10, -1, 0, 1, 10, -1});
        AddLine(context, L"G2", 100.0, {-10, 0, 10, 0});
        tPosition* p = AddPosition(context, L"P");
        tProf* t = AddStation(*p, 100.0);
        // The blanks around the name must not keep it from matching the code G1.
        Name(*t, 0, L" G1 ");
        Name(*t, 1, L"G2");
        ComputePositionPolygons(*p, context);
        EXPECT_NEAR(Area(*t), c.used ? 5.0 : 0.0, 1e-9) << c.lineStation;
    }
}

TEST(ComputePositionPolygons, LaterLineOfOneCodeAndStationWins)
{
    VolumeContext context;
    AddLine(context, L"G1", 0.0, {-10, -1, 0, 1, 10, -1});
    AddLine(context, L"G1", 0.0, {-10, -2, 0, 2, 10, -2});
    AddLine(context, L"G2", 0.0, {-10, 0, 10, 0});
    tPosition* p = AddPosition(context, L"P");
    tProf* t = AddStation(*p, 0.0);
    Name(*t, 0, L"G1");
    Name(*t, 1, L"G2");
    ComputePositionPolygons(*p, context);
    // The second G1 peaks at 2 over the base from -5 to 5, hence 10; the first would give 5.
    EXPECT_NEAR(Area(*t), 10.0, 1e-9);
}

TEST(ComputePositionPolygons, MissingLinesGiveNoPolygon)
{
    Horizons h({-10, 0, 10, 4});
    Name(*h.t, 1, L"NONE");
    ComputePositionPolygons(*h.position, h.context);
    EXPECT_EQ(h.t->polygons, std::vector<double>{0.0});
}

TEST(ComputePositionPolygons, OddStationLineReadToItsLastPair)
{
    VolumeContext context;
    // The 77 has no partner and must not become a point.
    AddLine(context, L"G1", 0.0, {-10, -1, 0, 1, 10, -1, 77});
    AddLine(context, L"G2", 0.0, {-10, 0, 10, 0});
    tPosition* p = AddPosition(context, L"P");
    tProf* t = AddStation(*p, 0.0);
    Name(*t, 0, L"G1");
    Name(*t, 1, L"G2");
    ComputePositionPolygons(*p, context);
    EXPECT_NEAR(Area(*t), 5.0, 1e-9);
}

}  // namespace
