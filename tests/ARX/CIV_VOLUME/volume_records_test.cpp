/*
 * Fills a context and an axis with records, frees them with FreeVolumeData and checks that the
 * lists are empty and can be filled again.
 */
#include <gtest/gtest.h>

#include "volume_records.h"
#include "volume_test_support.h"

namespace {

TEST(FreeVolumeData, EmptiesEveryListAndLeavesThemUsable)
{
    VolumeContext context;
    VolumeAxis axis;
    FreeVolumeData(context, axis);  // nothing to free

    tPosition* p = volume_test::AddPosition(context, L"P");
    volume_test::AddStation(*p, 0.0, {0});
    // Surfaces and shapes hang on their position, a second level of pointers below the lists
    // checked afterwards.
    p->surfaces.Add(new tSurf{L"EG", L"0"});
    p->shapes.Add(new tCorrShape{L"Pave", {1.0}});
    volume_test::AddLine(context, L"K1", 0.0, {0, 0});
    auto* record = new thalign;
    record->elements.Add(new taxelREB);
    axis.Add(record);

    FreeVolumeData(context, axis);
    EXPECT_EQ(context.positions.GetSize(), 0);
    EXPECT_EQ(context.lines.GetSize(), 0);
    EXPECT_EQ(axis.GetSize(), 0);

    volume_test::AddPosition(context, L"AGAIN");
    EXPECT_EQ(context.positions.GetSize(), 1);
}

}  // namespace
