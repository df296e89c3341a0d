// Points of a group or a pick with station and offset, in station order.
#include <algorithm>
#include <numeric>

#include "civil/points_drawing.h"
#include "point_collection.h"
#include "report_msg.h"
#include "report_test_support.h"

using vantor::civil::lineSpec;

namespace report_test {
namespace {

class PointCollection : public ReportSession {
protected:
    void SetUp() override
    {
        ReportSession::SetUp();
        // The alignment starts at 1000,2000 and runs along x, so a point's station is x - 1000 and
        // its offset is 2000 - y.
        AddAlignment(L"Achse", {lineSpec(300)});
        // Numbers 1..5; 2 and 4 share station 120, 4 left of the alignment.
        vantor::civil::addPoints(Db(), {{1200, 2005, 11, L"P1", L"BAUM"},
                                        {1120, 1997, 12, L"P2", L"MAST"},
                                        {1050, 2000, 13, L"P3", L""},
                                        {1120, 2004, 14, L"P4", L"MAST"},
                                        {1010, 1990, 15, L"P5", L""}});
        AcDbObjectId group;
        ASSERT_EQ(vantor::civil::addPointGroup(Db(), L"Alle", group), Acad::eOk);
        SetGroupNumbers(document_, L"Alle", L"1-5");
    }

    // Reduces a list to its point numbers so that content and order can be compared in one step.
    std::vector<unsigned> Numbers(const PointList& list)
    {
        std::vector<unsigned> numbers;
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            numbers.push_back(list[i]->number);
        return numbers;
    }
};

TEST_F(PointCollection, GroupPointsWithStationOffsetAndDescriptions)
{
    PointList list;
    // No picks are needed when the name of a real group chooses the points.
    CArray<int, int> none;
    CollectPoints(document_, database_, L"", L"Achse", L"Alle", none, list);
    ASSERT_EQ(Numbers(list), (std::vector<unsigned>{1, 2, 3, 4, 5}));
    const tpoint& p = *list[1];
    EXPECT_EQ(p.x, 1120);
    EXPECT_EQ(p.y, 1997);
    EXPECT_EQ(p.elevation, 12);
    EXPECT_EQ(W(p.name), L"P2");
    EXPECT_EQ(W(p.rawDescription), L"MAST");
    EXPECT_EQ(W(p.alignmentName), L"Achse");
    EXPECT_NEAR(p.station, 120, 1e-9);
    // Offsets are positive to the right of the alignment: y = 1997 gives 3, while y = 2004 on the
    // left gives -4.
    EXPECT_NEAR(p.offset, 3, 1e-9);
    EXPECT_NEAR(list[3]->offset, -4, 1e-9);

    // The stations in group order are 200, 120, 50, 120 and 10, which sorts the numbers to 5, 3,
    // 2, 4, 1.
    SortPointsByStation(list);
    // 2 and 4 share their station and keep the group's order.
    EXPECT_EQ(Numbers(list), (std::vector<unsigned>{5, 3, 2, 4, 1}));
    FreePointList(list);
}

TEST_F(PointCollection, PickedPointsInTheirOrderAndMissingNumbersSkipped)
{
    PointList list;
    CArray<int, int> picked;
    // Number 9 does not exist. It is reported in the transcript and left out, and the points after
    // it are still collected.
    for (int n : {4, 9, 2})
        picked.Add(n);
    // Message 226 as the group name makes the picked numbers count instead of a group, and message
    // 109 as the site stands for siteless.
    CollectPoints(document_, database_, GetMsg(kReportContext, 109), L"Achse", GetMsg(kReportContext, 226), picked,
                  list);
    EXPECT_EQ(Numbers(list), (std::vector<unsigned>{4, 2}));
    EXPECT_NE(vantor::host::transcript().find(L"Kein Punkt mit der Nummer 9"), std::wstring::npos);
    // Both points lie at station 120, so a stable sort has to leave the picked order 4, 2 and must
    // not fall back to the numbers.
    SortPointsByStation(list);
    EXPECT_EQ(Numbers(list), (std::vector<unsigned>{4, 2}));
    FreePointList(list);
}

TEST_F(PointCollection, NothingFoundCollectsNothing)
{
    struct Case {
        const wchar_t* site;
        const wchar_t* alignment;
        const wchar_t* group;
    };
    // Each row has exactly one name that the drawing lacks: first the alignment, then the group,
    // then the site.
    const Case cases[] = {{L"", L"Fehlt", L"Alle"}, {L"", L"Achse", L"Fehlt"}, {L"Baufeld", L"Achse", L"Alle"}};
    for (const Case& c : cases) {
        PointList list;
        CArray<int, int> none;
        CollectPoints(document_, database_, c.site, c.alignment, c.group, none, list);
        EXPECT_EQ(list.GetSize(), 0);
    }
}

// The order of the exchange sort of the original: adjacent swaps while the
// earlier station is strictly greater.
std::vector<int> ExchangeOrder(const std::vector<double>& stations)
{
    // Holds indexes into stations, not the stations themselves, so that equal values can still be
    // told apart in the result.
    std::vector<int> order(stations.size());
    std::iota(order.begin(), order.end(), 0);
    // Each pass carries the largest remaining station to place n - 1, so the next pass can stop
    // one place earlier. For 3, 1, 2 the first pass gives 1, 2, 3, that is the indexes 1, 2, 0.
    for (size_t n = order.size(); n >= 2; --n) {
        bool swapped = false;
        for (size_t i = 1; i < n; ++i)
            if (stations[order[i - 1]] > stations[order[i]]) {
                std::swap(order[i - 1], order[i]);
                swapped = true;
            }
        // A pass without a swap means the order is final.
        if (!swapped)
            break;
    }
    return order;
}

TEST(PointOrder, SortKeepsEqualStationsAsTheExchangeSortDoes)
{
    // The repeated values are what matter: 2, 2, 1, 2, 1 must give the indexes 2, 4, 0, 1, 3. The
    // empty and the single list cover the sizes at which no pass runs.
    const std::vector<std::vector<double>> cases = {
        {}, {5}, {3, 1, 2}, {2, 2, 1, 2, 1}, {0, -1, 0, -1, 7, 7, 0}};
    for (const auto& stations : cases) {
        PointList list;
        for (size_t i = 0; i < stations.size(); ++i) {
            auto* p = new tpoint;
            // The number records the place before sorting, which makes it comparable with the
            // indexes from ExchangeOrder.
            p->number = static_cast<unsigned>(i);
            p->station = stations[i];
            list.Add(p);
        }
        SortPointsByStation(list);
        const std::vector<int> expected = ExchangeOrder(stations);
        // Fatal on purpose, since the loop below indexes the list by the expected size.
        ASSERT_EQ(list.GetSize(), static_cast<INT_PTR>(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(list[static_cast<INT_PTR>(i)]->number, static_cast<unsigned>(expected[i]));
        FreePointList(list);
    }
}

}  // namespace
}  // namespace report_test
