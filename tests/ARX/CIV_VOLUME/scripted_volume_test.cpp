// The volume plug-in as vantor loads it: the three commands registered in
// "KELUA_" and run from a script, each tab dialog answered.

#include <string>

#include <gtest/gtest.h>

#include "run_vantor.h"

namespace {

TEST(ScriptedVolume, LoadRegistersTheThreeCommandsAndEachShowsItsDialog)
{
    const vantor::test::Outcome outcome = vantor::test::runVantorWithScript(
        "", "ARXLOAD CIV_VOLUME\nCIV_REB21003\n[dialog 123]\ncancel\nCIV_REB21013\n[dialog 126]\ncancel\n"
        "CIV_REB21033\n[dialog 129]\ncancel\n");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_NE(outcome.out.find("Loaded CIV_VOLUME: commands CIV_REB21003 CIV_REB21013 CIV_REB21033"),
              std::string::npos)
        << outcome.out;
    EXPECT_EQ(outcome.out.find("Unknown command"), std::string::npos) << outcome.out;
    EXPECT_EQ(outcome.out.find("unanswered"), std::string::npos) << outcome.out;
}

}  // namespace
