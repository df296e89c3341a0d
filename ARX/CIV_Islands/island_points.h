#pragma once
// Choosing one point of a point list, by direction from an origin or by its
// position along a curve, and the bulge of a piece of an arc.

#include "acad/dbcurve.h"
#include "acad/gearrays.h"
#include "acad/gepnt3d.h"
#include "acad/gevec3d.h"

// The nearest point ahead of origin in direction (a point closer than 0.001
// counts whatever its direction; a zero direction takes the nearest point of
// all). Its distance, or -1.0 with point (0, 0, 0) when none qualifies.
double NearestPointInDirection(const AcGePoint3d& origin, AcGePoint3dArray points, const AcGeVector3d& direction,
                               AcGePoint3d& point);

// mode 1: the point farthest along the curve; -1: the one nearest its start;
// any other mode keeps the first point. Returns its distance along the curve
// (-1.0 when unknown); an empty list gives -1.0 and (0, 0, -1).
double ExtremePointAlongCurve(AcGePoint3dArray points, AcDbCurve* curve, AcGePoint3d& point, int mode);

// Bulge of the piece of the arc (start, end, bulge) from its start to point
// (part not 1) or from point to its end (part 1).
double ArcBulge(const AcGePoint3d& start, const AcGePoint3d& end, double bulge, const AcGePoint3d& point, int part);
