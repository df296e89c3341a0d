/*
 * Exercises the dynamic array through its typedefs for numbers and points: order under edits,
 * search, storage growth, index checks and operations that feed an array from itself. Each test
 * builds its own arrays, and the steps within a test build on one another.
 */
#include "acad/ge.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(AcArray, AppendInsertRemoveKeepOrder)
{
    AcGeIntArray a;
    EXPECT_TRUE(a.isEmpty());
    EXPECT_EQ(a.append(10), 0);
    EXPECT_EQ(a.append(30), 1);
    // Goes from 10, 30 to 10, 20, 30, then 5, 10, 20, 30, and at last puts 40 at index 4. An index
    // equal to the length is allowed and appends.
    a.insertAt(1, 20).insertAt(0, 5).insertAt(4, 40);
    ASSERT_EQ(a.length(), 5);
    EXPECT_EQ(a, (AcGeIntArray{5, 10, 20, 30, 40}));
    a.removeAt(0);
    a.removeAt(a.length() - 1);
    EXPECT_EQ(a, (AcGeIntArray{10, 20, 30}));
    EXPECT_EQ(a.first(), 10);
    EXPECT_EQ(a.last(), 30);
    a[1] = 21;
    EXPECT_EQ(a.at(1), 21);
    a.removeAll();
    EXPECT_TRUE(a.isEmpty());
    EXPECT_EQ(a.logicalLength(), 0);
}

TEST(AcArray, FindAndContainsUseEqualityFromAStart)
{
    const AcGeDoubleArray a{1.0, 2.0, 1.0, 3.0};
    int at = -1;
    EXPECT_TRUE(a.find(1.0, at));
    EXPECT_EQ(at, 0);
    EXPECT_TRUE(a.find(1.0, at, 1));
    EXPECT_EQ(at, 2);
    EXPECT_FALSE(a.find(7.0, at));
    EXPECT_EQ(at, 2);  // untouched when not found
    EXPECT_EQ(a.find(3.0), 3);
    EXPECT_EQ(a.find(7.0), -1);
    EXPECT_TRUE(a.contains(2.0));
    EXPECT_FALSE(a.contains(2.0, 2));

    // Points compare within the global tolerance.
    AcGePoint3dArray pts;
    pts.append(AcGePoint3d(1, 1, 0));
    EXPECT_TRUE(pts.contains(AcGePoint3d(1, 1, 1e-12)));
}

TEST(AcArray, LogicalAndPhysicalLength)
{
    AcGeDoubleArray a;
    EXPECT_EQ(a.growLength(), 8);
    EXPECT_EQ(a.physicalLength(), 0);
    a.append(1.0);
    EXPECT_EQ(a.physicalLength(), 8);
    // Eight more make nine elements, one beyond the first block of 8, so storage grows by another
    // 8 to 16.
    for (int i = 0; i < 8; ++i)
        a.append(2.0);
    EXPECT_EQ(a.physicalLength(), 16);

    a.setLogicalLength(3);
    EXPECT_EQ(a.length(), 3);
    a.setLogicalLength(5);
    EXPECT_EQ(a.length(), 5);
    // Element 4 held 2.0 before the array was cut to 3. Reading 0.0 shows that growing again gives
    // fresh values and does not bring old ones back.
    EXPECT_EQ(a[4], 0.0);

    AcGePoint2dArray pts(100, 50);
    EXPECT_EQ(pts.physicalLength(), 100);
    EXPECT_EQ(pts.growLength(), 50);
    EXPECT_EQ(pts.length(), 0);
}

TEST(AcArray, BadIndexIsRefused)
{
    AcGeIntArray a{1, 2};
    EXPECT_THROW(a.at(2), std::out_of_range);
    EXPECT_THROW(a[-1], std::out_of_range);
    EXPECT_THROW(a.removeAt(2), std::out_of_range);
    // Index 3 is one past the append position of a two-element array, so it is refused where 2
    // would be accepted.
    EXPECT_THROW(a.insertAt(3, 0), std::out_of_range);
    AcGeIntArray empty;
    EXPECT_THROW(empty.last(), std::out_of_range);
}

TEST(AcArray, AppendArrayToItselfAndReverse)
{
    AcGeIntArray a{1, 2, 3};
    a.append(a);
    EXPECT_EQ(a, (AcGeIntArray{1, 2, 3, 1, 2, 3}));
    // Reversing gives 3, 2, 1, 3, 2, 1, and the swap then exchanges the 3 at index 0 with the 2 at
    // index 4.
    a.reverse().swap(0, 4);
    EXPECT_EQ(a, (AcGeIntArray{2, 2, 1, 3, 3, 1}));
    // Removes the first match alone; the 1 at the end stays.
    EXPECT_TRUE(a.remove(1));
    EXPECT_EQ(a, (AcGeIntArray{2, 2, 3, 3, 1}));
    int sum = 0;
    for (int v : a)
        sum += v;
    EXPECT_EQ(sum, 11);
}

}  // namespace

namespace {

// Closing a loop appends its own first point: at every length, also where
// the array has just filled its storage and must grow, the copy is that
// point and not the memory it left.
TEST(AcArray, AnElementOfTheArrayAppendedOrInsertedWhileItGrows)
{
    for (int n = 1; n <= 40; ++n) {
        SCOPED_TRACE(n);
        AcGePoint3dArray loop;
        for (int i = 0; i < n; ++i)
            loop.append(AcGePoint3d(1000.0 + i, 2000.0 - i, 0.5 * i));
        loop.append(loop[0]);
        EXPECT_EQ(loop.last(), AcGePoint3d(1000.0, 2000.0, 0.0));
        // The argument refers to an element inside the array, which the insert shifts or moves to
        // new storage. Its value has to be taken before that happens.
        loop.insertAt(1, loop[n - 1]);
        EXPECT_EQ(loop[1], AcGePoint3d(1000.0 + (n - 1), 2000.0 - (n - 1), 0.5 * (n - 1)));
    }
}

}  // namespace
