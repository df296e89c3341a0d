#pragma once
// Operations on lightweight polylines that the island constructions are
// built from. Distances run along the curve from its start; every polyline
// made here is outside any drawing and belongs to the caller.

#include "acad/dbcurve.h"
#include "acad/dbpolyline.h"
#include "acad/gearrays.h"

// 1 with curve set to the entity's offset at the signed distance (positive to
// the right); 0 when it cannot be converted or the offset is not one curve
// (curve untouched). Runs with the point and vector tolerances 1e-10 and
// 1e-13, the global tolerance restored before it returns.
int OffsetCurve(AcDbEntity* entity, double distance, AcDbCurve*& curve);

// Writes the piece of polyline from d0 to d1 (clamped to the polyline;
// against its direction when d1 < d0) into out: a new polyline when out is
// null, else appended after out's last vertex. False, nothing written, when
// the clamped distances lie within 1e-6.
bool ClipCurveToWindow(double d0, double d1, AcDbPolyline* polyline, AcDbPolyline*& out);

// Appends to points the intersections of the pieces of a and b between their
// distances, each offset by its distance when that exceeds 1e-6. True when
// points holds any point afterwards.
bool IntersectClippedOffsets(AcDbPolyline* a, double a0, double a1, double aOffset, AcDbPolyline* b, double b0,
                             double b1, double bOffset, AcGePoint3dArray& points);

// Reverses the polyline in place (a closed one keeps its first vertex).
// False only for a null polyline.
bool ReversePolyline(AcDbPolyline* polyline);

// Adds a straight piece of length along the curve's direction before its
// start (mode -1), after its end (1) or both (2).
void ExtendPolylineEnds(AcDbPolyline* polyline, int mode, double length);
