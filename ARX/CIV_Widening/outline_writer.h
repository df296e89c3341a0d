#pragma once
// A finished outline into the drawing as the main element of a widening or
// bus bay: a polyline, an alignment or a feature line, rewriting the element
// drawn before when its handle is given.

#include "acad/dbid.h"
#include "acad/gearrays.h"
#include "widening_records.h"

// Writes the outline (z = bulge) and stores the main element's id in
// *result (null when nothing could be written); returns result. Without
// settings (a rebuild) only an existing element is rewritten, keeping its
// kind, name and layer. A drawAs outside 0..2 keeps the element's kind too.
// An old element is erased only once its replacement exists.
AcDbObjectId* WriteWideningOutline(AcDbObjectId* result, const AcGePoint3dArray& outline,
                                   const toutputsettings* settings, const wchar_t* oldHandle);
