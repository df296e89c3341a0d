#pragma once
// A lightweight polyline with an arc in the slanted plane of normal
// (0.6, 0, 0.8): seen from above its arc is an ellipse, so no reader of the
// plan takes it (not in plan). From (0, 0) in its plane, along x or y.

#include "acad/dbpolyline.h"

namespace vantor::test {

inline AcDbPolyline* newSlantedArcPolyline(bool alongY = false)
{
    auto* p = new AcDbPolyline();
    p->addVertexAt(0, AcGePoint2d(0, 0), 0.4);
    p->addVertexAt(1, alongY ? AcGePoint2d(0, 80) : AcGePoint2d(80, 0));
    p->setNormal(AcGeVector3d(0.6, 0, 0.8));
    return p;
}

}  // namespace vantor::test
