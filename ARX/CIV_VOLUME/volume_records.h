#pragma once
// The records of one earthwork run (procedures 21.003, 21.013, 21.033): the
// run record with its positions and named section lines, and the REB axis
// used for the radius at a station.
//
// Polygon lists hold, for each polygon, its (offset, elevation) pairs, its
// first pair again and the separator pair (kNoValue, kNoValue); a station
// without polygons holds the single value 0, one not computed yet nothing.

#include <vector>

#include "win/mfc.h"

// No-value and separator value of section data in records, files and lists.
constexpr double kNoValue = -9999999.0;

// Names a section line (or two) of the run and carries a value: the vertical
// shift of a line combination or a limit value.
struct tLineEntry {
    CString name1;
    CString name2;
    double value = 0.0;
};

// One station of one position.
struct tProf {
    double station = 0.0;
    double radius = 0.0;
    int modeA = 0;
    int modeB = 0;
    double kFactor = 0.0;
    double area = 0.0;  // 21.033: length of the layer lines
    double ys = 0.0;
    double mass = 0.0;   // 21.033: area from the previous station
    double kMass = 0.0;  // 21.033: K-area
    double total = 0.0;
    std::vector<double> polygons;
    // 0 and 1: upper and lower line combination; 2 and 3: left and right limit.
    tLineEntry entries[4];
};

// A named section line at one station: offset, elevation, offset, ...
struct tProfKZ {
    double station = 0.0;
    std::vector<double> points;
};

struct tKZ {
    CString code;
    CTypedPtrArray<CPtrArray, tProfKZ*> lines;
    tKZ() = default;
    tKZ(const tKZ&) = delete;
    tKZ& operator=(const tKZ&) = delete;
    ~tKZ();
};

struct tSurf {
    CString name;
    CString role;
};

struct tCorrShape {
    CString code;
    std::vector<double> values;
};

// One item of the earthwork bill.
struct tPosition {
    CString name;
    CString text;             // description, written to DA53 and the listing
    double startValue = 0.0;  // carried in before the first station
    double thickness = 0.0;   // 21.033
    CTypedPtrArray<CPtrArray, tCorrShape*> shapes;
    CTypedPtrArray<CPtrArray, tSurf*> surfaces;
    CTypedPtrArray<CPtrArray, tProf*> stations;
    tPosition() = default;
    tPosition(const tPosition&) = delete;
    tPosition& operator=(const tPosition&) = delete;
    ~tPosition();
};

struct VolumeContext {
    double kwx = 0.0;
    double kwy = 0.0;
    double kwz = 0.0;
    double kwf = 0.0;  // KWS in 21.033
    double koay = 0.0;
    double koaz = 0.0;
    double koel = 0.0;       // extension of every line before its polygons are built
    double thickness = 0.0;  // the 21.033 value of DA51 (the last one read)
    // A 21.033 file holds one DA51 per position, in the positions' order.
    std::vector<double> layerThicknesses;
    int kwrw = 0;
    std::vector<double> stationList;  // distinct stations met by the section readers
    CTypedPtrArray<CPtrArray, tPosition*> positions;
    CTypedPtrArray<CPtrArray, tKZ*> lines;
    // The first field a reader refused ("FILE:LINE: reason"); a run from
    // such files lists nothing.
    CString refusal;
    VolumeContext() = default;
    VolumeContext(const VolumeContext&) = delete;
    VolumeContext& operator=(const VolumeContext&) = delete;
    ~VolumeContext();
};

// The thickness DA51 gives the position at index: the DA51 of the same
// place, the last one where fewer were read, the context's value where none.
double LayerThickness(const VolumeContext& context, INT_PTR index);

// Element types of taxelREB::type.
constexpr int kAxisUnclassified = -1;
constexpr int kAxisStraight = 0;
constexpr int kAxisArc = 1;
constexpr int kAxisSpiralGrowing = 2;  // curvature grows along the element
constexpr int kAxisSpiralFalling = 3;

struct taxelREB {
    int type = kAxisUnclassified;
    double startX = 0.0;
    double startY = 0.0;
    double endX = 0.0;
    double endY = 0.0;
    double startDirection = 0.0;  // radians counter-clockwise from the x axis
    double endDirection = 0.0;
    double radius = 0.0;  // signed, 0 for a straight
    double length = 0.0;
    double radius2 = 0.0;  // 0 = infinite
    double startStation = 0.0;
    double endStation = 0.0;
    bool spiralMark = false;  // set by the DA50 reader until it classifies the element
};

struct thalign {
    CString name;
    double startStation = 0.0;
    CTypedPtrArray<CPtrArray, taxelREB*> elements;
    thalign() = default;
    thalign(const thalign&) = delete;
    thalign& operator=(const thalign&) = delete;
    ~thalign();
};

using VolumeAxis = CTypedPtrArray<CPtrArray, thalign*>;

// Deletes the section lines, the positions and the axis records with
// everything they own and leaves the three lists empty and usable.
void FreeVolumeData(VolumeContext& context, VolumeAxis& axis);
