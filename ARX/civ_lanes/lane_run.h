#pragma once
// The lane run of one alignment: gathers its lanes, widenings and the lane
// entities drawn before, shows the lane dialog (interactive mode) and draws
// the lanes again.

#include <functional>

#include "civil/aecc_alignments.h"
#include "win/mfc.h"

// Bit of the mode that asks for the silent run (no dialog, no message box;
// the lanes are rebuilt from what the drawing stores).
constexpr int kSilentLaneRun = 2;

// sites: the caller's site tree with lane data (only handed to the dialog;
// may be null in the silent run). Returns what the drawing step returned,
// or the number of default lanes added when the run ends before drawing.
// drawn, when given, tells whether the run went as far as drawing (false
// after a cancelled dialog).
int RunLanes(IAeccAlignment* alignment, CPtrArray* sites, int mode, bool* drawn = nullptr);

struct LaneRunData;
// The interactive run with the dialog step given: ask sees everything the
// run gathered, changes it as the lane dialog would and says whether the
// run was accepted.
int RunLanesAsked(IAeccAlignment* alignment, const std::function<bool(LaneRunData&)>& ask);
