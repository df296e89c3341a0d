/*
 * Checks the arithmetic of vectors, points and tolerances against values worked out by hand,
 * mostly as small tables of inputs and expected angles. Equality of points follows the
 * process-wide AcGeContext::gTol, so the outcome of a comparison depends on state that outlives a
 * test. The one test that loosens that tolerance therefore holds a guard that puts it back;
 * without it, later comparisons in the same run would pass too easily.
 */
#include "acad/ge.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = AcGe::kPi;

struct AngleCase {
    AcGeVector3d from, to, ref;
    double expected;
};

TEST(AcGeVector3d, AngleToWithReferenceTurnsCounterClockwiseAboutRef)
{
    // From +x to -y is three quarters of a turn about +z, not the quarter turn an unsigned angle
    // gives, and turning ref to -z makes +y three quarters as well. The last row lies 1e-9
    // clockwise of the start, so it must come out just under a full turn, not slightly negative.
    const AngleCase cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, kPi / 2},
        {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}, 3 * kPi / 2},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, 3 * kPi / 2},
        {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, kPi},
        {{1, 0, 0}, {2, 0, 0}, {0, 0, 1}, 0.0},
        {{1, 1, 0}, {-1, 1, 0}, {0, 0, 1}, kPi / 2},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, 3 * kPi / 2},
        {{1, 0, 0}, {1, -1e-9, 0}, {0, 0, 1}, 2 * kPi - 1e-9},
    };
    for (const AngleCase& c : cases) {
        const double a = c.from.angleTo(c.to, c.ref);
        EXPECT_NEAR(a, c.expected, 1e-12) << c.to.x << "," << c.to.y;
        EXPECT_GE(a, 0.0);
        // The range is half open: equal directions give 0, not 2 pi.
        EXPECT_LT(a, 2 * kPi);
    }
}

TEST(AcGeVector3d, UnsignedAngleToAndPerpVector)
{
    EXPECT_NEAR(AcGeVector3d(1, 0, 0).angleTo(AcGeVector3d(0, -3, 0)), kPi / 2, 1e-15);
    EXPECT_NEAR(AcGeVector3d(1, 0, 0).angleTo(AcGeVector3d(-1, 1e-20, 0)), kPi, 1e-15);

    const AcGeVector3d dirs[] = {{1, 0, 0}, {0, 2, 0}, {-3, 4, 0}, {1, -1, 0}};
    for (const AcGeVector3d& d : dirs) {
        const AcGeVector3d p = d.perpVector();
        // The perpendicular is a quarter turn counter-clockwise about +z at the same length: (-3,
        // 4, 0) gives (-4, -3, 0), both of length 5.
        EXPECT_NEAR(d.angleTo(p, AcGeVector3d::kZAxis), kPi / 2, 1e-14);
        EXPECT_NEAR(p.length(), d.length(), 1e-14);
    }
    EXPECT_TRUE(AcGeVector3d::kZAxis.perpVector().isPerpendicularTo(AcGeVector3d::kZAxis));
}

TEST(AcGeVector3d, NormalLengthAndProducts)
{
    const AcGeVector3d v(3, 4, 12);
    EXPECT_DOUBLE_EQ(v.length(), 13.0);
    EXPECT_TRUE(v.normal().isUnitLength());
    EXPECT_TRUE(v.normal().isCodirectionalTo(v));
    AcGeVector3d w = v;
    w.normalize();
    EXPECT_EQ(w, v.normal());
    // A zero vector stays zero rather than turning into NaN.
    EXPECT_TRUE(AcGeVector3d::kIdentity.normal().isZeroLength());

    EXPECT_EQ(AcGeVector3d::kXAxis.crossProduct(AcGeVector3d::kYAxis), AcGeVector3d::kZAxis);
    EXPECT_EQ(AcGeVector3d::kYAxis.crossProduct(AcGeVector3d::kXAxis), -AcGeVector3d::kZAxis);
    EXPECT_DOUBLE_EQ(AcGeVector3d(1, 2, 3).dotProduct(AcGeVector3d(4, -5, 6)), 12.0);
    // (2, 4, 6) less (2, 2, 2) is (0, 2, 4).
    EXPECT_EQ(AcGeVector3d(1, 2, 3) * 2.0 - AcGeVector3d(1, 1, 1) / 0.5, AcGeVector3d(0, 2, 4));
    EXPECT_TRUE(AcGeVector3d(1, 1, 0).isParallelTo(AcGeVector3d(-2, -2, 0)));
    EXPECT_FALSE(AcGeVector3d(1, 1, 0).isCodirectionalTo(AcGeVector3d(-2, -2, 0)));
}

