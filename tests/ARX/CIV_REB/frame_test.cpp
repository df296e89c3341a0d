/*
 * Loads and unloads the plug-in against a simulated host and checks which commands it registers
 * and which message texts it hands out. Each test picks the folder searched for the resource
 * library: the shipped one, one without a library, or one with a small hand-written table. SetUp
 * starts from a fresh session and drawing, and TearDown unloads and restores the shipped search
 * path, so a test that changes the library does not affect the next.
 */
#include <string>
#include <vector>

#include "acad/aced.h"
#include "reb_fixture.h"

namespace civreb::test {
namespace {

using vantor::win::ui::DialogDriver;

const std::vector<std::wstring> kWithLibrary = {
    L"CIV_VOLUMES1",     L"CIV_VOLUMES2",     L"CIV_REB040IMPORT", L"CIV_REB050IMPORT",
    L"CIV_REB021IMPORT", L"CIV_REB040EXPORT", L"CIV_REB050EXPORT", L"CIV_REB021EXPORT",
    L"CIV_REB045IMPORT", L"CIV_REB045EXPORT", L"CIV_REB058EXPORT"};
// Skips the first two names, the prism commands, and keeps the other nine in table order. It
// copies from kWithLibrary, so it must stay below it for initialisation to run in the right order.
const std::vector<std::wstring> kWithoutLibrary(kWithLibrary.begin() + 2, kWithLibrary.end());

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vantor::host::resetSession();
        vantor::host::newDrawing();
        DialogDriver::Instance().Reset();
    }
    void TearDown() override
    {
        // Unloading comes before the session reset, while the command registry that the plug-in
        // registered with is still the one in use.
        UnloadPlugin();
        vantor::win::SetLibrarySearchPath({ShippedLibraryFolder()});
        vantor::win::ui::ResetResources();
        DialogDriver::Instance().Reset();
        vantor::host::resetSession();
    }
};

TEST_F(FrameTest, LoadsItsCommandsInTableOrderWithAndWithoutTheResourceLibrary)
{
    struct Case {
        const char* what;
        std::string folder;
        std::vector<std::wstring> commands;
        size_t boxes;
    } cases[] = {
        {"shipped library", ShippedLibraryFolder(), kWithLibrary, 0},
        {"no library", TestFolder().string(), kWithoutLibrary, 1},
    };
    for (const Case& c : cases) {
        // Clears the messages of the previous case, otherwise its boxes would be counted in this
        // one.
        DialogDriver::Instance().Reset();
        LoadPlugin(c.folder);
        EXPECT_EQ(RegisteredRebCommands(), c.commands) << c.what;
        for (const std::wstring& name : c.commands) {
            AcEdCommand* command = acedRegCmds->lookupGlobalCmd(name.c_str());
            ASSERT_NE(command, nullptr) << c.what;
            EXPECT_STREQ(command->groupName(), L"KELUA_");
            EXPECT_EQ(command->commandFlags(), ACRX_CMD_TRANSPARENT | ACRX_CMD_USEPICKSET);
        }
        ASSERT_EQ(DialogDriver::Instance().Messages().size(), c.boxes) << c.what;
        // The shipped case expects no message, so index 0 may be read only when a box is expected.
        if (c.boxes) {
            EXPECT_EQ(DialogDriver::Instance().Messages()[0].text,
                      L"Could not load resource dll file: CIV_REBRes.dll");
        }
        EXPECT_EQ(GetMessageText(6), L"Syntax error in line %d (file %s).") << c.what;
        EXPECT_EQ(GetMessageText(201), L"Achsen in der Datei (auswählen): ") << c.what;
        UnloadPlugin();
        EXPECT_TRUE(RegisteredRebCommands().empty());
        EXPECT_EQ(acedRegCmds->lookupGlobalCmd(L"CIV_REB021IMPORT"), nullptr) << c.what;
    }
}

TEST_F(FrameTest, DefaultTextsLeaveEveryOtherIdEmpty)
{
    LoadPlugin(TestFolder().string());
    for (int id : {0, 11, 19, 99, 276, 299, 300, 1023, 1024, -1})
        EXPECT_TRUE(GetMessageText(id).IsEmpty()) << id;
    EXPECT_EQ(GetMessageText(107), L"Error creating vertex %d.\n");
    EXPECT_EQ(GetMessageText(240), L"                                                           GESAMT ");
    CString first = GetMessageText(9);
    first.MakeLower();
    EXPECT_EQ(GetMessageText(9), L"*None*") << "each call hands out its own copy";
}

TEST_F(FrameTest, ALibraryTableReplacesTheDefaultsBlockByBlockAndCutsLongTexts)
{
    // Blocks 1 to 3 (ids 0 to 47) only; id 20 longer than an entry holds.
    const std::string longText(300, 'x');
    const auto folder = TestFolder();
    // With 16 ids to a block, 6, 20 and 47 fall into blocks 1, 2 and 3, so one entry is enough to
    // load each block.
    WriteFile(folder / "CIV_REBdeuRes.rc", "STRINGTABLE\nBEGIN\n 6 \"Syntaxfehler in Zeile %d (%s).\"\n 20 \"" +
                                              longText + "\"\n 47 \"last\"\nEND\n");
    LoadPlugin(folder.string());
    EXPECT_EQ(RegisteredRebCommands(), kWithLibrary) << "the prism commands come with any library";
    EXPECT_EQ(GetMessageText(6), L"Syntaxfehler in Zeile %d (%s).");
    // The 300 characters written come back as the first 255.
    EXPECT_EQ(GetMessageText(20), CString(std::wstring(255, L'x').c_str()));
    EXPECT_EQ(GetMessageText(47), L"last");
    EXPECT_TRUE(GetMessageText(1).IsEmpty()) << "no default fills an id the library lacks";
    EXPECT_TRUE(GetMessageText(120).IsEmpty());
}

TEST_F(FrameTest, UnloadLeavesTheCommandsOfOtherPluginsInTheSharedGroup)
{
    // Stands in for another plug-in: same group, own command name. Unloading must therefore remove
    // commands by name and not the whole group, and the test has to remove this one itself.
    acedRegCmds->addCommand(L"KELUA_", L"CIV_VOLUME", L"CIV_VOLUME", 0, [] {});
    LoadPlugin(ShippedLibraryFolder());
    UnloadPlugin();
    EXPECT_NE(acedRegCmds->lookupGlobalCmd(L"CIV_VOLUME"), nullptr);
    EXPECT_EQ(acedRegCmds->lookupGlobalCmd(L"CIV_VOLUMES1"), nullptr);
    acedRegCmds->removeCmd(L"KELUA_", L"CIV_VOLUME");
}

TEST_F(FrameTest, ConnectionReleasedRightAfterLoadReleasesNothing)
{
    LoadPlugin(ShippedLibraryFolder());
    EXPECT_EQ(ReleaseCivil(), 0);
}

}  // namespace
}  // namespace civreb::test
