// The alignment and point-group lists of the report dialogs.
#include "civil/points_drawing.h"
#include "civil/sample_lines_drawing.h"
#include "report_lists.h"
#include "report_msg.h"
#include "report_test_support.h"

using vantor::civil::lineSpec;

namespace report_test {
namespace {

class ReportLists : public ReportSession {};

TEST_F(ReportLists, SitelessAlignmentsFirstWithTheirGroups)
{
    AcDbObjectId site;
    ASSERT_EQ(vantor::civil::addSite(Db(), L"Baufeld", site), Acad::eOk);
    // The alignment on the site is created before the siteless one, so the expected order cannot
    // simply be the order of creation.
    const AcDbObjectId onSite = AddAlignment(L"Am Baufeld", {lineSpec(50)}, 0.0, site);
    const AcDbObjectId siteless = AddAlignment(L"Achse", {lineSpec(100)});
    AcDbObjectId group;
    ASSERT_EQ(vantor::civil::addSampleLineGroup(siteless, L"G1", group), Acad::eOk);
    ASSERT_EQ(vantor::civil::addSampleLineGroup(siteless, L"G2", group), Acad::eOk);
    (void)onSite;

    CTypedPtrArray<CPtrArray, talignment2*> list;
    // The list goes in with a stale entry; a size of 2 afterwards shows that ListAlignments drops
    // it and does not append behind it.
    list.Add(new talignment2);  // freed first
    // Success is 0 here, whereas ListPointGroups returns 1 in the test below.
    EXPECT_EQ(ListAlignments(document_, database_, list), 0);
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(W(list[0]->name), L"Achse");
    EXPECT_EQ(W(list[1]->name), L"Am Baufeld");
    EXPECT_FALSE(list[0]->handle.IsEmpty());
    EXPECT_NE(W(list[0]->handle), W(list[1]->handle));
    ASSERT_EQ(list[0]->sampleLineGroups.GetSize(), 2);
    EXPECT_EQ(W(list[0]->sampleLineGroups[1]->name), L"G2");
    EXPECT_FALSE(list[0]->sampleLineGroups[1]->handle.IsEmpty());
    EXPECT_EQ(list[1]->sampleLineGroups.GetSize(), 0);
    // Freeing also empties the list, so no pointers to released entries stay in it.
    FreeAlignmentList(list);
    EXPECT_EQ(list.GetSize(), 0);
}

TEST_F(ReportLists, PointGroupsEndWithThePickedPointsEntry)
{
    CTypedPtrArray<CPtrArray, tptgroup*> list;
    // Even a drawing without groups yields one entry, named by message 226 and with a count of 0,
    // because no points are picked yet.
    EXPECT_EQ(ListPointGroups(document_, database_, list), 1);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(W(list[0]->name), W(GetMsg(kReportContext, 226)));
    EXPECT_EQ(list[0]->pointCount, 0);

    vantor::civil::addPoints(Db(), {{1, 1, 1, L"", L""}, {2, 2, 2, L"", L""}, {3, 3, 3, L"", L""}});
    AcDbObjectId group;
    ASSERT_EQ(vantor::civil::addPointGroup(Db(), L"Zwei", group), Acad::eOk);
    SetGroupNumbers(document_, L"Zwei", L"1, 3");
    // The same list is passed again without being freed. Two entries, not three, show that the
    // earlier one was replaced, and the new group stands before the closing entry.
    EXPECT_EQ(ListPointGroups(document_, database_, list), 1);
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(W(list[0]->name), L"Zwei");
    EXPECT_EQ(list[0]->pointCount, 2);
    FreePointGroupList(list);
}

}  // namespace
}  // namespace report_test
