/*
 * Implements plane vector rotation, measuring and comparison. The comparisons test lengths against
 * the tolerance's equalVector, and the directional ones normalize first so that the result does
 * not depend on how long the vectors are.
 */
#include "acad/gemat2d.h"
#include "acad/gevec2d.h"

#include <cmath>

const AcGeVector2d AcGeVector2d::kIdentity(0.0, 0.0);
const AcGeVector2d AcGeVector2d::kXAxis(1.0, 0.0);
const AcGeVector2d AcGeVector2d::kYAxis(0.0, 1.0);

AcGeVector2d& AcGeVector2d::rotateBy(double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return set(c * x - s * y, s * x + c * y);
}

// Only the upper left 2 by 2 part is used: a direction has no position, so translation is left
// out.
AcGeVector2d& AcGeVector2d::transformBy(const AcGeMatrix2d& m)
{
    return set(m.entry[0][0] * x + m.entry[0][1] * y, m.entry[1][0] * x + m.entry[1][1] * y);
}

double AcGeVector2d::length() const { return std::hypot(x, y); }

double AcGeVector2d::angle() const
{
    double a = std::atan2(y, x);
    if (a < 0.0)
        a += AcGe::kTwoPi;
    // Adding a full turn to a tiny negative angle can round to exactly 2 pi, which is folded to 0
    // to keep the result below a full turn.
    return a >= AcGe::kTwoPi ? 0.0 : a;
}

// Unsigned, from 0 to pi. The arctangent stays accurate near 0 and pi, where an arccosine would
// lose digits.
double AcGeVector2d::angleTo(const AcGeVector2d& v) const
{
    return std::atan2(std::fabs(crossProduct(v)), dotProduct(v));
}

AcGeVector2d AcGeVector2d::normal(const AcGeTol& tol) const
{
    return AcGeVector2d(*this).normalize(tol);
}

// A vector no longer than the tolerance is left as it is, so the result is not always of unit
// length.
AcGeVector2d& AcGeVector2d::normalize(const AcGeTol& tol)
{
    const double len = length();
    if (len > tol.equalVector())
        *this /= len;
    return *this;
}

bool AcGeVector2d::isZeroLength(const AcGeTol& tol) const { return length() <= tol.equalVector(); }

bool AcGeVector2d::isUnitLength(const AcGeTol& tol) const
{
    return std::fabs(length() - 1.0) <= tol.equalVector();
}

// Opposite directions count as parallel; a zero-length vector is parallel to nothing.
bool AcGeVector2d::isParallelTo(const AcGeVector2d& v, const AcGeTol& tol) const
{
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    return std::fabs(normal(tol).crossProduct(v.normal(tol))) <= tol.equalVector();
}

bool AcGeVector2d::isCodirectionalTo(const AcGeVector2d& v, const AcGeTol& tol) const
{
    return isParallelTo(v, tol) && dotProduct(v) > 0.0;
}

bool AcGeVector2d::isPerpendicularTo(const AcGeVector2d& v, const AcGeTol& tol) const
{
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    return std::fabs(normal(tol).dotProduct(v.normal(tol))) <= tol.equalVector();
}

bool AcGeVector2d::isEqualTo(const AcGeVector2d& v, const AcGeTol& tol) const
{
    return (*this - v).length() <= tol.equalVector();
}
