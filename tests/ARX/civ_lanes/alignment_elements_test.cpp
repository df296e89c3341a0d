/*
 * Checks two ways of finding the element at a distance along an alignment, the function
 * FindElementAtDistance and the prepared lookup ElementEnds, against one table so that they must
 * agree, and the start distance per element index.
 */
#include <gtest/gtest.h>

#include "alignment_elements.h"
#include "lanes_test_support.h"

namespace {

using lanes_test::Alignment;
using lanes_test::Line;

TEST(AlignmentElements, FindElementAtDistance)
{
    // The elements end at 10 and 30. A joint belongs to the earlier element, and both outer ends
    // accept a tiny overshoot such as 30.0000005, while 30.01 gives -1.
    const Alignment alignment{Line(10), Line(20)};
    const struct {
        double distance;
        int element;
    } cases[] = {
        {-0.0000005, 0}, {0, 0}, {10, 0}, {10.0000001, 1}, {30, 1},
        {30.0000005, 1}, {30.01, -1}, {-0.01, -1},
    };
    // The halving lookup answers as the walk does.
    const ElementEnds ends(alignment.get());
    for (const auto& c : cases) {
        EXPECT_EQ(FindElementAtDistance(alignment.get(), c.distance), c.element) << c.distance;
        EXPECT_EQ(ends.Find(c.distance), c.element) << c.distance;
    }

    const Alignment single{Line(5)};
    EXPECT_EQ(FindElementAtDistance(single.get(), -0.0000005), 0);
    EXPECT_EQ(FindElementAtDistance(single.get(), 5.0000005), 0);
    EXPECT_EQ(ElementEnds(single.get()).Find(5.0000005), 0);
    const Alignment none{};
    EXPECT_EQ(FindElementAtDistance(none.get(), 0), -1);
    EXPECT_EQ(ElementEnds(none.get()).Find(0), -1);
    // A joint of a zero-length element still goes to the earlier one.
    const Alignment joint{Line(10), Line(0), Line(5)};
    for (double d : {10.0, 10.0000001, 15.0})
        EXPECT_EQ(ElementEnds(joint.get()).Find(d), FindElementAtDistance(joint.get(), d)) << d;
}

TEST(AlignmentElements, ElementStartDistance)
{
    const Alignment alignment{Line(10), Line(20)};
    // An index past the last element gives the total length 30, a negative one 0.
    const struct {
        int n;
        double distance;
    } cases[] = {{0, 0}, {1, 10}, {2, 30}, {5, 30}, {-1, 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ElementStartDistance(alignment.get(), c.n), c.distance) << c.n;
}

}  // namespace
