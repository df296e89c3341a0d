#pragma once
// Distance of a lane's outer edge from the alignment at a station.

#include "alignment_elements.h"
#include <vector>

#include "widening_record.h"

// laneNumber > 0: right lane n, < 0: left lane -n, 0: none (result 0). laneSet
// is the side's lane set (pointer to the first of four arrays; only the widths
// are read); widenings are in the order of travel. Rounded to the millimetre.
double LaneEdgeOffset(double station, int laneNumber, const CStringArray* laneSet,
                      const TrazArray* widenings, double startStation, double direction,
                      const TaxelArray* elements);

struct LaneBreakpoint {
    double station;
    double value;
};

// LaneEdgeOffset of one lane prepared once for many stations: the widths
// read and each lane's breakpoints gathered, so that a station costs a
// search instead of a walk over every record.
class LaneOffsetTable {
public:
    LaneOffsetTable(int laneNumber, const CStringArray* laneSet, const TrazArray* widenings,
                    double startStation, double direction, const TaxelArray* elements);
    double At(double station) const;

private:
    double m_startStation;
    double m_direction;
    const TaxelArray* m_elements;
    int m_transition;
    double m_widthSum = 0.0;
    std::vector<std::vector<LaneBreakpoint>> m_lanes;
};
