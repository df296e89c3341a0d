#pragma once
// Picks a position along a curve with the mouse: a rubber band runs from the
// cursor to the nearest point of the curve, whose distance from the curve's
// start is the result.

#include "acad/dbcurve.h"
#include "acad/dbjig.h"
#include "acad/dbline.h"

class StatJig : public AcEdJig {
public:
    // curve: open for read by the caller, not owned.
    explicit StatJig(AcDbCurve* curve);
    ~StatJig() override;
    StatJig(const StatJig&) = delete;
    StatJig& operator=(const StatJig&) = delete;

    // kNormal when a point was accepted (read distance), else kCancel.
    int startJig();

    DragStatus sampler() override;
    Adesk::Boolean update() override;
    AcDbEntity* entity() const override;

    double distance = 0.0;
    double lowerLimit = 0.0;
    double upperLimit = 0.0;
    AcGePoint3d curvePoint;
    AcGePoint3d cursorPoint;

private:
    AcDbCurve* m_curve;
    AcDbLine* m_line = nullptr;
    bool m_updated = false;
};
