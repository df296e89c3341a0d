// The plug-in as the host loads it: three commands in "KELUA" and the two
// reactor classes come with the load and go with the unload.

#include <gtest/gtest.h>

#include "acad/aced.h"
#include "acad/arxapp.h"
#include "acad/hostsession.h"
#include "acad/rxobject.h"
#include "civil_session.h"

namespace {

// These names serve three times in each pass: to look the command up, to compare its global name,
// and to prove it is gone after the unload.
const wchar_t* const kCommands[] = {L"C3D_TRACTRIX", L"C3D_TRACTRIXEDIT", L"C3D_TRACTRIXDELETE"};

class Frame : public vantor::test::CivilSessionTest {
protected:
    void SetUp() override
    {
        vantor::test::CivilSessionTest::SetUp();
        vantor::host::setModulePath({VANTOR_MODULE_DIR});
    }
    void TearDown() override
    {
        // A failed ASSERT leaves the test body at once, possibly with the plug-in still loaded, so
        // the unload is repeated here before the base fixture takes the session down.
        vantor::host::unloadAllModules();
        vantor::test::CivilSessionTest::TearDown();
    }
};

TEST_F(Frame, LoadRegistersCommandsAndClassesAndUnloadTakesThemAway)
{
    // The second pass shows that an unload leaves nothing behind that would stop the next load
    // from registering again.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(acrxLoadModule(L"Tractrix", true)) << "pass " << pass;
        for (const wchar_t* name : kCommands) {
            AcEdCommand* command = acedRegCmds->lookupCmd(name);
            ASSERT_NE(command, nullptr) << name;
            EXPECT_STREQ(command->groupName(), L"KELUA");
            EXPECT_STREQ(command->globalName(), name);
            EXPECT_EQ(command->commandFlags(), ACRX_CMD_TRANSPARENT | ACRX_CMD_USEPICKSET);
        }
        // After the load a class is looked up by its DXF name, after the unload by its class name,
        // so each row needs both.
        struct {
            const wchar_t* dxf;
            const wchar_t* name;
            const wchar_t* app;
        } classes[] = {{L"BRIX_TRACTRIX_NOTIFIER", L"KELUA_REACTOR_CLASS_NAME_TRACTRIX1", L"RotateMoveEraseReactor"},
                       {L"KELUAZAOKROZITEVREAKTOR", L"keluaZaokrozitevReaktor", L"persreac"}};
        for (const auto& c : classes) {
            AcRxClass* found = acrxFindClassByDxfName(c.dxf);
            ASSERT_NE(found, nullptr) << c.dxf;
            EXPECT_STREQ(found->name(), c.name);
            EXPECT_STREQ(found->appName(), c.app);
        }
        ASSERT_TRUE(acrxUnloadModule(L"Tractrix"));
        for (const wchar_t* name : kCommands)
            EXPECT_EQ(acedRegCmds->lookupCmd(name), nullptr) << name;
        for (const auto& c : classes)
            EXPECT_EQ(acrxClassDictionary->at(c.name), nullptr) << c.name;
    }
}

}  // namespace
