#pragma once
// The mass listing VOL: per position its start value and, per station, the
// station, area, mass, radius, centroid offset, curvature factor, K-mass and
// running total in fixed-width columns. Kind 33 (21.033) lists layer
// lengths and areas and the thickness with the mass.

#include "volume_records.h"

#include <cstdio>

// 1 written, 0 without a context (an empty file remains), -1 when the file
// cannot be created or written whole (the old file then stays).
int WriteVolList(const wchar_t* path, const VolumeContext* context, int kind);
// The listing into an open file; false when the file refused a write.
bool WriteVolListTo(std::FILE* file, const VolumeContext& context, int kind);
