/*
 * Pins down the small helpers the volume commands share: station text, token splitting, message
 * lookup and release of the roadway link. Most checks call a helper directly and compare its
 * answer. The message table is state of the whole process, built on first use, so the check that
 * needs its file to be absent runs in a child process of its own.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "acad/hostsession.h"
#include "roadway_connection.h"
#include "volume_frame.h"
#include "volume_msg.h"

namespace {

TEST(FormatStation, KilometreAndMetres)
{
    // The value is rounded before it is split, so 99999.9996 carries into 100+000.000. A negative
    // station has the minus before both parts, even when the kilometre is 0.
    const struct {
        double station;
        const wchar_t* text;
    } cases[] = {
        {1234.5, L"1+234.500"},  {12.3456, L"0+012.346"},  {0.0, L"0+000.000"},
        {-1234.5, L"-1-234.500"}, {-12.5, L"-0-012.500"}, {99999.9996, L"100+000.000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatStation(c.station), c.text) << c.station;
}

TEST(SplitTokens, AnySeparatorTrimmedTokensAndTheRestAlways)
{
    // Two separators in a row, a trailing one and an empty text each yield an empty token; only a
    // blank as separator collapses runs.
    const struct {
        const wchar_t* text;
        const wchar_t* separators;
        std::vector<CString> tokens;
    } cases[] = {
        {L"  a ; b;;c ", L";", {L"a", L"b", L"", L"c"}},
        {L"", L";", {L""}},
        {L"a;", L";", {L"a", L""}},
        {L"x=1;y", L";=", {L"x", L"1", L"y"}},
        {L"Top  soil *t 0", L" ", {L"Top", L"soil", L"*t", L"0"}},  // blanks collapse
    };
    for (const auto& c : cases) {
        CString text = c.text;
        CStringArray tokens;
        // A leftover entry shows that the array is replaced: appending would make the count one
        // too high.
        tokens.Add(L"old");
        SplitTokens(text, c.separators, tokens);
        EXPECT_EQ(text, c.text);  // the caller's string stays as it was
        ASSERT_EQ(tokens.GetSize(), static_cast<INT_PTR>(c.tokens.size()));
        for (size_t i = 0; i < c.tokens.size(); ++i)
            EXPECT_EQ(tokens[i], c.tokens[i]);
    }
}

TEST(GetMsg, TextOfTheFileAndTheNumberWhereItLacksOne)
{
    EXPECT_EQ(GetMsg(322), L"Point pairs without a station after line ");
    EXPECT_EQ(GetMsg(99999), L"*99999*");
}

// A fresh process, so that the table is built there for the first time.
TEST(GetMsgDeathTest, WithoutItsFileEveryTextIsItsNumberAndTheFileIsReadOnce)
{
    // The threadsafe style starts the test program anew; a plain fork would inherit any table
    // already built here.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child's findings come back only through its exit code, 0 when both answers were right.
    EXPECT_EXIT(
        {
            const auto folder = std::filesystem::temp_directory_path() /
                                ("civ_volume_msg_" + std::to_string(::getpid()));
            std::filesystem::create_directories(folder);
            std::filesystem::current_path(folder);
            vantor::host::setSupportPath({});
            const bool first = GetMsg(1) == L"*1*";
            // Appearing later changes nothing: the table was built once.
            std::ofstream(folder / "CIV_VOLUME.txt") << "2 Zwei\r\n";
            const bool second = GetMsg(2) == L"*2*";
            std::filesystem::current_path(std::filesystem::temp_directory_path());
            std::filesystem::remove_all(folder);
            std::exit(first && second ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(RoadwayConnection, ReleaseWithoutConnectionAnswers0)
{
    EXPECT_EQ(ReleaseRoadwayApplication(), 0);
    EXPECT_EQ(RoadwayDocument(), nullptr);
}

}  // namespace
