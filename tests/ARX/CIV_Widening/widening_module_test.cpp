// The plug-in as the host loads it: its four rows in the shared group, the
// notifier class, and the message tables of its two contexts.

#include <gtest/gtest.h>

#include <filesystem>

#include "acad/aced.h"
#include "acad/hostsession.h"
#include "acad/rxdlinkr.h"
#include "acad/rxobject.h"
#include "test_output.h"
#include "widening_frame.h"
#include "widening_msg.h"

namespace {

namespace host = vantor::host;

// Serves as the function of another plug-in's command; the test only looks the command up and does
// not run it.
void OtherCommand() {}

class WideningModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::resetSession();
        host::newDrawing();
        host::setModulePath({VANTOR_MODULE_DIR});
        // Drops the message tables already read, so that each test reads the files itself and a
        // missing file is reported anew.
        ForgetWideningMsg();
    }
    void TearDown() override
    {
        // Modules go first, while the session they registered in still stands; removing the group
        // then clears rows a test added itself, such as CIV_VOLUME.
        host::unloadAllModules();
        acedRegCmds->removeGroup(L"KELUA_");
        ForgetWideningMsg();
        host::resetSession();
    }
};

TEST_F(WideningModule, LoadUnloadReloadKeepsOtherRows)
{
    const wchar_t* const kCommands[] = {L"CIV_Widening", L"C3D_Busstop", L"CIV_Wideningedit", L"C3D_Busstopedit"};
    acedRegCmds->addCommand(L"KELUA_", L"CIV_VOLUME", L"CIV_VOLUME", ACRX_CMD_TRANSPARENT, OtherCommand);
    // The second pass shows that unloading left nothing behind that stops the commands or the
    // notifier class from registering again.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_TRUE(acrxLoadModule(L"CIV_Widening", true));
        for (const wchar_t* name : kCommands) {
            AcEdCommand* command = acedRegCmds->lookupCmd(name);
            ASSERT_NE(command, nullptr) << name;
            EXPECT_STREQ(command->groupName(), L"KELUA_");
            EXPECT_STREQ(command->globalName(), name);
            EXPECT_EQ(command->commandFlags(), ACRX_CMD_TRANSPARENT);
        }
        // The class is found by its DXF name while loaded and looked up by its class name after
        // unloading, where the dictionary must return null.
        AcRxClass* notifier = acrxFindClassByDxfName(L"CIV_WIDENING_NOTIFIER");
        ASSERT_NE(notifier, nullptr);
        EXPECT_STREQ(notifier->name(), L"KELUA_REACTOR_CLASS_NAME_WIDENING1");
        EXPECT_STREQ(notifier->appName(), L"RotateMoveEraseReactor");

        ASSERT_TRUE(acrxUnloadModule(L"CIV_Widening"));
        for (const wchar_t* name : kCommands)
            EXPECT_EQ(acedRegCmds->lookupCmd(name), nullptr) << name;
        EXPECT_NE(acedRegCmds->lookupCmd(L"CIV_VOLUME"), nullptr) << "another plug-in's row stays";
        EXPECT_EQ(acrxClassDictionary->at(L"KELUA_REACTOR_CLASS_NAME_WIDENING1"), nullptr);
    }
}

TEST_F(WideningModule, EachContextReadsItsOwnFile)
{
    host::clearTranscript();
    EXPECT_EQ(GetWideningMsg(kWideningContext, 42000), L"Widenings");
    EXPECT_EQ(GetWideningMsg(kBusStopContext, 42200), L"Bus stop");
    EXPECT_EQ(GetWideningMsg(kBusStopContext, 42219), L"Add vehicle type");
    EXPECT_EQ(GetWideningMsg(kWideningContext, 42058), L"Alignment");
    // An id the file lacks comes back between asterisks, and that is no file error: the transcript
    // check below would find one.
    EXPECT_EQ(GetWideningMsg(kWideningContext, 42099), L"*42099*");
    EXPECT_EQ(host::transcript().find(L"Error opening"), std::wstring::npos) << host::transcript();
    EXPECT_EQ(GetWideningMsg(7, 42000), L"*42000*") << "an unknown context has no file";
}

TEST_F(WideningModule, MissingMessageFileIsReportedOnce)
{
    // An empty folder as the only support path leaves the message file nowhere to be found.
    const auto empty = vantor::test::outputDir() / "no_messages";
    std::filesystem::create_directories(empty);
    const std::vector<std::filesystem::path> saved = host::supportPath();
    host::setSupportPath({empty});
    host::clearTranscript();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(GetWideningMsg(kWideningContext, 42000), L"*42000*");
    host::setSupportPath(saved);
    const std::wstring& out = host::transcript();
    // Three lookups, one report: the search from first + 1 must not find a second.
    const size_t first = out.find(L"Error opening text file: civ_widening.txt");
    EXPECT_NE(first, std::wstring::npos) << out;
    EXPECT_EQ(out.find(L"Error opening", first + 1), std::wstring::npos) << out;
    // Another context is another file, looked for once more.
    EXPECT_EQ(GetWideningMsg(kBusStopContext, 42200), L"Bus stop");
}

TEST_F(WideningModule, VehicleFileAndLayers)
{
    // The last 15 characters are the separator and the 14 of c3d_busbay.xml; either separator will
    // do.
    EXPECT_TRUE(GetVehicleFilePath().Right(15) == L"/c3d_busbay.xml" ||
                GetVehicleFilePath().Right(15) == L"\\c3d_busbay.xml")
        << static_cast<const wchar_t*>(GetVehicleFilePath());
    const std::vector<std::filesystem::path> saved = host::supportPath();
    host::setSupportPath({vantor::test::outputDir() / "no_messages"});
    // When the search finds no file, the bare name is returned rather than an empty path.
    EXPECT_EQ(GetVehicleFilePath(), L"c3d_busbay.xml");
    host::setSupportPath(saved);
    CStringArray layers;
    layers.Add(L"kept");
    // The result counts the names added, not the length of the array: "0" joins "kept", so 1 is
    // returned while the array holds two.
    EXPECT_EQ(ListLayers(layers), 1);
    ASSERT_EQ(layers.GetSize(), 2);
    EXPECT_EQ(layers[1], L"0");
}

}  // namespace
