#pragma once
// Pairing of an upper and a lower edge polyline (where the hatch begins and
// ends, which way the opposite one runs) and the closed strip between them.

#include "acad/dbpolyline.h"
#include "acad/gearray.h"
#include "acad/gepnt2d.h"
#include "acad/gepnt3d.h"

enum class EdgePairing {
    kPaired,
    kNothingFaces,  // no stretch of the reference faces the opposite polyline
    kNoStation,     // the host could not place a point on one of them
};

// May reverse or re-start the opposite polyline and re-start a closed reference.
EdgePairing PairEdgePolylines(bool perpendicular, AcDbPolyline* reference, AcDbPolyline* opposite, double& d1,
                              AcGePoint3d& p1, double& d2, AcGePoint3d& p2);

// The loop along the reference from parameter t1 to t2, then back along the
// opposite polyline from u2 to u1, closed by its first point again; false
// when the host could not place one of its ends.
bool BuildStripBoundary(const AcDbPolyline* reference, double t1, double t2, const AcDbPolyline* opposite, double u1,
                        double u2, AcArray<AcGePoint2d>& points, AcArray<double>& bulges);
