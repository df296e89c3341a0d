/*
 * Finds where two straight lines in space meet, accepting the nearest points of both only if they
 * agree within tolerance. The result is written only on RTNORM.
 */
#include "acad/geinters.h"

#include "acad/gepnt3d.h"

#include <algorithm>
#include <cmath>

int acdbInters(const double from1[3], const double to1[3], const double from2[3], const double to2[3], int teston,
               double result[3])
{
    const AcGePoint3d p(from1[0], from1[1], from1[2]);
    const AcGePoint3d q(from2[0], from2[1], from2[2]);
    const AcGeVector3d u = AcGePoint3d(to1[0], to1[1], to1[2]) - p;
    const AcGeVector3d v = AcGePoint3d(to2[0], to2[1], to2[2]) - q;
    const AcGeVector3d w = p - q;
    // Nearest points of the two carriers: p + s u and q + t v.
    const double a = u.dotProduct(u), b = u.dotProduct(v), c = v.dotProduct(v);
    const double d = u.dotProduct(w), e = v.dotProduct(w);
    // Equals a * c times the squared sine of the angle between the lines, so the parallel test
    // below does not depend on their lengths.
    const double denom = a * c - b * b;
    if (a == 0.0 || c == 0.0 || denom <= 1e-24 * a * c)
        return RTNONE;
    const double s = (b * e - c * d) / denom;
    const double t = (a * e - b * d) / denom;
    const AcGePoint3d x = p + u * s;
    double magnitude = 0.0;
    for (const double* v : {from1, to1, from2, to2})
        magnitude = std::max({magnitude, std::fabs(v[0]), std::fabs(v[1]), std::fabs(v[2])});
    const double tol = AcGeContext::gTol.equalPointAt(magnitude);
    if (x.distanceTo(q + v * t) > tol)
        return RTNONE;
    if (teston) {
        // s and t are fractions of the segments, so the tolerance is divided by each length.
        const double es = tol / std::sqrt(a), et = tol / std::sqrt(c);
        if (s < -es || s > 1.0 + es || t < -et || t > 1.0 + et)
            return RTNONE;
    }
    result[0] = x.x;
    result[1] = x.y;
    result[2] = x.z;
    return RTNORM;
}
