#pragma once
// The roadway application of the GLS report and the cross slopes read from
// the corridors at the rows' stations.

#include "acad/gearrays.h"
#include "civil/aecc_interfaces.h"
#include "report_records.h"
#include "win/mfc.h"

struct tbaseline {
    int flag = 0;
    CString alignmentHandle;
    AcGePoint3dArray stations;  // (station, left cross slope, right cross slope), ascending
};

struct tcorridor {
    int flag = 0;
    CString name;
    CString description;
    CString handle;
    CTypedPtrArray<CPtrArray, tbaseline*> baselines;
    ~tcorridor();
};

using CorridorList = CTypedPtrArray<CPtrArray, tcorridor*>;

void FreeCorridorList(CorridorList& list);

// The roadway application and its active document, held module-wide until
// the next GetRoadwayDocument or ReleaseRoadwayDocument.
extern IAeccRoadwayApplication* roadwayApplication;
extern IAeccRoadwayDocument* roadwayDocument;

// Replaces the held references; false (after an error box of message 3) when
// the roadway application cannot be reached.
bool GetRoadwayDocument();
// Gives the held references back: at the end of the GLS command and at unload.
void ReleaseRoadwayDocument();

// Asks whether the rows' stations go into the corridors (CMyDialog4), then
// reads every corridor into corridors and writes the cross slopes and edges
// of the baselines that follow the report's alignment (alignmentHandle) into
// the rows. Other alignments' corridors are neither changed nor read.
void ReadCorridorCodes(CorridorList& corridors, GlsData& data, const CString& alignmentHandle);
