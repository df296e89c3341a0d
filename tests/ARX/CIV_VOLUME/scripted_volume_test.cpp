// The volume plug-in as vantor loads it: the three commands registered in
// "KELUA_" and run from a script. Until the tab dialogs come, a command
// takes the Civil connection, shows nothing and leaves nothing behind.

#include <string>

#include <gtest/gtest.h>

#include "run_vantor.h"

namespace {

TEST(ScriptedVolume, LoadRegistersTheThreeCommandsAndEachRunsQuietly)
{
    const vantor::test::Outcome outcome = vantor::test::runVantorWithScript(
        "", "ARXLOAD CIV_VOLUME\nCIV_REB21003\nCIV_REB21013\nCIV_REB21033\n");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_NE(outcome.out.find("Loaded CIV_VOLUME: commands CIV_REB21003 CIV_REB21013 CIV_REB21033"),
              std::string::npos)
        << outcome.out;
    EXPECT_EQ(outcome.out.find("Unknown command"), std::string::npos) << outcome.out;
    EXPECT_EQ(outcome.out.find("unanswered"), std::string::npos) << outcome.out;
}

}  // namespace
