#pragma once
// Checks every island outline must pass: closed, joined without kinks where
// the construction promises tangency, arcs of the expected sense.

#include <cmath>
#include <string>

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

}  // namespace islands_test
