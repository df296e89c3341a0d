#pragma once
// The prism values of a horizon's triangles and the copies of surface records
// the prism commands pass around. Free of the drawing.

#include "reb/records.h"

namespace civreb {

// CopySurfaceData with this elevation keeps the copied elevations.
constexpr double kKeepElevations = -9999999.0;

// Appends copies of source's points and triangles (not its breaklines) to
// destination; unless elevation is kKeepElevations, every point destination
// then holds gets that elevation.
void CopySurfaceData(const reb::RebSurfaceData& source, reb::RebSurfaceData& destination,
                     double elevation);

// Deletes every point, triangle and breakline record and empties the arrays.
void ClearSurfaceData(reb::RebSurfaceData& data);

// Fills centroid, mean height, plan area, area in space and the signed prism
// volume down to referenceElevation for every triangle of the horizon code
// (exact comparison); the others stay untouched. Result: the number filled.
int ComputeTrianglePrisms(reb::RebSurfaceData& data, const CString& horizon,
                          double referenceElevation);

}  // namespace civreb
