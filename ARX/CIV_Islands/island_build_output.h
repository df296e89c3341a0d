#pragma once

#include <initializer_list>
#include <utility>
// The steps every island build ends with, and its failure report: the
// outline written as the main element, then the marks, the construction
// entities, the hatches and the entities every type draws besides, each
// tagged with the main element and listed in HANDLES; then the extended data
// and the notifiers. Nothing is drawn unless the main element was written.

#include <functional>
#include <memory>
#include <vector>

#include "acad/dbentity.h"
#include "acad/dbhandle.h"
#include "acad/dbid.h"
#include "acad/dbpolyline.h"
#include "acad/gearrays.h"
#include "island_pages.h"
#include "win/mfc.h"

// The result of a build whose outline the writer did not write: the old
// island stays, nothing is drawn.
constexpr int kIslandNotWritten = 100;

// An entity to draw, on the island layer or the construction layer.
struct IslandPiece {
    std::unique_ptr<AcDbEntity> entity;
    bool islandLayer = false;
    bool sendToBack = false;
};

struct IslandBuildOutput {
    AcGePoint3dArray outline;     // bulge points, closed by repeating the first
    AcGePoint3dArray charPoints;  // marked after the outline's points
    std::vector<IslandPiece> construction;
    // Type 2: the ground area, drawn whatever the switches, and its hatch.
    std::unique_ptr<AcDbPolyline> ground;
    bool drawHatch2 = false;
    CString hatch2Type;
    // Drawn after the hatch whatever the construction switch (type 3).
    std::vector<IslandPiece> trailing;
    // Why the build was refused, where its code alone does not tell.
    CString reason;
};

// The island layer's name of the page (its default when empty).
CString IslandLayerName(const IslandPageSettings& page);

// Writes the island; finish gets the main element once everything is drawn
// and HANDLES is complete (extended data, notifiers). 0, or
// kIslandNotWritten when the writer drew nothing.
int WriteIslandBuild(IslandPageSettings& page, IslandBuildOutput& output, int create, const AcDbHandle& oldHandle,
                     int layerColour, const std::function<void(AcDbObjectId)>& finish);

// Message 45028 (for the rebuild of an existing island, 45131 naming it by
// its handle), then the reason the build left in output, else for codes
// above limit the code's own message, else the type's reason for the code;
// in a box for a new island or on the command line; -1 adds the offset
// note. A rebuild refused again for the same reason, as each of the
// island's curves reports the same change, is not reported again.
void ReportIslandBuildFailure(const IslandBuildOutput& output, int result, int create, int limit = 3,
                              int extraMessage = 0, const CString& reason = CString(),
                              const AcDbHandle& island = AcDbHandle());

// The reason for a code that has no message of its own: the first picked
// curve (letter, curve) that is gone, else the curves that were to cross.
CString CurveReason(std::initializer_list<std::pair<const wchar_t*, bool>> curves, const wchar_t* crossing);

// The reason for a failed step: its message, then what in it does not fit
// (corners, curves, sizes of the page), when detail is not null.
CString StepReason(int message, const wchar_t* detail = nullptr);

// Message 45128 naming the page's fields (name, read) that were not read.
CString FieldReason(std::initializer_list<std::pair<const wchar_t*, bool>> fields);

// The page's text as a radius or length: one positive finite number and
// nothing else ("12abc" is none).
bool ReadPositive(const CString& text, double& value);
// The same for an offset or length that may be 0.
bool ReadNotNegative(const CString& text, double& value);
