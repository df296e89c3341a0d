/*
 * Keeps a plane as a point and a normal, and measures points against it. Construction goes through
 * set(), which normalises the normal; that is what makes the dot product in signedDistanceTo() a
 * true distance, on which distanceTo(), closestPointTo() and isOn() build.
 */
#include "acad/geplane.h"

#include <algorithm>
#include <cmath>

const AcGePlane AcGePlane::kXYPlane(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1));
const AcGePlane AcGePlane::kYZPlane(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0));
const AcGePlane AcGePlane::kZXPlane(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 1, 0));

AcGePlane::AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal) { set(origin, normal); }

AcGePlane& AcGePlane::set(const AcGePoint3d& origin, const AcGeVector3d& normal)
{
    mOrigin = origin;
    mNormal = normal.normal();
    return *this;
}

double AcGePlane::signedDistanceTo(const AcGePoint3d& pt) const { return mNormal.dotProduct(pt - mOrigin); }

double AcGePlane::distanceTo(const AcGePoint3d& pt) const { return std::fabs(signedDistanceTo(pt)); }

AcGePoint3d AcGePlane::closestPointTo(const AcGePoint3d& pt) const
{
    // With the plane z = 3, normal upward, and a point at z = 5, the signed distance 2 is taken
    // off along the normal to land at 3.
    return pt - mNormal * signedDistanceTo(pt);
}

bool AcGePlane::isOn(const AcGePoint3d& pt, const AcGeTol& tol) const
{
    const double magnitude = std::max({std::fabs(pt.x), std::fabs(pt.y), std::fabs(pt.z), std::fabs(mOrigin.x),
                                       std::fabs(mOrigin.y), std::fabs(mOrigin.z)});
    return distanceTo(pt) <= tol.equalPointAt(magnitude);
}
