#pragma once
// Curve widenings of an alignment's lanes: breakpoint records along its stationing.

#include "alignment_elements.h"
#include "leading_number.h"
#include "widening_record.h"

// The half transition length typed or stored: 0 is a step; beyond 10 km
// none is meant. -1 stands for the computed one.
constexpr FieldLimits kTransitionLimits{FieldFloor::Zero, 10000.0};

// Index of each of the four parallel arrays of a lane set.
enum LaneArray { kLaneNumber = 0, kLaneName = 1, kLaneWidth = 2, kLaneFlag = 3 };

// Fills widenings (emptied first; the caller deletes the records) from the
// alignment's elements and the lanes of both sides, ordered from the alignment
// outward (pointers to the first of four arrays each). mode is the caller's
// tag (0 lane dialog, 1 lane run); a negative transitionLength asks for the
// default. Returns the number of elements.
int ComputeLaneWidening(const TaxelArray* elements, int mode, int vehicleCode,
                        double transitionLength, const CStringArray* leftLanes,
                        const CStringArray* rightLanes, double startStation, double direction,
                        double designSpeed, TrazArray* widenings);
