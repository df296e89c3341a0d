/*
 * Checks how much a lane is widened in a curve, and how that widening is shared between the left
 * and right side, under each national standard. Table rows are fed to CurveWideningByStandard,
 * with vehicle set, road class and mode packed by MakeVehicleCode, and both returned shares are
 * compared with the row. The standard is not an argument of that call, so a StandardScope must be
 * alive around it. The Russian rule also reads a table handed in by the caller, which gets a test
 * of its own. The Swiss and Austrian reduction factors are called directly and need no scope.
 */
#include <gtest/gtest.h>

#include "curve_widening.h"
#include "lanes_test_support.h"

namespace {

using lanes_test::StandardScope;

// One call and its two expected shares. A negative radius is a right-hand curve, vehicleSet is a
// set of bits such as 1 | 4 | 16, and a width covers the whole side, so 7.0 goes with a count of
// 2. theta is 0 in every row, so the rules that work by angle are tested with length over radius:
// 20 / 100 is 0.2 rad, the 11.5 degrees of the Hungarian row.
struct Case {
    const char* name;
    const wchar_t* standard;
    double radius;
    double length;
    double theta;
    int vehicleSet;
    int roadClass;
    int mode;
    double leftWidth, rightWidth;
    int leftCount, rightCount;
    double left, right;
};

// Widening values worked out by hand from each standard's rule.
const Case kCases[] = {
    // German: vehicle lengths, full off-tracking above R 80, reduced on short arcs.
    {"DEU R100 one vehicle for both", L"DEU", 100, 200, 0, 2, 0, 0, 3.5, 3.5, 1, 1, 1.0025126, 0},
    {"DEU R60 l^2/2R", L"DEU", 60, 200, 0, 2, 0, 0, 3.5, 3.5, 1, 1, 1.6666667, 0},
    {"DEU short arc cube-root reduction", L"DEU", 100, 10, 0, 2, 0, 0, 3.5, 3.5, 1, 1, 0.7956948, 0},
    {"DEU right curve to the right side", L"DEU", -100, 200, 0, 2, 0, 0, 3.5, 3.5, 1, 1, 0, 1.0025126},
    {"DEU first two listed bits", L"DEU", 200, 300, 0, 1 | 4 | 16, 0, 0, 7.0, 3.5, 2, 1, 0.8876392, 0},
    {"DEU mode 1 halves", L"DEU", 100, 200, 0, 2, 0, 1, 3.5, 3.5, 1, 1, 0.5012563, 0.5012563},
    {"DEU mode 2 right curve", L"DEU", -200, 300, 0, 1 | 4, 0, 2, 7.0, 3.5, 2, 1, 0.4052052, 0.3425183},
    {"DEU other mode", L"DEU", 100, 200, 0, 2, 0, 3, 3.5, 3.5, 1, 1, 0, 0},
    {"DEU below 0.5 on 7 m", L"DEU", 35.555556, 300, 0, 32, 0, 0, 3.5, 3.5, 1, 1, 0, 0},
    {"DEU 0.45 kept on 6 m", L"DEU", 35.555556, 300, 0, 32, 0, 0, 3.0, 3.0, 1, 1, 0.45, 0},
    {"DEU no vehicle", L"DEU", 100, 200, 0, 0, 0, 0, 3.5, 3.5, 1, 1, 0, 0},
    {"DEU unlisted bit only", L"DEU", 100, 200, 0, 64, 0, 0, 3.5, 3.5, 1, 1, 0, 0},
    // Slovenian and English: first and last vehicle, l^2 / 2R.
    {"SLO first and last", L"SLO", 50, 100, 0, 1 | 4 | 16, 0, 0, 3.5, 3.5, 1, 1, 1.16, 0},
    {"ENG as SLO", L"ENG", -50, 100, 0, 1 | 4 | 16, 0, 0, 3.5, 3.5, 1, 1, 0, 1.16},
    {"SLO other mode keeps a and b", L"SLO", 50, 100, 0, 1 | 16, 0, 5, 3.5, 3.5, 1, 1, 1.0, 0.16},
    // Serbian: with the minimum by total width.
    {"SCG bit 1", L"SCG", 100, 100, 0, 1, 0, 0, 3.5, 3.5, 1, 1, 0.8399001, 0},
    {"SCG 0.25 dropped on 7 m", L"SCG", 100, 100, 0, 4, 0, 0, 3.5, 3.5, 1, 1, 0, 0},
    {"SCG 0.25 kept on 6 m", L"SCG", 100, 100, 0, 4, 0, 0, 3.0, 3.0, 1, 1, 0.25, 0},
    {"SCG no vehicle", L"SCG", 100, 100, 0, 0, 0, 0, 3.5, 3.5, 1, 1, 0, 0},
    // Austrian: one vehicle, reduction table A for short curves.
    {"A wide lanes, no reduction", L"A", 50, 0.05, 0, 1, 0, 0, 3.5, 3.5, 1, 1, 0.5276369, 0},
    {"A narrow lanes, table A", L"A", 50, 20, 0, 1, 0, 0, 1.5, 1.5, 1, 1, 3.2935382, 0},
    {"A mode 1 halves", L"A", 50, 20, 0, 1, 0, 1, 1.5, 1.5, 1, 1, 1.6467691, 1.6467691},
    {"A radius below the vehicle", L"A", 9, 20, 0, 1, 0, 0, 3.5, 3.5, 1, 1, 0, 0},
    // Swiss: two stages, the second on the radius reduced by the first.
    {"CH two vehicles", L"CH", 30, 100, 0, 1 | 2, 0, 0, 3.5, 3.5, 1, 1, 2.9379243, 0},
    {"CH table CH reduction", L"CH", 20, 5, 0, 8, 0, 0, 3.5, 3.5, 1, 1, 0.2988114, 0},
    {"CH below 0.1 per stage", L"CH", 400, 100, 0, 8, 0, 0, 3.5, 3.5, 1, 1, 0, 0},
    {"CH ignores the mode", L"CH", -30, 100, 0, 1 | 2, 0, 1, 3.5, 3.5, 1, 1, 0, 2.9379243},
    // Croatian.
    {"HRV bit 1", L"HRV", 30, 20, 0, 1, 0, 0, 3.5, 3.5, 1, 1, 2.8, 0},
    {"HRV radius below 20", L"HRV", 15, 5, 0, 1, 0, 0, 3.5, 3.5, 1, 1, 0, 0},
    {"HRV tight curve of 90 degrees", L"HRV", 30, 47.2, 0, 1, 0, 0, 3.5, 3.5, 1, 1, 0, 0},
    // Hungarian: by angle, cut to quarter metres.
    {"HUN beyond 200", L"HUN", 200.5, 20, 0, 1, 0, 0, 3.5, 3.5, 1, 1, 0, 0},
    {"HUN 11.5 degrees", L"HUN", 100, 20, 0, 0, 0, 0, 3.5, 3.5, 1, 1, 0.5, 0},
    {"HUN 57 degrees", L"HUN", 100, 100, 0, 0, 0, 0, 3.5, 3.5, 1, 1, 1.0, 0},
    {"HUN cut to 0.25", L"HUN", 150, 20, 0, 0, 0, 0, 3.5, 3.5, 1, 1, 0.25, 0},
    {"HUN 180 degrees or more", L"HUN", 100, 320, 0, 0, 0, 0, 3.5, 3.5, 1, 1, 0, 0},
    // Czech: table by radius and lane width.
    {"CZ two lanes on a side", L"CZ", 150, 100, 0, 1, 0, 0, 5.5, 3.5, 2, 1, 0, 0},
    {"CZ each side its own", L"CZ", 150, 100, 0, 1, 0, 1, 2.75, 3.5, 1, 1, 0.60, 0.30},
    {"CZ mode 0 to the centre", L"CZ", -150, 100, 0, 1, 0, 0, 2.75, 3.5, 1, 1, 0, 0.90},
    {"CZ 3.00 between 110 and 125", L"CZ", 115, 100, 0, 1, 0, 1, 3.0, 3.4, 1, 1, 0.45, 0.40},
    {"CZ unknown width", L"CZ", 150, 100, 0, 1, 0, 1, 3.1, 3.0, 1, 1, 0, 0.35},
    {"CZ beyond 250", L"CZ", 260, 100, 0, 1, 0, 1, 2.75, 3.0, 1, 1, 0, 0},
    // Polish: by road class, rounded up to 0.05.
    {"POL class 0 R300", L"POL", 300, 100, 0, 0, 0, 0, 3.5, 3.5, 1, 1, 0.30, 0},
    {"POL class 0 R400", L"POL", 400, 100, 0, 0, 0, 0, 3.5, 3.5, 1, 1, 0, 0},
    {"POL class 5", L"POL", 100, 100, 0, 0, 5, 0, 3.5, 3.5, 1, 1, 0.6, 0},
    {"POL class 7", L"POL", 100, 100, 0, 0, 7, 0, 3.5, 3.5, 1, 1, 0, 0},
    // Unknown standards.
    {"lower-case code", L"deu", 100, 200, 0, 2, 0, 0, 3.5, 3.5, 1, 1, 0, 0},
    {"empty code", L"", 100, 200, 0, 2, 0, 0, 3.5, 3.5, 1, 1, 0, 0},
};

// The modes can be checked against each other within the table. German mode 0 at radius 100 puts 2
// * (100 - sqrt(100² - 10²)) = 1.0025126 on the inner side, and mode 1 gives 0.5012563 to each. On
// the arc of length 10 the same value is multiplied by the cube root of one half, giving
// 0.7956948. Slovenian mode 0 at radius 50 adds 10² / 100 and 4² / 100 to 1.16, while mode 5 keeps
// 1.0 and 0.16 apart.
TEST(CurveWideningByStandard, RulesPerStandard)
{
    // No row uses the Russian standard, so a table without entries is enough to fill the last
    // parameter.
    const RuWideningTable noTable;
    for (const Case& c : kCases) {
        // Made anew for each row, since neighbouring rows may differ in standard. It has to come
        // before the call and last until the shares are returned.
        const StandardScope standard(c.standard);
        const WideningShares shares = CurveWideningByStandard(
            c.radius, c.length, c.theta, MakeVehicleCode(c.vehicleSet, c.roadClass, c.mode),
            c.leftWidth, c.rightWidth, c.leftCount, c.rightCount, noTable);
        // The expected values are rounded to seven decimals, so the tolerance must stay wider than
        // that rounding. The row's name is printed because the numbers alone do not tell which
        // rule failed.
        EXPECT_NEAR(shares.left, c.left, 1e-6) << c.name;
        EXPECT_NEAR(shares.right, c.right, 1e-6) << c.name;
    }
}

// The vehicle set and road class choose a section of the table, then the radius is looked up in it
// without its sign, which only decides the side.
TEST(CurveWideningByStandard, RussianTableBySection)
{
    RuWideningTable table;
    // Radii and values are parallel lists, so both loops must append in the same order: 100 goes
    // with 0.4, 50 with 0.8 and 20 with 1.5. The radii run from large to small.
    for (double r : {100.0, 50.0, 20.0})
        table.sections[0].radii.append(r);
    for (double v : {0.4, 0.8, 1.5})
        table.sections[0].values.append(v);
    // A section with a single radius returns its value for each smaller one too, which is why the
    // row with radius 50 and set 2 expects 2.0.
    table.sections[1].radii.append(100.0);
    table.sections[1].values.append(2.0);
    // Reached through road class 2, although that row's vehicle set is 1, which with class 0 would
    // lead to section 0. Sections 2 and 3 are left empty.
    table.sections[4].radii.append(100.0);
    table.sections[4].values.append(3.0);
    struct RuCase {
        double radius;
        int vehicleSet;
        int roadClass;
        int mode;
        double left, right;
    };
    // Radius 75 lies halfway between 50 and 100, so the expected widening is halfway between 0.8
    // and 0.4, that is 0.6. Mode 1 splits it into 0.3 and 0.3. Set 3 holds the bits 1 and 2
    // together and reads section 0, not the section of bit 2.
    const RuCase cases[] = {
        {150, 1, 0, 0, 0, 0},         // above the largest radius
        {10, 1, 0, 0, 1.5, 0},        // below the smallest: its value
        {50, 1, 0, 0, 0.8, 0},        // on a stored radius
        {75, 1, 0, 0, 0.6, 0},        // interpolated
        {-75, 3, 0, 0, 0, 0.6},       // another set: "Automobil"; right curve
        {75, 1, 0, 1, 0.3, 0.3},      // mode 1 halves
        {75, 1, 0, 7, 0.6, 0},        // other modes: left
        {50, 2, 0, 0, 2.0, 0},        // "Medosna11-13"
        {50, 4, 0, 0, 0, 0},          // "Medosna13-15" is empty
        {50, 1, 2, 0, 3.0, 0},        // a road class: "City roads"
    };
    // One scope serves the whole loop here, because all rows share the standard.
    const StandardScope standard(L"RU");
    for (const RuCase& c : cases) {
        const WideningShares shares = CurveWideningByStandard(
            c.radius, 100, 0, MakeVehicleCode(c.vehicleSet, c.roadClass, c.mode), 3.5, 3.5, 1, 1, table);
        // The tolerance can be tighter than in the test above, as these results are short decimals
        // that were not rounded.
        EXPECT_NEAR(shares.left, c.left, 1e-9) << c.radius << " " << c.vehicleSet;
        EXPECT_NEAR(shares.right, c.right, 1e-9) << c.radius << " " << c.vehicleSet;
    }
}

TEST(ReductionTables, InterpolateAlongAngleThenRatio)
{
    // Both factor functions take the angle in degrees and then the ratio, so a plain function
    // pointer lets one loop test the two tables.
    struct TableCase {
        double (*factor)(double, double);
        double angle;
        double ratio;
        double expected;
    };
    // At ratio 1.0 the Swiss factor is 0.59 at 200 degrees and 0.64 at 250, and the Austrian one
    // 0.66 at 300 and 0.70 at 340: both climb by 0.001 per degree past the last row until they are
    // held at 1. Below the first column the Swiss factor stays put, with 0.91 at ratio 0.02 as at
    // 0.05.
    const TableCase cases[] = {
        {SwissReductionFactor, 10, 0.05, 0.91},
        {SwissReductionFactor, 15, 0.05, 0.955},
        {SwissReductionFactor, 10, 0.075, 0.745},
        {SwissReductionFactor, 10, 0.02, 0.91},     // below the first column
        {SwissReductionFactor, 200, 1.0, 0.59},     // last row and column
        // Beyond the last row the last two rows go on, the factor at most 1.
        {SwissReductionFactor, 250, 0.5, 0.99},
        {SwissReductionFactor, 250, 1.0, 0.64},
        {SwissReductionFactor, 400, 0.8, 1.0},
        {AustrianReductionFactor, 340, 1.0, 0.70},
        {AustrianReductionFactor, 600, 0.9, 1.0},
        {SwissReductionFactor, 35, 0.45, 0.38},     // between 0.4 and 0.5 of rows 30 and 40
        {AustrianReductionFactor, 20, 0.1, 0.91},
        {AustrianReductionFactor, 30, 0.15, 0.8525},
        {AustrianReductionFactor, 10, 0.05, 0.455},  // below the first column
        {AustrianReductionFactor, 300, 1.0, 0.66},
    };
    for (const TableCase& c : cases)
        EXPECT_NEAR(c.factor(c.angle, c.ratio), c.expected, 1e-9) << c.angle << " " << c.ratio;
}

}  // namespace
