/*
 * Gives a curve entity class its query and edit members as thin forwarders, so that the geometry
 * work is written once in vantor::curves. The first macro goes in the class body and declares the
 * overrides; the second goes in one source file and defines them, each handing this and its
 * arguments to a vc function and returning its result unchanged. The two lists must agree: a
 * member declared but not defined fails at link time, one defined but not declared fails to
 * compile. As the declarations say override, the base class must have virtuals of exactly these
 * signatures.
 */
#pragma once

// The curve services that every curve entity class answers from the shared curve geometry
// (lines, arcs, circles and the polylines). A curve class puts VANTOR_CURVE_SERVICES in its
// declaration and VANTOR_DEFINE_CURVE_SERVICES(Class) in one source file; it then provides
// the few members that change the entity (setFromGeometry, transformBy, reverseCurve).

#define VANTOR_CURVE_SERVICES                                                                                    \
    Adesk::Boolean isPeriodic() const override;                                                                  \
    Acad::ErrorStatus getStartParam(double& param) const override;                                               \
    Acad::ErrorStatus getEndParam(double& param) const override;                                                 \
    Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;                                          \
    Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;                                            \
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;                          \
    Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;                   \
    Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;                                 \
    Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;                                 \
    Acad::ErrorStatus getDistAtPoint(const AcGePoint3d& point, double& dist) const override;                     \
    Acad::ErrorStatus getPointAtDist(double dist, AcGePoint3d& point) const override;                            \
    Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& firstDeriv) const override;                      \
    Acad::ErrorStatus getFirstDeriv(const AcGePoint3d& point, AcGeVector3d& firstDeriv) const override;          \
    Acad::ErrorStatus getSecondDeriv(double param, AcGeVector3d& secDeriv) const override;                       \
    Acad::ErrorStatus getSecondDeriv(const AcGePoint3d& point, AcGeVector3d& secDeriv) const override;           \
    Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,                \
                                        Adesk::Boolean extend = Adesk::kFalse) const override;                   \
    Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPoint, const AcGeVector3d& direction,            \
                                        AcGePoint3d& pointOnCurve, Adesk::Boolean extend = Adesk::kFalse)        \
        const override;                                                                                          \
    Acad::ErrorStatus getArea(double& area) const override;                                                      \
    Acad::ErrorStatus getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments)             \
        const override;                                                                                          \
    Acad::ErrorStatus getSplitCurves(const AcGePoint3dArray& points, AcDbVoidPtrArray& curveSegments)            \
        const override;                                                                                          \
    Acad::ErrorStatus extend(double newParam) override;                                                          \
    Acad::ErrorStatus extend(Adesk::Boolean extendStart, const AcGePoint3d& toPoint) override;                   \
    Acad::ErrorStatus getOffsetCurves(double offsetDist, AcDbVoidPtrArray& offsetCurves) const override;         \
    Acad::ErrorStatus getOffsetCurvesGivenPlaneNormal(const AcGeVector3d& normal, double offsetDist,             \
                                                      AcDbVoidPtrArray& offsetCurves) const override;            \
    Acad::ErrorStatus reverseCurve() override;                                                                   \
    Acad::ErrorStatus intersectWith(const AcDbEntity* entity, AcDb::Intersect intType, AcGePoint3dArray& points, \
                                    Adesk::GsMarker thisGsMarker = 0, Adesk::GsMarker otherGsMarker = 0)         \
        const override;                                                                                          \
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,                 \
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,                 \
                                     const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,                \
                                     AcDbIntArray& geomIds) const override;                                      \
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;                                           \
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

