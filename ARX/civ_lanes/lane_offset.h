#pragma once
// Distance of a lane's outer edge from the alignment at a station.

#include "alignment_elements.h"
#include "widening_record.h"

// laneNumber > 0: right lane n, < 0: left lane -n, 0: none (result 0). laneSet
// is the side's lane set (pointer to the first of four arrays; only the widths
// are read); widenings are in the order of travel. Rounded to the millimetre.
double LaneEdgeOffset(double station, int laneNumber, const CStringArray* laneSet,
                      const TrazArray* widenings, double startStation, double direction,
                      const TaxelArray* elements);
