// The alignment as a curve: parameter = distance along the alignment.
#include "civil/db_alignment.h"

#include <algorithm>
#include <cmath>
#include <vector>

using vantor::civil::AlignmentElement;
using vantor::civil::AlignmentEntities;
using vantor::civil::AlignmentEntity;
using vantor::civil::AlignmentGeometry;
using vantor::civil::ElementPose;
using vantor::civil::Point2;

namespace {

// A length in drawing units. It is the slack allowed beyond either end of the parameter range and
// the greatest distance in plan at which a point still counts as lying on the curve.
constexpr double kOnCurve = 1e-6;

// The alignment is a plan curve, so its points have elevation 0.
AcGePoint3d pointOf(const ElementPose& pose)
{
    return {pose.point.x, pose.point.y, 0.0};
}

// An empty alignment has no valid parameter at all. With a length of 100, -0.0000005 is in range
// and 100.00001 is not.
bool inRange(const AlignmentGeometry& g, double param)
{
    return !g.empty() && param >= -kOnCurve && param <= g.length() + kOnCurve;
}

} // namespace

// An alignment without elements has no start, so the call fails and param is left alone.
Acad::ErrorStatus AeccDbAlignment::getStartParam(double& param) const
{
    if (geometry().empty())
        return Acad::eInvalidInput;
    param = 0.0;
    return Acad::eOk;
}

Acad::ErrorStatus AeccDbAlignment::getEndParam(double& param) const
{
    if (geometry().empty())
        return Acad::eInvalidInput;
    param = geometry().length();
    return Acad::eOk;
}

Acad::ErrorStatus AeccDbAlignment::getStartPoint(AcGePoint3d& point) const
{
    return getPointAtParam(0.0, point);
}

Acad::ErrorStatus AeccDbAlignment::getEndPoint(AcGePoint3d& point) const
{
    return getPointAtParam(geometry().length(), point);
}

Acad::ErrorStatus AeccDbAlignment::getPointAtParam(double param, AcGePoint3d& point) const
{
    if (!inRange(geometry(), param))
        return Acad::eInvalidInput;
    point = pointOf(geometry().poseAtDistance(param));
    return Acad::eOk;
}

// Stations count from the starting station and parameters from 0: with a starting station of 1000,
// station 1250 is parameter 250. The clamp takes off rounding at the ends. The result is false
// when stationOffset finds no station for the point.
bool AeccDbAlignment::paramOf(const AcGePoint3d& point, double& param) const
{
    double station = 0.0, offset = 0.0;
    if (!geometry().stationOffset(point.x, point.y, station, offset))
        return false;
    param = std::clamp(station - m_startingStation, 0.0, geometry().length());
    return true;
}

// Projects the point onto the alignment and then measures how far away it was, because paramOf
// also succeeds for points to the side. Only x and y are compared, so the point's elevation plays
// no part. param is written only on success.
Acad::ErrorStatus AeccDbAlignment::getParamAtPoint(const AcGePoint3d& point, double& param) const
{
    double at = 0.0;
    if (!paramOf(point, at))
        return Acad::eInvalidInput;
    const ElementPose pose = geometry().poseAtDistance(at);
    if (std::hypot(pose.point.x - point.x, pose.point.y - point.y) > kOnCurve)
        return Acad::eInvalidInput;
    param = at;
    return Acad::eOk;
}

Acad::ErrorStatus AeccDbAlignment::getDistAtParam(double param, double& dist) const
{
    if (!inRange(geometry(), param))
        return Acad::eInvalidInput;
    dist = std::clamp(param, 0.0, geometry().length());
    return Acad::eOk;
}

Acad::ErrorStatus AeccDbAlignment::getParamAtDist(double dist, double& param) const
{
    if (!inRange(geometry(), dist))
        return Acad::eInvalidInput;
    param = std::clamp(dist, 0.0, geometry().length());
    return Acad::eOk;
}

Acad::ErrorStatus AeccDbAlignment::getDistAtPoint(const AcGePoint3d& point, double& dist) const
{
    return getParamAtPoint(point, dist);
}

Acad::ErrorStatus AeccDbAlignment::getPointAtDist(double dist, AcGePoint3d& point) const
{
    return getPointAtParam(dist, point);
}

// The parameter is arc length, so the derivative is the unit vector along the direction of travel.
Acad::ErrorStatus AeccDbAlignment::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const
{
    if (!inRange(geometry(), param))
        return Acad::eInvalidInput;
    const ElementPose pose = geometry().poseAtDistance(param);
    firstDeriv = AcGeVector3d(std::cos(pose.direction), std::sin(pose.direction), 0.0);
    return Acad::eOk;
}

Acad::ErrorStatus AeccDbAlignment::getFirstDeriv(const AcGePoint3d& point, AcGeVector3d& firstDeriv) const
{
    double param = 0.0;
    const Acad::ErrorStatus es = getParamAtPoint(point, param);
    return es == Acad::eOk ? getFirstDeriv(param, firstDeriv) : es;
}

