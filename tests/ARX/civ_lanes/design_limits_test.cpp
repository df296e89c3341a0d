// The standards' tables: what a category (or road type) and speed write into
// a design-parameter record.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design_limits.h"
#include "design_parameters.h"

namespace {

// The speeds as texts: the lists hold pointers, and equal literals need not
// share one address.
std::vector<std::wstring> Texts(const SpeedList& speeds)
{
    // The iterators do not convert to a string themselves, so the braces pick the range
    // constructor, which copies the text behind each pointer. An empty list gives an empty vector.
    return {speeds.begin(), speeds.end()};
}

// The record's fields 7 to 17 as "speed|Lmin|Rmin|Amin|Smax|Rminconv|Rminconc|Lrmin|Llmin|Llmax|Smin".
std::wstring Limits(const DesignParameterRecord& r)
{
    std::wstring all;
    // The bar stands only between fields, so the eleven fields always give ten bars and an empty
    // one shows as two bars in a row or a bar at an end. A record with nothing in these fields
    // reads as ten bars.
    for (int i = kDesignSpeed; i < DesignParameterRecord::kCount; ++i)
        all += std::wstring(static_cast<const wchar_t*>(r[i])) + (i + 1 < DesignParameterRecord::kCount ? L"|" : L"");
    return all;
}

TEST(GermanDesignLimits, CategoryAndSpeed)
{
    struct Case {
        int category;
        const wchar_t* speed;
        const wchar_t* limits;
    };
    // Category 4 at 50 reads as speed 50, no Lmin, Rmin 80, Amin 30, Smax 9, Rminconv 1400,
    // Rminconc 500, Lrmin 30, neither Llmin nor Llmax, and Smin 1.
    const Case cases[] = {
        {0, L"120", L"120||720|240|4|16000|8800|65||2400|1"},
        {1, L"100", L"100||450|150|4.5|8300|3800|55||2000|1"},
        {2, L"60", L"60||120|40|8|2400|750|35||1200|1"},
        {4, L"50", L"50||80|30|9|1400|500|30|||1"},       // A V: no Llmax
        {5, L"90", L"90||340|110|6|5700|2400|50|||1"},
        {6, L"60", L"60||120|40|10|2400|750|35|||1"},     // B II at 60: Smax 10
        {7, L"70", L"70||190|90|6|2200|1200||||1"},
        {8, L"50", L"50||80|50|8|900|500||||1"},
        {9, L"70", L"70||200|90|5|2200|1200||||1"},
        {11, L"40", L"40||45|30|8|450|250||||1"},
        {12, L"70", L"70||10||8|250|150||||"},            // D and E: four limits
        {17, L"40", L"40||10||8|250|150||||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        // A fresh record for each row, so that a value left from the row before cannot pass for
        // one written by this call.
        DesignParameterRecord record;
        ApplyGermanLimits(c.category, c.speed, record);
        EXPECT_EQ(Limits(record), c.limits);
        // The category is stored as the decimal text of its index, not as its name such as "A V".
        CString category;
        category.Format(L"%d", c.category);
        EXPECT_EQ(record[kRoadCategory], category);
    }
}

// Categories are indices 0 to 17 into the names, and speeds are listed from high to low.
TEST(GermanDesignLimits, CategoriesSpeedsAndGroups)
{
    ASSERT_EQ(GermanCategoryNames().size(), 18u);
    EXPECT_STREQ(GermanCategoryNames()[4], L"A V");
    EXPECT_STREQ(GermanCategoryNames()[9], L"C II");
    EXPECT_EQ(Texts(GermanSpeeds(4)), (std::vector<std::wstring>{L"50"}));
    EXPECT_EQ(Texts(GermanSpeeds(11)), (std::vector<std::wstring>{L"50", L"40"}));
    EXPECT_TRUE(GermanSpeeds(18).empty());
    // The pairs sit on both edges of each group: 6 and 7, 11 and 12. Outside the range the two
    // ends differ, as -1 gets the message of the last group while 18 gets one of its own.
    const std::pair<int, int> groups[] = {{0, 65004}, {6, 65004}, {7, 65012}, {11, 65012},
                                          {12, 65013}, {17, 65013}, {-1, 65013}, {18, 19440}};
    for (const auto& [category, message] : groups)
        EXPECT_EQ(GermanGroupMessage(category), message) << category;
}

// The Austrian limits depend on the speed alone. They fill Lmin and leave Amin empty, the reverse
// of the German rows for categories 0 to 11.
TEST(AustrianDesignLimits, Speeds)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"130", L"130|72|800||4|15000|4500|36|||1"},
        {L"120", L"120|67|600||4.5|12000|3700|33|||1"},
        {L"70", L"70|39|130||9|2000|1300|19|||1"},
        {L"40", L"40|15|30||12|400|400|11|||1"},
    };
    for (const auto& [speed, limits] : cases) {
        DesignParameterRecord record;
        // Filled beforehand to show that the call leaves both fields alone, unlike
        // ApplyGermanLimits, which writes the category.
        record[kRoadCategory] = L"3";
        record[kRoadType] = L"1";
        ApplyAustrianLimits(speed, record);
        EXPECT_EQ(Limits(record), limits);
        EXPECT_EQ(record[kRoadCategory], L"3");  // left as it was
        EXPECT_EQ(record[kRoadType], L"1");
    }
    EXPECT_EQ(AustrianSpeeds().size(), 10u);
}

