/*
 * Builds, multiplies, compares and inverts 3x3 matrices for plane transforms of column vectors,
 * with the translation in the third column. The setTo methods start from identity, so nothing of
 * the old value survives, then fill in their own entries and return the matrix for chaining. The
 * static factories run the same methods on a temporary.
 */
#include "acad/gemat2d.h"

#include <cmath>

const AcGeMatrix2d AcGeMatrix2d::kIdentity;

AcGeMatrix2d AcGeMatrix2d::operator*(const AcGeMatrix2d& m) const
{
    AcGeMatrix2d r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0.0;
            for (int k = 0; k < 3; ++k)
                s += entry[i][k] * m.entry[k][j];
            r.entry[i][j] = s;
        }
    return r;
}

// The product is built in a separate matrix before the assignment, so m may be this matrix itself.
AcGeMatrix2d& AcGeMatrix2d::operator*=(const AcGeMatrix2d& m) { return *this = *this * m; }

bool AcGeMatrix2d::isEqualTo(const AcGeMatrix2d& m, const AcGeTol& tol) const
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (std::fabs(entry[i][j] - m.entry[i][j]) > tol.equalVector())
                return false;
    return true;
}

AcGeMatrix2d& AcGeMatrix2d::setToIdentity() { return *this = AcGeMatrix2d(); }

AcGeMatrix2d& AcGeMatrix2d::setToTranslation(const AcGeVector2d& v)
{
    setToIdentity();
    entry[0][2] = v.x;
    entry[1][2] = v.y;
    return *this;
}

AcGeMatrix2d& AcGeMatrix2d::setToRotation(double angle, const AcGePoint2d& center)
{
    const double c = std::cos(angle), s = std::sin(angle);
    setToIdentity();
    entry[0][0] = c;
    entry[0][1] = -s;
    entry[1][0] = s;
    entry[1][1] = c;
    // Translation is centre minus rotated centre, which keeps the centre fixed: a quarter turn
    // about (1, 0) gives (1, -1), and (1, 0) lands on itself.
    entry[0][2] = center.x - (c * center.x - s * center.y);
    entry[1][2] = center.y - (s * center.x + c * center.y);
    return *this;
}

AcGeMatrix2d& AcGeMatrix2d::setToScaling(double scale, const AcGePoint2d& center)
{
    setToIdentity();
    entry[0][0] = entry[1][1] = scale;
    entry[0][2] = center.x * (1.0 - scale);
    entry[1][2] = center.y * (1.0 - scale);
    return *this;
}

AcGeMatrix2d& AcGeMatrix2d::setToMirroring(const AcGePoint2d& pt)
{
    setToIdentity();
    entry[0][0] = entry[1][1] = -1.0;
    entry[0][2] = 2.0 * pt.x;
    entry[1][2] = 2.0 * pt.y;
    return *this;
}

double AcGeMatrix2d::det() const { return entry[0][0] * entry[1][1] - entry[0][1] * entry[1][0]; }

AcGeMatrix2d AcGeMatrix2d::inverse() const
{
    const double d = det();
    if (d == 0.0)
        return *this;
    AcGeMatrix2d r;
    r.entry[0][0] = entry[1][1] / d;
    r.entry[0][1] = -entry[0][1] / d;
    r.entry[1][0] = -entry[1][0] / d;
    r.entry[1][1] = entry[0][0] / d;
    // Needs the four entries of r set above: the translation is minus the inverted linear part
    // applied to the old one. The last row stays 0, 0, 1, so the source is taken to be affine.
    r.entry[0][2] = -(r.entry[0][0] * entry[0][2] + r.entry[0][1] * entry[1][2]);
    r.entry[1][2] = -(r.entry[1][0] * entry[0][2] + r.entry[1][1] * entry[1][2]);
    return r;
}

AcGeMatrix2d AcGeMatrix2d::translation(const AcGeVector2d& v) { return AcGeMatrix2d().setToTranslation(v); }

AcGeMatrix2d AcGeMatrix2d::rotation(double angle, const AcGePoint2d& center)
{
    return AcGeMatrix2d().setToRotation(angle, center);
}

AcGeMatrix2d AcGeMatrix2d::scaling(double scale, const AcGePoint2d& center)
{
    return AcGeMatrix2d().setToScaling(scale, center);
}

AcGeMatrix2d AcGeMatrix2d::mirroring(const AcGePoint2d& pt) { return AcGeMatrix2d().setToMirroring(pt); }
