// The plug-in as the host loads it: both commands of "kelua_legend" come
// with the load and go with the unload, and a second load works.

#include <gtest/gtest.h>

#include "acad/aced.h"
#include "acad/hostsession.h"
#include "acad/rxdlinkr.h"

namespace {

// Loads the legend module twice in one session and looks up its two commands by local name after
// each load and unload. The fixture resets the host session before and after the test and sets the
// module path, so acrxLoadModule can be given the bare name.
class Frame : public ::testing::Test {
protected:
    void SetUp() override
    {
        vantor::host::resetSession();
        vantor::host::setModulePath({VANTOR_MODULE_DIR});
    }
    void TearDown() override { vantor::host::resetSession(); }
};

TEST_F(Frame, LoadRegistersBothCommandsAndUnloadTakesThemAway)
{
    struct Row {
        const wchar_t *global, *local;
        Adesk::Int32 flags;
    };
    const Row rows[] = {{L"_vq_legendmanager", L"vq_legendmanager", ACRX_CMD_MODAL},
                        {L"_c3d_legendmanager", L"c3d_legendmanager", ACRX_CMD_TRANSPARENT}};
    // The second pass loads again after a full unload, so a registration that is left behind or
    // cannot be repeated shows up here.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(acrxLoadModule(L"legend", true)) << "pass " << pass;
        for (const Row& row : rows) {
            AcEdCommand* command = acedRegCmds->lookupCmd(row.local);
            // Has to be fatal, because the expectations below dereference command.
            ASSERT_NE(command, nullptr) << "pass " << pass;
            EXPECT_STREQ(command->groupName(), L"kelua_legend");
            EXPECT_STREQ(command->globalName(), row.global);
            EXPECT_EQ(command->commandFlags(), row.flags);
        }
        ASSERT_TRUE(acrxUnloadModule(L"legend"));
        for (const Row& row : rows)
            EXPECT_EQ(acedRegCmds->lookupCmd(row.local), nullptr) << "pass " << pass;
    }
}

}  // namespace
