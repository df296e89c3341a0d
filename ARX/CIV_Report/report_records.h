#pragma once
// The plain records the three reports are collected into; lists are typed
// pointer arrays whose owner deletes the records.

#include "acad/dbid.h"
#include "acad/gearrays.h"
#include "win/mfc.h"

struct tslgroup {
    int flag = 0;
    CString name;
    CString description;
    CString handle;
};

struct talignment2 {
    int flag = 0;
    CString name;
    CString description;
    CString handle;
    CTypedPtrArray<CPtrArray, tslgroup*> sampleLineGroups;
    ~talignment2();
};

struct tptgroup {
    CString name;
    CString spare;
    int pointCount = 0;
};

struct tpoint {
    unsigned int number = 0;
    double x = 0.0;
    double y = 0.0;
    double elevation = 0.0;
    CString name;
    CString rawDescription;
    CString fullDescription;
    CString alignmentName;
    double station = 0.0;
    double offset = 0.0;
    // False for a point before the alignment's start or past its end: it has
    // no station or offset, and the writers say so instead.
    bool onAlignment = true;
    CString spare;
};

// One sample line with the section of a surface along it. Vertices are
// (x, y, signed offset), left = offset below 0, each side ascending.
struct tsl {
    int flag = 0;
    double station = 0.0;
    CString name;
    CString groupName;
    AcDbObjectId id;
    double x = 0.0;
    double y = 0.0;
    double direction = 0.0;  // radians counter-clockwise from +x, in [0, 2pi)
    AcGePoint3dArray leftVertices;
    AcGePoint3dArray rightVertices;
    AcGePoint3dArray leftPoints;   // (x, y, elevation), outermost first
    AcGePoint3dArray leftOffsets;  // (offset, 0, 0), index for index
    AcGePoint3dArray rightPoints;  // from the alignment outwards
    AcGePoint3dArray rightOffsets;
};

// Marks a row that no corridor data reached.
constexpr double kNoCrossSlope = -1000.0;

struct tglsRow {
    CString label;
    double station = 0.0;
    double distance = 0.0;
    double curveX = 0.0;
    double curveY = 0.0;
    double gradeLineElevation = 0.0;
    double profileElevation = 0.0;
    bool onProfile = true;  // else the row lies off the profile: no elevations
    double leftCrossSlope = kNoCrossSlope;
    double rightCrossSlope = 0.0;
    double leftWidth = 0.0;
    double rightWidth = 0.0;
    double leftEdgeRise = 0.0;
    double rightEdgeRise = 0.0;
    double leftEdgeElevation = 0.0;
    double rightEdgeElevation = 0.0;
    CString notes;
    int horType = -1;  // -1: no horizontal element data on this row
    double horParameter = 0.0;
    double horLength = 0.0;
    double horAngle = 0.0;
};

struct tglsHorElem {
    double startStation = 0.0;
    double endStation = 0.0;
    int type = 0;  // 0 line, 1 arc, 2 entering spiral, 3 leaving spiral
    double parameter = 0.0;  // 0, |radius| or the spiral parameter A
    double length = 0.0;
    double angle = 0.0;  // deflection in gon
};

// The tangent ending at PVI j and the vertical curve at that PVI.
struct tglsVerElem {
    int hasCurve = 0;
    double curveStart = 0.0;
    double curveEnd = 0.0;
    double gradeChange = 0.0;  // percent
    double grade = 0.0;        // percent, signed
    double tangentLength = 0.0;
    double signedRadius = 0.0;  // negative at a crest
    double T = 0.0;
};

struct GlsData {
    CTypedPtrArray<CPtrArray, tglsRow*> rows;
    CTypedPtrArray<CPtrArray, tglsVerElem*> verElems;
    CTypedPtrArray<CPtrArray, tglsHorElem*> horElems;
    CArray<int, int> horBoundaryRows;
    CArray<int, int> pviRows;

    GlsData() = default;
    GlsData(const GlsData&) = delete;
    GlsData& operator=(const GlsData&) = delete;
    ~GlsData();
};

void FreeAlignmentList(CTypedPtrArray<CPtrArray, talignment2*>& list);
void FreePointGroupList(CTypedPtrArray<CPtrArray, tptgroup*>& list);
void FreeSectionList(CTypedPtrArray<CPtrArray, tsl*>& list);
void FreePointList(CTypedPtrArray<CPtrArray, tpoint*>& list);
// Deletes every row and element and empties the index arrays.
void FreeGlsData(GlsData& data);
