/*
 * Supplies directions and displacements in space, used by the 3D point for its differences and by
 * the plane for its normal. Component arithmetic, dot and cross products are inline; whatever
 * needs a length, an angle, a matrix or a tolerance is declared here and defined out of line.
 * Methods that change the vector return it by reference so that calls can be chained.
 */
#pragma once

#include "acad/gegbl.h"

class AcGeMatrix3d;
// Enough to declare convert2d, whose return type may be incomplete here; code that calls it must
// include gevec2d.h, which this header does not do itself.
class AcGeVector2d;

class AcGeVector3d {
public:
    constexpr AcGeVector3d() = default;
    constexpr AcGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

    static const AcGeVector3d kIdentity;
    static const AcGeVector3d kXAxis;
    static const AcGeVector3d kYAxis;
    static const AcGeVector3d kZAxis;

    AcGeVector3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    AcGeVector3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    AcGeVector3d operator-() const { return {-x, -y, -z}; }
    AcGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
    // No check for zero: dividing by it gives infinities or NaNs, which then spread through later
    // arithmetic.
    AcGeVector3d operator/(double s) const { return {x / s, y / s, z / s}; }
    AcGeVector3d& operator+=(const AcGeVector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
    AcGeVector3d& operator-=(const AcGeVector3d& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    AcGeVector3d& operator*=(double s) { x *= s; y *= s; z *= s; return *this; }
    AcGeVector3d& operator/=(double s) { x /= s; y /= s; z /= s; return *this; }
    // Goes through isEqualTo with the shared default tolerance, so a result that carries rounding
    // error can still match an exact axis.
    bool operator==(const AcGeVector3d& v) const { return isEqualTo(v); }
    bool operator!=(const AcGeVector3d& v) const { return !isEqualTo(v); }
    // Any index above 1 reads z, so a wrong index goes unnoticed instead of failing.
    double operator[](unsigned i) const { return i == 0 ? x : (i == 1 ? y : z); }
    double& operator[](unsigned i) { return i == 0 ? x : (i == 1 ? y : z); }

    AcGeVector3d& set(double xx, double yy, double zz) { x = xx; y = yy; z = zz; return *this; }
    AcGeVector3d& negate() { x = -x; y = -y; z = -z; return *this; }
    AcGeVector3d& rotateBy(double angle, const AcGeVector3d& axis);
    AcGeVector3d& transformBy(const AcGeMatrix3d& m);
    AcGeVector2d convert2d() const;

    double length() const;
    double lengthSqrd() const { return x * x + y * y + z * z; }
    // Positive for an angle below 90 degrees, zero when perpendicular and negative beyond; it
    // equals the cosine of the angle only when both vectors have unit length.
    double dotProduct(const AcGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    AcGeVector3d crossProduct(const AcGeVector3d& v) const
    {
        // Right-handed and order-dependent: x axis (1, 0, 0) with y axis (0, 1, 0) gives (0, 0,
        // 1), and swapping them gives (0, 0, -1). The length is the area of the parallelogram the
        // two span, so parallel vectors give zero and the result is generally not a unit vector.
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }
    // Unsigned angle to v, in [0, pi].
    double angleTo(const AcGeVector3d& v) const;
    // Angle from this to v turning counter-clockwise about ref, in [0, 2pi).
    double angleTo(const AcGeVector3d& v, const AcGeVector3d& ref) const;
    // Counter-clockwise quarter turn in the xy plane (a vector along z yields one along x).
    AcGeVector3d perpVector() const;
    // Returns a new vector and leaves this one alone, whereas normalize works in place.
    AcGeVector3d normal(const AcGeTol& tol = AcGeContext::gTol) const;
    AcGeVector3d& normalize(const AcGeTol& tol = AcGeContext::gTol);

    bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const;
    bool isUnitLength(const AcGeTol& tol = AcGeContext::gTol) const;
    bool isParallelTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isCodirectionalTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isEqualTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

inline AcGeVector3d operator*(double s, const AcGeVector3d& v) { return v * s; }
