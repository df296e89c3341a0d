/*
 * Holds a 3 by 3 matrix for moving, turning, scaling and mirroring in the plane. A new matrix is
 * the identity; the setTo members work on an existing object and return it for chaining, while the
 * static functions of the same names hand back a new one. Comparisons go through the global
 * tolerance unless another is given.
 */
#pragma once

#include "acad/gepnt2d.h"

// Affine transform of the plane, row-major, last row (0 0 1).
class AcGeMatrix2d {
public:
    constexpr AcGeMatrix2d() : entry{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}} {}

    static const AcGeMatrix2d kIdentity;

    // With points as columns on the right, the right factor acts first: a move by (5, 0) times a
    // doubling about the origin takes (1, 0) to (7, 0), the other order to (12, 0).
    AcGeMatrix2d operator*(const AcGeMatrix2d& m) const;
    AcGeMatrix2d& operator*=(const AcGeMatrix2d& m);
    // Equality within gTol as it stands at the time of the call, so the answer can change when a
    // caller changes the tolerance. It is not transitive, which rules it out as a key comparison.
    bool operator==(const AcGeMatrix2d& m) const { return isEqualTo(m); }
    bool isEqualTo(const AcGeMatrix2d& m, const AcGeTol& tol = AcGeContext::gTol) const;
    // Indices count from 0 and are not checked; row and col must both be below 3.
    double operator()(unsigned row, unsigned col) const { return entry[row][col]; }
    double& operator()(unsigned row, unsigned col) { return entry[row][col]; }

    AcGeMatrix2d& setToIdentity();
    AcGeMatrix2d& setToTranslation(const AcGeVector2d& v);
    AcGeMatrix2d& setToRotation(double angle, const AcGePoint2d& center = AcGePoint2d::kOrigin);
    // A centre off the origin also fills the translation column: doubling about (1, 0) takes (3,
    // 0) to (5, 0) and leaves (1, 0) in place.
    AcGeMatrix2d& setToScaling(double scale, const AcGePoint2d& center = AcGePoint2d::kOrigin);
    // Mirroring in a point of the plane is a half turn, so orientation is kept and the determinant
    // is +1: about (3, 1), the point (5, 1) goes to (1, 1).
    AcGeMatrix2d& setToMirroring(const AcGePoint2d& pt);
    AcGeMatrix2d inverse() const;
    // With the last row (0 0 1) this equals the determinant of the upper left 2 by 2 part: the
    // factor by which areas grow, negative when orientation flips.
    double det() const;

    static AcGeMatrix2d translation(const AcGeVector2d& v);
    static AcGeMatrix2d rotation(double angle, const AcGePoint2d& center = AcGePoint2d::kOrigin);
    static AcGeMatrix2d scaling(double scale, const AcGePoint2d& center = AcGePoint2d::kOrigin);
    static AcGeMatrix2d mirroring(const AcGePoint2d& pt);

    // Row first, then column; the translation sits in entry[0][2] and entry[1][2]. Writing here
    // directly can break the (0 0 1) last row that an affine transform relies on.
    double entry[3][3];
};
