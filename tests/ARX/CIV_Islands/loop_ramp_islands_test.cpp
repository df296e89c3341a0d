// Islands where a straight axis A meets the edge B of an interchange loop
// (R 50 to 60, turning 270 or 340 degrees, drawn as an arc or as a bulge
// polyline, both ways round), near the origin and on the national grid. The
// picked curves are lengthened 200 m at both ends; the loop's lengthenings
// run back across A and across each other, and so do those of the lane
// edges along it. Every type must still build at the crossing the picks
// mean: the island is the one built where the loop's curves are drawn only
// as 170 degrees of their circles about the crossing, and its marked points
// lie as the tangent geometry of line and circles puts them.

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "acad/dbarc.h"
#include "curve_conversion.h"
#include "curve_operations.h"
#include "island_builds.h"
#include "island_outline_checks.h"
#include "islands_msg.h"
#include "islands_test_support.h"

namespace {

using namespace islands_test;
constexpr double kPi = std::numbers::pi;
constexpr double kShort = 170.0 * kPi / 180.0;

// How B and the curves along it are drawn.
struct Loop {
    double radius;
    double sweep;  // of B; the reference island's B has a quarter
    bool asArc;    // an ARC entity, else a polyline with one bulge
    bool mirrored; // turning clockwise where A meets it
    AcGeVector3d shift;
};

// The straight junction of the other island tests, turned so that B's
// direction at the crossing is +y, moved to the loop's point (R, 0) and
// mirrored when asked: there B is tangent to the loop about the origin.
class LoopFrame {
public:
    explicit LoopFrame(const Loop& loop) : loop_(loop) {}

    AcGePoint3d Map(double x, double y) const
    {
        const double wy = loop_.mirrored ? -x : x;
        return AcGePoint3d(loop_.radius - y + loop_.shift.x, wy + loop_.shift.y, 0.0);
    }
    AcGePoint3d Centre() const { return AcGePoint3d(loop_.shift.x, loop_.shift.y, 0.0); }

    // The straight curve of the junction at y = level from x0 to x1 as the
    // loop's curve of radius R - level, over the loop's sweep (or a quarter),
    // centred on the crossing and run the same way.
    AcDbEntity* Along(double level, double x0, double x1, double sweep) const
    {
        const double r = loop_.radius - level;
        const bool counterClockwise = (x1 > x0) != loop_.mirrored;
        if (loop_.asArc) {
            // An arc is counter-clockwise whichever way it was meant.
            return new AcDbArc(Centre(), r, 2.0 * kPi - sweep / 2.0, sweep / 2.0);
        }
        const double a0 = counterClockwise ? -sweep / 2.0 : sweep / 2.0;
        const double a1 = -a0;
        const double bulge = (counterClockwise ? 1.0 : -1.0) * std::tan(sweep / 4.0);
        return Polyline({{Centre().x + r * std::cos(a0), Centre().y + r * std::sin(a0), bulge},
                         {Centre().x + r * std::cos(a1), Centre().y + r * std::sin(a1), 0.0}})
            .release();
    }
    AcDbEntity* Straight(const std::vector<V>& vertices) const
    {
        std::vector<V> mapped;
        for (const V& v : vertices) {
            const AcGePoint3d p = Map(v.x, v.y);
            mapped.push_back({p.x, p.y, loop_.mirrored ? -v.bulge : v.bulge});
        }
        return Polyline(mapped).release();
    }

private:
    Loop loop_;
};

class LoopRampIslands : public IslandDrawingTest {
protected:
    // Draws the entity and picks it as a page does: converted and lengthened.
    void Pick(AcDbEntity* entity, IslandCurve& curve, AcDbHandle& handle)
    {
        AcDbPolyline* polyline = nullptr;
        ASSERT_TRUE(EntityToPolyline(entity, polyline));
        ExtendPolylineEnds(polyline, 2, 200.0);
        curve.reset(polyline);
        handle = Add(entity).handle();
    }

    // Type 1: A square to B from outside the loop, the lane edges C and D
    // inside it.
    template <class Page>
    void Junction(Page& page, const LoopFrame& f, double sweep)
    {
        Pick(f.Straight({{0, -250, 0}, {0, 60, 0}}), page.curveA, page.handleA);
        Pick(f.Along(0, -250, 250, sweep), page.curveB, page.handleB);
        Pick(f.Along(6, -250, 250, sweep), page.curveC, page.handleC);
        Pick(f.Along(5, 250, -250, sweep), page.curveD, page.handleD);
        page.pickPointA = f.Map(0, -40);
    }

