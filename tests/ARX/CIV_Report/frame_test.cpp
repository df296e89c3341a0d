// The plug-in as the host loads it: the three commands of group "c3d_" come
// in table order with the load and go with the unload, leaving another
// module's rows of the group in place.
#include <gtest/gtest.h>

#include "acad/aced.h"
#include "acad/hostsession.h"
#include "acad/rxdlinkr.h"
#include "civil_session.h"

namespace {

// Loads and unloads the report module through the host and compares the command table after each
// step. OtherCommand is registered in the same group without the module, so its row must survive
// the unloads. SetUp names the module directory before anything is loaded; TearDown unloads first
// and then clears the group, which removes the foreign row too.
void OtherCommand() {}

class ReportFrame : public vantor::test::CivilSessionTest {
protected:
    void SetUp() override
    {
        vantor::test::CivilSessionTest::SetUp();
        vantor::host::setModulePath({VANTOR_MODULE_DIR});
    }
    void TearDown() override
    {
        vantor::host::unloadAllModules();
        acedRegCmds->removeGroup(L"c3d_");
        vantor::test::CivilSessionTest::TearDown();
    }
};

TEST_F(ReportFrame, CommandsComeAndGoWithTheModule)
{
    acedRegCmds->addCommand(L"c3d_", L"Islands", L"c3d_Islands", ACRX_CMD_TRANSPARENT, OtherCommand);
    // The second pass would show rows left over from the first unload, or a module that registers
    // only once.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(acrxLoadModule(L"CIV_Report", true)) << "pass " << pass;
        std::vector<std::wstring> rows;
        // Filtered by module to leave out the foreign row; the order of the remaining rows is kept
        // for the comparison.
        for (const auto& command : vantor::host::registeredCommands())
            if (command.group == L"c3d_" && command.module == L"CIV_Report.so")
                rows.push_back(command.globalName + L"/" + command.localName);
        EXPECT_EQ(rows, (std::vector<std::wstring>{L"Report_Que/c3d_Report_Que", L"Report_Points/c3d_Report_Points",
                                                   L"Report_GLS/c3d_Report_GLS"}));
        const AcEdCommand* command = acedRegCmds->lookupCmd(L"Report_GLS");
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->commandFlags() & ACRX_CMD_TRANSPARENT, ACRX_CMD_TRANSPARENT);
        ASSERT_TRUE(acrxUnloadModule(L"CIV_Report"));
        for (const wchar_t* name : {L"Report_Que", L"Report_Points", L"Report_GLS"})
            EXPECT_EQ(acedRegCmds->lookupCmd(name), nullptr) << name;
        EXPECT_NE(acedRegCmds->lookupCmd(L"Islands"), nullptr);
    }
}

}  // namespace
