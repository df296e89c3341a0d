/*
 * Declares free functions that take the curve as their first argument, report success through a
 * status and deliver results through reference parameters. Points and vectors are in world
 * coordinates on both sides. Queries take a const curve, while extend, reverseCurve and
 * transformBy change the one they are given.
 */
#pragma once

// The curve services behind VANTOR_DEFINE_CURVE_SERVICES, shared by every curve class.

#include "acad/dbcurve.h"

namespace vantor::curves {

Adesk::Boolean isPeriodic(const AcDbCurve* c);
Acad::ErrorStatus getStartParam(const AcDbCurve* c, double& param);
Acad::ErrorStatus getEndParam(const AcDbCurve* c, double& param);
Acad::ErrorStatus getStartPoint(const AcDbCurve* c, AcGePoint3d& point);
Acad::ErrorStatus getEndPoint(const AcDbCurve* c, AcGePoint3d& point);
Acad::ErrorStatus getPointAtParam(const AcDbCurve* c, double param, AcGePoint3d& point);
Acad::ErrorStatus getParamAtPoint(const AcDbCurve* c, const AcGePoint3d& point, double& param);
Acad::ErrorStatus getDistAtParam(const AcDbCurve* c, double param, double& dist);
Acad::ErrorStatus getParamAtDist(const AcDbCurve* c, double dist, double& param);
Acad::ErrorStatus getDistAtPoint(const AcDbCurve* c, const AcGePoint3d& point, double& dist);
Acad::ErrorStatus getPointAtDist(const AcDbCurve* c, double dist, AcGePoint3d& point);
// Order 1 asks for the first derivative; other values yield the second.
Acad::ErrorStatus getDeriv(const AcDbCurve* c, double param, int order, AcGeVector3d& deriv);
Acad::ErrorStatus getDerivAtPoint(const AcDbCurve* c, const AcGePoint3d& point, int order, AcGeVector3d& deriv);
// The direction may be null, which asks for the plain nearest point.
Acad::ErrorStatus getClosestPointTo(const AcDbCurve* c, const AcGePoint3d& given, const AcGeVector3d* direction,
                                    AcGePoint3d& onCurve, bool extend);
Acad::ErrorStatus getArea(const AcDbCurve* c, double& area);
// New entities are appended as untyped pointers, and the caller must take ownership of them.
Acad::ErrorStatus getSplitCurves(const AcDbCurve* c, const AcGeDoubleArray& params, AcDbVoidPtrArray& out);
Acad::ErrorStatus getSplitCurves(const AcDbCurve* c, const AcGePoint3dArray& points, AcDbVoidPtrArray& out);
Acad::ErrorStatus extend(AcDbCurve* c, double newParam);
Acad::ErrorStatus extend(AcDbCurve* c, bool atStart, const AcGePoint3d& toPoint);
// A null normal means the curve's own; the sign of dist picks the side.
Acad::ErrorStatus getOffsetCurves(const AcDbCurve* c, const AcGeVector3d* normal, double dist, AcDbVoidPtrArray& out);
Acad::ErrorStatus reverseCurve(AcDbCurve* c);
Acad::ErrorStatus intersectWith(const AcDbCurve* c, const AcDbEntity* other, AcDb::Intersect mode,
                                AcGePoint3dArray& points);
// Succeeds without adding points for snap modes that curves do not serve.
Acad::ErrorStatus getOsnapPoints(const AcDbCurve* c, AcDb::OsnapMode mode, const AcGePoint3d& pick,
                                 const AcGePoint3d& last, AcGePoint3dArray& points);
Acad::ErrorStatus transformBy(AcDbCurve* c, const AcGeMatrix3d& xform);
Acad::ErrorStatus getGeomExtents(const AcDbCurve* c, AcDbExtents& extents);

}  // namespace vantor::curves
