/*
 * Checks ProfileGeometry against elevations, grades and curve limits worked out by hand. Profiles
 * are built by adding PVIs one at a time; addPvi answers the index where the PVI landed, or a
 * negative number when it is refused. The curve tests then ask for elevations, grades, radius and
 * extent, while the refusal tests compare a profile before and after an attempted addition. Order
 * matters: a PVI's curve depends on the grades to both neighbours, so a later addition can change
 * a curve that fitted before.
 */
#include "civil/profile_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace vantor::civil;

namespace {

// Crest (sign +1) or sag (sign -1) of grades +-2 % meeting at station 300.
ProfileGeometry symmetricProfile(VerticalCurveKind kind, double parameter, double sign)
{
    // Both ends go in before the middle, so the curve is fitted between its final grades of 6 /
    // 300 = 2 %. The middle PVI is added last but answers index 1, because PVIs are kept in
    // station order.
    ProfileGeometry p;
    EXPECT_EQ(p.addPvi({0, 100, VerticalCurveKind::None, 0}), 0);
    EXPECT_EQ(p.addPvi({600, 100, VerticalCurveKind::None, 0}), 1);
    EXPECT_EQ(p.addPvi({300, 100 + sign * 6, kind, parameter}), 1);
    return p;
}

TEST(ProfileGeometry, ParabolicCurveGivesTextbookElevations)
{
    // L = 200: curve from 200 to 400, middle ordinate A L / 8 = 0.04 * 200 / 8 = 1.
    struct Case {
        double station, crestElevation, crestGrade;
    };
    // Inside the curve the tangent elevation drops by A x^2 / (2 L), x being the distance from the
    // curve's begin. At 250, x = 50: 104 + 0.02 * 50 - 0.04 * 2500 / 400 = 104.75, and the grade
    // is 0.02 - 0.04 * 50 / 200 = 0.01. Stations 200 and 400 test the joints, 100 and 550 the
    // straight grades.
    const Case cases[] = {{100, 102, 0.02},         {200, 104, 0.02},
                          {250, 104 + 1 - 0.04 * 2500 / 400, 0.01},
                          {300, 105, 0.0},           {350, 105 - 0.25, -0.01},
                          {400, 104, -0.02},         {550, 101, -0.02}};
    // The sag is the crest mirrored about elevation 100, so one table serves both: the crest's 105
    // at station 300 becomes 95, and grades change sign.
    for (double sign : {1.0, -1.0}) {
        const ProfileGeometry p = symmetricProfile(VerticalCurveKind::Parabolic, 200, sign);
        for (const Case& c : cases) {
            double z = 0, g = 0;
            ASSERT_TRUE(p.elevationAt(c.station, z));
            ASSERT_TRUE(p.gradeAt(c.station, g));
            EXPECT_NEAR(z, 100 + sign * (c.crestElevation - 100), 1e-9) << c.station;
            EXPECT_NEAR(g, sign * c.crestGrade, 1e-12) << c.station;
        }
        // A parabola's radius is its length over the grade change, 200 / 0.04 = 5000, and is
        // positive for crest and sag alike.
        EXPECT_NEAR(p.curveRadius(1), 200 / 0.04, 1e-6);
    }
}

TEST(ProfileGeometry, CircularCurveGivesTextbookElevations)
{
    // Symmetric circle of R = 5000: its centre lies below the PVI at R sqrt(1 + g^2),
    // its ends at R sin(atan g) on either side.
    const double r = 5000;
    const double g = 0.02;
    // About 99.98, slightly less than the 100 that R g would give. The 1e-9 tolerance below
    // therefore tells the exact circle from the parabolic approximation.
    const double half = r * std::sin(std::atan(g));
    for (double sign : {1.0, -1.0}) {
        const ProfileGeometry p = symmetricProfile(VerticalCurveKind::Circular, r, sign);
        double begin = 0, end = 0;
        p.curveExtent(1, begin, end);
        EXPECT_NEAR(begin, 300 - half, 1e-9);
        EXPECT_NEAR(end, 300 + half, 1e-9);
        const double centre = 106 - r * std::sqrt(1 + g * g);
        // 210 and 399 lie just inside the curve (about 200.02 to 399.98), 50 and 500 on the
        // straight grades. At 300 the circle gives 105.0001, where a parabola of the same radius
        // would give 105.
        for (double station : {50.0, 210.0, 260.0, 300.0, 333.3, 399.0, 500.0}) {
            const bool inside = std::fabs(station - 300) <= half;
            const double crest = inside ? centre + std::sqrt(r * r - (station - 300) * (station - 300))
                                        : 106 - g * std::fabs(station - 300);
            double z = 0;
            ASSERT_TRUE(p.elevationAt(station, z));
            EXPECT_NEAR(z, 100 + sign * (crest - 100), 1e-9) << station;
        }
    }
}

TEST(ProfileGeometry, RefusesPvisWhoseCurvesDoNotFit)
{
    struct Case {
        const char* name;
        Pvi pvi;
        bool accepted;
    };
    // Existing curves: parabolic 80 at 100 (60..140), circular 4000 at 300.
    const Case cases[] = {
        {"overlaps the curve before", {170, 103, VerticalCurveKind::Parabolic, 80}, false},
        {"inside the curve before, no curve", {120, 102, VerticalCurveKind::None, 0}, false},
        {"fits between", {170, 102.7, VerticalCurveKind::Parabolic, 40}, true},
        {"circular too large", {200, 90, VerticalCurveKind::Circular, 5000}, false},
        {"same station", {100, 100, VerticalCurveKind::None, 0}, false},
        {"curve without parameter", {200, 103, VerticalCurveKind::Parabolic, 0}, false},
        {"at the end, curve kept", {500, 101, VerticalCurveKind::Circular, 3000}, true},
    };
    // A fresh profile for each case, so that an accepted PVI cannot influence the next one.
    for (const Case& c : cases) {
        ProfileGeometry p;
        ASSERT_EQ(p.addPvi({0, 100, VerticalCurveKind::None, 0}), 0);
        ASSERT_EQ(p.addPvi({100, 102, VerticalCurveKind::Parabolic, 80}), 1);
        ASSERT_EQ(p.addPvi({300, 104, VerticalCurveKind::Circular, 4000}), 2);
        ASSERT_EQ(p.addPvi({400, 100, VerticalCurveKind::None, 0}), 3);
        // Station 130 lies on the parabola from 60 to 140, so its elevation depends on the grades
        // on both sides of PVI 100 and would show a refused PVI that had left a trace.
        double before = 0;
        ASSERT_TRUE(p.elevationAt(130, before));
        EXPECT_EQ(p.addPvi(c.pvi) >= 0, c.accepted) << c.name;
        EXPECT_EQ(p.count(), c.accepted ? 5 : 4) << c.name;
        if (!c.accepted) {
            double after = 0;
            ASSERT_TRUE(p.elevationAt(130, after));
            // Compared exactly, without a tolerance: a refusal must leave the profile as it was,
            // not merely close to it.
            EXPECT_EQ(after, before) << c.name;
        }
    }
}

// A new PVI changes the grades beside it: a circular curve of a neighbour
// grows with them and may then reach the curve beyond it, on either side.
TEST(ProfileGeometry, RefusesAPviThatMakesANeighboursCurveReachTheNextCurve)
{
    struct Case {
        const char* name;
        std::vector<Pvi> given;
        Pvi added;
        bool accepted;
    };
    // Circular 4000 between grades 1 % apart from 9 % apart needs 200 m a
    // side, 3 % apart 80 m; the parabola 80 long takes 40 m a side.
    // Plain PVIs before and after, so that the change lies inside a long
    // profile.
    std::vector<Pvi> curveLast, curveAhead;
    // Counting down gives stations -500 to -100 in rising order, so these PVIs are appended, not
    // inserted.
    for (int k = 5; k > 0; --k) {
        curveLast.push_back({-100.0 * k, 100, VerticalCurveKind::None, 0});
        curveAhead.push_back({-100.0 * k, 100, VerticalCurveKind::None, 0});
    }
    // The circular PVI at 300 is last and has no grade after it, so its radius takes up no length
    // yet. Appending a PVI gives it that second grade.
    curveLast.insert(curveLast.end(), {{0, 100, VerticalCurveKind::None, 0},
                                       {100, 102, VerticalCurveKind::Parabolic, 80},
                                       {300, 104, VerticalCurveKind::Circular, 4000}});
    // From 0 to 2000 all PVIs lie on one 1 % grade, so the circle at 1700 has no length at first.
    // The parabola at 1900 keeps its 80 m, from 1860 to 1940.
    curveAhead.insert(curveAhead.end(), {{0, 100, VerticalCurveKind::None, 0},
                                         {1700, 117, VerticalCurveKind::Circular, 4000},
                                         {1900, 119, VerticalCurveKind::Parabolic, 80},
                                         {2000, 120, VerticalCurveKind::None, 0}});
    for (int k = 1; k <= 5; ++k)
        curveAhead.push_back({2000 + 100.0 * k, 120.0 + k, VerticalCurveKind::None, 0});
    // Appended at -9 %, the grade change at 300 is 10 % and the circle takes about 4000 * 0.10 / 2
    // = 200 m a side, back to 100 and over the parabola's end at 140. At -3 % it takes 80 m and
    // begins near 220. Inserted at 100, the same changes let the circle at 1700 reach 1900, past
    // 1860, or stop near 1780.
    const Case cases[] = {
        {"appended: the last curve applies and reaches back", curveLast,
         {2000, 104 - 0.09 * 1700, VerticalCurveKind::None, 0}, false},
        {"appended: the last curve applies and fits", curveLast,
         {2000, 104 - 0.03 * 1700, VerticalCurveKind::None, 0}, true},
        {"inserted: the next curve reaches the one after", curveAhead,
         {100, 117 + 0.09 * 1600, VerticalCurveKind::None, 0}, false},
        {"inserted: the next curve fits", curveAhead, {100, 117 + 0.03 * 1600, VerticalCurveKind::None, 0}, true},
    };
    for (const Case& c : cases) {
        ProfileGeometry p;
        for (const Pvi& pvi : c.given)
            ASSERT_GE(p.addPvi(pvi), 0) << c.name;
        // insertionIndex answers without adding, so it is asked first and must agree with the
        // addPvi that follows.
        EXPECT_EQ(p.insertionIndex(c.added) >= 0, c.accepted) << c.name;
        EXPECT_EQ(p.addPvi(c.added) >= 0, c.accepted) << c.name;
        ASSERT_EQ(p.count(), static_cast<int>(c.given.size()) + (c.accepted ? 1 : 0)) << c.name;
        // Whatever was taken, every curve keeps clear of the next.
        double previousEnd = -INFINITY;
        for (int i = 0; i < p.count(); ++i) {
            double begin = 0, end = 0;
            p.curveExtent(i, begin, end);
            // Curves may touch; the small allowance covers rounding where one ends and the next
            // begins.
            EXPECT_GE(begin, previousEnd - 1e-9) << c.name << " PVI " << i;
            previousEnd = end;
        }
    }
}

TEST(ProfileGeometry, AnswersNothingOutsideItsStations)
{
    ProfileGeometry p;
    double z = 0;
    // No grade exists until there are two PVIs, so an empty profile and a single PVI answer false,
    // the latter even at its own station. With two, the end station itself still counts as inside.
    EXPECT_FALSE(p.elevationAt(0, z));
    p.addPvi({10, 5, VerticalCurveKind::None, 0});
    EXPECT_FALSE(p.elevationAt(10, z));
    p.addPvi({20, 6, VerticalCurveKind::None, 0});
    EXPECT_FALSE(p.elevationAt(9.9, z));
    EXPECT_FALSE(p.elevationAt(20.1, z));
    ASSERT_TRUE(p.elevationAt(20, z));
    EXPECT_DOUBLE_EQ(z, 6);
}

} // namespace
