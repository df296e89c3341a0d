/*
 * Composes, inverts and analyses 4x4 transforms that act on column vectors: axes in the first
 * three columns, translation in the fourth. The setTo methods overwrite the whole matrix, the
 * static factories call them on a temporary, and both plane transforms are built through
 * setCoordSystem(). inverse() and det() eliminate on local copies, so the matrix itself is left
 * alone; alignCoordSys() combines setCoordSystem() with inverse().
 */
#include "acad/gemat3d.h"

#include <algorithm>
#include <cmath>
#include <utility>

const AcGeMatrix3d AcGeMatrix3d::kIdentity;

AcGeMatrix3d AcGeMatrix3d::operator*(const AcGeMatrix3d& m) const
{
    AcGeMatrix3d r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k)
                s += entry[i][k] * m.entry[k][j];
            r.entry[i][j] = s;
        }
    return r;
}

AcGeMatrix3d& AcGeMatrix3d::operator*=(const AcGeMatrix3d& m) { return *this = *this * m; }

bool AcGeMatrix3d::isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol) const
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (std::fabs(entry[i][j] - m.entry[i][j]) > tol.equalVector())
                return false;
    return true;
}

AcGeMatrix3d& AcGeMatrix3d::setToIdentity() { return *this = AcGeMatrix3d(); }

AcGeMatrix3d& AcGeMatrix3d::setToProduct(const AcGeMatrix3d& a, const AcGeMatrix3d& b) { return *this = a * b; }

// In a product the right factor acts on a point first, so left takes effect after the transform
// already held here; postMultBy() puts its argument before it.
AcGeMatrix3d& AcGeMatrix3d::preMultBy(const AcGeMatrix3d& left) { return *this = left * *this; }

AcGeMatrix3d& AcGeMatrix3d::postMultBy(const AcGeMatrix3d& right) { return *this = *this * right; }

AcGeMatrix3d& AcGeMatrix3d::setToTranslation(const AcGeVector3d& v)
{
    setToIdentity();
    entry[0][3] = v.x;
    entry[1][3] = v.y;
    entry[2][3] = v.z;
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToRotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center)
{
    setToIdentity();
    const AcGeVector3d u = axis.normal();
    // A zero axis gives no direction to turn about, so the result stays identity.
    if (u.isZeroLength())
        return *this;
    const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    // Rodrigues' formula for a unit axis, right-handed: with the z axis and a quarter turn, c = 0,
    // s = 1 and t = 1, the rows are (0, -1, 0), (1, 0, 0), (0, 0, 1) and x turns into y.
    const double r[3][3] = {{t * u.x * u.x + c, t * u.x * u.y - s * u.z, t * u.x * u.z + s * u.y},
                            {t * u.x * u.y + s * u.z, t * u.y * u.y + c, t * u.y * u.z - s * u.x},
                            {t * u.x * u.z - s * u.y, t * u.y * u.z + s * u.x, t * u.z * u.z + c}};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            entry[i][j] = r[i][j];
        // Keeps the centre fixed: t = c - R c.
        entry[i][3] = center[i] - (r[i][0] * center.x + r[i][1] * center.y + r[i][2] * center.z);
    }
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToScaling(double scale, const AcGePoint3d& center)
{
    setToIdentity();
    for (int i = 0; i < 3; ++i) {
        entry[i][i] = scale;
        entry[i][3] = center[i] * (1.0 - scale);
    }
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGePlane& plane)
{
    setToIdentity();
    const AcGeVector3d n = plane.normal();
    // The reflection is identity minus 2 n n^T with offset 2 d n, d being the plane's signed
    // distance from the origin along n; it needs n of unit length. For the plane z = 3,
    // entry[2][2] is -1 and entry[2][3] is 6, so z = 1 goes to 5.
    const double d = n.dotProduct(plane.pointOnPlane().asVector());
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            entry[i][j] -= 2.0 * n[i] * n[j];
        entry[i][3] = 2.0 * d * n[i];
    }
    return *this;
}

