/*
 * Lets callers work on a curve without knowing its class, addressing it by parameter, by point or
 * by distance along it. Results come back through reference arguments, and the returned status
 * tells whether they may be used. The class also holds one cached geometry view, stamped with the
 * change count, so that a later change makes the view stale without anyone having to clear it.
 */
#pragma once
// AcDbCurve: the curve services of lines, arcs, circles and polylines. This class
// answers eNotApplicable; each curve class overrides what it supports.
#include "acad/dbentity.h"

#include <memory>

namespace vantor::curves {
// A declaration is enough, because shared_ptr can hold and release a type that is incomplete here.
struct View;
}

class AcDbCurve : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbCurve);

 public:
  // This and isPeriodic return a plain Boolean, so unlike the status-returning services they
  // cannot tell a caller that the question does not apply.
  virtual Adesk::Boolean isClosed() const;
  virtual Adesk::Boolean isPeriodic() const;
  virtual Acad::ErrorStatus getStartParam(double& param) const;
  virtual Acad::ErrorStatus getEndParam(double& param) const;
  virtual Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const;
  virtual Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const;
  virtual Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const;
  virtual Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const;
  virtual Acad::ErrorStatus getDistAtParam(double param, double& dist) const;
  virtual Acad::ErrorStatus getParamAtDist(double dist, double& param) const;
  virtual Acad::ErrorStatus getDistAtPoint(const AcGePoint3d& point, double& dist) const;
  virtual Acad::ErrorStatus getPointAtDist(double dist, AcGePoint3d& point) const;
  virtual Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& firstDeriv) const;
  // Takes a point where the overload above takes a parameter; a class that overrides one should
  // override both, or the other name is hidden in it.
  virtual Acad::ErrorStatus getFirstDeriv(const AcGePoint3d& point, AcGeVector3d& firstDeriv) const;
  virtual Acad::ErrorStatus getSecondDeriv(double param, AcGeVector3d& secDeriv) const;
  virtual Acad::ErrorStatus getSecondDeriv(const AcGePoint3d& point, AcGeVector3d& secDeriv) const;
  virtual Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                              Adesk::Boolean extend = Adesk::kFalse) const;
  virtual Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPoint, const AcGeVector3d& direction,
                                              AcGePoint3d& pointOnCurve,
                                              Adesk::Boolean extend = Adesk::kFalse) const;
  virtual Acad::ErrorStatus getArea(double& area) const;
  // New curves (heap objects outside any database) appended to the array.
  virtual Acad::ErrorStatus getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const;
  virtual Acad::ErrorStatus getSplitCurves(const AcGePoint3dArray& points, AcDbVoidPtrArray& curveSegments) const;
  virtual Acad::ErrorStatus extend(double newParam);
  virtual Acad::ErrorStatus extend(Adesk::Boolean extendStart, const AcGePoint3d& toPoint);
  virtual Acad::ErrorStatus getOffsetCurves(double offsetDist, AcDbVoidPtrArray& offsetCurves) const;
  virtual Acad::ErrorStatus getOffsetCurvesGivenPlaneNormal(const AcGeVector3d& normal, double offsetDist,
                                                            AcDbVoidPtrArray& offsetCurves) const;
  virtual Acad::ErrorStatus reverseCurve();

  // Platform internals: the geometry the curve services last built of this curve, good while
  // the curve's change count stays what it was then (null otherwise).
  std::shared_ptr<const vantor::curves::View> cachedViewInternal() const {
    // A view stored at count 7 is returned while the count is 7; at 8 the result is null and the
    // caller must build a new one.
    return m_viewStamp == changeCount() ? m_view : nullptr;
  }
  // Const, so that read-only services can fill the cache. Store the view before the curve changes
  // again: the stamp is taken now, not when the view was built, and an older view would pass as
  // current.
  void setCachedViewInternal(std::shared_ptr<const vantor::curves::View> view) const {
    m_view = std::move(view);
    m_viewStamp = changeCount();
  }

 private:
  // Shared ownership keeps a view alive for a caller still using it after the cache has taken
  // another.
  mutable std::shared_ptr<const vantor::curves::View> m_view;
  // Zero may equal the count of a new curve, but m_view is then still null, so the cache correctly
  // answers that it has nothing.
  mutable Adesk::UInt64 m_viewStamp = 0;
};
