/*
 * Picks a point from a list in one pass that keeps the best distance so far, straight from an
 * origin or along a curve, and hands arc pieces on to the bulge calculation in plan, without Z.
 */
#include "island_points.h"

#include "bulge_arc.h"

double NearestPointInDirection(const AcGePoint3d& origin, AcGePoint3dArray points, const AcGeVector3d& direction,
                               AcGePoint3d& point)
{
    point = AcGePoint3d(0.0, 0.0, 0.0);
    double best = -1.0;
    if (points.isEmpty())
        return best;
    const bool anyDirection = direction.isZeroLength();
    for (const AcGePoint3d& candidate : points) {
        const AcGeVector3d to = candidate - origin;
        const double distance = to.length();
        // Below 0.001 the vector is too short to give a direction. From (0,0,0) along (1,0,0),
        // points at x 5, 3 and -1 yield 3.
        if (!anyDirection && distance >= 0.001 && !to.isCodirectionalTo(direction))
            continue;
        if (best < 0.0 || distance < best) {
            best = distance;
            point = candidate;
        }
    }
    return best;
}

double ExtremePointAlongCurve(AcGePoint3dArray points, AcDbCurve* curve, AcGePoint3d& point, int mode)
{
    if (points.isEmpty() || curve == nullptr) {
        point = AcGePoint3d(0.0, 0.0, -1.0);
        return -1.0;
    }
    point = points[0];
    double best = -1.0;
    double distance = 0.0;
    if (curve->getDistAtPoint(point, distance) == Acad::eOk)
        best = distance;
    for (int i = 1; i < points.length(); ++i) {
        AcGePoint3d candidate = points[i];
        if (curve->getDistAtPoint(candidate, distance) != Acad::eOk) {
            AcGePoint3d onCurve;
            // A later point off the curve is replaced by its closest point on the unextended
            // curve, so the result need not be in the list.
            if (curve->getClosestPointTo(candidate, onCurve, Adesk::kFalse) != Acad::eOk)
                continue;
            candidate = onCurve;
            if (curve->getDistAtPoint(candidate, distance) != Acad::eOk)
                continue;
        }
        // Equal distances keep the earlier point; 4, 9, 2 give 9 for mode 1 and 2 for mode -1.
        if ((mode == 1 && distance > best) || (mode == -1 && distance < best)) {
            best = distance;
            point = candidate;
        }
    }
    return best;
}

double ArcBulge(const AcGePoint3d& start, const AcGePoint3d& end, double bulge, const AcGePoint3d& point, int part)
{
    return bulge::PartBulge(AcGePoint2d(start.x, start.y), AcGePoint2d(end.x, end.y), bulge,
                            AcGePoint2d(point.x, point.y), part == 1);
}
