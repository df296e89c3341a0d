// The pieces a long arc goes into an alignment as: joints on the arc, equal
// sweeps the arc's own way round, none of them half a turn.

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "fixed_arcs.h"

namespace {

constexpr double kPi = std::numbers::pi;

TEST(FixedArcs, LongArcsGoInAsEqualPiecesOnTheArc)
{
    struct Case {
        double degrees;
        size_t joints;
    };
    const Case cases[] = {{90.0, 2}, {180.0, 2}, {190.0, 3}, {270.0, 4}, {340.0, 4}, {359.0, 4}};
    for (const Case& c : cases)
        for (const double turn : {1.0, -1.0})
            for (const double x0 : {0.0, 32500000.0}) {
                SCOPED_TRACE(testing::Message() << c.degrees << " degrees, turn " << turn << ", at " << x0);
                // About the centre (x0, 5600000) with radius 55, from angle 0.3.
                const double r = 55.0, cx = x0, cy = 5600000.0, a0 = 0.3;
                const double sweep = c.degrees * kPi / 180.0;
                const AcGePoint2d start(cx + r * std::cos(a0), cy + r * std::sin(a0));
                const AcGePoint2d end(cx + r * std::cos(a0 + turn * sweep), cy + r * std::sin(a0 + turn * sweep));
                const auto joints = fixedarcs::Joints(start, end, r, turn * std::tan(sweep / 4.0));
                ASSERT_EQ(joints.size(), c.joints);
                EXPECT_EQ(joints.front(), start);
                EXPECT_EQ(joints.back(), end);
                const size_t pieces = joints.size() - 1;
                // Within a micrometre: the direction of the metre-long chord
                // of a 359 degree arc on the national grid is worth no more.
                for (size_t k = 0; k < joints.size(); ++k) {
                    const double a = a0 + turn * sweep * k / pieces;
                    EXPECT_NEAR(joints[k].x, cx + r * std::cos(a), 1e-6) << "joint " << k;
                    EXPECT_NEAR(joints[k].y, cy + r * std::sin(a), 1e-6) << "joint " << k;
                }
                if (pieces > 1)
                    EXPECT_LT(sweep / pieces, 2.0 * kPi / 3.0 + 1e-12);
            }
}

TEST(FixedArcs, BulgeOfAnArcByLengthAndRadius)
{
    EXPECT_NEAR(fixedarcs::BulgeOf(55.0 * 1.5 * kPi, 55.0), std::tan(1.5 * kPi / 4.0), 1e-12);
    EXPECT_NEAR(fixedarcs::BulgeOf(55.0 * 1.5 * kPi, -55.0), -std::tan(1.5 * kPi / 4.0), 1e-12);
    EXPECT_EQ(fixedarcs::BulgeOf(10.0, 0.0), 0.0);
}

}  // namespace
