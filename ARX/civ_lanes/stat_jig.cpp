#include "stat_jig.h"

#include <algorithm>

namespace {

// The cursor point of the latest sample of any station jig, kept from one
// pick to the next so that an unmoved cursor is no change.
AcGePoint3d g_previousCursor;

}  // namespace

StatJig::StatJig(AcDbCurve* curve) : m_curve(curve)
{
    double endParam = 0.0;
    if (m_curve != nullptr && m_curve->getEndParam(endParam) == Acad::eOk)
        m_curve->getDistAtParam(endParam, upperLimit);
}

StatJig::~StatJig()
{
    delete m_line;
}

int StatJig::startJig()
{
    m_line = new AcDbLine;
    m_line->setLayer(L"0");
    DragStatus status;
    do {
        status = drag();
        if (status == kNull)
            status = kCancel;
    } while (status != kNormal && status != kCancel);
    delete m_line;
    m_line = nullptr;
    return status;
}

AcEdJig::DragStatus StatJig::sampler()
{
    setUserInputControls(UserInputControls(kAccept3dCoordinates | kAcceptOtherInputString));
    const DragStatus status = acquirePoint(cursorPoint);
    // A jig that has not placed its line yet takes even an unmoved cursor,
    // else a pick where the previous pick ended would report distance 0.
    if (!m_updated || !cursorPoint.isEqualTo(g_previousCursor)) {
        g_previousCursor = cursorPoint;
        return status;
    }
    return status == kNormal ? kNoChange : status;
}

Adesk::Boolean StatJig::update()
{
    m_updated = true;
    m_line->setStartPoint(cursorPoint);
    distance = 0.0;
    if (m_curve != nullptr) {
        AcGePoint3d nearest;
        if (m_curve->getClosestPointTo(cursorPoint, nearest, false) == Acad::eOk &&
            m_curve->getDistAtPoint(nearest, distance) == Acad::eOk) {
            distance = std::clamp(distance, lowerLimit, upperLimit);
            AcGePoint3d atDistance;
            if (m_curve->getPointAtDist(distance, atDistance) == Acad::eOk)
                curvePoint = atDistance;
        }
    }
    m_line->setEndPoint(curvePoint);
    m_line->setColorIndex(253);
    return Adesk::kTrue;
}

AcDbEntity* StatJig::entity() const
{
    return m_line;
}
