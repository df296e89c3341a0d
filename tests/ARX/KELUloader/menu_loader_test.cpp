// The menu loader as the host loads it: the product's group is unloaded when
// it is loaded under its exact name, then the file is loaded again.

#include <string>

#include <gtest/gtest.h>

#include "acad/aced.h"
#include "acad/edcommand.h"
#include "acad/hostsession.h"
#include "acad/rxdlinkr.h"
#include "civil/aecc_menu_groups.h"
#include "civil/aecc_ids.h"
#include "civil/aecc_interfaces.h"
#include "civil_session.h"
#include "win/atlcom.h"
#include "win/combase.h"

namespace {

std::vector<std::wstring> GroupNames()
{
    std::vector<std::wstring> names;
    for (const auto& g : vantor::civil::loadedMenuGroups())
        names.push_back(g.name);
    return names;
}

class MenuLoader : public vantor::test::CivilSessionTest {
protected:
    void SetUp() override
    {
        CivilSessionTest::SetUp();
        vantor::civil::resetMenuGroups();
        vantor::host::setModulePath({VANTOR_MODULE_DIR});
        vantor::host::setSupportPath({VANTOR_TEST_DIR, VANTOR_SOURCE_DIR "/ARX/KELUloader"});
        vantor::host::clearTranscript();
    }
    void TearDown() override
    {
        vantor::host::unloadAllModules();
        vantor::civil::resetMenuGroups();
        CivilSessionTest::TearDown();
    }
};

TEST_F(MenuLoader, LoadAndCommandReloadTheGroup)
{
    ASSERT_TRUE(acrxLoadModule(L"KELUloader", false));
    // Nothing loaded before: only the loading line.
    EXPECT_EQ(vantor::host::transcript().find(L"Unloading"), std::wstring::npos);
    EXPECT_NE(vantor::host::transcript().find(L"\nLoading... C3D_Vantor.cui -> OK"), std::wstring::npos);
    EXPECT_EQ(GroupNames(), (std::vector<std::wstring>{L"ACAD", L"C3D_VANTOR"}));

    AcEdCommand* command = acedRegCmds->lookupCmd(L"VantorRibbon");
    ASSERT_NE(command, nullptr);
    EXPECT_STREQ(command->groupName(), L"KELUloader9");
    EXPECT_EQ(command->commandFlags(), ACRX_CMD_TRANSPARENT);
    for (int run = 0; run < 2; ++run) {
        vantor::host::clearTranscript();
        EXPECT_EQ(vantor::host::runCommand(L"VantorRibbon"), vantor::host::CommandOutcome::kDone);
        const std::wstring& out = vantor::host::transcript();
        const auto unloading = out.find(L"\nUnloading... C3D_VANTOR -> OK");
        const auto loading = out.find(L"\nLoading... C3D_Vantor.cui -> OK");
        ASSERT_NE(unloading, std::wstring::npos) << "run " << run;
        ASSERT_NE(loading, std::wstring::npos) << "run " << run;
        EXPECT_LT(unloading, loading);
        EXPECT_EQ(GroupNames(), (std::vector<std::wstring>{L"ACAD", L"C3D_VANTOR"}));
    }
    ASSERT_TRUE(acrxUnloadModule(L"KELUloader"));
    EXPECT_EQ(acedRegCmds->lookupCmd(L"VantorRibbon"), nullptr);
}

TEST_F(MenuLoader, GroupOfAnotherCaseStaysAndTheLoadFails)
{
    CComPtr<IAcadMenuGroups> groups;
    {
        CLSID clsid;
        CComPtr<IUnknown> running;
        ASSERT_TRUE(SUCCEEDED(CLSIDFromProgID(L"AutoCAD.Application.18", &clsid)));
        ASSERT_TRUE(SUCCEEDED(GetActiveObject(clsid, nullptr, &running)));
        CComPtr<IAcadApplication> acad;
        running->QueryInterface(vantor::civil::IID_IAcadApplication, reinterpret_cast<void**>(&acad));
        ASSERT_TRUE(acad);
        ASSERT_TRUE(SUCCEEDED(acad->get_MenuGroups(&groups)));
    }
    VARIANT partial;
    VariantInit(&partial);
    partial.vt = VT_BOOL;
    partial.boolVal = VARIANT_FALSE;
    CComPtr<IAcadMenuGroup> loaded;
    ASSERT_EQ(groups->Load(CComBSTR(L"" VANTOR_TEST_DIR "/lower_case_group.cui"), partial, &loaded), S_OK);
    vantor::host::clearTranscript();
    ASSERT_TRUE(acrxLoadModule(L"KELUloader", false));
    EXPECT_EQ(vantor::host::transcript().find(L"Unloading"), std::wstring::npos);
    EXPECT_NE(vantor::host::transcript().find(L"\nLoading... C3D_Vantor.cui -> NOK"), std::wstring::npos);
    EXPECT_EQ(GroupNames(), (std::vector<std::wstring>{L"ACAD", L"c3d_Vantor"}));
}

TEST_F(MenuLoader, MissingFileIsReportedAndThePlugInStillLoads)
{
    vantor::host::setSupportPath({VANTOR_TEST_DIR});
    ASSERT_TRUE(acrxLoadModule(L"KELUloader", false));
    EXPECT_EQ(vantor::host::transcript(), L"\nError... C3D_Vantor.cui missing.\n");
    EXPECT_EQ(GroupNames(), (std::vector<std::wstring>{L"ACAD"}));
}

}  // namespace
