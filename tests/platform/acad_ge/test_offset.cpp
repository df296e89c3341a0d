#include "curve_fixtures.h"

#include "acad/geoffset.h"

using namespace vantor::geom;
using fixtures::expectPoint;
using fixtures::expectPoints;
using fixtures::kPi;

namespace {

struct OffsetCase {
    const char* name;
    Curve curve;
    double distance;
    std::vector<AcGePoint3d> vertices;
    std::vector<double> bulges;
};

// A positive distance lies right of the direction of travel; corners are joined by extending
// the neighbouring segments, so a simple polyline keeps its vertex count.
TEST(Offset, SideAndVertexCountOfSimplePolylines)
{
    const Curve ell = Curve::polyline({{0, 0}, {10, 0}, {10, 10}}, {}, false);
    const Curve half = Curve::polyline({{0, 0}, {10, 0}}, {1, 0}, false);
    const OffsetCase cases[] = {
        {"left turn, right side", ell, 1.0, {{0, -1, 0}, {11, -1, 0}, {11, 10, 0}}, {0, 0, 0}},
        {"left turn, left side", ell, -1.0, {{0, 1, 0}, {9, 1, 0}, {9, 10, 0}}, {0, 0, 0}},
        {"counter-clockwise square outwards",
         fixtures::square(),
         1.0,
         {{-1, -1, 0}, {11, -1, 0}, {11, 11, 0}, {-1, 11, 0}},
         {0, 0, 0, 0}},
        {"counter-clockwise square inwards",
         fixtures::square(),
         -1.0,
         {{1, 1, 0}, {9, 1, 0}, {9, 9, 0}, {1, 9, 0}},
         {0, 0, 0, 0}},
        {"counter-clockwise half circle grows to the right", half, 1.0, {{-1, 0, 0}, {11, 0, 0}}, {1, 0}},
        {"counter-clockwise half circle shrinks to the left", half, -1.0, {{1, 0, 0}, {9, 0, 0}}, {1, 0}},
    };
    for (const OffsetCase& k : cases) {
        SCOPED_TRACE(k.name);
        const std::vector<Curve> out = offset(k.curve, k.distance);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].isClosed(), k.curve.isClosed());
        expectPoints(out[0].vertices(), k.vertices);
        const std::vector<double> b = out[0].bulges();
        ASSERT_EQ(b.size(), k.bulges.size());
        for (size_t i = 0; i < b.size(); ++i)
            EXPECT_NEAR(b[i], k.bulges[i], 1e-12);
    }
}

TEST(Offset, ArcsStayConcentricAndCornersAreExtended)
{
    // The hook turns left at (10,10) between its two half circles.
    const std::vector<Curve> out = offset(fixtures::hook(), 1.0);
    ASSERT_EQ(out.size(), 1u);
    const std::vector<AcGePoint3d> v = out[0].vertices();
    ASSERT_EQ(v.size(), 4u);
    expectPoint(v[0], {0, -1, 0});
    expectPoint(v[1], {10, -1, 0});
    expectPoint(v[3], {1, 10, 0});
    const auto& segs = out[0].segments();
    ASSERT_TRUE(segs[1].isArc && segs[2].isArc);
    expectPoint({segs[1].center.x, segs[1].center.y, 0}, {10, 5, 0});
    expectPoint({segs[2].center.x, segs[2].center.y, 0}, {5, 10, 0});
    EXPECT_NEAR(segs[1].radius, 6.0, 1e-12);  // counter-clockwise: right is outwards
    EXPECT_NEAR(segs[2].radius, 4.0, 1e-12);  // clockwise: right is inwards
    // The joint lies on both circles, past the end of the first arc.
    EXPECT_NEAR(v[2].distanceTo({10, 5, 0}), 6.0, 1e-9);
    EXPECT_NEAR(v[2].distanceTo({5, 10, 0}), 4.0, 1e-9);
    EXPECT_GT(v[2].y, 10.0);

    const std::vector<Curve> back = offset(fixtures::hook(), -1.0);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].vertices().size(), 4u);
    EXPECT_NEAR(back[0].segments()[1].radius, 4.0, 1e-12);
    EXPECT_NEAR(back[0].segments()[2].radius, 6.0, 1e-12);
}

TEST(Offset, LinesArcsAndCircles)
{
    const std::vector<Curve> line = offset(Curve::line({0, 0, 2}, {0, 10, 2}), 3.0);
    ASSERT_EQ(line.size(), 1u);
    expectPoint(line[0].startPoint(), {3, 0, 2});
    expectPoint(line[0].endPoint(), {3, 10, 2});

    const std::vector<Curve> arc = offset(Curve::arc({0, 0, 0}, 5, 0, kPi / 2), -2.0);
    ASSERT_EQ(arc.size(), 1u);
    expectPoint(arc[0].startPoint(), {3, 0, 0});
    expectPoint(arc[0].endPoint(), {0, 3, 0});

    // Past its centre a circle's offset comes out on the far side: radius |r + d|.
    const struct {
        double d, radius;
    } circles[] = {{2, 7}, {-2, 3}, {-8, 3}};
    for (const auto& k : circles) {
        const std::vector<Curve> out = offset(Curve::circle({1, 1, 0}, 5), k.d);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_NEAR(out[0].segments()[0].radius, k.radius, 1e-12);
    }
    EXPECT_TRUE(offset(Curve::circle({1, 1, 0}, 5), -5).empty());
}

TEST(Offset, FallsApartIntoSeveralCurvesOrNone)
{
    // A bow tie with a waist 2 wide: offset inwards by 1.5 it falls into two triangles.
    const Curve bowTie =
        Curve::polyline({{0, 0}, {10, 4}, {20, 0}, {20, 10}, {10, 6}, {0, 10}}, {}, true);
    const std::vector<Curve> out = offset(bowTie, -1.5);
    ASSERT_EQ(out.size(), 2u);
    const double rise = 1.5 * std::sqrt(1.16);  // the offset of the slanted edges rises by this
    const double waist = (10 - 2 * rise) / 0.8;
    const struct {
        double x0, xWaist;
    } sides[] = {{1.5, waist}, {18.5, 20 - waist}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Curve& part = out[0].startPoint().x < 10 ? out[i] : out[1 - i];
        EXPECT_TRUE(part.isClosed());
        std::vector<AcGePoint3d> v = part.vertices();
        ASSERT_EQ(v.size(), 3u);
        // The triangle: two corners on the offset of the outer edge, one in the waist.
        const double expectedArea = 0.5 * (10 - 2 * (0.4 * 1.5 + rise)) * (waist - 1.5);
        EXPECT_NEAR(part.area(), expectedArea, 1e-9);
        bool hasWaist = false;
        for (const AcGePoint3d& p : v)
            hasWaist = hasWaist || p.isEqualTo({sides[i].xWaist, 5, 0});
        EXPECT_TRUE(hasWaist);
    }

    // A half circle offset past its centre leaves nothing.
    EXPECT_TRUE(offset(Curve::polyline({{0, 0}, {10, 0}}, {1, 0}, false), -6.0).empty());
}

}  // namespace
