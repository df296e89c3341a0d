// The host's menu groups as the menu loader drives them: unload the
// product's group by name, load its partial menu file again.
#include "civil_session.h"
#include "test_output.h"

#include "civil/aecc_interfaces.h"
#include "civil/aecc_menu_groups.h"
#include "civil/civil_automation.h"

#include "win/atlcom.h"
#include "win/com.h"

#include <fstream>

namespace {

VARIANT integer(long i)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = i;
    return v;
}

VARIANT flag(bool b)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BOOL;
    v.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

// Each test gets a fresh one-line menu file and the groups collection of the running application.
// The smart pointer groups is the one COM reference that outlives a test body, so it needs
// dropping explicitly.
class MenuGroups : public vantor::test::CivilSessionTest {
protected:
    void SetUp() override
    {
        // Has to come first: GetActiveObject only finds an application already registered as
        // running.
        CivilSessionTest::SetUp();
        CComPtr<IUnknown> running;
        ASSERT_EQ(GetActiveObject(vantor::civil::CLSID_AcadApplication, nullptr, &running), S_OK);
        CComPtr<IAcadApplication> app;
        ASSERT_EQ(running.QueryInterface(&app), S_OK);
        ASSERT_EQ(app->get_MenuGroups(&groups), S_OK);
        // The temporary stream is closed at the end of this statement, so the file is complete on
        // disk before a test loads it.
        std::ofstream(file) << "<menu/>\n";
    }
    // Without this the member would keep its reference until the fixture is destroyed, which is
    // after TearDown.
    void releaseHeldObjects() override { groups.Release(); }
    void TearDown() override
    {
        CivilSessionTest::TearDown();
        // One test ends with two groups loaded while the other counts on one, so the groups are
        // reset between them.
        vantor::civil::resetMenuGroups();
    }
    long count()
    {
        // Starting at -1 keeps a failed get_Count from passing for an empty collection.
        long n = -1;
        EXPECT_EQ(groups->get_Count(&n), S_OK);
        return n;
    }
    std::wstring nameAt(long i)
    {
        CComPtr<IAcadMenuGroup> group;
        // An index without a group gives a marker text, so the comparison fails instead of a null
        // pointer being used.
        if (FAILED(groups->Item(integer(i), &group)))
            return L"<none>";
        CComBSTR name;
        group->get_Name(&name);
        return name.m_str;
    }
    CComPtr<IAcadMenuGroups> groups;
    const std::string file = vantor::test::outputPath("C3D_Vantor.cui");
};

TEST_F(MenuGroups, PartialMenuIsLoadedUnloadedAndLoadedAgain)
{
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(nameAt(0), L"ACAD");
    const CComBSTR path(std::wstring(file.begin(), file.end()).c_str());
    CComPtr<IAcadMenuGroup> loaded;
    ASSERT_EQ(groups->Load(path, flag(false), &loaded), S_OK);
    ASSERT_EQ(count(), 2);
    // The file holds only an empty menu element, so the expected name is the file's stem in upper
    // case.
    EXPECT_EQ(nameAt(1), L"C3D_VANTOR");
    // The same group twice is refused.
    CComPtr<IAcadMenuGroup> again;
    EXPECT_EQ(groups->Load(path, flag(false), &again), E_FAIL);

    ASSERT_EQ(loaded->Unload(), S_OK);
    EXPECT_EQ(count(), 1);
    // A view of an unloaded group answers no more.
    CComBSTR name;
    EXPECT_EQ(loaded->get_Name(&name), E_FAIL);
    EXPECT_EQ(loaded->Unload(), E_FAIL);
    CComPtr<IAcadMenuGroup> reloaded;
    EXPECT_EQ(groups->Load(path, flag(false), &reloaded), S_OK);
    EXPECT_EQ(count(), 2);
}

TEST_F(MenuGroups, RefusedRequests)
{
    CComPtr<IAcadMenuGroup> main;
    ASSERT_EQ(groups->Item(integer(0), &main), S_OK);
    EXPECT_EQ(main->Unload(), E_FAIL);
    CComPtr<IAcadMenuGroup> none;
    // Indexes start at 0: with one group loaded, 1 is the first index past the end.
    EXPECT_EQ(groups->Item(integer(1), &none), E_INVALIDARG);
    const std::string missing = vantor::test::outputPath("missing.cui");
    EXPECT_EQ(groups->Load(CComBSTR(std::wstring(missing.begin(), missing.end()).c_str()), flag(false), &none), E_FAIL);
    EXPECT_EQ(groups->Load(CComBSTR(std::wstring(file.begin(), file.end()).c_str()), flag(true), &none), E_NOTIMPL);
    // None of the refused calls may have added or removed a group.
    EXPECT_EQ(count(), 1);
}

} // namespace
