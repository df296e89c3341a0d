#pragma once
// The prism volumes from REB records: points (DA45), triangle meshes (DA58),
// control values (DA57) and positions (DA59), from four files or one; the
// report, one surface per horizon a position uses, the masses and the
// volume surface's cut and fill per position. The dialog is the command's.

#include <vector>

#include "prism_labels.h"
#include "reb/records.h"

namespace civreb {

struct RebPrismRequest {
    CString reportPath;
    CString da45Path, da58Path, da57Path, da59Path;
    CString rebPath;  // one file with all record types; the four are then not read
    int drawZeroLine = 0;
    CString zeroLineLayer;
    LabelSettings labels;
    CString styleName;              // from the drawing's settings, may be empty
    CString surfaceLayer = L"C-DGM";
    // Set by the run: the mass of each position (0 for two fixed heights).
    std::vector<double> masses;
};

// The whole run after the dialog. False when it ended early (a reading
// error, shown; no horizon; a report that cannot be created, shown).
bool RunRebPrisms(RebPrismRequest& request);

}  // namespace civreb
