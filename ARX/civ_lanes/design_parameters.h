#pragma once
// Positions of the texts of a design-parameter record (DesignParameterRecord
// of the site tree): the category choice, the design speed and the ten
// design limits of that choice. Empty text means no value.

#include "civ_records.h"

enum DesignParameter {
    kRoadCategory = 0,  // index of the German category or the Swiss road type
    kTerrainType = 1,
    kRoadType = 2,      // Swiss: locality + 2 x separation
    kClimaticZone = 3,
    kCrossSlopeType = 4,
    kNumLanes = 5,
    kProjectSpeed = 6,
    kDesignSpeed = 7,   // km/h, as the speed list shows it
    kLmin = 8,          // m, transition curve
    kRmin = 9,          // m, arc
    kAmin = 10,         // m, clothoid parameter
    kSmax = 11,         // %, grade
    kRminconv = 12,     // m, crest
    kRminconc = 13,     // m, sag
    kLrmin = 14,        // m, arc
    kLlmin = 15,        // m, straight
    kLlmax = 16,        // m, straight
    kSmin = 17,         // %, grade
};

// Empties the fields a country table recomputes (climatic zone to Smin).
inline void ClearComputedParameters(DesignParameterRecord& record)
{
    for (int i = kClimaticZone; i < DesignParameterRecord::kCount; ++i)
        record[i].Empty();
}
