#pragma once
// Reading TIN surfaces, point groups and their points into the REB records.
// Needs the civil connection; only reads.

#include "reb/records.h"

namespace civreb {

// The drawing's point groups, in collection order; result their number.
int CollectPointGroups(reb::PointGroupArray& groups);

// The points of the group, in the order of its number list; result their
// number (0 when no group has that name).
int GetPointGroupPoints(const CString& groupName, reb::PointArray& points);

// Points, counter-clockwise triangles (code "0") and, for a TIN surface, the
// breaklines whose vertices are all surface points. arcsFound (when given)
// becomes 1 when a breakline entity has an arc, 0 when entities were read and
// none has. Result the number of triangles.
int GetSurfaceTriangles(const CString& surfaceName, reb::RebSurfaceData* surfaceData,
                        int* arcsFound);

}  // namespace civreb