TEST(SwissDesignLimits, TypeLocalitySeparationAndSpeed)
{
    struct Case {
        int roadType, locality, separation;
        const wchar_t* speed;
        const wchar_t* roadTypeField;
        const wchar_t* limits;
    };
    // In these rows the road type field is twice the separation plus one for Innerorts: 1 and
    // Innerorts give 3, 1 and Ausserorts give 2. The class HLS, HVS or VS does not enter it, and
    // it is written even for the combination that is not allowed.
    const Case cases[] = {
        {kSwissHLS, kInnerorts, 1, L"100", L"3", L"100||420|180|6|12500|6000|150|150|1500|"},
        {kSwissHLS, kAusserorts, 0, L"120", L"0", L"120||650|270|5|20000|8000|230|250|1800|"},
        {kSwissHVS, kAusserorts, 1, L"70", L"2", L"70||175|90|6|4200|2500|70|65|1050|"},
        {kSwissHVS, kInnerorts, 0, L"40", L"1", L"40||45|35|8|1500|800|25|30|600|"},
        {kSwissVS, kAusserorts, 0, L"50", L"0", L"50||75|50|10|2100|1200|35|40|750|"},
        // Not allowed: no speed, no Smax, no limits of a speed.
        {kSwissVS, kInnerorts, 0, L"", L"1", L"||||||||||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.roadType << "/" << c.locality << "/" << c.separation);
        DesignParameterRecord record;
        ApplySwissLimits(c.roadType, c.locality, c.separation, c.speed, record);
        EXPECT_EQ(Limits(record), c.limits);
        EXPECT_EQ(record[kRoadType], c.roadTypeField);
    }
    // SwissSpeeds takes the locality first and the road type second, the other way round from
    // ApplySwissLimits.
    EXPECT_EQ(Texts(SwissSpeeds(kAusserorts, kSwissVS)), (std::vector<std::wstring>{L"80", L"70", L"60", L"50"}));
    EXPECT_EQ(Texts(SwissSpeeds(kInnerorts, kSwissHVS)), (std::vector<std::wstring>{L"60", L"50", L"40"}));
    EXPECT_TRUE(SwissSpeeds(kInnerorts, kSwissVS).empty());
    EXPECT_EQ(SwissRoadTypeText(1, 1), L"Hauptverkehrsstrassen HVS - Innerorts");
    EXPECT_EQ(SwissRoadTypeText(1, 0), L"Hauptverkehrsstrassen HVS - Ausserorts");
    // A road type outside the known ones gives an empty text.
    EXPECT_EQ(SwissRoadTypeText(5, 0), L"");
}

}  // namespace
