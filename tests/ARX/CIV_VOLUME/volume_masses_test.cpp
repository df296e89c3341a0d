#include <gtest/gtest.h>

#include <algorithm>

#include "volume_masses.h"
#include "volume_test_support.h"

namespace {

using volume_test::AddPosition;
using volume_test::AddStation;
using volume_test::OwnedAxis;

constexpr double S = kNoValue;

// Trapezoid with vertical parallel sides: height 2 at offset 0, 1 at offset
// 6; area 9, centroid offset 6 (2 + 2 * 1) / (3 (2 + 1)) = 8/3. Clockwise.
const std::vector<double> kTrapezoid = {0, 2, 6, 1, 6, 0, 0, 0, 0, 2, S, S};
const std::vector<double> kTrapezoidCounterClockwise = {0, 2, 0, 0, 6, 0, 6, 1, 0, 2, S, S};
constexpr double kTrapezoidArea = 9.0;
constexpr double kTrapezoidYs = 8.0 / 3.0;

taxelREB* Element(int type, double start, double end, double radius, double radius2 = 0.0)
{
    auto* e = new taxelREB;
    e->type = type;
    e->startStation = start;
    e->endStation = end;
    e->length = end - start;
    e->radius = radius;
    e->radius2 = radius2;
    return e;
}

void AddAxis(VolumeAxis& axis, std::initializer_list<taxelREB*> elements)
{
    auto* record = new thalign;
    for (taxelREB* e : elements)
        record->elements.Add(e);
    axis.Add(record);
}

TEST(RadiusAtStation, ElementsSpiralsAndLongRadii)
{
    OwnedAxis a;
    AddAxis(a.axis, {Element(kAxisStraight, 0, 100, 0),
                     Element(kAxisSpiralGrowing, 100, 200, 400),
                     Element(kAxisArc, 200, 300, 400),
                     Element(kAxisSpiralFalling, 300, 400, -400),
                     Element(kAxisArc, 400, 500, 10000),
                     Element(kAxisSpiralGrowing, 500, 600, 300, 900)});
    // The axis holds the host's radii (left turns positive); the station's
    // radius has REB's sign (right turns positive).
    struct Case {
        double station, radius;
    } cases[] = {
        {50, 0},       {100, 0},         // a joint: the first element decides
        {150, -800},   {125, -1600},     // A^2 / s
        {100.5, 0},                      // 80000 m counts as straight
        {250, -400},   {350, 800},       {400, 0},
        {450, 0},                        // radius 10000 counts as straight
        {550, -300},                     // between two finite radii: its radius
        {700, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(RadiusAtStation(a.axis, c.station), c.radius, 1e-9) << c.station;
}

// A record need not list its elements in station order (a hand-made DA50
// file): each station still finds its element, and at a joint the element
// listed first decides, whichever way the list runs.
TEST(RadiusAtStation, ElementsOutOfStationOrder)
{
    OwnedAxis a;
    AddAxis(a.axis, {Element(kAxisSpiralFalling, 300, 400, -400), Element(kAxisArc, 400, 500, 10000),
                     Element(kAxisStraight, 0, 100, 0), Element(kAxisArc, 200, 300, 400),
                     Element(kAxisSpiralGrowing, 100, 200, 400)});
    struct Case {
        double station, radius;
    } cases[] = {
        {50, 0}, {150, -800}, {250, -400}, {350, 800}, {450, 0},
        {300, 400},  // listed first, the leaving spiral's A^2 / 100 beats the arc
        {200, -400}, // the arc before the spiral
        {-1, 0},     {501, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(RadiusAtStation(a.axis, c.station), c.radius, 1e-9) << c.station;
}

TEST(CurvatureFactor, OfRadiusAndCentroidOffset)
{
    struct Case {
        double radius, ys, k;
    } cases[] = {{0, 5, 1.0}, {500, 5, 0.99}, {500, -5, 1.01}, {-500, 5, 1.01}};
    for (const Case& c : cases)
        EXPECT_NEAR(CurvatureFactor(c.radius, c.ys), c.k, 1e-12) << c.radius << " " << c.ys;
}

TEST(PolygonListArea, OrientationDoesNotMirrorTheCentroid)
{
    for (const auto* list : {&kTrapezoid, &kTrapezoidCounterClockwise}) {
        const AreaAndCentroid a = PolygonListArea(*list);
        EXPECT_NEAR(a.area, kTrapezoidArea, 1e-12);
        EXPECT_NEAR(a.ys, kTrapezoidYs, 1e-12);
    }
}

TEST(PolygonListArea, TwoPolygonsAddAndShareOneCentroid)
{
    // Unit squares at offsets 0..1 and 4..5, the second counter-clockwise.
    const std::vector<double> list = {0, 1, 1, 1, 1, 0, 0, 0, 0, 1, S, S,
                                      4, 0, 5, 0, 5, 1, 4, 1, 4, 0, S, S};
    const AreaAndCentroid a = PolygonListArea(list);
    EXPECT_NEAR(a.area, 2.0, 1e-12);
    EXPECT_NEAR(a.ys, 2.5, 1e-12);
}

TEST(PolygonListArea, OddListsAndEmptyLists)
{
    std::vector<double> odd = kTrapezoid;
    odd.push_back(0.0);  // the spare value after the last separator
    EXPECT_NEAR(PolygonListArea(odd).area, kTrapezoidArea, 1e-12);
    // The list a station without polygons reads back as: 0 and three separators.
    EXPECT_EQ(PolygonListArea({0, S, S, S, S, S, S}).area, 0.0);
    EXPECT_EQ(PolygonListArea({0}).area, 0.0);
    EXPECT_EQ(PolygonListArea({}).ys, 0.0);
}

TEST(ComputeMasses, TrapezoidCarriedRoundAnArc)
{
    for (const auto* list : {&kTrapezoid, &kTrapezoidCounterClockwise}) {
        OwnedAxis a;
        AddAxis(a.axis, {Element(kAxisArc, 0, 1000, 500)});
        VolumeContext context;
        tPosition* p = AddPosition(context, L"P", L"", 100.0);
        for (double s : {0.0, 10.0, 25.0})
            AddStation(*p, s, *list);
        ComputeMasses(context, a.axis);
        // A left turn of the host: REB's radius -500, the trapezoid right of
        // the axis lies outside and grows.
        const double k = (-500.0 - kTrapezoidYs) / -500.0;
        const tProf& last = *p->stations[2];
        EXPECT_NEAR(last.ys, kTrapezoidYs, 1e-12);
        EXPECT_NEAR(last.radius, -500, 0);
        EXPECT_GT(k, 1.0);
        EXPECT_NEAR(p->stations[1]->kMass, kTrapezoidArea * 10 * k, 1e-9);
        EXPECT_NEAR(last.mass, kTrapezoidArea * 15, 1e-9);
        EXPECT_NEAR(last.kMass, kTrapezoidArea * 15 * k, 1e-9);
        EXPECT_NEAR(last.total, 100.0 + kTrapezoidArea * 25 * k, 1e-9);
    }
}

TEST(ComputeMasses, OneStationAndStationsOutOfOrder)
{
    OwnedAxis a;
    AddAxis(a.axis, {Element(kAxisStraight, -1000, 1000, 0)});
    VolumeContext context;
    tPosition* one = AddPosition(context, L"ONE", L"", -7.5);
    AddStation(*one, 10.0, kTrapezoid);
    tPosition* shuffled = AddPosition(context, L"SHUF");
    for (double s : {0.0, 20.0, 10.0})
        AddStation(*shuffled, s, kTrapezoid);
    AddStation(*shuffled, 15.0);  // no polygon list: area 0
    ComputeMasses(context, a.axis);

    const tProf& only = *one->stations[0];
    EXPECT_EQ(only.mass, 0.0);
    EXPECT_EQ(only.kMass, 0.0);
    EXPECT_EQ(only.total, -7.5);
    EXPECT_EQ(only.kFactor, 1.0);

    const double expectedMass[] = {0, 180, 90, 22.5};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(shuffled->stations[i]->mass, expectedMass[i], 1e-9) << i;
    EXPECT_NEAR(shuffled->stations[3]->total, 292.5, 1e-9);
}

TEST(ComputeLayerAreas, LineLengthsCentroidsAndTotals)
{
    OwnedAxis a;
    AddAxis(a.axis, {Element(kAxisArc, 0, 1000, -500)});
    VolumeContext context;
    tPosition* p = AddPosition(context, L"L", L"", 10.0);
    // A 3-4-5 line and a lone point; then a station without a list.
    AddStation(*p, 0.0, {0, 0, 3, 4, S, S, 9, 9, S, S, 0});
    AddStation(*p, 20.0, {0, 0, 3, 4, S, S});
    AddStation(*p, 30.0);
    ComputeLayerAreas(context, a.axis);

    const tProf& t0 = *p->stations[0];
    EXPECT_NEAR(t0.area, 5.0, 1e-12);
    EXPECT_NEAR(t0.ys, 1.5, 1e-12);
    // A right turn of the host: the line right of the axis lies inside.
    EXPECT_NEAR(t0.kFactor, (500 - 1.5) / 500.0, 1e-12);
    EXPECT_EQ(t0.total, 10.0);
    const tProf& t2 = *p->stations[2];
    EXPECT_EQ(t2.area, 0.0);
    EXPECT_NEAR(t2.ys, 1.5, 1e-12);  // kept from the station before
    EXPECT_NEAR(t2.mass, 25.0, 1e-12);
    const double k = (500 - 1.5) / 500.0;
    EXPECT_NEAR(t2.total, 10.0 + 100 * k + 25 * k, 1e-9);
}

TEST(BuildAlignmentRecords, StationsRunOnFromTheStart)
{
    CTypedPtrArray<CPtrArray, taxel*> elements;
    taxel line;
    line.type = 0;
    line.length = 100;
    taxel arc;
    arc.type = 1;
    arc.radius = -250;
    arc.length = 50;
    elements.Add(&line);
    elements.Add(&arc);
    OwnedAxis a;
    BuildAlignmentRecords(a.axis, elements, 1000.0);
    ASSERT_EQ(a.axis.GetSize(), 1);
    const thalign& r = *a.axis[0];
    EXPECT_TRUE(r.name.IsEmpty());
    EXPECT_EQ(r.startStation, 0.0);
    ASSERT_EQ(r.elements.GetSize(), 2);
    EXPECT_EQ(r.elements[1]->startStation, 1100.0);
    EXPECT_EQ(r.elements[1]->endStation, 1150.0);
    EXPECT_EQ(r.elements[1]->radius, -250.0);
    EXPECT_EQ(RadiusAtStation(a.axis, 1120.0), 250.0);
}

}  // namespace
