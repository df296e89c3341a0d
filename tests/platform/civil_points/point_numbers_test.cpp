/*
 * Checks how point numbers are given out, read from a query and written as text. The first test
 * asks for the next free number from a counter and a test for numbers in use. The others cover the
 * query text: parsing gives sorted, merged ranges or names the item it refuses, and formatting
 * turns numbers back into such text. The last test joins both directions, so a change to the
 * notation on one side must be made on the other too.
 */
#include "civil/point_numbers.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace vantor::civil;

namespace {

TEST(PointNumbers, NextFreeNumberSkipsNumbersInUseAndKeepsGapsBelowTheCounter)
{
    // An expected 0 means that no number is left; it cannot be mistaken for a point, as numbers
    // start at 1.
    struct Case {
        long counter;
        std::set<long> used;
        long expected;
    };
    const Case cases[] = {
        {1, {}, 1},
        {0, {}, 1},               // a counter below the first number starts at 1
        {1, {1, 2, 3}, 4},
        {4, {1, 3}, 4},           // 2 was freed below the counter: not reused
        {3, {1, 2, 5}, 3},        // a gap at the counter is taken
        {5, {5, 6, 8}, 7},        // moved past a run in use, into the next gap
        {kLastPointNumber, {}, kLastPointNumber},
        {kLastPointNumber - 1, {kLastPointNumber - 1, kLastPointNumber}, 0}, // none left
    };
    // The function gets a question to ask about each number, not the set itself.
    for (const Case& c : cases)
        EXPECT_EQ(nextFreePointNumber(c.counter, [&](long n) { return c.used.count(n) == 1; }), c.expected)
            << c.counter;
}

TEST(PointNumbers, QueryTextParsesToMergedRanges)
{
    struct Case {
        const wchar_t* text;
        std::vector<PointNumberRange> ranges;
    };
    // Ranges that touch are merged as well as those that overlap: 1 and 2 become 1-2, and "3-5,
    // 1-4, 5" becomes 1-5. Blank text is a valid query without ranges, not an error.
    const Case cases[] = {
        {L"1, 2, 5-9", {{1, 2}, {5, 9}}},
        {L"", {}},
        {L"  ", {}},
        {L" 7 ", {{7, 7}}},
        {L"5 - 9,12", {{5, 9}, {12, 12}}},
        {L"3-5, 1-4, 5", {{1, 5}}},
        {L"20,10,30", {{10, 10}, {20, 20}, {30, 30}}},
        {L"1-2147483647", {{1, 2147483647}}},
    };
    for (const Case& c : cases) {
        const auto query = PointNumberQuery::parse(c.text);
        ASSERT_TRUE(query) << c.text;
        EXPECT_EQ(query->ranges(), c.ranges) << c.text;
    }
}

TEST(PointNumbers, BadQueryTextIsRefusedNamingTheItem)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* item;
    };
    // Blanks around an item are trimmed but do not separate items, so "1 2" is refused as a whole.
    // An empty item between commas or after the last one is refused too. 2147483648 is one above
    // the largest number accepted in the table before.
    const Case cases[] = {
        {L"1, 2, x", L"x"},     {L"9-5", L"9-5"},   {L"1,,2", L""},
        {L"1, 2,", L""},         {L"-3", L"-3"},     {L"4-", L"4-"},
        {L"0", L"0"},            {L"2147483648", L"2147483648"},
        {L"1 2", L"1 2"},        {L"1;2", L"1;2"},   {L"1-3-5", L"1-3-5"},
        {L"+4", L"+4"},          {L"3.5", L"3.5"},
    };
    for (const Case& c : cases) {
        // Starts with a text no case expects, so that an empty item has to be written by parse and
        // cannot pass by default.
        std::wstring item = L"untouched";
        EXPECT_FALSE(PointNumberQuery::parse(c.text, &item)) << c.text;
        EXPECT_EQ(item, c.item) << c.text;
    }
}

TEST(PointNumbers, QueryContainsExactlyItsRanges)
{
    const auto query = PointNumberQuery::parse(L"100, 1, 2, 5-9");
    ASSERT_TRUE(query);
    // Tests both sides of each range end, for example 4 and 5, 9 and 10.
    const std::pair<long, bool> cases[] = {{0, false}, {1, true},  {2, true},    {3, false},
                                           {4, false}, {5, true},  {9, true},    {10, false},
                                           {99, false}, {100, true}, {101, false}, {-5, false}};
    for (const auto& [number, inside] : cases)
        EXPECT_EQ(query->contains(number), inside) << number;
}

TEST(PointNumbers, FormatWritesRunsOfThreeOrMoreAsRanges)
{
    struct Case {
        std::vector<long> numbers;
        const wchar_t* text;
    };
    // The input may be unsorted and repeat numbers: 9, 1, 2, 5, 6, 7, 2 is sorted, the second 2 is
    // dropped, and only 5 to 7 is long enough for a hyphen.
    const Case cases[] = {
        {{}, L""},
        {{4}, L"4"},
        {{9, 1, 2, 5, 6, 7, 2}, L"1, 2, 5-7, 9"},
        {{3, 4}, L"3, 4"},
        {{10, 11, 12, 13, 20, 21, 22}, L"10-13, 20-22"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatPointNumbers(c.numbers), c.text);
}

TEST(PointNumbers, FormattedTextParsesBackToTheSameNumbers)
{
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        std::set<long> numbers;
        // Up to 39 draws from 1 to 60 give both runs and gaps. Zero draws are possible, which
        // sends the empty text through parse.
        const int n = static_cast<int>(random() % 40);
        for (int i = 0; i < n; ++i)
            numbers.insert(1 + static_cast<long>(random() % 60));
        const std::wstring text = formatPointNumbers({numbers.begin(), numbers.end()});
        const auto query = PointNumberQuery::parse(text);
        ASSERT_TRUE(query) << text;
        // Goes one past each end of the drawn numbers, so a range that is too wide by one is
        // noticed.
        for (long k = 0; k <= 61; ++k)
            EXPECT_EQ(query->contains(k), numbers.count(k) == 1) << text << " " << k;
    }
}

} // namespace
