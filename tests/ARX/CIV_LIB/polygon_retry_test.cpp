/*
 * Checks how addPolygonEntities turns polygon vertices into tangents and free curves when the host
 * refuses curves that are too large. The tests build a polygon of owned records, pass it with a
 * recording host to that function, and compare the returned number of curve attempts with the
 * host's log. Entity ids and shrunk radii come back in the same vertex records, so the polygon is
 * read again after the call.
 */
#include "civil_fixture.h"
#include "entity_sink.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Accepts curves only up to a radius; records what it was asked.
class ShrinkingHost : public civlib::EntitySink {
public:
    // The limit is inclusive: with 99.5, a radius of 99.5 is accepted and 99.501 refused.
    explicit ShrinkingHost(double largestRadius) : largest_(largestRadius) {}
    int fixedLine(civlib::XY, civlib::XY) override { return ++ids_; }
    int fixedArc(civlib::XY, civlib::XY, double, bool) override { return 0; }
    int attachedLine(int, double) override { return 0; }
    int attachedArc(int, double, double, bool) override { return 0; }
    int attachedSpiral(int, civlib::XY, civlib::XY, double, double, int, bool) override { return 0; }
    int attachedCompoundSpiral(int, civlib::XY, civlib::XY, double, double, double, bool) override { return 0; }
    bool remove(int) override { return false; }
    bool endOf(int, civlib::XY&, double&) override { return false; }
    // Logs before deciding, so refused tries count too. The spiral variant logs its radius but no
    // neighbours, so the two lists match in length only while plain arcs are asked for.
    bool freeArc(int before, int after, double radius, bool) override
    {
        between.push_back({before, after});
        radii.push_back(radius);
        return radius <= largest_;
    }
    bool freeSpiralArcSpiral(int, int, double, double radius, double, bool) override
    {
        radii.push_back(radius);
        return radius <= largest_;
    }

    std::vector<std::pair<int, int>> between;
    std::vector<double> radii;

private:
    double largest_;
    int ids_ = 0;
};

struct Polygon {
    CPtrArray vertices;
    explicit Polygon(std::vector<tvert> vs)
    {
        for (const tvert& v : vs)
            vertices.Add(new tvert(v));
    }
    // The array holds raw pointers made in the constructor and does not free them itself.
    ~Polygon() { deleteRecords<tvert>(vertices); }
    tvert& operator[](int i) { return *static_cast<tvert*>(vertices.GetAt(i)); }
};

tvert corner(double x, double y, double radius, double inShare)
{
    tvert v;
    v.x = x;
    v.y = y;
    v.curveRadius = radius;
    v.inShare = inShare;
    return v;
}

TEST(PolygonCurves, FittingCurveTakesOneAttemptBetweenItsTangents)
{
    Polygon p({corner(0, 0, 0, 0), corner(100, 0, 50, 0), corner(100, 100, 0, 0)});
    ShrinkingHost host(1000);
    EXPECT_EQ(civlib::addPolygonEntities(p.vertices, host), 1);
    // The line leaving a vertex is stored in that vertex, so the arc at vertex 1 lies between ids
    // 1 and 2.
    EXPECT_EQ(p[0].entityId, 1);
    EXPECT_EQ(p[1].entityId, 2);
    ASSERT_EQ(host.between.size(), 1u);
    EXPECT_EQ(host.between[0], std::make_pair(1, 2));
    EXPECT_EQ(p[1].curveRadius, 50);
}

TEST(PolygonCurves, CurveOnAUsedUpSideShrinksUntilItFits)
{
    Polygon p({corner(0, 0, 0, 0), corner(100, 0, 100, 1.0), corner(100, 100, 0, 0)});
    ShrinkingHost host(99.5);
    const int attempts = civlib::addPolygonEntities(p.vertices, host);
    // 0.001 % of the radius per try for 255 tries, then twice that.
    EXPECT_GT(attempts, 255);
    // Steps of 0.001 alone would need 501 tries from 100 to 99.5. With the doubled step, try 256
    // is at about 99.744 and some 122 more follow.
    EXPECT_LT(attempts, 500);
    EXPECT_EQ(static_cast<size_t>(attempts), host.radii.size());
    EXPECT_NEAR(host.radii[1] - host.radii[0], -0.001, 1e-5);
    EXPECT_NEAR(host.radii[254] - host.radii[253], -0.001, 1e-5);
    EXPECT_NEAR(host.radii[255] - host.radii[254], -0.002, 1e-5);
    EXPECT_LE(p[1].curveRadius, 99.5);
    EXPECT_GT(p[1].curveRadius, 99.5 - 0.002);
}

TEST(PolygonCurves, CurveThatCannotShrinkIsLeftOut)
{
    // With inShare 0 neither curve is retried: 100 and 20 both exceed the limit of 10, giving two
    // attempts.
    Polygon p({corner(0, 0, 0, 0), corner(100, 0, 100, 0), corner(100, 100, 20, 0), corner(0, 100, 0, 0)});
    ShrinkingHost host(10);
    EXPECT_EQ(civlib::addPolygonEntities(p.vertices, host), 2);  // one refused try per vertex
    EXPECT_EQ(p[1].curveRadius, 100);
}

TEST(PolygonCurves, TwoVerticesMakeOneTangentAndNoCurve)
{
    Polygon p({corner(0, 0, 0, 0), corner(100, 0, 0, 0)});
    ShrinkingHost host(10);
    EXPECT_EQ(civlib::addPolygonEntities(p.vertices, host), 0);
    EXPECT_EQ(p[0].entityId, 1);
}

}  // namespace
