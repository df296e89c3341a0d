#pragma once
// Plan geometry of one lane boundary: the outer edge of a lane along the
// whole alignment, exact offset arcs where the offset is constant along an
// arc, chords of at most 1 m where it varies and along spirals, a step where
// two widening breakpoints share a station.

#include <functional>

#include "acad/gearrays.h"
#include "alignment_elements.h"
#include "civil/aecc_alignments.h"
#include "widening_record.h"

enum class LaneSide { Left, Right };

// Easting, northing and bearing (radians clockwise from north) of the base
// alignment at a station.
struct AxisPoint {
    double easting = 0.0;
    double northing = 0.0;
    double bearing = 0.0;
};
using AxisQuery = std::function<AxisPoint(double station)>;

// The base alignment's point-location query.
AxisQuery AlignmentAxisQuery(IAeccAlignment* alignment);

// Fills vertices (z: the signed radius of the offset arc that starts at the
// vertex, else 0) and bulges, both emptied first, in the order of travel.
// laneIndex 0 is the lane next to the alignment; laneSet is the side's set.
void BuildLaneBoundary(LaneSide side, int laneIndex, const AxisQuery& axis, const TaxelArray* elements,
                       double startStation, double direction, const CStringArray* laneSet,
                       const TrazArray* widenings, AcGePoint3dArray* vertices, AcGeDoubleArray* bulges);

// The bulge of an arc of radius rho (> 0) over a chord of half length h,
// signed like the radius R, the large form when the swept angle is pi or
// more; rounding that makes the chord longer than the diameter gives the
// half circle instead of no number.
double OffsetArcBulge(double R, double rho, double h, bool large);
