#pragma once
// The curve questions every island construction asks, in one place: points
// where two curves meet, stations, points and directions along a curve,
// offsets kept as polylines, windows cut in place, circles tangent to two
// curves and the bulge of an arc about a known centre. Every polyline made
// here is outside any drawing and owned by the caller.

#include <memory>

#include "acad/dbcircle.h"
#include "acad/dbcurve.h"
#include "acad/dbpolyline.h"
#include "acad/gearrays.h"
#include "acad/gepnt3d.h"
#include "acad/gevec3d.h"

namespace island_curves {

using Polyline = std::unique_ptr<AcDbPolyline>;
using Circle = std::unique_ptr<AcDbCircle>;

// Points that lie on both curves (or on their extensions when extended).
AcGePoint3dArray Intersect(const AcDbEntity* a, const AcDbEntity* b, bool extended = false);
// The points where a circle meets the curve.
AcGePoint3dArray IntersectCircle(const AcGePoint3d& centre, double radius, const AcDbEntity* curve);

// Station of the curve's point nearest p.
double Station(const AcDbCurve* curve, const AcGePoint3d& p);
// Point at a station (clamped to the curve).
AcGePoint3d PointAt(const AcDbCurve* curve, double station);
// Direction of travel at the curve's point nearest p (a polyline's is of
// unit length; at a vertex, the one of the segment leaving it).
AcGeVector3d Derivative(const AcDbCurve* curve, const AcGePoint3d& p);
// The curve's point nearest p (on the curve, not extended).
AcGePoint3d Closest(const AcDbCurve* curve, const AcGePoint3d& p);
// The point of a circle nearest p.
AcGePoint3d ClosestOnCircle(const AcGePoint3d& centre, double radius, const AcGePoint3d& p);

// False when points is empty; else the point nearest ref (the first of
// equally near ones).
bool NearestTo(const AcGePoint3dArray& points, const AcGePoint3d& ref, AcGePoint3d& point);

// The offset at the signed distance (positive to the right) as a polyline;
// null when the offset is not one curve.
Polyline Offset(AcDbEntity* curve, double distance);
// Cuts curve to [s0, s1]; the piece replaces it when the cut works.
bool CutToWindow(Polyline& curve, double s0, double s1);
// A copy of the polyline.
Polyline Copy(const AcDbPolyline& polyline);
// A two-vertex polyline.
Polyline Segment(const AcGePoint3d& a, const AcGePoint3d& b, double bulge = 0.0);
Circle MakeCircle(const AcGePoint3d& centre, double radius);

// Centre of the circle of radius r touching p and q near s: both curves cut to
// [station of s - 2r, station of s] and offset by their signed distances; the
// first crossing of the two offsets. False when they do not cross.
bool TangentCircleNear(AcDbPolyline* p, double offsetP, AcDbPolyline* q, double offsetQ, const AcGePoint3d& s,
                       double r, AcGePoint3d& centre);

// Bulge of the arc about centre from a to b, counter-clockwise or clockwise.
double BulgeAbout(const AcGePoint3d& centre, const AcGePoint3d& a, const AcGePoint3d& b, bool counterClockwise);

// z of the cross product (a - o) x (b - o).
double Cross(const AcGePoint3d& o, const AcGePoint3d& a, const AcGePoint3d& b);
AcGeVector3d Turned(const AcGeVector3d& v, double angle);
AcGePoint3d Flat(const AcGePoint3d& p);

// Appends a bulge point (x, y, bulge in z).
void Append(AcGePoint3dArray& outline, const AcGePoint3d& p, double bulge);
void SetBulge(AcGePoint3dArray& outline, int index, double bulge);

// From start round the turning circle about turning to the junction and on
// round the head circle about head to end; straight onto the head circle
// (start on it) when viaTurning is false.
void AppendToHead(AcGePoint3dArray& outline, const AcGePoint3d& start, bool viaTurning, const AcGePoint3d& turning,
                  const AcGePoint3d& junction, const AcGePoint3d& head, const AcGePoint3d& end);

// Outline points closer than this are one point (a micrometre, far below
// what is built, far above the rounding of survey coordinates).
constexpr double kSamePoint = 1e-6;
// Drops every entry that repeats the point after it, then ends the outline
// where it began.
void Close(AcGePoint3dArray& outline);

}  // namespace island_curves
