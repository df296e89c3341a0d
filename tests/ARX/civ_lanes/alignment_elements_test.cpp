#include <gtest/gtest.h>

#include "alignment_elements.h"
#include "lanes_test_support.h"

namespace {

using lanes_test::Alignment;
using lanes_test::Line;

TEST(AlignmentElements, FindElementAtDistance)
{
    const Alignment alignment{Line(10), Line(20)};
    const struct {
        double distance;
        int element;
    } cases[] = {
        {-0.0000005, 0}, {0, 0}, {10, 0}, {10.0000001, 1}, {30, 1},
        {30.0000005, 1}, {30.01, -1}, {-0.01, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindElementAtDistance(alignment.get(), c.distance), c.element) << c.distance;

    const Alignment single{Line(5)};
    EXPECT_EQ(FindElementAtDistance(single.get(), -0.0000005), 0);
    EXPECT_EQ(FindElementAtDistance(single.get(), 5.0000005), 0);
    const Alignment none{};
    EXPECT_EQ(FindElementAtDistance(none.get(), 0), -1);
}

TEST(AlignmentElements, ElementStartDistance)
{
    const Alignment alignment{Line(10), Line(20)};
    const struct {
        int n;
        double distance;
    } cases[] = {{0, 0}, {1, 10}, {2, 30}, {5, 30}, {-1, 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ElementStartDistance(alignment.get(), c.n), c.distance) << c.n;
}

}  // namespace
