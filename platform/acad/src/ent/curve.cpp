/*
 * Gives curves their default answers: neither closed nor periodic, and eNotApplicable for the
 * geometric queries and edits below. A curve class overrides those it can compute; the rest report
 * the error and leave their output arguments untouched.
 */
#include "acad/dbcurve.h"

// No constructor is registered, so the class descriptor cannot create a bare AcDbCurve.
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbCurve, AcDbEntity)

Adesk::Boolean AcDbCurve::isClosed() const { return false; }
Adesk::Boolean AcDbCurve::isPeriodic() const { return false; }
// SIG is the whole signature after the class name. Its commas stand inside parentheses, so it
// still counts as one macro argument.
#define NA(SIG) Acad::ErrorStatus AcDbCurve::SIG { return Acad::eNotApplicable; }
NA(getStartParam(double&) const)
NA(getEndParam(double&) const)
NA(getStartPoint(AcGePoint3d&) const)
NA(getEndPoint(AcGePoint3d&) const)
NA(getPointAtParam(double, AcGePoint3d&) const)
NA(getParamAtPoint(const AcGePoint3d&, double&) const)
NA(getDistAtParam(double, double&) const)
NA(getParamAtDist(double, double&) const)
NA(getDistAtPoint(const AcGePoint3d&, double&) const)
NA(getPointAtDist(double, AcGePoint3d&) const)
NA(getFirstDeriv(double, AcGeVector3d&) const)
NA(getFirstDeriv(const AcGePoint3d&, AcGeVector3d&) const)
NA(getSecondDeriv(double, AcGeVector3d&) const)
NA(getSecondDeriv(const AcGePoint3d&, AcGeVector3d&) const)
NA(getClosestPointTo(const AcGePoint3d&, AcGePoint3d&, Adesk::Boolean) const)
NA(getClosestPointTo(const AcGePoint3d&, const AcGeVector3d&, AcGePoint3d&, Adesk::Boolean) const)
NA(getArea(double&) const)
NA(getSplitCurves(const AcGeDoubleArray&, AcDbVoidPtrArray&) const)
NA(getSplitCurves(const AcGePoint3dArray&, AcDbVoidPtrArray&) const)
NA(extend(double))
NA(extend(Adesk::Boolean, const AcGePoint3d&))
NA(getOffsetCurves(double, AcDbVoidPtrArray&) const)
NA(getOffsetCurvesGivenPlaneNormal(const AcGeVector3d&, double, AcDbVoidPtrArray&) const)
NA(reverseCurve())
#undef NA
