/*
 * Follows a help request from finding the help file, through building a topic path, to the
 * recorded HTML Help call. The support path belongs to the host session and is shared, so the
 * tests set it before relying on it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "acad/hostsession.h"
#include "help_path.h"

namespace {

TEST(HelpPath, BareNameWithoutTheHelpFile)
{
    vantor::host::setSupportPath({});
    EXPECT_EQ(GetHelpFilePath(), L"AutoCAD Vantor.chm");
}

TEST(HelpPath, FullPathWhenTheHelpFileIsOnTheSupportPath)
{
    const auto folder = std::filesystem::temp_directory_path() / "vantor_help_path_test";
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // lookup.
    std::ofstream(folder / "AutoCAD Vantor.chm") << "help";
    vantor::host::setSupportPath({folder});
    EXPECT_EQ(GetHelpFilePath(), CString((folder / "AutoCAD Vantor.chm").wstring().c_str()));
    // Cleared before the folder goes, so no later lookup searches it.
    vantor::host::setSupportPath({});
    std::filesystem::remove_all(folder);
}

TEST(HelpPath, TopicPathsOfChapterAndPage)
{
    // Chapter and page are padded to three digits: 11 and 1 become 011_001.
    EXPECT_EQ(HelpTopicPath(11, 1), L"::/project-resources/C3D_011_001.html");
    EXPECT_EQ(HelpTopicPath(11, 3), L"::/project-resources/C3D_011_003.html");
}

TEST(HelpPath, HelpButtonShowsTheTopicOfTheHelpFile)
{
    vantor::host::setSupportPath({});
    vantor::win::ClearCallLog();
    // With no support path the bare file name is used, and the topic is appended to it directly.
    ShowHelpTopic(nullptr, HelpTopicPath(11, 3));
    const auto calls = vantor::win::HtmlHelpCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].path, L"AutoCAD Vantor.chm::/project-resources/C3D_011_003.html");
    EXPECT_EQ(calls[0].command, static_cast<UINT>(HH_DISPLAY_TOPIC));
    EXPECT_EQ(calls[0].data, 0u);
}

}  // namespace
