#pragma once

#include "acad/gegbl.h"

#include <cmath>

namespace vantor::geom {

// Angle in [0, 2pi).
inline double normalizeAngle(double a)
{
    // Most angles are at most one turn off; fmod only for the rest.
    if (a >= 0.0 && a < AcGe::kTwoPi)
        return a;
    if (a < 0.0 && a >= -AcGe::kTwoPi)
        a += AcGe::kTwoPi;
    else if (a >= AcGe::kTwoPi && a < 2.0 * AcGe::kTwoPi)
        a -= AcGe::kTwoPi;
    else
        a = std::fmod(a, AcGe::kTwoPi);
    if (a < 0.0)
        a += AcGe::kTwoPi;
    return a >= AcGe::kTwoPi ? 0.0 : a;
}

// Angle in (-pi, pi].
inline double signedAngle(double a)
{
    a = normalizeAngle(a);
    return a > AcGe::kPi ? a - AcGe::kTwoPi : a;
}

// Length of a plane vector; plain sqrt, coordinates never come near overflow.
inline double planarLength(double x, double y) { return std::sqrt(x * x + y * y); }

}  // namespace vantor::geom
