#pragma once
// The Civil objects chosen on a drawing page. The page fills it and owns the
// references; the procedure command releases them when the dialog has ended.

#include "civil/aecc_alignments.h"
#include "civil/aecc_corridors.h"
#include "civil/aecc_interfaces.h"
#include "civil/aecc_sample_lines.h"

struct DrawingSelection {
    IAeccSite* site = nullptr;  // null for the entry of alignments without a site
    IAeccAlignment* alignment = nullptr;
    IAeccSampleLineGroup* group = nullptr;
    IAeccCorridor* corridor = nullptr;  // 21.003 only
    IAeccSampleLine* firstLine = nullptr;
    IAeccSampleLine* lastLine = nullptr;
    // 0-based positions in the group's collection of sample lines.
    int firstIndex = 0;
    int lastIndex = -1;
};

// Releases the six references and empties them.
void ReleaseDrawingSelection(DrawingSelection& selection);