// Negating three axes reverses handedness (determinant -1), unlike the same operation in two
// dimensions, which is a half turn.
AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGePoint3d& pt)
{
    setToIdentity();
    for (int i = 0; i < 3; ++i) {
        entry[i][i] = -1.0;
        entry[i][3] = 2.0 * pt[i];
    }
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToPlaneToWorld(const AcGeVector3d& normal)
{
    const AcGeVector3d n = normal.normal();
    const double limit = 1.0 / 64.0;
    // When n is close to the z axis, Z x n nearly vanishes and would give an unstable direction,
    // so Y x n is used instead. For n = (0, 0, 1) that yields ax = (1, 0, 0) and ay = (0, 1, 0);
    // for n = (1, 0, 0) the other branch yields ax = (0, 1, 0) and ay = (0, 0, 1).
    AcGeVector3d ax = (std::fabs(n.x) < limit && std::fabs(n.y) < limit)
                          ? AcGeVector3d::kYAxis.crossProduct(n)
                          : AcGeVector3d::kZAxis.crossProduct(n);
    ax.normalize();
    const AcGeVector3d ay = n.crossProduct(ax).normal();
    return setCoordSystem(AcGePoint3d::kOrigin, ax, ay, n);
}

AcGeMatrix3d& AcGeMatrix3d::setToWorldToPlane(const AcGeVector3d& normal)
{
    setToPlaneToWorld(normal);
    // Transposing inverts here only because the axes are orthonormal and the origin is zero; a
    // translation would end up in the bottom row.
    return *this = transpose();
}

AcGeMatrix3d& AcGeMatrix3d::setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                           const AcGeVector3d& yAxis, const AcGeVector3d& zAxis)
{
    setToIdentity();
    for (int i = 0; i < 3; ++i) {
        entry[i][0] = xAxis[i];
        entry[i][1] = yAxis[i];
        entry[i][2] = zAxis[i];
        entry[i][3] = origin[i];
    }
    return *this;
}

void AcGeMatrix3d::getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                                  AcGeVector3d& zAxis) const
{
    for (int i = 0; i < 3; ++i) {
        xAxis[i] = entry[i][0];
        yAxis[i] = entry[i][1];
        zAxis[i] = entry[i][2];
        origin[i] = entry[i][3];
    }
}

AcGeMatrix3d AcGeMatrix3d::inverse() const
{
    // Gauss-Jordan with partial pivoting; a singular matrix yields itself unchanged.
    double a[4][8];
    // Left half is the matrix, right half identity; the row steps that turn the left into identity
    // turn the right into the inverse.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            a[i][j] = entry[i][j];
            a[i][j + 4] = i == j ? 1.0 : 0.0;
        }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                pivot = r;
        if (std::fabs(a[pivot][col]) < 1e-300)
            return *this;
        if (pivot != col)
            for (int j = 0; j < 8; ++j)
                std::swap(a[pivot][j], a[col][j]);
        // Taken out first, since the loop overwrites a[col][col] on its way along the row.
        const double p = a[col][col];
        for (int j = 0; j < 8; ++j)
            a[col][j] /= p;
        for (int r = 0; r < 4; ++r) {
            if (r == col)
                continue;
            const double f = a[r][col];
            if (f != 0.0)
                for (int j = 0; j < 8; ++j)
                    a[r][j] -= f * a[col][j];
        }
    }
    AcGeMatrix3d r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.entry[i][j] = a[i][j + 4];
    return r;
}

AcGeMatrix3d& AcGeMatrix3d::invert() { return *this = inverse(); }

AcGeMatrix3d AcGeMatrix3d::transpose() const
{
    AcGeMatrix3d r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.entry[i][j] = entry[j][i];
    return r;
}

