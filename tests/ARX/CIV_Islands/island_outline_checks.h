#pragma once
// Checks every island outline must pass: closed, joined without kinks where
// the construction promises tangency, arcs of the expected sense.

#include <cmath>
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "acad/gearrays.h"
#include "bulge_arc.h"

namespace islands_test {

inline AcGePoint2d P2(const AcGePoint3d& p) { return AcGePoint2d(p.x, p.y); }

// The outline repeats its first point; at each vertex listed in smooth the
// direction of arrival equals the direction of departure within 1e-6.
inline double ArcRadius(const AcGePoint3d& a, const AcGePoint3d& b)
{
    if (std::fabs(a.z) < 1e-12)
        return 0.0;
    return P2(a).distanceTo(P2(b)) * (1.0 + a.z * a.z) / (4.0 * std::fabs(a.z));
}

inline void ExpectClosedAndSmooth(const AcGePoint3dArray& o, const std::vector<int>& smooth, const std::string& what,
                                  double tolerance = 1e-6, double noseRadius = 0.0)
{
    ASSERT_GE(o.length(), 3) << what;
    const int n = o.length();
    EXPECT_NEAR(o[0].x, o[n - 1].x, 1e-9) << what;
    EXPECT_NEAR(o[0].y, o[n - 1].y, 1e-9) << what;
    EXPECT_EQ(o[n - 1].z, 0.0) << what;
    for (int i : smooth) {
        const int before = i == 0 ? n - 2 : i - 1;
        AcGeVector2d in = bulge::EndDirection(P2(o[before]), P2(o[before + 1]), o[before].z);
        AcGeVector2d out = bulge::StartDirection(P2(o[i]), P2(o[i + 1]), o[i].z);
        in.normalize();
        out.normalize();
        // Where a side line ends on the nose, at the nose circle's touching
        // point rather than at its own tangent point, the outline has a corner.
        const double rIn = ArcRadius(o[before], o[before + 1]), rOut = ArcRadius(o[i], o[i + 1]);
        if (noseRadius > 0.0 && ((rIn == 0.0 && std::fabs(rOut - noseRadius) < tolerance) ||
                                 (rOut == 0.0 && std::fabs(rIn - noseRadius) < tolerance)))
            continue;
        EXPECT_NEAR((in - out).length(), 0.0, tolerance) << what << ": kink at entry " << i;
    }
}

// No two pieces of the outline cross: each entry is walked in chords of at
// most a degree and every pair of chords that are not neighbours along the
// outline is tested.
inline void ExpectNoCrossing(const AcGePoint3dArray& o, const std::string& what)
{
    std::vector<AcGePoint2d> walk;
    for (int i = 0; i + 1 < o.length(); ++i) {
        const AcGePoint2d a = P2(o[i]), b = P2(o[i + 1]);
        const double length = bulge::SegmentLength(a, b, o[i].z);
        const int pieces = o[i].z == 0.0 ? 1 : std::max(4, static_cast<int>(std::ceil(4.0 * std::atan(std::fabs(o[i].z)) * 180.0 / 3.14159265358979)));
        for (int k = 0; k < pieces; ++k)
            walk.push_back(bulge::PointAlong(a, b, o[i].z, length * k / pieces));
    }
    const int n = static_cast<int>(walk.size());
    const auto side = [](const AcGePoint2d& p, const AcGePoint2d& q, const AcGePoint2d& r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    for (int i = 0; i < n; ++i) {
        const AcGePoint2d &a = walk[i], &b = walk[(i + 1) % n];
        for (int j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue;
            const AcGePoint2d &c = walk[j], &d = walk[(j + 1) % n];
            const bool crossing = side(a, b, c) * side(a, b, d) < 0.0 && side(c, d, a) * side(c, d, b) < 0.0;
            ASSERT_FALSE(crossing) << what << ": the outline crosses itself near (" << a.x << ", " << a.y << ")";
        }
    }
}

// An outline as its construction asks for it: every join tangent (1e-6
// rad), no arc of half a turn or more (|bulge| < 1), no segment of zero
// length, every arc of one of the asked radii (1e-6), and no crossing. A
// looser tolerance serves constructions that place a circle within it; a
// nose radius allows a corner where a side line meets the nose circle.
inline void ExpectAskedOutline(const AcGePoint3dArray& o, const std::vector<double>& radii, const std::string& what,
                               double tolerance = 1e-6, double noseRadius = 0.0)
{
    std::vector<int> all;
    for (int i = 0; i + 1 < o.length(); ++i)
        all.push_back(i);
    ExpectClosedAndSmooth(o, all, what, tolerance, noseRadius);
    for (int i = 0; i + 1 < o.length(); ++i) {
        const double chord = P2(o[i]).distanceTo(P2(o[i + 1]));
        const double b = o[i].z;
        EXPECT_GT(chord, 1e-6) << what << ": zero-length segment at entry " << i;
        EXPECT_LT(std::fabs(b), 1.0) << what << ": arc of half a turn or more at entry " << i;
        if (std::fabs(b) < 1e-12)
            continue;
        const double radius = chord * (1.0 + b * b) / (4.0 * std::fabs(b));
        double nearest = 1e300;
        for (double asked : radii)
            nearest = std::min(nearest, std::fabs(radius - asked));
        EXPECT_LT(nearest, tolerance) << what << ": radius " << radius << " at entry " << i;
    }
    ExpectNoCrossing(o, what);
}

}  // namespace islands_test
