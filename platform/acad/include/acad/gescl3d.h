/*
 * Carries three independent scale factors that default to 1, so a default-constructed value
 * changes nothing. Comparisons use the vector tolerance as an absolute limit on the difference of
 * factors.
 */
#pragma once

#include "acad/gegbl.h"

#include <cmath>

// Scale factors along x, y and z.
class AcGeScale3d {
public:
    constexpr AcGeScale3d() = default;
    // Explicit, so a plain number does not silently become a uniform scale where a scale is
    // expected.
    constexpr explicit AcGeScale3d(double factor) : sx(factor), sy(factor), sz(factor) {}
    constexpr AcGeScale3d(double x, double y, double z) : sx(x), sy(y), sz(z) {}

    static const AcGeScale3d kIdentity;

    // Multiplies axis by axis, which composes two scalings in either order: (2, 3, 1) times (2, 1,
    // 5) is (4, 3, 5).
    AcGeScale3d operator*(const AcGeScale3d& s) const { return {sx * s.sx, sy * s.sy, sz * s.sz}; }
    AcGeScale3d operator*(double f) const { return {sx * f, sy * f, sz * f}; }
    bool operator==(const AcGeScale3d& s) const { return isEqualTo(s); }
    bool operator!=(const AcGeScale3d& s) const { return !isEqualTo(s); }
    double operator[](unsigned i) const { return i == 0 ? sx : (i == 1 ? sy : sz); }
    double& operator[](unsigned i) { return i == 0 ? sx : (i == 1 ? sy : sz); }
    AcGeScale3d& set(double x, double y, double z)
    {
        sx = x;
        sy = y;
        sz = z;
        return *this;
    }
    bool isProportional(const AcGeTol& tol = AcGeContext::gTol) const
    {
        // Both other factors are measured against sx, and signs count: (1, -1, 1) differs by 2 in
        // y, so a mirroring scale is not proportional.
        return std::fabs(sx - sy) <= tol.equalVector() && std::fabs(sx - sz) <= tol.equalVector();
    }
    bool isEqualTo(const AcGeScale3d& s, const AcGeTol& tol = AcGeContext::gTol) const
    {
        return std::fabs(sx - s.sx) <= tol.equalVector() && std::fabs(sy - s.sy) <= tol.equalVector() &&
               std::fabs(sz - s.sz) <= tol.equalVector();
    }

    double sx = 1.0;
    double sy = 1.0;
    double sz = 1.0;
};

// Defined after the class because a constexpr object of the class type needs the complete type;
// inline lets every including source file share one definition.
inline constexpr AcGeScale3d AcGeScale3d::kIdentity{1.0, 1.0, 1.0};
