// Moving, turning, mirroring and scaling of single-line texts and points.
#include "acad/dbpoint.h"
#include "acad/dbtext.h"

#include <cmath>

Acad::ErrorStatus AcDbText::transformBy(const AcGeMatrix3d& xform) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  if (!xform.isUniScaledOrtho()) return Acad::eInvalidInput;
  // The baseline direction turns with the matrix; its angle is taken in the new plane.
  const AcGeVector3d dir = AcGeMatrix3d::planeToWorld(normal()) *
                           AcGeVector3d(std::cos(rotation()), std::sin(rotation()), 0.0);
  const AcGeVector3d n = (xform * normal()).normal();
  const AcGeVector3d d = AcGeMatrix3d::worldToPlane(n) * (xform * dir);
  Acad::ErrorStatus es = setPosition(xform * position());
  if (es == Acad::eOk) es = setAlignmentPoint(xform * alignmentPoint());
  if (es == Acad::eOk) es = setNormal(n);
  if (es == Acad::eOk) es = setRotation(std::atan2(d.y, d.x));
  if (es == Acad::eOk && height() > 0.0) es = setHeight(height() * xform.scale());
  return es;
}

Acad::ErrorStatus AcDbPoint::transformBy(const AcGeMatrix3d& xform) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  Acad::ErrorStatus es = setPosition(xform * position());
  if (es == Acad::eOk) es = setNormal((xform * normal()).normal());
  return es;
}
