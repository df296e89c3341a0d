/*
 * Transforms and compares points in space. rotateBy() and mirror() build a matrix and hand it to
 * transformBy(), while scaleBy() stretches the offset from a fixed point without one. Equality
 * measures distance against a tolerance chosen for the largest coordinate of either point.
 */
#include "acad/gemat3d.h"
#include "acad/gepnt3d.h"

#include <algorithm>
#include <cmath>

const AcGePoint3d AcGePoint3d::kOrigin(0.0, 0.0, 0.0);

AcGePoint3d& AcGePoint3d::rotateBy(double angle, const AcGeVector3d& axis, const AcGePoint3d& wrtPoint)
{
    return transformBy(AcGeMatrix3d::rotation(angle, axis, wrtPoint));
}

AcGePoint3d& AcGePoint3d::scaleBy(double factor, const AcGePoint3d& wrtPoint)
{
    *this = wrtPoint + (*this - wrtPoint) * factor;
    return *this;
}

AcGePoint3d& AcGePoint3d::mirror(const AcGePlane& plane)
{
    return transformBy(AcGeMatrix3d::mirroring(plane));
}

AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& m)
{
    const double* r0 = m.entry[0];
    const double* r1 = m.entry[1];
    const double* r2 = m.entry[2];
    const double* r3 = m.entry[3];
    double nx = r0[0] * x + r0[1] * y + r0[2] * z + r0[3];
    double ny = r1[0] * x + r1[1] * y + r1[2] * z + r1[3];
    double nz = r2[0] * x + r2[1] * y + r2[2] * z + r2[3];
    const double w = r3[0] * x + r3[1] * y + r3[2] * z + r3[3];
    // Perspective divide: (4, 6, 8) with w = 2 becomes (2, 3, 4). A matrix with bottom row 0, 0,
    // 0, 1 gives w = 1 and skips it; w = 0 leaves the undivided values.
    if (w != 1.0 && w != 0.0) {
        nx /= w;
        ny /= w;
        nz /= w;
    }
    return set(nx, ny, nz);
}

double AcGePoint3d::distanceTo(const AcGePoint3d& p) const { return (*this - p).length(); }

bool AcGePoint3d::isEqualTo(const AcGePoint3d& p, const AcGeTol& tol) const
{
    const double m = std::max({std::fabs(x), std::fabs(y), std::fabs(z), std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    return distanceTo(p) <= tol.equalPointAt(m);
}
