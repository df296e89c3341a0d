#include "acad/gemat3d.h"
#include "internal.h"

AcGeMatrix3d displayToWorld(const DbViewState& view) {
  const AcGeVector3d dir = view.direction.isZeroLength() ? AcGeVector3d(0, 0, 1) : view.direction.normal();
  // A twist turns the drawing anticlockwise on the screen: display axes turn back by it.
  return AcGeMatrix3d::translation(view.target.asVector()) * AcGeMatrix3d::planeToWorld(dir) *
         AcGeMatrix3d::rotation(-view.twist, AcGeVector3d::kZAxis);
}
