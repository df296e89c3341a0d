#pragma once
// The cross-fall section: sampled cross slopes against the minimum cross
// fall on straights and the superelevation tables of the standard in arcs.

#include <vector>

#include "check_report.h"
#include "corridor_cross_slopes.h"

// Minimum cross fall on straights in per cent.
double StraightCrossFall(const CString& standard);

// Superelevation required in an arc of radius r (absolute) in per cent; 0
// where the standard has no table for the category and speed.
double ArcCrossFall(const CString& standard, int category, int roadType, double designSpeed, double r);

// One block per baseline with more than one sample; nothing when there is none.
void WriteCrossFallBlocks(const CheckInput& input, const std::vector<tcorridor>& corridors, CheckReport& report);
