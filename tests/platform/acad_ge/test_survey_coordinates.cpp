#include "curve_fixtures.h"

#include "acad/gecurve.h"
#include "acad/geinters.h"
#include "acad/geintersect.h"
#include "acad/geoffset.h"
#include "acad/geplane.h"

#include <functional>
#include <string>

using namespace vantor::geom;
using fixtures::kPi;

namespace {

// Near the origin, at Gauss-Krueger and at zone-prefixed UTM coordinates.
const AcGeVector3d kOrigins[] = {{0, 0, 0}, {2500100, 5600200, 0}, {32500100, 5600200, 0}};

struct Shape {
    std::string name;
    std::function<Curve(const AcGeVector3d&)> at;  // the shape moved by an origin
};

AcGePoint2d p2(double x, double y, const AcGeVector3d& o) { return {x + o.x, y + o.y}; }
AcGePoint3d p3(double x, double y, const AcGeVector3d& o) { return {x + o.x, y + o.y, 0}; }

std::vector<Shape> shapes()
{
    return {
        {"hook", [](const AcGeVector3d& o) {
             return Curve::polyline({p2(0, 0, o), p2(10, 0, o), p2(10, 10, o), p2(0, 10, o)}, {0, 1, -1, 0}, false);
         }},
        {"oblique line", [](const AcGeVector3d& o) { return Curve::line(p3(-3.7, 1.1, o), p3(41.3, 29.9, o)); }},
        {"arc R 850", [](const AcGeVector3d& o) { return Curve::arc(p3(-820, 230, o), 850, -0.3, 0.2); }},
        {"closed bulge ring", [](const AcGeVector3d& o) {
             return Curve::polyline({p2(0, 0, o), p2(20, 3, o), p2(25, 18, o), p2(2, 15, o)}, {0.3, 0, -0.2, 0},
                                    true);
         }},
    };
}

// Picks around each shape, given relative to its origin.
const AcGePoint3d kPicks[] = {{5.3, -2.1, 0}, {17.2, 6.4, 0}, {4.4, 8.8, 0}, {12.7, 13.1, 0}, {-1.3, 9.6, 0},
                              {23.9, 11.2, 0}, {0.01, 0.02, 0}};

// A point the curve itself returned is on it at every coordinate, at the same distance and param
// as near the origin; a point a millimetre off is still refused.
TEST(SurveyCoordinates, PointsReturnedByACurveLieOnIt)
{
    for (const Shape& s : shapes()) {
        const Curve home = s.at(kOrigins[0]);
        for (const AcGeVector3d& o : kOrigins) {
            SCOPED_TRACE(s.name + " at " + std::to_string(o.x));
            const Curve c = s.at(o);
            for (const AcGePoint3d& pick : kPicks) {
                SCOPED_TRACE(testing::Message() << "pick " << pick.x << "," << pick.y);
                const AcGePoint3d q = c.closestPointTo(pick + o).point;
                const AcGePoint3d qHome = home.closestPointTo(pick).point;
                fixtures::expectPoint(q - o, qHome, 1e-6);
                const auto dist = c.distAtPoint(q);
                const auto param = c.paramAtPoint(q);
                ASSERT_TRUE(dist && param);
                EXPECT_NEAR(*dist, *home.distAtPoint(qHome), 1e-6);
                EXPECT_NEAR(*param, *home.paramAtPoint(qHome), 1e-6);
                const AcGeVector3d off = (pick + o - q).normal() * 1e-3;
                if ((pick + o - q).length() > 1e-2) {
                    EXPECT_FALSE(c.distAtPoint(q + off));
                }
                // Walking back from the distance gives the point again.
                fixtures::expectPoint(*c.pointAtDist(*dist), q, 1e-6);
            }
        }
    }
}

// Equal points: a few units of the last place apart are equal at any magnitude, a tenth of a
// millimetre never; near the origin the set tolerance alone decides.
TEST(SurveyCoordinates, EqualPointsScaleWithTheCoordinates)
{
    struct Case {
        AcGeVector3d origin;
        double apart;
        bool equal;
    };
    const Case cases[] = {
        {kOrigins[0], 5e-11, true},  {kOrigins[0], 1e-9, false},  {kOrigins[1], 5e-9, true},
        {kOrigins[1], 1e-4, false},  {kOrigins[2], 2e-8, true},   {kOrigins[2], 1e-4, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.origin.x << " apart " << k.apart);
        const AcGePoint3d a = p3(1.25, 2.5, k.origin);
        EXPECT_EQ(a.isEqualTo(a + AcGeVector3d(k.apart, 0, 0)), k.equal);
        const AcGePoint2d b = p2(1.25, 2.5, k.origin);
        EXPECT_EQ(b.isEqualTo(AcGePoint2d(b.x, b.y + k.apart)), k.equal);
        // A tilted plane through the origin of the drawing holds the point it gives as nearest.
        const AcGePlane tilted(AcGePoint3d(0, 0, 0), AcGeVector3d(0.3, -0.2, 0.9));
        const AcGePoint3d far = tilted.closestPointTo(a + AcGeVector3d(0, 0, 40));
        EXPECT_TRUE(tilted.isOn(far));
        EXPECT_EQ(tilted.isOn(far + AcGeVector3d(0.3, -0.2, 0.9).normal() * k.apart), k.equal);
    }
}

// Crossings, tangencies, self-crossings and offsets come out the same, shifted, as near the origin.
TEST(SurveyCoordinates, CrossingsAndOffsetsAgreeWithTheOrigin)
{
    struct Pair {
        std::string name;
        std::function<Curve(const AcGeVector3d&)> a, b;
        Extend mode;
    };
    const auto hook = shapes()[0].at;
    const Pair pairs[] = {
        {"hook and oblique line", hook, shapes()[1].at, Extend::None},
        {"hook and a circle touching its straight", hook,
         [](const AcGeVector3d& o) { return Curve::circle(p3(4, -3, o), 3); }, Extend::None},
        {"two lines extended", [](const AcGeVector3d& o) { return Curve::line(p3(0, 0, o), p3(1, 0.3, o)); },
         [](const AcGeVector3d& o) { return Curve::line(p3(20, -5, o), p3(21, -4.1, o)); }, Extend::Both},
        {"arc R 850 and ring", shapes()[2].at, shapes()[3].at, Extend::None},
    };
    for (const Pair& k : pairs) {
        const std::vector<Intersection> home = intersect(k.a(kOrigins[0]), k.b(kOrigins[0]), k.mode);
        ASSERT_FALSE(home.empty()) << k.name;
        for (const AcGeVector3d& o : kOrigins) {
            SCOPED_TRACE(k.name + " at " + std::to_string(o.x));
            const std::vector<Intersection> xs = intersect(k.a(o), k.b(o), k.mode);
            ASSERT_EQ(xs.size(), home.size());
            for (size_t i = 0; i < xs.size(); ++i) {
                fixtures::expectPoint(xs[i].point - o, home[i].point, 1e-6);
                EXPECT_NEAR(xs[i].paramA, home[i].paramA, 1e-6);
            }
        }
    }
    const Curve loop = Curve::polyline({{0, 0}, {10, 0}, {2, 6}, {2, -4}}, {}, false);
    for (const AcGeVector3d& o : kOrigins) {
        SCOPED_TRACE(o.x);
        const Curve shifted = Curve::polyline({p2(0, 0, o), p2(10, 0, o), p2(2, 6, o), p2(2, -4, o)}, {}, false);
        const auto xs = selfIntersections(shifted);
        ASSERT_EQ(xs.size(), selfIntersections(loop).size());
        fixtures::expectPoint(xs[0].point - o, selfIntersections(loop)[0].point, 1e-6);

        // An offset closed ring stays closed with the same vertices.
        const std::vector<Curve> ring = offset(shapes()[3].at(o), 1.5);
        const std::vector<Curve> ringHome = offset(shapes()[3].at(kOrigins[0]), 1.5);
        ASSERT_EQ(ring.size(), ringHome.size());
        ASSERT_EQ(ring[0].isClosed(), ringHome[0].isClosed());
        const auto v = ring[0].vertices(), vHome = ringHome[0].vertices();
        ASSERT_EQ(v.size(), vHome.size());
        for (size_t i = 0; i < v.size(); ++i)
            fixtures::expectPoint(v[i] - o, vHome[i], 1e-6);
    }
    // The two-segment form used by the older interface.
    for (const AcGeVector3d& o : kOrigins) {
        const double a0[3] = {o.x, o.y, 0}, a1[3] = {o.x + 7.3, o.y + 2.9, 0};
        const double b0[3] = {o.x + 1.1, o.y + 4.4, 0}, b1[3] = {o.x + 5.2, o.y - 3.3, 0};
        double r[3];
        ASSERT_EQ(acdbInters(a0, a1, b0, b1, 1, r), RTNORM) << o.x;
    }
}

}  // namespace
