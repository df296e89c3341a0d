#pragma once
// What one lane run gathers about its alignment and hands from step to step:
// the gathering, the lane dialog (interactive run) and the drawing.

#include <utility>
#include <vector>

#include "acad/dbid.h"
#include "alignment_elements.h"
#include "civil/aecc_alignments.h"
#include "widening_record.h"

struct LaneRunData {
    IAeccAlignment* alignment = nullptr;  // borrowed
    bool silent = false;
    CString name;
    CString handle;
    CString siteName;
    double designSpeed = 130.0;
    double startStation = 0.0;
    double endStation = 0.0;
    double direction = 1.0;
    TaxelArray elements;
    CStringArray laneTable[4];
    CStringArray leftLanes[4];
    CStringArray rightLanes[4];
    TrazArray widenings;
    CStringArray layerNames;
    CStringArray styleNames;
    CStringArray labelSetNames;
    CString defaultStyle;
    CString defaultLabelSet;
    CString leftLayer;
    CString rightLayer;
    CString hatchLayer;
    CString laneSite;   // site of lane alignments
    CString nameBase;   // lane alignments' name base; empty: polylines
    CString style;
    CString labelSet;
    CString drawExtensionsText;
    int colorIndex = 9;
    int roadClass = 0;
    int vehicleType = 0;
    double transitionLength = -1.0;
    int defaultLanes = 0;
    bool hatchPresent = false;
    bool laneAlignmentsPresent = false;
    bool drawWidenings = false;
    bool wideningsComputed = false;
    bool wideningsEdited = false;
    bool noStoredLanes = false;
    bool accepted = false;
    AcDbObjectId oldHatch;
    // The boundaries drawn before, with their lane numbers.
    std::vector<std::pair<int, AcDbObjectId>> oldBoundaries;

    LaneRunData() = default;
    ~LaneRunData();
    LaneRunData(const LaneRunData&) = delete;
    LaneRunData& operator=(const LaneRunData&) = delete;

    int LeftCount() const { return static_cast<int>(leftLanes[0].GetSize()); }
    int RightCount() const { return static_cast<int>(rightLanes[0].GetSize()); }
    // Distance from the alignment's start to the start of element k.
    double StartOf(int k) const { return ElementStartDistance(&elements, k); }
    void ClearWidenings();
};

// Inserts a widening record at a picked station (kept within the alignment)
// in the order of travel, with one unset value per lane of each side and the
// element whose range holds the station; nothing when a record lies within
// 1e-6 of it. Returns the station as kept.
double InsertPickedWidening(LaneRunData& run, double station);

// The lanes' table rebuilt from the two sides: left lanes from the outermost
// in, numbered -(i + 1), then right lanes numbered i + 1.
void RebuildLaneTable(LaneRunData& run);

// Stores what an accepted run keeps per alignment: the lanes (when they
// changed or none were stored; lanesChanged), and with a current document
// LANES_DRAW_EXTENSIONS, LANES_VEHTYP and, unless the standard is "CH",
// LANES_TRANSITION.
void StoreAcceptedLaneOptions(LaneRunData& run, bool lanesChanged);

// The interactive part of the run (lane dialog, station picks, write-back);
// true when the user accepted. Lives beside the dialog.
bool AskLaneDialog(LaneRunData& run, CPtrArray* sites);
