#pragma once
// Crossings of picked curves of many thousand vertices. The host builds the
// geometry of a whole polyline (and its search index) the first time it is
// intersected; the picked axes and edges are asked once each, where only a
// few of their segments come near the other curve. Here boxes over runs of
// segments are compared first and only the runs that meet are handed to the
// host, so the points are the host's own, from the same segments.

#include "acad/dbentity.h"
#include "acad/gearrays.h"

// Appends the points where a and b meet (neither extended), in order along a
// and each place once, as a->intersectWith gives them. False, nothing
// appended, when a is no open polyline of many vertices or b is none either
// (a curve of the plane), so that the caller asks the host directly.
bool IntersectLongCurves(const AcDbEntity* a, const AcDbEntity* b, AcGePoint3dArray& points);

// The same with both curves extended at their ends (an arc end to its whole
// circle), for an open polyline a (asked whole) and a long one b; the points
// come in order along a, those beyond a's ends by their distance from it.
// False, nothing appended, for any other pair.
bool IntersectLongCurvesExtended(const AcDbEntity* a, const AcDbEntity* b, AcGePoint3dArray& points);
