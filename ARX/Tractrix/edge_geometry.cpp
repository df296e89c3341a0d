/*
 * Wraps the TR_ polyline routines and adds the plane vector maths for frames and angles at tangent
 * points. Side and direction are signs, 1 or -1, that turn a polyline's own tangent toward the
 * corner and the rounding; angles use x and y alone.
 */
#include "edge_geometry.h"

#include <cmath>
#include <numbers>

#include "TR_Geolib.h"

void DisposePolyline(AcDbPolyline*& polyline)
{
    if (!polyline)
        return;
    AcDbObject* object = polyline;
    TR_CloseEnt(object);
    polyline = nullptr;
}

std::unique_ptr<AcDbPolyline> LocusPolyline(AcDbPolyline* edge, double along, double across, int side,
                                            int direction)
{
    return std::unique_ptr<AcDbPolyline>(TR_CreateParallelPoly(edge, along, across, side, direction));
}

bool FootPoint(AcDbPolyline* edge, const AcGePoint3d& centre, int direction, double along, double across,
               AcGePoint3d& foot)
{
    return TR_GetPntOnPolyS(edge, centre, direction, along, across, foot) == 0;
}

std::optional<EdgeFrame> FrameAt(AcDbPolyline* edge, const AcGePoint3d& at, int side, int direction)
{
    AcGeVector3d t;
    if (!edge || edge->getFirstDeriv(at, t) != Acad::eOk)
        return std::nullopt;
    // Height is dropped before the length is taken, so u and w come out as unit vectors in the
    // plane, and a purely vertical tangent counts as no direction.
    t.z = 0.0;
    const double length = t.length();
    if (length == 0.0)
        return std::nullopt;
    t /= length;
    // Tangent (1, 0) with direction 1 and side 1 gives u = (-1, 0) and w = (0, 1).
    return EdgeFrame{-static_cast<double>(direction) * t, static_cast<double>(side) * AcGeVector3d(-t.y, t.x, 0.0)};
}

double CounterClockwiseAngle(const AcGeVector3d& a, const AcGeVector3d& b)
{
    const double cross = a.x * b.y - a.y * b.x;
    const double dot = a.x * b.x + a.y * b.y;
    double angle = std::atan2(cross, dot);
    if (angle < 0.0)
        angle += 2.0 * std::numbers::pi;
    // A tiny negative angle plus 2 pi can round to exactly 2 pi; returning 0 keeps the range
    // half-open.
    return angle >= 2.0 * std::numbers::pi ? 0.0 : angle;
}

double ShorterAngle(const AcGeVector3d& a, const AcGeVector3d& b)
{
    const double angle = CounterClockwiseAngle(a, b);
    return angle > std::numbers::pi ? 2.0 * std::numbers::pi - angle : angle;
}
