// The curve services of the drawing's curve classes, all answered by the shared geometry.
#include "services.h"

#include "acad/dbarc.h"
#include "acad/dbcircle.h"
#include "acad/dbline.h"
#include "acad/dbpolyline.h"

VANTOR_DEFINE_CURVE_SERVICES(AcDbLine)
VANTOR_DEFINE_CURVE_SERVICES(AcDbArc)
VANTOR_DEFINE_CURVE_SERVICES(AcDbCircle)
VANTOR_DEFINE_CURVE_SERVICES(AcDbPolyline)

Adesk::Boolean AcDbCircle::isClosed() const { return true; }
