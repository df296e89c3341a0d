#pragma once
// Sections of the chosen sample lines: surface lines per position and
// surface entry, and for 21.003 the corridor shapes as polygon lists.

#include "drawing_selection.h"
#include "volume_records.h"

// Empty when the drawing holds every surface the positions name; else the
// first position and surface it lacks, as "material, surface".
CString MissingMaterialSurface(const VolumeContext& context);

// 1 when the sample-line group is there, 0 (nothing read) otherwise. Every
// position with surface entries gets one station record per chosen sample
// line; each (position, surface entry) gets a section line of its own code
// (a number of at most two digits within the run).
int ReadSurfaceSections(const DrawingSelection& selection, int procedure, VolumeContext& context);

// 21.003: the shapes of the positions' corridor codes at the sample lines'
// stations, from the baseline of the chosen alignment. Sample lines where
// the corridor has no section station are offered to it first (RebuildDlg).
// Always 1.
int ReadCorridorShapeSections(const DrawingSelection& selection, VolumeContext& context);
