#pragma once
// The widening breakpoint record and the shares of one curve's widening.

#include "acad/gearray.h"
#include "win/mfc.h"

// Value of a lane that has no breakpoint at a record's station; readers take
// anything below kNoBreakpointLimit as this mark.
constexpr double kNoBreakpoint = -1000000.0;
constexpr double kNoBreakpointLimit = -100000.0;

inline bool IsNoBreakpoint(double value) { return value < kNoBreakpointLimit; }

// One breakpoint of the widening along an alignment, one value per lane and side.
// The maker sets the three scalar fields.
struct traz {
    int arcIndex;      // arc whose full widening the record holds, else -1
    int elementIndex;  // element being walked when the record was made
    double station;
    AcArray<double> leftValues = AcArray<double>(0, 8);
    AcArray<double> rightValues = AcArray<double>(0, 8);
};

using TrazArray = CTypedPtrArray<CPtrArray, traz*>;

// A curve's widening split onto the two sides, metres.
struct WideningShares {
    double left = 0.0;
    double right = 0.0;
};
