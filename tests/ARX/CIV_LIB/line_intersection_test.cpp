/*
 * Checks the meeting point of two endless lines, each given by a point and a direction in radians.
 * Crossing lines answer 1, as does one line given twice, while distinct parallels answer -1.
 */
#include "civ_lib.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

struct IllCase {
    const char* what;
    double l1[3];
    double l2[3];
    int result;
    // The third value is -1 for parallels and 0 otherwise. Coinciding lines return the first
    // line's point, such as (2, 1) for the vertical pair.
    double out[3];
};

const IllCase kCases[] = {
    {"horizontal and vertical", {0, 0, 0}, {5, 5, kPi / 2}, 1, {5, 0, 0}},
    {"vertical and horizontal", {0, 0, kPi / 2}, {3, 4, 0}, 1, {0, 4, 0}},
    {"diagonal and vertical", {0, 0, kPi / 4}, {5, 0, kPi / 2}, 1, {5, 5, 0}},
    {"two slopes", {0, 0, kPi / 4}, {0, 2, 3 * kPi / 4}, 1, {1, 1, 0}},
    {"parallel distinct", {0, 0, 0.3}, {0, 1, 0.3 + kPi}, -1, {0, 0, -1}},
    {"same line", {1, 1, kPi / 4}, {3, 3, kPi / 4}, 1, {1, 1, 0}},
    {"two verticals apart", {0, 0, kPi / 2}, {2, 0, 3 * kPi / 2}, -1, {0, 0, -1}},
    {"one vertical line twice", {2, 1, kPi / 2}, {2, 7, kPi / 2}, 1, {2, 1, 0}},
};

TEST(LineIntersection, Cases)
{
    for (const IllCase& c : kCases) {
        // The 99s show that all three values are written, also for parallels.
        double out[3] = {99, 99, 99};
        EXPECT_EQ(kelua_c3d_ill(c.l1, c.l2, out), c.result) << c.what;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(out[i], c.out[i], 1e-9) << c.what << " value " << i;
    }
}

TEST(LineIntersection, NullOutputOnlyAnswers)
{
    const double a[3] = {0, 0, 0}, b[3] = {5, 5, kPi / 2};
    EXPECT_EQ(kelua_c3d_ill(a, b, nullptr), 1);
}

}  // namespace
