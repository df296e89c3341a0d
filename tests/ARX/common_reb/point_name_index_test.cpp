// Points found by name: the first point of a name, whatever the order of the
// lookups, for the records and for the import's compact list alike.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "reb/compact_points.h"
#include "reb/point_name_index.h"

using namespace reb;

namespace {

struct Case {
    const char* what;
    std::vector<std::wstring> names;
    // Looked up in this order: a lookup steers the guess of the next.
    std::vector<std::pair<std::wstring, int>> finds;
    std::vector<int> repeats;
};

const Case kCases[] = {
    {"numbered in order, up and down",
     {L"1", L"2", L"3", L"4", L"5"},
     {{L"1", 0}, {L"2", 1}, {L"5", 4}, {L"4", 3}, {L"3", 2}, {L"6", -1}, {L"0", -1}},
     {}},
    {"numbered from 1000",
     {L"1000", L"1001", L"1002", L"1003"},
     {{L"1002", 2}, {L"1003", 3}, {L"1000", 0}, {L"999", -1}, {L"1004", -1}},
     {}},
    {"out of order",
     {L"30", L"10", L"20", L"11"},
     {{L"10", 1}, {L"11", 3}, {L"20", 2}, {L"30", 0}, {L"21", -1}},
     {}},
    // After "3" the guess for "2" is the later of the two points named so.
    {"a number given twice",
     {L"1", L"2", L"2", L"3"},
     {{L"3", 3}, {L"2", 1}, {L"1", 0}, {L"2", 1}},
     {2}},
    {"leading zeros name other points",
     {L"007", L"7", L"0", L"00"},
     {{L"007", 0}, {L"7", 1}, {L"00", 3}, {L"0", 2}, {L"07", -1}},
     {}},
    {"names that are no numbers",
     {L"A1", L"B2", L"12a", L"A1", L"-5"},
     {{L"B2", 1}, {L"A1", 0}, {L"12a", 2}, {L"-5", 4}, {L"12", -1}, {L"", -1}},
     {3}},
    {"nothing read", {}, {{L"1", -1}, {L"", -1}}, {}},
};

class NameIndex : public testing::TestWithParam<Case> {};

TEST_P(NameIndex, FindsTheFirstPointOfAName)
{
    const Case& c = GetParam();
    PointArray records;
    CompactPoints compact;
    for (const std::wstring& name : c.names) {
        auto* point = new tpoint;
        point->name = name.c_str();
        records.Add(point);
        compact.Add(name);
    }
    const PointNameIndex byRecords(records);
    // The compact list keeps its index, and keeps it when the list is moved.
    CompactPoints moved = std::move(compact);
    const PointNameIndex& byCompact = moved.Names();
    for (const auto& [name, position] : c.finds) {
        EXPECT_EQ(byRecords.Find(name), position) << c.what << ": " << std::string(name.begin(), name.end());
        EXPECT_EQ(byCompact.Find(name), position) << c.what << ": " << std::string(name.begin(), name.end());
    }
    EXPECT_EQ(byRecords.Repeats(), c.repeats) << c.what;
    EXPECT_EQ(byCompact.Repeats(), c.repeats) << c.what;
    CompactPoints again;
    again = std::move(moved);
    for (const auto& [name, position] : c.finds)
        EXPECT_EQ(again.Names().Find(name), position) << c.what;
    DeleteRecords(records);
}

INSTANTIATE_TEST_SUITE_P(Cases, NameIndex, testing::ValuesIn(kCases));

}  // namespace
