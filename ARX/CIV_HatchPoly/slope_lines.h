#pragma once
// Station pairs of the proportional slope-line layout.

#include "acad/dbpolyline.h"
#include "acad/gearray.h"
#include "acad/gepnt2d.h"

// x: station on the reference, y: station on the opposite polyline, both
// increasing, splitting d1..d2 into intervals in which both advance; false
// when the host could not place a point on the opposite polyline.
bool BuildStationPairs(const AcDbPolyline* reference, const AcDbPolyline* opposite, double d1, double d2,
                       AcArray<AcGePoint2d>& pairs);
