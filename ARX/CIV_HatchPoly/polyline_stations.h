#pragma once
// Stations (distances from the start) on working polylines, in the plane.

#include <optional>

#include "acad/dbpolyline.h"
#include "acad/gepnt3d.h"
#include "acad/gevec3d.h"

// The point of the polyline nearest to the point (not extended), z 0.
AcGePoint3d ClosestPoint(const AcDbPolyline* polyline, const AcGePoint3d& point);
// Station of the polyline's point nearest to the point; none when the host
// cannot place that point on the polyline, for no station may stand in for it.
std::optional<double> StationOf(const AcDbPolyline* polyline, const AcGePoint3d& point);
double StationOfVertex(const AcDbPolyline* polyline, unsigned int index);
AcGePoint3d PointAtStation(const AcDbPolyline* polyline, double station);
double ParamAtStation(const AcDbPolyline* polyline, double station);
// First derivative at the station (not normalised; zero when it fails).
AcGeVector3d DerivAtStation(const AcDbPolyline* polyline, double station);
double PolylineLength(const AcDbPolyline* polyline);
AcGePoint3d VertexAt(const AcDbPolyline* polyline, unsigned int index);
