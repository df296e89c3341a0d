/*
 * Holds a 4 by 4 matrix that carries points and vectors between coordinate systems, above all
 * between world space and the plane of an entity given by its normal. A matrix starts as the
 * identity and is then set in place, or comes ready made from a static function; products chain
 * several steps into one. The free operators at the end apply it to a point or a vector without
 * changing the operand. Comparisons and the tests of shape default to the global tolerance, read
 * at each call.
 */
#pragma once

#include "acad/geplane.h"

// Affine transform of space, row-major: a point p maps to M * (p, 1).
class AcGeMatrix3d {
public:
    constexpr AcGeMatrix3d() : entry{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}} {}

    static const AcGeMatrix3d kIdentity;

    // The right factor acts first, as points stand on the right: in A * B a point goes through B,
    // then A.
    AcGeMatrix3d operator*(const AcGeMatrix3d& m) const;
    AcGeMatrix3d& operator*=(const AcGeMatrix3d& m);
    // Tolerant, like isEqualTo with the current gTol, so two matrices that compare equal may still
    // differ in their last digits.
    bool operator==(const AcGeMatrix3d& m) const { return isEqualTo(m); }
    bool operator!=(const AcGeMatrix3d& m) const { return !isEqualTo(m); }
    bool isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol = AcGeContext::gTol) const;
    // Row and column run from 0 to 3 and are not checked.
    double operator()(unsigned row, unsigned col) const { return entry[row][col]; }
    double& operator()(unsigned row, unsigned col) { return entry[row][col]; }

    AcGeMatrix3d& setToIdentity();
    AcGeMatrix3d& setToProduct(const AcGeMatrix3d& a, const AcGeMatrix3d& b);
    // The side matters: a matrix put on the left acts after the present transform, one put on the
    // right (postMultBy) acts before it.
    AcGeMatrix3d& preMultBy(const AcGeMatrix3d& left);
    AcGeMatrix3d& postMultBy(const AcGeMatrix3d& right);
    AcGeMatrix3d& setToTranslation(const AcGeVector3d& v);
    AcGeMatrix3d& setToRotation(double angle, const AcGeVector3d& axis,
                                const AcGePoint3d& center = AcGePoint3d::kOrigin);
    AcGeMatrix3d& setToScaling(double scale, const AcGePoint3d& center = AcGePoint3d::kOrigin);
    AcGeMatrix3d& setToMirroring(const AcGePlane& plane);
    // Mirroring in a point negates three axes, so unlike its plane counterpart in AcGeMatrix2d it
    // reverses handedness; the determinant is -1, as for a mirror plane.
    AcGeMatrix3d& setToMirroring(const AcGePoint3d& pt);
    // Frame whose z axis is the normal, x and y by the arbitrary-axis rule of drawing files.
    AcGeMatrix3d& setToPlaneToWorld(const AcGeVector3d& normal);
    // The opposite direction to setToPlaneToWorld. Both take a normal alone, so no plane origin
    // enters; a plane away from the world origin shows up as a z height in plane coordinates.
    AcGeMatrix3d& setToWorldToPlane(const AcGeVector3d& normal);
    // The axes become the first three columns and the origin the fourth, so the matrix takes
    // coordinates in this frame to the outer system. Axes that are not unit length bring scaling
    // with them.
    AcGeMatrix3d& setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                 const AcGeVector3d& yAxis, const AcGeVector3d& zAxis);
    void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                        AcGeVector3d& zAxis) const;

    // Returns a new matrix and leaves this one alone, while invert changes this one. Only a
    // non-singular matrix has an inverse; a scaling by 0, for one, has none.
    AcGeMatrix3d inverse() const;
    AcGeMatrix3d& invert();
    AcGeMatrix3d transpose() const;
    // The factor by which volumes grow: a uniform scaling by 2 gives 8. A negative value means
    // that handedness is reversed.
    double det() const;
    bool isSingular(const AcGeTol& tol = AcGeContext::gTol) const;
    // The fourth column of the first three rows, which is also where the transform sends the
    // origin.
    AcGeVector3d translation() const { return {entry[0][3], entry[1][3], entry[2][3]}; }
    // Uniform scale factor of an orthogonal transform (1 when none).
    double scale() const;
    // Worth asking before scale() is used, since a single factor describes only a transform that
    // stretches equally in every direction and keeps right angles.
    bool isUniScaledOrtho(const AcGeTol& tol = AcGeContext::gTol) const;

    static AcGeMatrix3d translation(const AcGeVector3d& v);
    static AcGeMatrix3d rotation(double angle, const AcGeVector3d& axis,
                                 const AcGePoint3d& center = AcGePoint3d::kOrigin);
    static AcGeMatrix3d scaling(double scale, const AcGePoint3d& center = AcGePoint3d::kOrigin);
    static AcGeMatrix3d mirroring(const AcGePlane& plane);
    static AcGeMatrix3d mirroring(const AcGePoint3d& pt);
    // For the normal (0, 0, 1) the arbitrary-axis rule gives the identity. For (0, 0, -1) the x
    // axis becomes (-1, 0, 0) and y stays (0, 1, 0), so the plane point (3, 2, 0) lies at (-3, 2,
    // 0) in the world.
    static AcGeMatrix3d planeToWorld(const AcGeVector3d& normal);
    static AcGeMatrix3d worldToPlane(const AcGeVector3d& normal);
    // Takes the from frame onto the to frame: a point with given coordinates in the first ends up
    // with the same coordinates in the second, and fromOrigin lands on toOrigin.
    static AcGeMatrix3d alignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromX,
                                      const AcGeVector3d& fromY, const AcGeVector3d& fromZ,
                                      const AcGePoint3d& toOrigin, const AcGeVector3d& toX,
                                      const AcGeVector3d& toY, const AcGeVector3d& toZ);

    // Row first, then column, with (0 0 0 1) as the last row of an affine transform. It is open to
    // direct writes, so whoever fills it by hand must keep that row.
    double entry[4][4];
};

inline AcGePoint3d operator*(const AcGeMatrix3d& m, const AcGePoint3d& p)
{
    // transformBy works on the object it is called on, so a copy is transformed and p keeps its
    // value.
    return AcGePoint3d(p).transformBy(m);
}
// A separate overload because a direction has no position: the difference of two points belongs
// here as a vector, since passed as a point it would pick up the translation as well.
inline AcGeVector3d operator*(const AcGeMatrix3d& m, const AcGeVector3d& v)
{
    // Also done on a copy. The length is not restored to 1, so a unit vector under a scaling by 2
    // comes out with length 2.
    return AcGeVector3d(v).transformBy(m);
}
