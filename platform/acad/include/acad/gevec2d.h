/*
 * Supplies planar directions and displacements, with the cheap arithmetic inline and the
 * operations on length, angle and tolerance declared for definition elsewhere. Compound operators
 * and the other changing methods work in place and return the vector itself, while the binary
 * operators build new ones. The 2D point type builds on this header.
 */
#pragma once

#include "acad/gegbl.h"

class AcGeMatrix2d;

class AcGeVector2d {
public:
    constexpr AcGeVector2d() = default;
    constexpr AcGeVector2d(double xx, double yy) : x(xx), y(yy) {}

    static const AcGeVector2d kIdentity;
    static const AcGeVector2d kXAxis;
    static const AcGeVector2d kYAxis;

    AcGeVector2d operator+(const AcGeVector2d& v) const { return {x + v.x, y + v.y}; }
    AcGeVector2d operator-(const AcGeVector2d& v) const { return {x - v.x, y - v.y}; }
    AcGeVector2d operator-() const { return {-x, -y}; }
    AcGeVector2d operator*(double s) const { return {x * s, y * s}; }
    // Divides without testing s: zero yields infinities or NaNs under IEEE arithmetic, so callers
    // must rule it out first.
    AcGeVector2d operator/(double s) const { return {x / s, y / s}; }
    AcGeVector2d& operator+=(const AcGeVector2d& v) { x += v.x; y += v.y; return *this; }
    AcGeVector2d& operator-=(const AcGeVector2d& v) { x -= v.x; y -= v.y; return *this; }
    AcGeVector2d& operator*=(double s) { x *= s; y *= s; return *this; }
    AcGeVector2d& operator/=(double s) { x /= s; y /= s; return *this; }
    // Tolerant comparison with the shared default, not a bitwise match; two vectors that differ by
    // rounding can compare equal.
    bool operator==(const AcGeVector2d& v) const { return isEqualTo(v); }
    bool operator!=(const AcGeVector2d& v) const { return !isEqualTo(v); }
    double operator[](unsigned i) const { return i == 0 ? x : y; }
    double& operator[](unsigned i) { return i == 0 ? x : y; }

    AcGeVector2d& set(double xx, double yy) { x = xx; y = yy; return *this; }
    // Flips this vector in place, unlike unary minus, which returns a flipped copy.
    AcGeVector2d& negate() { x = -x; y = -y; return *this; }
    AcGeVector2d& rotateBy(double angle);
    AcGeVector2d& transformBy(const AcGeMatrix2d& m);

    double length() const;
    // Avoids the square root, which is enough for comparing lengths as long as the other side is
    // squared too: (3, 4) gives 25, to be compared with 5 * 5.
    double lengthSqrd() const { return x * x + y * y; }
    double dotProduct(const AcGeVector2d& v) const { return x * v.x + y * v.y; }
    // z of the 3D cross product: positive when v lies counter-clockwise of this.
    double crossProduct(const AcGeVector2d& v) const { return x * v.y - y * v.x; }
    // Angle from the x axis, in [0, 2pi).
    double angle() const;
    // Unsigned angle to v, in [0, pi].
    double angleTo(const AcGeVector2d& v) const;
    // A quarter turn counter-clockwise that keeps the length: (3, 4) becomes (-4, 3), and their
    // dot product is -12 + 12 = 0. Negate the result for the right-hand side.
    AcGeVector2d perpVector() const { return {-y, x}; }
    // Const and returned by value, so this vector stays as it is; normalize is the variant that
    // changes it.
    AcGeVector2d normal(const AcGeTol& tol = AcGeContext::gTol) const;
    AcGeVector2d& normalize(const AcGeTol& tol = AcGeContext::gTol);

    bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const;
    bool isUnitLength(const AcGeTol& tol = AcGeContext::gTol) const;
    bool isParallelTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isCodirectionalTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isPerpendicularTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isEqualTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const;

    double x = 0.0;
    double y = 0.0;
};

// Lets the factor stand on the left as well, by forwarding to the member operator.
inline AcGeVector2d operator*(double s, const AcGeVector2d& v) { return v * s; }
