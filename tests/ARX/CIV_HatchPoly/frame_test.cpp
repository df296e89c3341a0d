// The plug-in as the host loads it: its commands and notifier class come
// with the load and go with the unload, and a second load works.

#include <filesystem>

#include <gtest/gtest.h>

#include "acad/aced.h"
#include "acad/arxapp.h"
#include "acad/hostsession.h"
#include "acad/rxobject.h"
#include "test_output.h"

namespace {

const wchar_t* const kCommands[] = {L"CIV_HATCHPOLY", L"CIV_HATCHPOLY_EDIT", L"CIV_HATCHPOLY_DELETE"};

class HatchFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        vantor::host::resetSession();
        vantor::host::newDrawing();
        vantor::host::setModulePath({VANTOR_MODULE_DIR});
        // Kept because a test may replace the support path, which would otherwise stay changed for
        // later tests.
        support_ = vantor::host::supportPath();
    }
    void TearDown() override
    {
        // A failed assertion can leave a test with the module still loaded, so it is unloaded here
        // in any case, before the session is reset.
        vantor::host::unloadAllModules();
        vantor::host::setSupportPath(support_);
        vantor::host::resetSession();
    }
    std::vector<std::filesystem::path> support_;
};

TEST_F(HatchFrame, LoadRegistersCommandsAndClassAndUnloadTakesThemAway)
{
    // The second pass repeats the load after an unload, and would fail if the first had left a
    // command or class registered.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(acrxLoadModule(L"CIV_HatchPoly", true)) << "pass " << pass;
        for (const wchar_t* name : kCommands) {
            AcEdCommand* command = acedRegCmds->lookupCmd(name);
            ASSERT_NE(command, nullptr) << "pass " << pass;
            EXPECT_STREQ(command->groupName(), L"C3D");
            EXPECT_STREQ(command->localName(), name);
            EXPECT_EQ(command->commandFlags(), ACRX_CMD_TRANSPARENT | ACRX_CMD_USEPICKSET);
        }
        EXPECT_NE(acrxClassDictionary->at(L"KELUA_REACTOR_CLASS_NAME_HATCHPOLY1"), nullptr);
        AcRxClass* notifier = acrxFindClassByDxfName(L"CIV_HATCHPOLY_NOTIFIER");
        ASSERT_NE(notifier, nullptr);
        EXPECT_STREQ(notifier->appName(), L"RotateMoveEraseReactor");

        // The command and class pointers fetched above must not be used past this point, so the
        // checks below look everything up again by name.
        ASSERT_TRUE(acrxUnloadModule(L"CIV_HatchPoly"));
        for (const wchar_t* name : kCommands)
            EXPECT_EQ(acedRegCmds->lookupCmd(name), nullptr) << name;
        EXPECT_EQ(acrxClassDictionary->at(L"KELUA_REACTOR_CLASS_NAME_HATCHPOLY1"), nullptr);
    }
}

TEST_F(HatchFrame, WithoutMessageFileTheTextsAreNumbers)
{
    // An empty folder as the only support path keeps the message file from being found. It has to
    // be set before the load.
    const auto empty = std::filesystem::path(vantor::test::outputPath("no_messages"));
    std::filesystem::create_directories(empty);
    vantor::host::setSupportPath({empty});
    ASSERT_TRUE(acrxLoadModule(L"CIV_HatchPoly", true));
    vantor::host::setInput({L"*cancel*"});
    // The command still runs to its end without texts. Its prompt appears as the message number
    // between asterisks, and the transcript names the file that was not found.
    EXPECT_EQ(vantor::host::runCommand(L"CIV_HATCHPOLY_EDIT"), vantor::host::CommandOutcome::kDone);
    const std::wstring& transcript = vantor::host::transcript();
    EXPECT_NE(transcript.find(L"*10025*"), std::wstring::npos) << transcript;
    EXPECT_NE(transcript.find(L"CIV_HATCHPOLY.txt"), std::wstring::npos) << "the missing file is reported";
}

}  // namespace
