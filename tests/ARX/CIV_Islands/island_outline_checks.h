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
inline void ExpectClosedAndSmooth(const AcGePoint3dArray& o, const std::vector<int>& smooth, const std::string& what)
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
        EXPECT_NEAR((in - out).length(), 0.0, 1e-6) << what << ": kink at entry " << i;
    }
}

// An outline as its construction asks for it: every join tangent (1e-6
// rad), no arc of half a turn or more (|bulge| < 1), no segment of zero
// length, and every arc of one of the asked radii (1e-6).
inline void ExpectAskedOutline(const AcGePoint3dArray& o, const std::vector<double>& radii, const std::string& what)
{
    std::vector<int> all;
    for (int i = 0; i + 1 < o.length(); ++i)
        all.push_back(i);
    ExpectClosedAndSmooth(o, all, what);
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
        EXPECT_LT(nearest, 1e-6) << what << ": radius " << radius << " at entry " << i;
    }
}

}  // namespace islands_test