double AcGeMatrix3d::det() const
{
    double a[4][4];
    std::copy(&entry[0][0], &entry[0][0] + 16, &a[0][0]);
    double d = 1.0;
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                pivot = r;
        if (a[pivot][col] == 0.0)
            return 0.0;
        if (pivot != col) {
            for (int j = 0; j < 4; ++j)
                std::swap(a[pivot][j], a[col][j]);
            // Each row swap flips the sign of the determinant, which is otherwise the product of
            // the pivots.
            d = -d;
        }
        d *= a[col][col];
        for (int r = col + 1; r < 4; ++r) {
            const double f = a[r][col] / a[col][col];
            for (int j = col; j < 4; ++j)
                a[r][j] -= f * a[col][j];
        }
    }
    return d;
}

bool AcGeMatrix3d::isSingular(const AcGeTol& tol) const { return std::fabs(det()) <= tol.equalVector(); }

double AcGeMatrix3d::scale() const
{
    double s = 0.0;
    for (int j = 0; j < 3; ++j)
        s = std::max(s, AcGeVector3d(entry[0][j], entry[1][j], entry[2][j]).length());
    return s;
}

// Compares the column lengths with the first and checks each pair for a right angle, with limits
// scaled by s and s * s so that the matrix's own size drops out. Handedness is not looked at: a
// mirror passes too.
bool AcGeMatrix3d::isUniScaledOrtho(const AcGeTol& tol) const
{
    AcGeVector3d c[3];
    for (int j = 0; j < 3; ++j)
        c[j].set(entry[0][j], entry[1][j], entry[2][j]);
    const double s = c[0].length();
    if (s <= tol.equalVector())
        return false;
    for (int j = 0; j < 3; ++j) {
        if (std::fabs(c[j].length() - s) > tol.equalVector() * s)
            return false;
        if (std::fabs(c[j].dotProduct(c[(j + 1) % 3])) > tol.equalVector() * s * s)
            return false;
    }
    return true;
}

AcGeMatrix3d AcGeMatrix3d::translation(const AcGeVector3d& v) { return AcGeMatrix3d().setToTranslation(v); }

AcGeMatrix3d AcGeMatrix3d::rotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center)
{
    return AcGeMatrix3d().setToRotation(angle, axis, center);
}

AcGeMatrix3d AcGeMatrix3d::scaling(double scale, const AcGePoint3d& center)
{
    return AcGeMatrix3d().setToScaling(scale, center);
}

AcGeMatrix3d AcGeMatrix3d::mirroring(const AcGePlane& plane) { return AcGeMatrix3d().setToMirroring(plane); }

AcGeMatrix3d AcGeMatrix3d::mirroring(const AcGePoint3d& pt) { return AcGeMatrix3d().setToMirroring(pt); }

AcGeMatrix3d AcGeMatrix3d::planeToWorld(const AcGeVector3d& normal)
{
    return AcGeMatrix3d().setToPlaneToWorld(normal);
}

AcGeMatrix3d AcGeMatrix3d::worldToPlane(const AcGeVector3d& normal)
{
    return AcGeMatrix3d().setToWorldToPlane(normal);
}

AcGeMatrix3d AcGeMatrix3d::alignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromX,
                                         const AcGeVector3d& fromY, const AcGeVector3d& fromZ,
                                         const AcGePoint3d& toOrigin, const AcGeVector3d& toX,
                                         const AcGeVector3d& toY, const AcGeVector3d& toZ)
{
    AcGeMatrix3d from, to;
    from.setCoordSystem(fromOrigin, fromX, fromY, fromZ);
    to.setCoordSystem(toOrigin, toX, toY, toZ);
    // Read right to left: from.inverse() turns a world point into coordinates of the source
    // system, then to places those in the target. With equal axes and origins (1, 0, 0) and (5, 0,
    // 0), the point (2, 0, 0) becomes (6, 0, 0).
    return to * from.inverse();
}
