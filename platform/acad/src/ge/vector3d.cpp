/*
 * Implements space vector transforms, measuring and comparison. The directional tests reject
 * zero-length input first, then compare unit vectors, so the tolerance acts on the angle between
 * them and not on their size.
 */
#include "acad/gemat3d.h"
#include "acad/gevec2d.h"
#include "acad/gevec3d.h"

#include <cmath>

const AcGeVector3d AcGeVector3d::kIdentity(0.0, 0.0, 0.0);
const AcGeVector3d AcGeVector3d::kXAxis(1.0, 0.0, 0.0);
const AcGeVector3d AcGeVector3d::kYAxis(0.0, 1.0, 0.0);
const AcGeVector3d AcGeVector3d::kZAxis(0.0, 0.0, 1.0);

AcGeVector3d& AcGeVector3d::rotateBy(double angle, const AcGeVector3d& axis)
{
    return transformBy(AcGeMatrix3d::rotation(angle, axis));
}

// Applies only the 3 by 3 part of the matrix, so translation does not change a direction.
AcGeVector3d& AcGeVector3d::transformBy(const AcGeMatrix3d& m)
{
    const double* r0 = m.entry[0];
    const double* r1 = m.entry[1];
    const double* r2 = m.entry[2];
    return set(r0[0] * x + r0[1] * y + r0[2] * z, r1[0] * x + r1[1] * y + r1[2] * z,
               r2[0] * x + r2[1] * y + r2[2] * z);
}

AcGeVector2d AcGeVector3d::convert2d() const { return {x, y}; }

double AcGeVector3d::length() const { return std::sqrt(lengthSqrd()); }

double AcGeVector3d::angleTo(const AcGeVector3d& v) const
{
    return std::atan2(crossProduct(v).length(), dotProduct(v));
}

// Measures from this vector to v over a full turn, counter-clockwise as seen from the tip of ref.
// From X to Y the angle is 90 degrees with ref along Z, and 270 with ref along -Z.
double AcGeVector3d::angleTo(const AcGeVector3d& v, const AcGeVector3d& ref) const
{
    const double a = angleTo(v);
    if (ref.dotProduct(crossProduct(v)) >= 0.0)
        return a;
    const double b = AcGe::kTwoPi - a;
    return b >= AcGe::kTwoPi ? 0.0 : b;
}

// The result is perpendicular but not of unit length: (3,4,5) gives (-4,3,0), of length 5. A
// vector along Z has no plan part to turn, so it gives one along X.
AcGeVector3d AcGeVector3d::perpVector() const
{
    if (x == 0.0 && y == 0.0)
        return {std::fabs(z), 0.0, 0.0};
    return {-y, x, 0.0};
}

AcGeVector3d AcGeVector3d::normal(const AcGeTol& tol) const
{
    return AcGeVector3d(*this).normalize(tol);
}

// Leaves a vector within the tolerance of zero unchanged instead of dividing by a tiny length.
AcGeVector3d& AcGeVector3d::normalize(const AcGeTol& tol)
{
    const double len = length();
    if (len > tol.equalVector())
        *this /= len;
    return *this;
}

bool AcGeVector3d::isZeroLength(const AcGeTol& tol) const { return length() <= tol.equalVector(); }

bool AcGeVector3d::isUnitLength(const AcGeTol& tol) const
{
    return std::fabs(length() - 1.0) <= tol.equalVector();
}

bool AcGeVector3d::isParallelTo(const AcGeVector3d& v, const AcGeTol& tol) const
{
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    return normal(tol).crossProduct(v.normal(tol)).length() <= tol.equalVector();
}

// Parallel also accepts opposite vectors; the positive dot product rules those out.
bool AcGeVector3d::isCodirectionalTo(const AcGeVector3d& v, const AcGeTol& tol) const
{
    return isParallelTo(v, tol) && dotProduct(v) > 0.0;
}

bool AcGeVector3d::isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol) const
{
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    return std::fabs(normal(tol).dotProduct(v.normal(tol))) <= tol.equalVector();
}

bool AcGeVector3d::isEqualTo(const AcGeVector3d& v, const AcGeTol& tol) const
{
    return (*this - v).length() <= tol.equalVector();
}
