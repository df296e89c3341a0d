#pragma once
// Geometry on the edges of a rounding that every solution shares: the paths
// of arc centres beside an edge, the tangent point that belongs to a centre,
// the directions at a tangent point, angles between directions.

#include <cmath>
#include <memory>
#include <optional>

#include "acad/arx.h"

// Closes a polyline of a drawing or deletes one outside any; null afterwards.
void DisposePolyline(AcDbPolyline*& polyline);

// Locus polyline of an edge for (along, across): every point moved by along
// toward the corner and by across toward the rounding, round joins at bends.
// The path of a centre kept at that offset from a point sliding on the edge.
std::unique_ptr<AcDbPolyline> LocusPolyline(AcDbPolyline* edge, double along, double across, int side,
                                            int direction);

// Foot point on an edge for centre and (along, across): where the edge meets
// the circle of radius sqrt(along^2 + across^2) about the centre, the one
// the offset belongs to. False when there is none.
bool FootPoint(AcDbPolyline* edge, const AcGePoint3d& centre, int direction, double along, double across,
               AcGePoint3d& foot);

// At a tangent point: u along the edge toward the corner, w across it toward
// the rounding (both unit, in the plane). None when the host finds no
// direction of the edge there: a rounding drawn from a zero frame would be junk.
struct EdgeFrame {
    AcGeVector3d u;
    AcGeVector3d w;
};
std::optional<EdgeFrame> FrameAt(AcDbPolyline* edge, const AcGePoint3d& at, int side, int direction);

// Angle from a to b counter-clockwise about +z, in [0, 2 pi); 0 when either
// has no length in the plane.
double CounterClockwiseAngle(const AcGeVector3d& a, const AcGeVector3d& b);

// The angle between a and b, whichever way round is shorter, in [0, pi].
double ShorterAngle(const AcGeVector3d& a, const AcGeVector3d& b);

// True for a radius or ratio a solution can work with.
inline bool IsPositiveFinite(double value) { return std::isfinite(value) && value > 0.0; }