TEST(AcGeVector2d, AngleCrossAndPerp)
{
    struct Case {
        AcGeVector2d v;
        double angle;
    } cases[] = {{{1, 0}, 0.0}, {{0, 1}, kPi / 2}, {{-1, 0}, kPi}, {{0, -1}, 3 * kPi / 2}, {{1, -1}, 7 * kPi / 4}};
    for (const Case& c : cases) {
        EXPECT_NEAR(c.v.angle(), c.angle, 1e-15);
        // The turned angle has to wrap: 7/4 pi plus 1/2 pi is 9/4 pi, which is reported as 1/4 pi.
        EXPECT_NEAR(c.v.perpVector().angle(), std::fmod(c.angle + kPi / 2, 2 * kPi), 1e-15);
    }
    EXPECT_DOUBLE_EQ(AcGeVector2d(1, 0).crossProduct(AcGeVector2d(0, 2)), 2.0);
    EXPECT_NEAR(AcGeVector2d(1, 0).angleTo(AcGeVector2d(0, -1)), kPi / 2, 1e-15);
}

// Copies the tolerance when created and restores it on leaving the scope, also when the test ends
// early.
struct TolGuard {
    AcGeTol saved = AcGeContext::gTol;
    ~TolGuard() { AcGeContext::gTol = saved; }
};

TEST(AcGeTolerance, IsEqualToFollowsTheGlobalTolerance)
{
    TolGuard guard;
    const AcGePoint3d a(1, 2, 3);
    const AcGePoint3d b(1, 2, 3 + 1e-6);
    EXPECT_FALSE(a.isEqualTo(b));
    EXPECT_NE(a, b);
    AcGeContext::gTol.setEqualPoint(1e-5);
    EXPECT_TRUE(a.isEqualTo(b));
    EXPECT_EQ(a, b);
    EXPECT_TRUE(AcGePoint2d(0, 0).isEqualTo(AcGePoint2d(1e-6, 0)));

    // A tolerance passed in overrides the global one, which is still at 1e-5 and would call these
    // points equal.
    AcGeTol strict;
    strict.setEqualPoint(1e-9);
    EXPECT_FALSE(a.isEqualTo(b, strict));

    // Vectors have a limit of their own: 1e-4 apart is above the point limit of 1e-5 but below
    // this 1e-3.
    AcGeContext::gTol.setEqualVector(1e-3);
    EXPECT_TRUE(AcGeVector3d(1, 0, 0).isEqualTo(AcGeVector3d(1, 1e-4, 0)));
}

TEST(AcGePoint, ArithmeticAndDistances)
{
    const AcGePoint3d p(1, 2, 3);
    const AcGePoint3d q = p + AcGeVector3d(3, 4, 0);
    EXPECT_DOUBLE_EQ(p.distanceTo(q), 5.0);
    EXPECT_EQ(q - p, AcGeVector3d(3, 4, 0));
    EXPECT_EQ(q - AcGeVector3d(3, 4, 0), p);
    EXPECT_EQ(AcGePoint3d(1, 1, 1).scaleBy(3, AcGePoint3d(1, 0, 0)), AcGePoint3d(1, 3, 3));
    // Relative to the centre the point is (1, 0); a quarter turn makes it (0, 1), and adding the
    // centre gives (1, 1).
    EXPECT_EQ(AcGePoint2d(2, 0).rotateBy(kPi / 2, AcGePoint2d(1, 0)), AcGePoint2d(1, 1));
    EXPECT_DOUBLE_EQ(AcGePoint2d(0, 0).distanceTo(AcGePoint2d(-3, 4)), 5.0);
}

}  // namespace
