/*
 * Moves and compares points in the plane. rotateBy() builds a matrix and applies it through
 * transformBy(), while scaleBy() works directly on the offset from the fixed point; equality
 * measures distance against a tolerance chosen for the largest coordinate.
 */
#include "acad/gemat2d.h"
#include "acad/gepnt2d.h"

#include <algorithm>
#include <cmath>

const AcGePoint2d AcGePoint2d::kOrigin(0.0, 0.0);

AcGePoint2d& AcGePoint2d::rotateBy(double angle, const AcGePoint2d& wrtPoint)
{
    return transformBy(AcGeMatrix2d::rotation(angle, wrtPoint));
}

AcGePoint2d& AcGePoint2d::scaleBy(double factor, const AcGePoint2d& wrtPoint)
{
    return set(wrtPoint.x + (x - wrtPoint.x) * factor, wrtPoint.y + (y - wrtPoint.y) * factor);
}

AcGePoint2d& AcGePoint2d::transformBy(const AcGeMatrix2d& m)
{
    // Both arguments are worked out from the old x and y before set() runs.
    return set(m.entry[0][0] * x + m.entry[0][1] * y + m.entry[0][2],
               m.entry[1][0] * x + m.entry[1][1] * y + m.entry[1][2]);
}

double AcGePoint2d::distanceTo(const AcGePoint2d& p) const { return std::hypot(x - p.x, y - p.y); }

bool AcGePoint2d::isEqualTo(const AcGePoint2d& p, const AcGeTol& tol) const
{
    const double m = std::max({std::fabs(x), std::fabs(y), std::fabs(p.x), std::fabs(p.y)});
    return distanceTo(p) <= tol.equalPointAt(m);
}
