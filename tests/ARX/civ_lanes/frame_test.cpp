// The plug-in as the host loads it: its commands and notifier classes come
// with the load and go with the unload, and a second load works.

#include <dlfcn.h>

#include <gtest/gtest.h>

#include "acad/aced.h"
#include "acad/arxapp.h"
#include "acad/hostsession.h"
#include "acad/rxobject.h"
#include "civil_session.h"

namespace {

const wchar_t* const kCommands[] = {L"C3D_CHECKSTANDARD", L"CIV_LANES", L"C3D_COUNTRY", L"C3D_VANTORVER",
                                    L"CIV_LANESTEST"};
const wchar_t* const kClasses[] = {L"KELUA_REACTOR_CLASS_NAME_LANES1", L"C3D_LaneHatchReactor"};

class Frame : public vantor::test::CivilSessionTest {
protected:
    void SetUp() override
    {
        vantor::test::CivilSessionTest::SetUp();
        // The path is set after the base set-up, so that the new session knows where to find the
        // module by its bare name.
        vantor::host::setModulePath({VANTOR_MODULE_DIR});
    }
    void TearDown() override
    {
        // Modules are unloaded while the session still exists, since their unload code takes
        // commands and classes out of it.
        vantor::host::unloadAllModules();
        vantor::test::CivilSessionTest::TearDown();
    }
    static bool ClassRegistered(const wchar_t* name) { return acrxClassDictionary->at(name) != nullptr; }
};

TEST_F(Frame, LoadRegistersCommandsAndClassesAndUnloadTakesThemAway)
{
    // The second pass fails if the first unload left a command or class behind that gets in the
    // way of registering it again.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(acrxLoadModule(L"civ_lanes", true)) << "pass " << pass;
        for (const wchar_t* name : kCommands) {
            AcEdCommand* command = acedRegCmds->lookupCmd(name);
            // Fatal, because the next lines read through the pointer.
            ASSERT_NE(command, nullptr) << "pass " << pass;
            EXPECT_STREQ(command->groupName(), L"C3D_");
            EXPECT_STREQ(command->localName(), name);
            // Compares the whole flag word, so an additional flag fails as well as a missing one.
            EXPECT_EQ(command->commandFlags(), ACRX_CMD_TRANSPARENT | ACRX_CMD_USEPICKSET);
        }
        for (const wchar_t* name : kClasses)
            EXPECT_TRUE(ClassRegistered(name)) << name;
        EXPECT_STREQ(acrxFindClassByDxfName(L"C3D_HALIGNMENT_NOTIFIER")->appName(), L"RotateMoveEraseReactor");

        ASSERT_TRUE(acrxUnloadModule(L"civ_lanes"));
        for (const wchar_t* name : kCommands)
            EXPECT_EQ(acedRegCmds->lookupCmd(name), nullptr) << name;
        for (const wchar_t* name : kClasses)
            EXPECT_FALSE(ClassRegistered(name)) << name;
    }
}

TEST_F(Frame, ExportsAreReachableByTheirPlainNames)
{
    ASSERT_TRUE(acrxLoadModule(L"civ_lanes", true));
    // With RTLD_NOLOAD the call succeeds only if the library is already in the process, so it
    // finds the copy the host loaded and never brings in a second one. It still adds a reference,
    // which dlclose gives back at the end.
    void* module = dlopen(VANTOR_MODULE_DIR "/civ_lanes.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(module, nullptr);
    // Looking up the undecorated name works only for functions exported with C linkage. The cast
    // is unchecked, so the signature written here must match the export.
    auto enable = reinterpret_cast<int (*)(int)>(dlsym(module, "enableLanesReactor"));
    auto width = reinterpret_cast<double (*)(void*, double, int)>(dlsym(module, "getLaneWidth"));
    ASSERT_NE(enable, nullptr);
    ASSERT_NE(width, nullptr);
    EXPECT_NE(dlsym(module, "addLanesReactor"), nullptr);
    EXPECT_NE(dlsym(module, "getLanes"), nullptr);
    // The return value is the resulting state: a positive argument such as 5 switches on and gives
    // 1, while zero and negative arguments give 0.
    EXPECT_EQ(enable(5), 1);
    EXPECT_EQ(enable(0), 0);
    EXPECT_EQ(enable(-1), 0);
    // A null alignment gives width 0 instead of being dereferenced.
    EXPECT_EQ(width(nullptr, 12.5, 2), 0.0);
    dlclose(module);
}

TEST_F(Frame, UnloadGivesBackNoUseItDidNotTake)
{
    ASSERT_TRUE(acrxLoadModule(L"civ_lanes", true));
    // A use another caller holds must survive the plug-in's unload.
    void* lib = dlopen(VANTOR_BINARY_DIR "/lib/libCIV_LIB.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(lib, nullptr);
    auto take = reinterpret_cast<int (*)(void*, void*)>(dlsym(lib, "kelua_c3d_getAeccObject"));
    auto give = reinterpret_cast<int (*)()>(dlsym(lib, "kelua_c3d_releaseAeccObject"));
    // The test takes one use itself, and the result 1 is the precondition for the counts below.
    ASSERT_EQ(take(nullptr, nullptr), 1);
    ASSERT_TRUE(acrxUnloadModule(L"civ_lanes"));
    // The use taken above must still be there after the unload, so the first release gives 1 and
    // the second finds nothing left and gives 0. Had the unload released a use it never took, the
    // first release would already give 0.
    EXPECT_EQ(give(), 1);
    EXPECT_EQ(give(), 0);
    dlclose(lib);
}

}  // namespace
