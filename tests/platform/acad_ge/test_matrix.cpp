/*
 * Checks the 3D and 2D transform matrices: rotation, mirroring, scaling, translation, products,
 * inverses and frames of planes. A table sends one point and one vector through each 3D matrix and
 * then takes the point back with the inverse. The other tests cover determinants, uniform scale,
 * the plane frame derived from a normal, and the 2D counterparts.
 */
#include "acad/ge.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = AcGe::kPi;

struct TransformCase {
    const char* name;
    AcGeMatrix3d m;
    AcGePoint3d in, out;
    // Vectors are directions, so they take the linear part only: the translation row moves its
    // point but leaves its vector alone.
    AcGeVector3d vin, vout;
};

TEST(AcGeMatrix3d, TransformsPointsAndVectors)
{
    // Scaling about (1, 0, 0) by 2 takes x = 2 to 1 + 2 * 1 = 3. In the product row the half turn
    // comes first, 1 to -1, and the shift then gives 9; the other order would give -11. The
    // oblique mirror swaps x and y, and its normal is not of unit length.
    const TransformCase cases[] = {
        {"identity", AcGeMatrix3d::kIdentity, {1, 2, 3}, {1, 2, 3}, {1, 0, 0}, {1, 0, 0}},
        {"translation", AcGeMatrix3d::translation({5, -1, 2}), {1, 2, 3}, {6, 1, 5}, {1, 0, 0}, {1, 0, 0}},
        {"rotation about z through a point", AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis, {1, 1, 0}),
         {2, 1, 7}, {1, 2, 7}, {1, 0, 0}, {0, 1, 0}},
        {"rotation about -z", AcGeMatrix3d::rotation(kPi / 2, -AcGeVector3d::kZAxis), {1, 0, 0}, {0, -1, 0},
         {0, 1, 0}, {1, 0, 0}},
        {"rotation about x", AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kXAxis), {0, 1, 0}, {0, 0, 1},
         {0, 0, 1}, {0, -1, 0}},
        {"mirror in plane x=2", AcGeMatrix3d::mirroring(AcGePlane({2, 0, 0}, {1, 0, 0})), {3, 1, 1}, {1, 1, 1},
         {1, 1, 0}, {-1, 1, 0}},
        {"mirror in oblique plane", AcGeMatrix3d::mirroring(AcGePlane({0, 0, 0}, {1, -1, 0})), {2, 0, 5},
         {0, 2, 5}, {1, 0, 0}, {0, 1, 0}},
        {"mirror in a point", AcGeMatrix3d::mirroring(AcGePoint3d(1, 1, 1)), {2, 3, 4}, {0, -1, -2}, {1, 2, 3},
         {-1, -2, -3}},
        {"scaling about a point", AcGeMatrix3d::scaling(2, {1, 0, 0}), {2, 1, 1}, {3, 2, 2}, {1, 1, 0}, {2, 2, 0}},
        {"product applies right factor first",
         AcGeMatrix3d::translation({10, 0, 0}) * AcGeMatrix3d::rotation(kPi, AcGeVector3d::kZAxis), {1, 0, 0},
         {9, 0, 0}, {1, 0, 0}, {-1, 0, 0}},
    };
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The row is const, so a copy is transformed and the original remains for the inverse
        // check.
        const AcGePoint3d p = AcGePoint3d(c.in).transformBy(c.m);
        EXPECT_NEAR(p.distanceTo(c.out), 0.0, 1e-12) << p.x << " " << p.y << " " << p.z;
        const AcGeVector3d v = AcGeVector3d(c.vin).transformBy(c.m);
        EXPECT_NEAR((v - c.vout).length(), 0.0, 1e-12) << v.x << " " << v.y << " " << v.z;
        // The inverse undoes the transform.
        EXPECT_NEAR(AcGePoint3d(c.out).transformBy(c.m.inverse()).distanceTo(c.in), 0.0, 1e-12);
        EXPECT_EQ(c.m * c.m.inverse(), AcGeMatrix3d::kIdentity);
    }
}

TEST(AcGeMatrix3d, DeterminantScaleAndPlaneFrames)
{
    // A mirror reverses handedness, hence -1. Scaling by 3 multiplies volume by 3 * 3 * 3 = 27,
    // while scale() reports the factor per axis.
    EXPECT_NEAR(AcGeMatrix3d::mirroring(AcGePlane::kXYPlane).det(), -1.0, 1e-15);
    EXPECT_NEAR(AcGeMatrix3d::scaling(3).det(), 27.0, 1e-12);
    EXPECT_NEAR(AcGeMatrix3d::scaling(3).scale(), 3.0, 1e-15);
    EXPECT_TRUE(AcGeMatrix3d::rotation(0.3, {1, 2, 3}).isUniScaledOrtho());
    AcGeMatrix3d shear;
    shear(0, 1) = 1.0;
    EXPECT_FALSE(shear.isUniScaledOrtho());

    // Arbitrary-axis rule: the world z normal gives the world frame, -z flips x.
    EXPECT_EQ(AcGeMatrix3d::planeToWorld(AcGeVector3d::kZAxis), AcGeMatrix3d::kIdentity);
    // For normals close to the z axis the rule takes x as world y cross normal, and y cross -z is
    // -x.
    EXPECT_EQ(AcGeVector3d(1, 0, 0).transformBy(AcGeMatrix3d::planeToWorld(-AcGeVector3d::kZAxis)),
              AcGeVector3d(-1, 0, 0));
    const AcGeVector3d n = AcGeVector3d(1, 2, 2).normal();
    const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(n);
    // The frame's own z axis has to land on the normal it was built from.
    EXPECT_EQ(AcGeVector3d(0, 0, 1).transformBy(toWorld), n);
    EXPECT_EQ(toWorld * AcGeMatrix3d::worldToPlane(n), AcGeMatrix3d::kIdentity);
}

TEST(AcGeMatrix2d, RotationAboutAPoint)
{
    const AcGePoint2d p = AcGePoint2d(2, 1).transformBy(AcGeMatrix2d::rotation(kPi / 2, {1, 1}));
    EXPECT_NEAR(p.distanceTo({1, 2}), 0.0, 1e-15);
    // The right factor applies first: (1, 1) doubles to (2, 2), then shifts to (3, 4).
    const AcGeMatrix2d m = AcGeMatrix2d::translation({1, 2}) * AcGeMatrix2d::scaling(2);
    EXPECT_EQ(AcGePoint2d(1, 1).transformBy(m), AcGePoint2d(3, 4));
    EXPECT_EQ(AcGePoint2d(3, 4).transformBy(m.inverse()), AcGePoint2d(1, 1));
}

}  // namespace
