/*
 * Translates between points, stations and curve parameters by asking the host's polyline. Points
 * pass through toWorld before each query, and points and vectors come back with z 0. Station
 * queries by point or derivative go through ParamAtStation, which keeps the station on the curve.
 */
#include "polyline_stations.h"

#include <algorithm>

namespace {

AcGePoint3d Flat(const AcGePoint3d& p) { return AcGePoint3d(p.x, p.y, 0.0); }

}  // namespace

AcGePoint3d ClosestPoint(const AcDbPolyline* polyline, const AcGePoint3d& point)
{
    const AcGePoint3d flat = polyline->toWorld(point.x, point.y);
    AcGePoint3d onCurve;
    // On failure the caller gets its own point back, flattened, and no sign of the error.
    if (polyline->getClosestPointTo(flat, onCurve) != Acad::eOk)
        return Flat(point);
    return Flat(onCurve);
}

std::optional<double> StationOf(const AcDbPolyline* polyline, const AcGePoint3d& point)
{
    AcGePoint3d on;
    double d = 0.0;
    // getDistAtPoint wants a point on the curve, so the nearest one is found first.
    if (polyline->getClosestPointTo(polyline->toWorld(point.x, point.y), on) != Acad::eOk ||
        polyline->getDistAtPoint(polyline->toWorld(on.x, on.y), d) != Acad::eOk)
        return std::nullopt;
    return d;
}

double StationOfVertex(const AcDbPolyline* polyline, unsigned int index)
{
    double d = 0.0;
    polyline->getDistAtParam(double(index), d);
    return d;
}

double PolylineLength(const AcDbPolyline* polyline)
{
    double end = 0.0;
    double d = 0.0;
    polyline->getEndParam(end);
    polyline->getDistAtParam(end, d);
    return d;
}

double ParamAtStation(const AcDbPolyline* polyline, double station)
{
    const double length = PolylineLength(polyline);
    double param = 0.0;
    // With length 50, a station of 50.0000001 becomes 50 and -1 becomes 0.
    polyline->getParamAtDist(std::clamp(station, 0.0, length), param);
    return param;
}

AcGePoint3d PointAtStation(const AcDbPolyline* polyline, double station)
{
    AcGePoint3d p;
    polyline->getPointAtParam(ParamAtStation(polyline, station), p);
    return Flat(p);
}

AcGeVector3d DerivAtStation(const AcDbPolyline* polyline, double station)
{
    AcGeVector3d v(0.0, 0.0, 0.0);
    polyline->getFirstDeriv(ParamAtStation(polyline, station), v);
    return AcGeVector3d(v.x, v.y, 0.0);
}

AcGePoint3d VertexAt(const AcDbPolyline* polyline, unsigned int index)
{
    const auto& v = polyline->vertexData()[index];
    return AcGePoint3d(v.x, v.y, 0.0);
}