    // The outline and the marked points of the island of the type; code -1
    // when the axes were refused.
    struct Island {
        int code = -1;
        AcGePoint3dArray outline, points;
    };
    Island Build(int type, const Loop& loop, double sweep)
    {
        const LoopFrame f(loop);
        Island island;
        IslandBuildOutput out;
        if (type == 1) {
            CPropertyPage1 page;
            Junction(page, f, sweep);
            if (!OrientIsland1Axes(page))
                return island;
            island.code = ComputeIsland1(page, out);
        } else if (type == 2) {
            CPropertyPage2 page;
            Junction(page, f, sweep);
            page.rc = page.rd = L"15";
            if (!OrientIsland2Axes(page))
                return island;
            island.code = ComputeIsland2(page, out);
        } else if (type == 3) {
            // Placed by the left turners' lane edge AL and B.
            CPropertyPage3 page;
            page.typeOfReference = 1;
            Pick(f.Straight({{0, -250, 0}, {0, 60, 0}}), page.curveAL, page.handleAL);
            Pick(f.Along(0, 250, -250, sweep), page.curveB, page.handleB);
            page.referencePoint = f.Map(0, -40);
            island.code = ComputeIsland3(page, out);
        } else {
            CPropertyPage4 page;
            Pick(f.Straight({{0, -250, 0}, {0, 60, 0}}), page.curveA, page.handleA);
            Pick(f.Along(0, -250, 250, sweep), page.curveB, page.handleB);
            page.pickPointA = f.Map(0, -20);
            page.pickPointB = f.Map(20, 0);
            page.radiusTriangularIslandSide = L"12";
            page.chainageFlowAX = page.chainageFlowBX = page.triangularIslandOrientation = 0;
            island.code = ComputeIsland4(page, 1, out);
        }
        island.outline = out.outline;
        island.points = out.charPoints;
        return island;
    }
};

void ExpectSamePoints(const AcGePoint3dArray& got, const AcGePoint3dArray& want, const std::string& what)
{
    ASSERT_EQ(got.length(), want.length()) << what;
    for (int i = 0; i < got.length(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-6) << what << ", entry " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-6) << what << ", entry " << i;
        EXPECT_NEAR(got[i].z, want[i].z, 1e-6) << what << ", entry " << i;
    }
}

TEST_F(LoopRampIslands, EveryTypeBuildsAtTheCrossingThePicksMean)
{
    const AcGeVector3d places[] = {AcGeVector3d(0, 0, 0), AcGeVector3d(32500000.0, 5600000.0, 0)};
    for (const int type : {1, 2, 3, 4})
        for (const double radius : {50.0, 55.0, 60.0})
            for (const double degrees : {270.0, 340.0})
                for (const bool asArc : {true, false})
                    for (const bool mirrored : {false, true})
                        for (const AcGeVector3d& shift : places) {
                            const Loop loop{radius, degrees * kPi / 180.0, asArc, mirrored, shift};
                            const std::string what = "type " + std::to_string(type) + ", R " +
                                                     std::to_string(int(radius)) + ", " +
                                                     std::to_string(int(degrees)) + (asArc ? " arc" : " polyline") +
                                                     (mirrored ? ", clockwise" : ", counter-clockwise") +
                                                     (shift.x > 0 ? ", national grid" : ", origin");
                            SCOPED_TRACE(what);
                            const Island built = Build(type, loop, loop.sweep);
                            const Island reference = Build(type, loop, kShort);
                            EXPECT_EQ(reference.code, 0) << "the short arc builds";
                            EXPECT_EQ(built.code, 0);
                            if (built.code != 0 || reference.code != 0)
                                continue;
                            ExpectSamePoints(built.outline, reference.outline, what + ", outline");
                            ExpectSamePoints(built.points, reference.points, what + ", marked points");
                            const AcGePoint3d o(shift.x, shift.y, 0);
                            // A is the line y = shift.y, B the circle of the loop,
                            // C and D its circles 6 and 5 m inside.
                            auto fromA = [&](const AcGePoint3d& p) { return std::fabs(p.y - shift.y); };
                            auto fromLoop = [&](const AcGePoint3d& p, double inside) {
                                return std::fabs(p.distanceTo(o) - (radius - inside));
                            };
                            const AcGePoint3dArray& p = built.points;
                            if (type == 1 || type == 2) {
                                // The turning circles Kc and Kd touch C and D.
                                const int mc = type == 1 ? 1 : 0;
                                const double turning = type == 1 ? 12.0 : 15.0;
                                ASSERT_GE(p.length(), 3);
                                EXPECT_NEAR(fromLoop(p[mc], 6.0), turning, 1e-6) << "Kc touches C";
                                EXPECT_NEAR(fromLoop(p[mc + 1], 5.0), turning, 1e-6) << "Kd touches D";
                                continue;
                            }
                            if (type == 3) {
                                // Corners K2 and K3 lie Ab + 0.5 from B, K1 Brl from
                                // A on the right turners' circle of Rra + Br about C.
                                ASSERT_GE(p.length(), 4);
                                const int n = p.length();
                                EXPECT_NEAR(fromLoop(p[n - 4], 0.0), 1.0, 1e-6) << "K2";
                                EXPECT_NEAR(fromLoop(p[n - 3], 0.0), 1.0, 1e-6) << "K3";
                                EXPECT_NEAR(fromA(p[n - 2]), 6.5, 1e-6) << "K1";
                                EXPECT_NEAR(p[n - 2].distanceTo(p[n - 1]), 30.5, 1e-6) << "K1";
                                continue;
                            }
                            // Corner 1 lies 0.9 from A and from B, corner 2 1.1
                            // from A, corner 3 1.1 from B, both 6 from corner 1.
                            ASSERT_EQ(p.length(), 3);
                            EXPECT_NEAR(fromA(p[0]), 0.9, 1e-6);
                            EXPECT_NEAR(fromLoop(p[0], 0.0), 0.9, 1e-6);
                            EXPECT_NEAR(fromA(p[1]), 1.1, 1e-6);
                            EXPECT_NEAR(p[1].distanceTo(p[0]), 6.0, 1e-6);
                            EXPECT_NEAR(fromLoop(p[2], 0.0), 1.1, 1e-6);
                            EXPECT_NEAR(p[2].distanceTo(p[0]), 6.0, 1e-6);
                            ExpectClosedAndSmooth(built.outline, {0, 1, 2, 3, 4, 5}, what);
                        }
}

}  // namespace
