#pragma once
// A polyline a command made, as a user sees it from above: its world
// vertices less a place and its bulges counter-clockwise seen from above,
// appended to numbers, so that outlines made on mirrored or raised curves
// compare with their twins'.

#include "acad/dbopen.h"
#include "acad/dbpolyline.h"

#include <vector>

namespace vantor::test {

inline void appendPlanOutline(AcDbObjectId id, std::vector<double>& numbers, const AcGeVector2d& place = {})
{
    AcDbPolyline* p = nullptr;
    if (acdbOpenObject(p, id, AcDb::kForRead) != Acad::eOk)
        return;
    const double sense = p->normal().z < 0 ? -1.0 : 1.0;
    for (unsigned i = 0; i < p->numVerts(); ++i) {
        AcGePoint3d at;
        double bulge = 0;
        p->getPointAt(i, at);
        p->getBulgeAt(i, bulge);
        numbers.insert(numbers.end(), {at.x - place.x, at.y - place.y, sense * bulge});
    }
    p->close();
}

}  // namespace vantor::test