// Use it at namespace scope, after the vantor::curves functions are declared. The vc alias stays
// visible afterwards; a second class in the same source file may repeat it, since it names the
// same namespace. reverseCurve and transformBy are defined here too, so a class that also writes
// its own gets a redefinition error. Related members share one function: derivatives pass the
// order 1 or 2, and a null direction or normal marks the call that has none, so
// getOffsetCurves(2.5, out) becomes vc::getOffsetCurves(this, nullptr, 2.5, out). Markers, the
// view matrix and geomIds are not passed on.
#define VANTOR_DEFINE_CURVE_SERVICES(CLASS)                                                                      \
    namespace vc = vantor::curves;                                                                               \
    Adesk::Boolean CLASS::isPeriodic() const { return vc::isPeriodic(this); }                                    \
    Acad::ErrorStatus CLASS::getStartParam(double& p) const { return vc::getStartParam(this, p); }               \
    Acad::ErrorStatus CLASS::getEndParam(double& p) const { return vc::getEndParam(this, p); }                   \
    Acad::ErrorStatus CLASS::getStartPoint(AcGePoint3d& p) const { return vc::getStartPoint(this, p); }          \
    Acad::ErrorStatus CLASS::getEndPoint(AcGePoint3d& p) const { return vc::getEndPoint(this, p); }              \
    Acad::ErrorStatus CLASS::getPointAtParam(double t, AcGePoint3d& p) const                                     \
    {                                                                                                            \
        return vc::getPointAtParam(this, t, p);                                                                  \
    }                                                                                                            \
    Acad::ErrorStatus CLASS::getParamAtPoint(const AcGePoint3d& p, double& t) const                              \
    {                                                                                                            \
        return vc::getParamAtPoint(this, p, t);                                                                  \
    }                                                                                                            \
    Acad::ErrorStatus CLASS::getDistAtParam(double t, double& d) const { return vc::getDistAtParam(this, t, d); } \
    Acad::ErrorStatus CLASS::getParamAtDist(double d, double& t) const { return vc::getParamAtDist(this, d, t); } \
    Acad::ErrorStatus CLASS::getDistAtPoint(const AcGePoint3d& p, double& d) const                               \
    {                                                                                                            \
        return vc::getDistAtPoint(this, p, d);                                                                   \
    }                                                                                                            \
    Acad::ErrorStatus CLASS::getPointAtDist(double d, AcGePoint3d& p) const                                      \
    {                                                                                                            \
        return vc::getPointAtDist(this, d, p);                                                                   \
    }                                                                                                            \
    Acad::ErrorStatus CLASS::getFirstDeriv(double t, AcGeVector3d& v) const                                      \
    {                                                                                                            \
        return vc::getDeriv(this, t, 1, v);                                                                      \
    }                                                                                                            \
    Acad::ErrorStatus CLASS::getFirstDeriv(const AcGePoint3d& p, AcGeVector3d& v) const                          \
    {                                                                                                            \
        return vc::getDerivAtPoint(this, p, 1, v);                                                               \
    }                                                                                                            \
    Acad::ErrorStatus CLASS::getSecondDeriv(double t, AcGeVector3d& v) const                                     \
    {                                                                                                            \
        return vc::getDeriv(this, t, 2, v);                                                                      \
    }                                                                                                            \
    Acad::ErrorStatus CLASS::getSecondDeriv(const AcGePoint3d& p, AcGeVector3d& v) const                         \
    {                                                                                                            \
        return vc::getDerivAtPoint(this, p, 2, v);                                                               \
    }                                                                                                            \
    Acad::ErrorStatus CLASS::getClosestPointTo(const AcGePoint3d& g, AcGePoint3d& p, Adesk::Boolean e) const     \
    {                                                                                                            \
        return vc::getClosestPointTo(this, g, nullptr, p, e);                                                    \
    }                                                                                                            \
    Acad::ErrorStatus CLASS::getClosestPointTo(const AcGePoint3d& g, const AcGeVector3d& dir, AcGePoint3d& p,    \
                                               Adesk::Boolean e) const                                           \
    {                                                                                                            \
        return vc::getClosestPointTo(this, g, &dir, p, e);                                                       \
    }                                                                                                            \
    Acad::ErrorStatus CLASS::getArea(double& a) const { return vc::getArea(this, a); }                           \
    Acad::ErrorStatus CLASS::getSplitCurves(const AcGeDoubleArray& t, AcDbVoidPtrArray& out) const               \
    {                                                                                                            \
        return vc::getSplitCurves(this, t, out);                                                                 \
    }                                                                                                            \
    Acad::ErrorStatus CLASS::getSplitCurves(const AcGePoint3dArray& p, AcDbVoidPtrArray& out) const              \
    {                                                                                                            \
        return vc::getSplitCurves(this, p, out);                                                                 \
    }                                                                                                            \
    Acad::ErrorStatus CLASS::extend(double t) { return vc::extend(this, t); }                                    \
    Acad::ErrorStatus CLASS::extend(Adesk::Boolean atStart, const AcGePoint3d& p)                                \
    {                                                                                                            \
        return vc::extend(this, atStart, p);                                                                     \
    }                                                                                                            \
    Acad::ErrorStatus CLASS::getOffsetCurves(double d, AcDbVoidPtrArray& out) const                              \
    {                                                                                                            \
        return vc::getOffsetCurves(this, nullptr, d, out);                                                       \
    }                                                                                                            \
    Acad::ErrorStatus CLASS::getOffsetCurvesGivenPlaneNormal(const AcGeVector3d& n, double d,                    \
                                                             AcDbVoidPtrArray& out) const                        \
    {                                                                                                            \
        return vc::getOffsetCurves(this, &n, d, out);                                                            \
    }                                                                                                            \
    Acad::ErrorStatus CLASS::reverseCurve() { return vc::reverseCurve(this); }                                   \
    Acad::ErrorStatus CLASS::intersectWith(const AcDbEntity* other, AcDb::Intersect mode, AcGePoint3dArray& pts, \
                                           Adesk::GsMarker, Adesk::GsMarker) const                               \
    {                                                                                                            \
        return vc::intersectWith(this, other, mode, pts);                                                        \
    }                                                                                                            \
    Acad::ErrorStatus CLASS::getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker, const AcGePoint3d& pick,      \
                                            const AcGePoint3d& last, const AcGeMatrix3d&,                        \
                                            AcGePoint3dArray& pts, AcDbIntArray&) const                          \
    {                                                                                                            \
        return vc::getOsnapPoints(this, mode, pick, last, pts);                                                  \
    }                                                                                                            \
    Acad::ErrorStatus CLASS::transformBy(const AcGeMatrix3d& m) { return vc::transformBy(this, m); }             \
    Acad::ErrorStatus CLASS::getGeomExtents(AcDbExtents& ext) const { return vc::getGeomExtents(this, ext); }
