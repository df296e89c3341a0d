/*
 * Holds a plane as an origin point and a normal, and declares the queries that measure a point
 * against it, project it or test whether it lies on the plane.
 */
#pragma once

#include "acad/gepnt3d.h"

// An unbounded plane through a point with a unit normal.
class AcGePlane {
public:
    AcGePlane() = default;
    AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal);

    static const AcGePlane kXYPlane;
    static const AcGePlane kYZPlane;
    static const AcGePlane kZXPlane;

    AcGePoint3d pointOnPlane() const { return mOrigin; }
    AcGeVector3d normal() const { return mNormal; }
    AcGePlane& set(const AcGePoint3d& origin, const AcGeVector3d& normal);

    double signedDistanceTo(const AcGePoint3d& pt) const;
    double distanceTo(const AcGePoint3d& pt) const;
    AcGePoint3d closestPointTo(const AcGePoint3d& pt) const;
    bool isOn(const AcGePoint3d& pt, const AcGeTol& tol = AcGeContext::gTol) const;

private:
    AcGePoint3d mOrigin;
    // With mOrigin zero by default, this makes a default-constructed plane z = 0; a zero vector
    // would give no direction to measure along.
    AcGeVector3d mNormal = AcGeVector3d::kZAxis;
};
