/*
 * Computes the widening records along small alignments and compares them with stations and values
 * worked out by hand or from the curve rule. A test puts a standard in force with StandardScope,
 * builds an Alignment and the lane sets of both sides, and lets Compute fill a Widenings array.
 * The standard is not an argument, so its scope has to be alive during the call. ExpectRecords
 * checks results with one lane a side; tests with other lane counts read the arrays directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acad/hostsession.h"
#include "curve_widening.h"
#include "lane_widening.h"
#include "lanes_msg.h"
#include "lanes_test_support.h"

namespace {

using namespace lanes_test;

// Marks an open value: the side has no breakpoint at that station. In {80, 0, S} the left side has
// a breakpoint of zero at 80 while the right side says nothing there.
constexpr double S = kNoBreakpoint;

// One record with a single lane a side. arcIndex is the index of the arc that the record belongs
// to, counted over all elements, or -1 away from an arc; after one tangent the first arc is 1.
struct Expected {
    double station;
    double left;
    double right;
    int arcIndex;
};

// Compares records of alignments with one value per side.
void ExpectRecords(const Widenings& got, const std::vector<Expected>& expected, const char* name)
{
    // The count is asserted first because the loop indexes the expected list by the number of
    // records found.
    ASSERT_EQ(got.size(), static_cast<int>(expected.size())) << name;
    for (int k = 0; k < got.size(); ++k) {
        const traz& r = got[k];
        const Expected& e = expected[static_cast<size_t>(k)];
        ASSERT_EQ(r.leftValues.length(), 1) << name;
        ASSERT_EQ(r.rightValues.length(), 1) << name;
        EXPECT_NEAR(r.station, e.station, 1e-9) << name << " record " << k;
        // Values get a wider tolerance than stations because the expected German widenings are
        // rounded. Open values go through the same comparison, so a number where S is expected
        // fails as well.
        EXPECT_NEAR(r.leftValues[0], e.left, 1e-4) << name << " record " << k;
        EXPECT_NEAR(r.rightValues[0], e.right, 1e-4) << name << " record " << k;
        EXPECT_EQ(r.arcIndex, e.arcIndex) << name << " record " << k;
    }
}

// Fills in what most cases share: vehicle bit 1, start at 0, ascending stations and 50 km/h. A
// transition of -1 asks for the standard's own length. The result is the number of elements
// handled, not of records.
int Compute(const Alignment& alignment, const LaneSet& left, const LaneSet& right, Widenings& out,
            double transition = -1.0, int vehicleCode = MakeVehicleCode(1, 0, 0),
            double startStation = 0.0, double direction = 1.0, double designSpeed = 50.0)
{
    return ComputeLaneWidening(alignment.get(), 0, vehicleCode, transition, left.get(), right.get(),
                               startStation, direction, designSpeed, out.get());
}

// Takes the expected Swiss value from the curve rule itself, so the CH cases test where a widening
// is placed and not its formula. Both shares are added because the records put the whole widening
// on the inner side of the curve.
double Swiss(double radius, double length, double theta)
{
    const StandardScope standard(L"CH");
    const WideningShares w = CurveWideningByStandard(radius, length, theta, MakeVehicleCode(1, 0, 0),
                                                     3.5, 3.5, 1, 1, RuWideningTable());
    return w.left + w.right;
}

// Widenings of the rules used below, one 3.5 m lane a side, vehicle bit 1:
// HUN 0.25 at R 200 / L 100, 1.0 at R 100 / L 100, 2.0 at R 50 / L 100;
// DEU 4.563 at R 30, 1.37362 at R 100, 0.68504 at R 200.
constexpr double kGerman30 = 4.563;
constexpr double kGerman100 = 1.3736171;
constexpr double kGerman200 = 0.6850366;

// A transition of -1 leaves the length to the standard. The records are listed in the order of the
// walk, and two may share a station where the value jumps.
struct JunctionCase {
    const char* name;
    const wchar_t* standard;
    std::vector<ElementSpec> elements;
    double transition;
    std::vector<Expected> records;
};

TEST(ComputeLaneWidening, JunctionRulesPerElementPairAndGroup)
{
    // Each spiral turns by 0.1, so the arc between them is looked up with 0.2. The CH case without
    // spirals passes 0 instead.
    const double swissArc = Swiss(200, 100, 0.2);  // both spirals deflect 40 / (2 * 200)
    // With 20 m under HUN the left side widens from 80 to 120, centred on the tangent point at
    // 100. The DEU default is 0.1 * 50 * 7 = 35 m, hence 65 to 135. A DEU spiral that is too short
    // is extended by 7.5 m at both ends: 200 to 260 becomes 192.5 to 267.5. Between reverse
    // spirals the left widening then ends at 147.5 and the right one already starts at 132.5,
    // which is allowed because they lie on different sides.
    const std::vector<JunctionCase> cases = {
        {"Other: tangent to arc and arc to the end", L"HUN", {Line(100), Arc(200, 100)}, 20,
         {{0, 0, 0, -1}, {80, 0, S, -1}, {100, S, 0, -1}, {120, 0.25, 0, 1}, {200, 0.25, 0, 1}}},
        {"CH: tangent to arc uses T(R), full at the tangent point", L"CH", {Line(100), Arc(200, 100)}, 20,
         {{0, 0, 0, -1}, {64.8, 0, S, -1}, {100, S, 0, -1}, {100, Swiss(200, 100, 0), 0, 1},
          {200, Swiss(200, 100, 0), 0, 1}}},
        {"DEU: default transition 0.1 * 50 km/h * 7 m", L"DEU", {Line(100), Arc(200, 100)}, -1,
         {{0, 0, 0, -1}, {65, 0, S, -1}, {100, S, 0, -1}, {135, kGerman200, 0, 1},
          {200, kGerman200, 0, 1}}},
        {"Other: arc to tangent, right curve", L"HUN", {Arc(-100, 100), Line(100)}, 20,
         {{0, 0, 1.0, 0}, {80, 0, 1.0, 0}, {100, 0, S, -1}, {120, S, 0, -1}, {200, 0, 0, -1}}},
        {"Other: spiral curve spiral", L"HUN",
         {Line(100), EntrySpiral(200, 40), Arc(200, 100), ExitSpiral(200, 40), Line(100)}, 20,
         {{0, 0, 0, -1}, {100, 0, 0, -1}, {140, 0.25, 0, 2}, {240, 0.25, 0, 2}, {280, 0, 0, -1},
          {380, 0, 0, -1}}},
        {"CH: spirals reach 10 m into the tangents, arcs with their deflection", L"CH",
         {Line(100), EntrySpiral(200, 40), Arc(200, 100), ExitSpiral(200, 40), Line(100)}, 20,
         {{0, 0, 0, -1}, {90, 0, S, -1}, {140, swissArc, 0, 2}, {240, swissArc, 0, 2},
          {290, 0, S, -1}, {380, 0, 0, -1}}},
        {"DEU: spirals long enough", L"DEU",
         {Line(100), EntrySpiral(200, 40), Arc(200, 100), ExitSpiral(200, 40), Line(100)}, 20,
         {{0, 0, 0, -1}, {100, 0, 0, -1}, {140, kGerman200, 0, 2}, {240, kGerman200, 0, 2},
          {280, 0, 0, -1}, {380, 0, 0, -1}}},
        {"DEU: entry spiral 60 m, ratio 44", L"DEU", {Line(200), EntrySpiral(100, 60), Arc(100, 300)}, 20,
         {{0, 0, 0, -1}, {200, 0, 0, -1}, {260, kGerman100, 0, 2}, {560, kGerman100, 0, 2}}},
        {"DEU: entry spiral 60 m, ratio 13, extended 7.5 m", L"DEU",
         {Line(200), EntrySpiral(30, 60), Arc(30, 300)}, 20,
         {{0, 0, 0, -1}, {192.5, 0, S, -1}, {267.5, kGerman30, S, 2}, {560, kGerman30, 0, 2}}},
        {"DEU: exit spiral too short, then tangent", L"DEU", {Arc(30, 100), ExitSpiral(30, 40), Line(100)}, 20,
         {{0, kGerman30, 0, 0}, {92.5, kGerman30, S, 0}, {147.5, 0, S, -1}, {240, 0, 0, -1}}},
        {"DEU: reverse spirals, both too short", L"DEU",
         {Arc(30, 100), ExitSpiral(30, 40), EntrySpiral(-30, 40), Arc(-30, 100)}, 20,
         {{0, kGerman30, 0, 0}, {92.5, kGerman30, S, 0}, {132.5, S, 0, -1}, {147.5, 0, S, -1},
          {187.5, S, kGerman30, 3}, {280, 0, kGerman30, 3}}},
        {"CH: reverse spirals", L"CH",
         {Line(100), ExitSpiral(200, 40), EntrySpiral(-200, 40), Line(100)}, 20,
         {{0, 0, 0, -1}, {100, 0, 0, -1}, {130, S, 0, -1}, {150, 0, S, -1}, {180, 0, 0, -1},
          {280, 0, 0, -1}}},
        {"Other: arc to arc, equal widening changes in the first arc", L"HUN",
         {Arc(100, 100), Arc(100, 100)}, 20,
         {{0, 1.0, 0, 0}, {80, 1.0, 0, 0}, {100, S, S, -1}, {100, 1.0, 0, 1}, {200, 1.0, 0, 1}}},
        {"Other: arc to arc, decreasing widening changes in the second arc", L"HUN",
         {Arc(100, 100), Arc(200, 100)}, 20,
         {{0, 1.0, 0, 0}, {100, 1.0, 0, 0}, {100, S, S, -1}, {120, 0.25, 0, 1}, {200, 0.25, 0, 1}}},
        {"Other: reverse arcs, half cuts both ways", L"HUN", {Arc(100, 100), Arc(-100, 100)}, 20,
         {{0, 1.0, 0, 0}, {80, 1.0, 0, 0}, {100, S, S, -1}, {120, 0, 1.0, 1}, {200, 0, 1.0, 1}}},
        {"Other: arc, compound spiral, arc", L"HUN",
         {Arc(100, 100), ElementSpec{3, 100, 50, 50}, Arc(50, 100)}, 20,
         {{0, 1.0, 0, 0}, {100, 1.0, 0, 0}, {150, 2.0, 0, 2}, {250, 2.0, 0, 2}}},
    };
    // Both sides have one flagged lane, so either can take a widening and the sign of the radius
    // alone decides which does.
    const LaneSet left = Left({{3.5, 1}});
    const LaneSet right = Right({{3.5, 1}});
    for (const JunctionCase& c : cases) {
        // A named object keeps the standard in force until the end of this pass, past the call to
        // Compute.
        const StandardScope standard(c.standard);
        const Alignment alignment(c.elements);
        Widenings out;
        // The first case returns 2 for its two elements although it yields five records.
        EXPECT_EQ(Compute(alignment, left, right, out, c.transition),
                  static_cast<int>(c.elements.size()));
        ExpectRecords(out, c.records, c.name);
    }
}

TEST(ComputeLaneWidening, EmptyAlignmentEmptiesTheArray)
{
    const StandardScope standard(L"DEU");
    const Alignment none{};
    Widenings out;
    // The array starts with a record in it, so an early return that left it alone would show.
    out.Add(5, {1}, {1});
    EXPECT_EQ(Compute(none, Left({{3.5, 1}}), Right({{3.5, 1}}), out), 0);
    EXPECT_EQ(out.size(), 0);
}

TEST(ComputeLaneWidening, OneTangentGivesZeroAtStartAndEnd)
{
    const StandardScope standard(L"DEU");
    const Alignment tangent{Line(120)};
    Widenings out;
    // From station 10 the 120 m tangent ends at 130. The closing record has element index 1, one
    // past the single element. Each lane gets its own zero, the right lane without the flag too.
    Compute(tangent, Left({{3.5, 1}, {3.0, 1}}), Right({{3.5, 1}, {2.5, 0}}), out, -1.0,
            MakeVehicleCode(1, 0, 0), 10.0);
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[0].station, 10.0);
    EXPECT_EQ(out[1].station, 130.0);
    EXPECT_EQ(out[1].elementIndex, 1);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(out[k].leftValues, (AcArray<double>{0.0, 0.0}));
        EXPECT_EQ(out[k].rightValues, (AcArray<double>{0.0, 0.0}));
    }
}

TEST(ComputeLaneWidening, NoLanesOnEitherSideGivesNoRecords)
{
    const StandardScope standard(L"HUN");
    const Alignment alignment{Line(100), Arc(100, 100)};
    Widenings out;
    // The arc would call for a widening, but with no lane on either side there is nothing to carry
    // it.
    Compute(alignment, Left({}), Right({}), out, 20);
    EXPECT_EQ(out.size(), 0);
}

TEST(ComputeLaneWidening, WideningOfASideWithoutLanesMovesToTheOtherSide)
{
    const StandardScope standard(L"HUN");
    const Alignment leftCurve{Line(100), Arc(200, 100)};
    Widenings out;
    // The right side takes over the left side's values: (0, open) gives 0, (open, 0) gives open,
    // and the full 0.25 of the left curve arrives in the first right lane.
    Compute(leftCurve, Left({}), Right({{3.5, 1}, {3.5, 1}}), out, 20);
    // Walk values (left, right): (0,0) (0,open) (open,0) (0.25,0) (0.25,0); the
    // inner side of the curve decides where a value is open.
    const double expected[] = {0, 0, S, 0.25, 0.25};
    ASSERT_EQ(out.size(), 5);
    for (int k = 0; k < 5; ++k) {
        // The value arrays have one entry per lane, so a side without lanes has empty ones.
        EXPECT_EQ(out[k].leftValues.length(), 0);
        ASSERT_EQ(out[k].rightValues.length(), 2);
        EXPECT_NEAR(out[k].rightValues[0], expected[k], 1e-9) << k;
    }
}

TEST(ComputeLaneWidening, LanesWithoutFlagGetFillers)
{
    const StandardScope standard(L"HUN");
    const Alignment leftCurve{Line(100), Arc(100, 100)};
    Widenings out;
    // Nothing widened on the left, so the widening on that inner side is dropped.
    Compute(leftCurve, Left({{3.5, 0}}), Right({{3.5, 1}}), out, 20);
    // A lane without the flag is held at 0 in the first and last record and left open in between.
    // The right side keeps its own walk values, open at the second record and zero at the others.
    const double left[] = {0, S, S, S, 0};
    const double right[] = {0, S, 0, 0, 0};
    ASSERT_EQ(out.size(), 5);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(out[k].leftValues, AcArray<double>{left[k]}) << k;
        EXPECT_EQ(out[k].rightValues, AcArray<double>{right[k]}) << k;
    }
}

TEST(ComputeLaneWidening, WideningGoesToTheFirstFlaggedLane)
{
    const StandardScope standard(L"HUN");
    const Alignment leftCurve{Line(100), Arc(100, 100)};
    Widenings out;
    // The flagged lanes of both sides count, two left and one right, which gives the 3 in the
    // formula; the unflagged lane does not. The full value goes to lane index 1 alone, and the
    // flagged lane behind it gets the same fillers as the unflagged one.
    Compute(leftCurve, Left({{3.5, 0}, {3.5, 1}, {3.5, 1}}), Right({{3.5, 1}}), out, 20);
    // HUN: 50 * 3 widened lanes / R 100 = 1.5 on the inner (left) side.
    ASSERT_EQ(out.size(), 5);
    EXPECT_EQ(out[0].leftValues, (AcArray<double>{0, 0, 0}));
    EXPECT_EQ(out[1].leftValues, (AcArray<double>{S, 0, S}));
    EXPECT_EQ(out[2].leftValues, (AcArray<double>{S, S, S}));
    EXPECT_EQ(out[3].leftValues, (AcArray<double>{S, 1.5, S}));
    EXPECT_EQ(out[4].leftValues, (AcArray<double>{0, 1.5, 0}));
}

// A line of length 0 puts two junctions at the same station, which is how the tests get several
// records at 100.
TEST(ComputeLaneWidening, RecordsThatAddNothingAtTheirStationAreRemoved)
{
    const StandardScope standard(L"HUN");
    const LaneSet left = Left({{3.5, 1}});
    const LaneSet right = Right({{3.5, 1}});
    {
        // Two equal zero records at 100 become one.
        const Alignment tangents{Line(100), Line(0), Line(50)};
        Widenings out;
        Compute(tangents, left, right, out, 20);
        ExpectRecords(out, {{0, 0, 0, -1}, {100, 0, 0, -1}, {150, 0, 0, -1}}, "equal");
    }
    {
        // At 100: zero, edge (0, open), tangent point (open, 0) and full; the
        // two with open values beside the zero record go.
        const Alignment curve{Line(100), Line(0), Arc(100, 100)};
        Widenings out;
        // A transition of 0 pulls the edge and the full widening onto the tangent point. The zero
        // record and the full one both stay, as they mark a jump from 0 to 1.0 at 100. The arc has
        // index 2 because the empty line counts as an element.
        Compute(curve, left, right, out, 0);
        ExpectRecords(out, {{0, 0, 0, -1}, {100, 0, 0, -1}, {100, 1.0, 0, 2}, {200, 1.0, 0, 2}},
                      "open beside zero");
    }
}

TEST(ComputeLaneWidening, SpiralsMeetingAtAnInfiniteRadiusGiveOneZeroRecord)
{
    // The first arc ends at 100 and its spiral at 150, where the radius is infinite and the next
    // spiral begins. Both spirals touch that point, so each could leave a record there.
    const Alignment alignment{Arc(100, 100), ExitSpiral(100, 50), EntrySpiral(100, 50), Arc(100, 100)};
    for (const wchar_t* code : {L"DEU", L"CH", L"HUN"}) {
        const StandardScope standard(code);
        Widenings out;
        Compute(alignment, Left({{3.5, 1}}), Right({{3.5, 1}}), out, 20);
        // Counts the records at the junction, since the checks inside the loop would also pass if
        // there were none or two.
        int atJunction = 0;
        for (int k = 0; k < out.size(); ++k) {
            if (out[k].station != 150.0)
                continue;
            ++atJunction;
            EXPECT_EQ(out[k].leftValues, AcArray<double>{0.0});
            EXPECT_EQ(out[k].rightValues, AcArray<double>{0.0});
        }
        EXPECT_EQ(atJunction, 1) << CString(code).GetString();
    }
}

TEST(ComputeLaneWidening, StationsRunDownwardsAgainstTheDirection)
{
    const StandardScope standard(L"HUN");
    const Alignment alignment{Line(100), Arc(200, 100)};
    Widenings out;
    // Distances are the same as in the first HUN case but are taken off the start: 1000 - 80 = 920
    // and 1000 - 120 = 880. Values stay on the side of the curve and do not swap.
    Compute(alignment, Left({{3.5, 1}}), Right({{3.5, 1}}), out, 20, MakeVehicleCode(1, 0, 0), 1000.0,
            -1.0);
    ExpectRecords(out,
                  {{1000, 0, 0, -1}, {920, 0, S, -1}, {900, S, 0, -1}, {880, 0.25, 0, 1}, {800, 0.25, 0, 1}},
                  "downwards");
}

TEST(ComputeLaneWidening, ASecondCallReplacesTheFirstResult)
{
    const StandardScope standard(L"HUN");
    const Alignment first{Line(100), Arc(200, 100)};
    const Alignment second{Line(30)};
    Widenings out;
    Compute(first, Left({{3.5, 1}}), Right({{3.5, 1}}), out, 20);
    // The first call leaves five records; two afterwards show that the second call clears the
    // array before it fills it.
    Compute(second, Left({{3.5, 1}}), Right({{3.5, 1}}), out, 20);
    ExpectRecords(out, {{0, 0, 0, -1}, {30, 0, 0, -1}}, "second");
}

// The message file beside the tests holds an unusable format for 10124, so the
// built-in text is printed instead. The table is read (and its note said) once
// per process, by whichever test comes first: read it before listening.
TEST(ComputeLaneWidening, TransitionsCutToTheRoomAvailableAreReported)
{
    const StandardScope standard(L"HUN");
    const LaneSet left = Left({{3.5, 1}});
    const LaneSet right = Right({{3.5, 1}});
    // Both transitions ask for 30 m in a 40 m tangent and bend the same way, so each gets half of
    // it, 20 m.
    const std::wstring cut = L"\nTransition of 30.000 m shortened to 20.000 m.\n";
    (void)GetMsg(0, 10124);
    {
        vantor::host::clearTranscript();
        const Alignment sameWay{Arc(100, 200), Line(40), Arc(100, 200)};
        Widenings out;
        Compute(sameWay, left, right, out, 30);
        // Out of the first arc and into the second: both 20 m into the 40 m tangent.
        const std::wstring said = vantor::host::transcript();
        // The text must end with the notice twice, once for each arc. Comparing the end leaves
        // room for other output before it.
        EXPECT_TRUE(said.ends_with(cut + cut)) << said;
        for (int k = 0; k < out.size(); ++k) {
            // Inside the tangent the shortened transitions meet at 200 + 20 = 240 - 20 = 220, so
            // no record may lie at another station there.
            if (out[k].station > 200.0 && out[k].station < 240.0) {
                EXPECT_NEAR(out[k].station, 220.0, 1e-9);
            }
        }
    }
    {
        vantor::host::clearTranscript();
        // Opposite curves widen opposite sides, so the two 30 m transitions may overlap in the 40
        // m tangent. Nothing is shortened and nothing is reported.
        const Alignment reverse{Arc(100, 200), Line(40), Arc(-100, 200)};
        Widenings out;
        Compute(reverse, left, right, out, 30);
        EXPECT_EQ(vantor::host::transcript(), L"");
    }
}

}  // namespace