// Arc-length parameter: the second derivative is the curvature times the left normal.
Acad::ErrorStatus AeccDbAlignment::getSecondDeriv(double param, AcGeVector3d& secDeriv) const
{
    if (!inRange(geometry(), param))
        return Acad::eInvalidInput;
    const ElementPose pose = geometry().poseAtDistance(param);
    // For direction 0 and curvature 0.02, a radius of 50, this gives (0, 0.02, 0): it points left,
    // and a negative curvature turns it right.
    secDeriv = AcGeVector3d(-std::sin(pose.direction), std::cos(pose.direction), 0.0) * pose.curvature;
    return Acad::eOk;
}

Acad::ErrorStatus AeccDbAlignment::getSecondDeriv(const AcGePoint3d& point, AcGeVector3d& secDeriv) const
{
    double param = 0.0;
    const Acad::ErrorStatus es = getParamAtPoint(point, param);
    return es == Acad::eOk ? getSecondDeriv(param, secDeriv) : es;
}

Acad::ErrorStatus AeccDbAlignment::getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                                     Adesk::Boolean) const
{
    const AlignmentGeometry& g = geometry();
    if (g.empty())
        return Acad::eInvalidInput;
    double param = 0.0;
    if (!paramOf(givenPoint, param)) {
        // Beyond an end: the nearer end point.
        const AcGePoint3d start = pointOf(g.poseAtDistance(0.0));
        const AcGePoint3d end = pointOf(g.poseAtDistance(g.length()));
        // A tie goes to the start. Both ends have elevation 0, so the elevation of the given point
        // adds equally to both distances and does not change the choice.
        param = givenPoint.distanceTo(start) <= givenPoint.distanceTo(end) ? 0.0 : g.length();
    }
    pointOnCurve = pointOf(g.poseAtDistance(param));
    return Acad::eOk;
}

Acad::ErrorStatus AeccDbAlignment::getGeomExtents(AcDbExtents& extents) const
{
    const AlignmentGeometry& g = geometry();
    if (g.empty())
        return Acad::eInvalidInput;
    extents = AcDbExtents();
    // Element ends plus samples every few metres bound the curved pieces closely.
    for (size_t i = 0; i < g.elements().size(); ++i) {
        const auto& e = g.elements()[i];
        // The number of intervals, at least two: a length of 9 gives 4 intervals of 2.25, and a
        // length of 3 gives 2 of 1.5. The loop runs to samples inclusive, so both ends of the
        // element are added.
        const int samples = std::max(2, static_cast<int>(e.length() / 2.0));
        for (int k = 0; k <= samples; ++k)
            extents.addPoint(pointOf(e.poseAt(e.length() * k / samples)));
    }
    return Acad::eOk;
}

Acad::ErrorStatus AeccDbAlignment::transformBy(const AcGeMatrix3d& xform)
{
    // Elements keep their lengths and curvatures only under a motion in plan.
    const double c = xform(0, 0), sn = xform(1, 0);
    // The first test keeps plan and elevation from mixing. The second accepts only a pure turn: a
    // scale by 2 gives c * c + sn * sn = 4, and a mirror about the x axis has c = 1 but xform(1,
    // 1) = -1.
    const bool planar = std::abs(xform(2, 0)) < 1e-12 && std::abs(xform(2, 1)) < 1e-12 &&
                        std::abs(xform(0, 2)) < 1e-12 && std::abs(xform(1, 2)) < 1e-12 &&
                        std::abs(xform(2, 2) - 1.0) < 1e-12;
    const bool turn = std::abs(c * c + sn * sn - 1.0) < 1e-12 && std::abs(xform(0, 1) + sn) < 1e-12 &&
                      std::abs(xform(1, 1) - c) < 1e-12;
    if (!planar || !turn)
        return Acad::eNotApplicable;
    const double angle = std::atan2(sn, c);
    std::vector<AlignmentEntity> moved;
    for (int i = 0; i < m_entities.count(); ++i) {
        // Works on a copy, so ids, links and type carry over and only the parts are rebuilt.
        AlignmentEntity entity = m_entities.at(i);
        for (AlignmentElement& part : entity.parts) {
            const Point2 p = part.start();
            // With a quarter turn (c = 0, sn = 1) and a shift of 5 in x, the start (10, 0) moves
            // to (5, 10), and the directions grow by the same quarter turn.
            const Point2 start{c * p.x - sn * p.y + xform(0, 3), sn * p.x + c * p.y + xform(1, 3)};
            part = AlignmentElement::fromCurvatures(part.kind(), start, part.startDirection() + angle, part.length(),
                                                    part.startCurvature(), part.endCurvature());
        }
        moved.push_back(std::move(entity));
    }
    AlignmentEntities entities;
    entities.restore(std::move(moved), m_entities.nextId());
    // Going through setEntities gives the write check, the undo record and the reset of the cached
    // geometry. The starting station is not touched, so stations stay the same after a move.
    return setEntities(std::move(entities));
}
