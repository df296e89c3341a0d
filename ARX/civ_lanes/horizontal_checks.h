#pragma once
// The checks of the horizontal section, in report order.

#include "check_report.h"

// Minimum radius, minimum clothoid parameter, minimum lengths.
void WriteMinimumChecks(const CheckInput& input, CheckReport& report);
// Maximum straight length, clothoid parameter range.
void WriteStraightAndClothoidRangeChecks(const CheckInput& input, CheckReport& report);
// Reverse clothoids, radius relation of consecutive arcs.
void WriteReverseClothoidAndRadiusChecks(const CheckInput& input, CheckReport& report);

// Limits of the next arc's radius after an arc of radius r under the German
// relation table of the category: lower v and upper u, both 0 without a
// table or beyond its end.
void RadiusRelationLimits(int category, double r, double* lower, double* upper);
