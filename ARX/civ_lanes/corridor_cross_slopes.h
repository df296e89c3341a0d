#pragma once
// The cross slopes that the drawing's corridors build along an alignment,
// sampled at the section stations of their baselines.

#include <vector>

#include "win/mfc.h"

struct IAeccDocument;

struct CrossSlopeSample {
    double station = 0.0;
    double left = 0.0;   // per cent, positive rising towards the edge
    double right = 0.0;
};

struct tbaseline {
    int flag = 0;
    CString alignmentHandle;
    std::vector<CrossSlopeSample> samples;  // ascending by station
};

struct tcorridor {
    int flag = 0;
    CString name;
    CString description;
    CString handle;
    std::vector<tbaseline> baselines;
};

// A point of a section: station, offset (right positive), elevation.
struct SectionPoint {
    double station = 0.0;
    double offset = 0.0;
    double elevation = 0.0;
};

// Keeps the list ascending by offset; a point at the offset of one already
// there (within 1e-7) is dropped.
void InsertSectionPoint(std::vector<SectionPoint>& points, const SectionPoint& point);

// Slopes of the outermost segments of the section, left and right; 0 where
// a side has no point beyond the baseline or fewer than two points exist.
void OutermostCrossSlopes(const std::vector<SectionPoint>& points, double* left, double* right);

// Inserts the station in front of the first sample at or beyond it; its position.
size_t InsertSampleStation(std::vector<CrossSlopeSample>& samples, double station);

// The corridors of the roadway document with the baselines that follow the
// alignment of that handle; corridors without such a baseline are left out.
std::vector<tcorridor> SampleCorridorCrossSlopes(IAeccDocument* document, const CString& alignmentHandle);
