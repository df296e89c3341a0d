/*
 * Supplies the angle constants, in radians, and the status codes of geometry calls, and brings in
 * the global tolerance with them.
 */
#pragma once

#include "acad/gecontext.h"

namespace AcGe {
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kHalfPi = 0.5 * kPi;

// Unscoped, so callers write AcGe::kOk. Values follow the order of the list, from 0 to 14; a code
// put in the middle renumbers those after it.
enum ErrorCondition {
    // Zero, so a status used as a condition is true for a failure.
    kOk,
    k0This,
    k0Arg1,
    k0Arg2,
    kPerpendicularArg1Arg2,
    kEqualArg1Arg2,
    kEqualArg1Arg3,
    kEqualArg2Arg3,
    kLinearlyDependentArg1Arg2Arg3,
    kArg1TooBig,
    kArg1OnThis,
    kArg1InsideThis,
    kNonCoplanarGeometry,
    kDegenerateGeometry,
    kSingularPoint
};
}  // namespace AcGe
