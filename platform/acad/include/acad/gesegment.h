#pragma once

#include "acad/gepnt3d.h"

namespace vantor::geom {

// Axis-aligned box in the xy plane.
struct Box2 {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;

    void add(double x, double y);
    void add(const Box2& b);
    bool overlaps(const Box2& b, double tol) const;
    double distanceSqrdTo(double x, double y) const;
    bool isEmpty() const { return minX > maxX; }
};

// One piece of a curve: a straight line in space, or a circular arc in a plane z = const.
// Fractions run from 0 at the start to 1 at the end, proportional to length; outside that range
// a line continues straight and an arc continues on its circle.
struct Segment {
    AcGePoint3d start, end;
    bool isArc = false;
    AcGePoint2d center;
    double radius = 0.0;
    double startAngle = 0.0;
    double sweep = 0.0;  // signed, > 0 counter-clockwise
    double length = 0.0;

    static Segment line(const AcGePoint3d& a, const AcGePoint3d& b);
    static Segment arc(const AcGePoint2d& center, double radius, double startAngle, double sweep, double z);
    // A polyline segment; the arc lies at the height of a.
    static Segment fromBulge(const AcGePoint3d& a, const AcGePoint3d& b, double bulge);

    double bulge() const;
    bool isFullCircle() const;
    AcGePoint3d pointAt(double f) const;
    AcGeVector3d derivAt(double f) const;   // d/df, not normalised
    AcGeVector3d deriv2At(double f) const;  // d2/df2
    // Fraction of the point nearest to p on the segment (or its extension) restricted to [lo, hi].
    double nearestFraction(const AcGePoint3d& p, double lo = 0.0, double hi = 1.0) const;
    // Fraction of a point known to lie on the carrier (line or circle), taken nearest to [0, 1].
    double fractionOf(const AcGePoint2d& p) const;
    Segment sub(double f0, double f1) const;
    Segment reversed() const;
    Box2 box() const;
    // The largest coordinate its computations handle (ends, and centre plus radius of an arc):
    // what its point tolerance scales with.
    double magnitude() const;
};

}  // namespace vantor::geom
