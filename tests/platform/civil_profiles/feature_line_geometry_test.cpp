#include "civil/feature_line_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace vantor::civil;

namespace {

// (0,0) -> half circle below to (2,0) -> straight to (4,0).
FeatureLineGeometry halfCircleThenLine()
{
    return FeatureLineGeometry({{0, 0, 10, 1.0}, {2, 0, 11, 0.0}, {4, 0, 12, 0.0}});
}

TEST(FeatureLineGeometry, InsertSplitsTheSegmentItLiesOnElseExtendsTheEnd)
{
    const double eighth = std::tan(std::numbers::pi / 8);
    struct Case {
        const char* name;
        double x, y;
        int index;
        double bulgeBefore, bulgeNew;
    };
    const Case cases[] = {
        {"middle of the half circle", 1, -1, 1, eighth, eighth},
        {"on the straight", 3, 0, 2, 0.0, 0.0},
        {"beside the line", 3, 0.5, 3, 0.0, 0.0},
        {"on the arc's chord, not the arc", 1, 0, 3, 0.0, 0.0},
        {"at an existing point", 2, 0, 3, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        FeatureLineGeometry line = halfCircleThenLine();
        ASSERT_EQ(line.insertPoint(c.x, c.y, 5), c.index) << c.name;
        ASSERT_EQ(line.count(), 4) << c.name;
        EXPECT_NEAR(line.points()[c.index - 1].bulge, c.bulgeBefore, 1e-12) << c.name;
        EXPECT_NEAR(line.points()[c.index].bulge, c.bulgeNew, 1e-12) << c.name;
        EXPECT_EQ(line.points()[c.index].z, 5) << c.name;
    }
    // A quarter of the way round a clockwise arc keeps the clockwise sense.
    FeatureLineGeometry cw({{0, 0, 0, -1.0}, {2, 0, 0, 0.0}});
    const double s = std::sqrt(0.5);
    ASSERT_EQ(cw.insertPoint(1 - s, s, 0), 1);
    EXPECT_NEAR(cw.points()[0].bulge, -std::tan(std::numbers::pi / 16), 1e-12);
    EXPECT_NEAR(cw.points()[1].bulge, -std::tan(3 * std::numbers::pi / 16), 1e-12);
}

TEST(FeatureLineGeometry, DeleteJoinsNeighboursAndRestoresASplitArc)
{
    FeatureLineGeometry line = halfCircleThenLine();
    ASSERT_EQ(line.insertPoint(1, -1, 0), 1);
    ASSERT_TRUE(line.deletePoint(1, -1));
    ASSERT_EQ(line.count(), 3);
    EXPECT_NEAR(line.points()[0].bulge, 1.0, 1e-12);

    // Arc then straight: the joined segment is straight.
    ASSERT_TRUE(line.deletePoint(2, 0));
    EXPECT_EQ(line.points()[0].bulge, 0.0);
    EXPECT_EQ(line.points()[1].x, 4);

    EXPECT_FALSE(line.deletePoint(9, 9));
    ASSERT_TRUE(line.deletePoint(4, 0));
    ASSERT_TRUE(line.deletePoint(0, 0));
    EXPECT_EQ(line.count(), 0);
}

TEST(FeatureLineGeometry, RewritingPointByPointGivesTheNewOutline)
{
    // Callers replace the points by deleting each old one at its location and
    // inserting the new ones in order, setting bulges where they are curved;
    // the outline here is closed, so its last point repeats its first.
    const std::vector<FeatureLinePoint> outline = {
        {0, 0, 0, 0.0}, {10, 0, 0, 0.5}, {10, 10, 0, 0.0}, {0, 10, 0, -0.25}, {0, 0, 0, 0.0}};
    FeatureLineGeometry line = halfCircleThenLine();
    const std::vector<double> old = line.coordinates();
    ASSERT_EQ(old.size(), 9u);
    for (size_t i = 0; i + 2 < old.size(); i += 3)
        ASSERT_TRUE(line.deletePoint(old[i], old[i + 1]));
    for (const FeatureLinePoint& p : outline) {
        line.insertPoint(p.x, p.y, 0);
        if (std::fabs(p.bulge) > 1e-6) {
            ASSERT_TRUE(line.setBulgeAt(p.x, p.y, p.bulge));
        }
    }
    ASSERT_EQ(line.count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(line.points()[i].x, outline[i].x) << i;
        EXPECT_EQ(line.points()[i].y, outline[i].y) << i;
        EXPECT_EQ(line.points()[i].bulge, outline[i].bulge) << i;
    }
    double bulge = 0;
    EXPECT_TRUE(line.bulgeAt(10, 0, bulge));
    EXPECT_EQ(bulge, 0.5);
    EXPECT_FALSE(line.bulgeAt(5, 5, bulge));
}

} // namespace
