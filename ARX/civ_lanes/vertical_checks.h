#pragma once
// The vertical section of the check report: grades, the minimum grade where
// the cross slope passes through zero, tangent lengths and vertical radii.

#include <functional>
#include <vector>

#include "check_report.h"

struct SuperelevationPoint {
    double station = 0.0;
    double firstSlope = 0.0;
    double secondSlope = 0.0;
};

// The alignment's superelevation stations in station order, from the
// outside library; the elements it hands out are freed here.
std::vector<SuperelevationPoint> ReadSuperelevationPoints(const CString& alignmentHandle);

// Pairs (start, end) of stations over which one side's cross slope changes
// sign, from the last station sloped one way to the next sloped the other
// (level stations between them included), flattened in station order; a
// pair both sides share is listed once.
std::vector<double> TransitionIntervals(const std::vector<SuperelevationPoint>& points);

// Minimum tangent length of vertical curves in metres; 0 where no limit applies.
double MinimumTangentLength(const CString& standard, int category, double designSpeed);

using SuperelevationSource = std::function<std::vector<SuperelevationPoint>()>;

// The section; superelevations are asked for only when the minimum-grade
// check is made.
void WriteVerticalChecks(const CheckInput& input, const SuperelevationSource& superelevations, CheckReport& report);
