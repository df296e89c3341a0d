#pragma once
// The polygons of a position at each of its stations: where its upper line
// runs above its lower line, between its limit lines or fixed offsets.

#include "section_geometry.h"
#include "volume_records.h"

// The lines and values of one station of a position.
struct StationSection {
    int modeA = 0;
    int modeB = 0;
    SectionLine a1, a2;  // combination A: upper line
    SectionLine b1, b2;  // combination B: lower line
    double dzA = 0.0;
    double dzB = 0.0;
    SectionLine leftLine;
    SectionLine rightLine;
    double leftValue = 0.0;
    double rightValue = 0.0;
    double extension = 0.0;
};

// The station lines an entry's names refer to (null: no line).
struct StationLineRefs {
    const tProfKZ* aP = nullptr;
    const tProfKZ* aQ = nullptr;
    const tProfKZ* bP = nullptr;
    const tProfKZ* bQ = nullptr;
    const tProfKZ* left = nullptr;
    const tProfKZ* right = nullptr;
};

// Recomputes the polygon list of every station record of the position.
bool ComputePositionPolygons(tPosition& position, const VolumeContext& context);

StationSection BuildStationSection(const tProf& station, const StationLineRefs& lines,
                                   const VolumeContext& context);

// Empties polygons first; true when at least one was built.
bool BuildStationPolygons(const StationSection& section, SectionPolygons& polygons);

// Polygons in the list format: each ring, its first point again, the separator
// pair; no polygon gives the single value 0.
std::vector<double> PolygonListValues(const SectionPolygons& polygons);
