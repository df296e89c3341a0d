// The stations and nearest points the builds take from their own walk along
// a polyline agree with the host's answers, on lines and arcs of both senses
// and on a closed polyline.

#include <gtest/gtest.h>

#include "island_curves.h"
#include "islands_test_support.h"

namespace {

using namespace islands_test;

TEST(IslandCurves, StationsAgreeWithTheHost)
{
    // The first curve is open: a line, a counter-clockwise arc, a clockwise arc and a line. The
    // second is closed and starts with a bulge of 1, a half circle over a chord of 10.
    const std::vector<std::unique_ptr<AcDbPolyline>> curves = [] {
        std::vector<std::unique_ptr<AcDbPolyline>> c;
        c.push_back(Polyline({{0, 0, 0}, {10, 0, 0.5}, {20, 0, -0.3}, {30, 5, 0}, {40, 5, 0}}));
        c.push_back(Polyline({{0, 0, 1}, {10, 0, 0}, {10, 10, 0}}, true));
        return c;
    }();
    // Some points lie beyond the open curve: (-3, 2) must give its start (0, 0) and (50, 5) its
    // end (40, 5).
    const AcGePoint3d points[] = {{-3, 2, 0}, {5, 1, 0}, {15, -4, 0}, {15, 6, 0}, {25, -1, 0}, {35, 9, 0},
                                  {50, 5, 0}, {5, 3, 0},  {11, 5, 0}, {12, 2, 0}};
    for (size_t c = 0; c < curves.size(); ++c) {
        for (const AcGePoint3d& p : points) {
            AcGePoint3d host;
            ASSERT_EQ(curves[c]->getClosestPointTo(p, host), Acad::eOk);
            double hostStation = 0;
            ASSERT_EQ(curves[c]->getDistAtPoint(host, hostStation), Acad::eOk);
            const AcGePoint3d ours = island_curves::Closest(curves[c].get(), p);
            EXPECT_NEAR(ours.distanceTo(host), 0.0, 1e-9) << c << " " << p.x << "," << p.y;
            // The host measures at its own nearest point, while Station gets the raw point and has
            // to project it first.
            EXPECT_NEAR(island_curves::Station(curves[c].get(), p), hostStation, 1e-9) << c << " " << p.x << "," << p.y;

            double param = 0;
            AcGeVector3d hostDirection;
            ASSERT_EQ(curves[c]->getParamAtPoint(host, param), Acad::eOk);
            ASSERT_EQ(curves[c]->getFirstDeriv(param, hostDirection), Acad::eOk);
            const AcGeVector3d direction = island_curves::Derivative(curves[c].get(), p);
            // Only the host's vector is normalized, so Derivative must return a unit vector along
            // the travel direction at the nearest point.
            EXPECT_NEAR((direction - hostDirection.normal()).length(), 0.0, 1e-9) << c << " " << p.x << "," << p.y;
        }
        double end = 0, endParam = 0;
        curves[c]->getEndParam(endParam);
        curves[c]->getDistAtParam(endParam, end);
        // Both ends are included, as rounding could push them off the curve. On the first curve
        // 10.0 falls exactly on the joint between line and arc.
        for (double s : {0.0, 3.0, 10.0, 17.5, 25.0, end - 0.5, end}) {
            AcGePoint3d host;
            ASSERT_EQ(curves[c]->getPointAtDist(s, host), Acad::eOk);
            EXPECT_NEAR(island_curves::PointAt(curves[c].get(), s).distanceTo(host), 0.0, 1e-9) << c << " at " << s;
        }
    }
}

}  // namespace
