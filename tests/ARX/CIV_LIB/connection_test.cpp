/*
 * Tests how the library counts the uses of its connection to the civil application. Each
 * successful getAeccObject adds a use and each releaseAeccObject takes one off, the last one
 * letting the interfaces go, while aeccObject only looks at what is held. Comparing the number of
 * live automation objects with a value noted before connecting shows whether the interfaces really
 * went. Other tests take away the land module, stop the civil layer or unload the library, and
 * then check what is left of the count.
 */
#include "civil_fixture.h"

#include "civil/aecc_ids.h"
#include "win/atlcom.h"
#include "win/combase.h"

#include "acad/rxdlinkr.h"

#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Objects allocated while this lives are not reported as leaks: the unload
// drops a connection's interfaces unreleased on purpose.
struct DesignedLeak {
#if defined(__SANITIZE_ADDRESS__)
    // Leak tracking is off from construction to destruction, so the scope of the object decides
    // which allocations are exempt. Without the address sanitizer the struct is empty and its
    // users compile unchanged.
    DesignedLeak() { __lsan_disable(); }
    ~DesignedLeak() { __lsan_enable(); }
#endif
};

using Connection = CivilSession;

// loadModule is given this full path and unloadModule the bare file name below. The empty wide
// literal before the macro makes the joined literal wide.
const std::wstring kLibraryPath = std::wstring(L"" VANTOR_BINARY_DIR) + L"/lib/libCIV_LIB.so";
const wchar_t* const kLibraryName = L"libCIV_LIB.so";

bool hostWindowVisible()
{
    // Asks the registered running instance, so the answer does not depend on the interfaces that
    // the library holds.
    CLSID clsid;
    CLSIDFromProgID(L"AutoCAD.Application.18", &clsid);
    CComPtr<IUnknown> running;
    GetActiveObject(clsid, nullptr, &running);
    CComQIPtr<IAcadApplication> acad(running);
    VARIANT_BOOL visible = VARIANT_FALSE;
    acad->get_Visible(&visible);
    return visible != VARIANT_FALSE;
}

TEST_F(Connection, TakesAndReleasesAreCounted)
{
    // Noted before the first take; after the last release the number has to be back at exactly
    // this value.
    const long closed = vantor::civil::liveAutomationObjects();
    // Raw pointers on loan: the test never releases them, and the library's count alone decides
    // how long they live.
    IAeccDocument* document = nullptr;
    IAeccDatabase* database = nullptr;
    ASSERT_EQ(kelua_c3d_getAeccObject(&document, &database), 1);
    EXPECT_NE(document, nullptr);
    EXPECT_NE(database, nullptr);
    EXPECT_TRUE(hostWindowVisible());
    EXPECT_EQ(kelua_c3d_getAeccObject(nullptr, nullptr), 1);  // availability test counts a use
    EXPECT_EQ(kelua_c3d_releaseAeccObject(), 1);
    EXPECT_GT(vantor::civil::liveAutomationObjects(), closed) << "first release closed the connection";
    EXPECT_EQ(kelua_c3d_releaseAeccObject(), 1);
    EXPECT_EQ(vantor::civil::liveAutomationObjects(), closed) << "last release kept interfaces";
    EXPECT_EQ(kelua_c3d_releaseAeccObject(), 0);
    // A made-up non-null value shows that a failed look leaves the caller's pointer alone. It is
    // only compared, never dereferenced.
    IAeccDocument* untouched = reinterpret_cast<IAeccDocument*>(0x1);
    EXPECT_EQ(kelua_c3d_aeccObject(&untouched, nullptr), 0);
    EXPECT_EQ(untouched, reinterpret_cast<IAeccDocument*>(0x1));
}

TEST_F(Connection, SecondTakerGetsTheHeldDocumentEvenAfterAnotherDrawingBecameActive)
{
    IAeccDocument* first = nullptr;
    IAeccDatabase* firstDb = nullptr;
    ASSERT_EQ(kelua_c3d_getAeccObject(&first, &firstDb), 1);
    vantor::host::newDrawing();
    IAeccDocument* second = nullptr;
    IAeccDatabase* secondDb = nullptr;
    ASSERT_EQ(kelua_c3d_getAeccObject(&second, &secondDb), 1);
    EXPECT_EQ(second, first);
    EXPECT_EQ(secondDb, firstDb);
    IAeccDocument* peeked = nullptr;
    EXPECT_EQ(kelua_c3d_aeccObject(&peeked, nullptr), 1);
    EXPECT_EQ(peeked, first);
    // Two takes need two releases. The look through aeccObject in between added no use, so the
    // third release finds nothing.
    EXPECT_EQ(kelua_c3d_releaseAeccObject(), 1);
    EXPECT_EQ(kelua_c3d_releaseAeccObject(), 1);
    EXPECT_EQ(kelua_c3d_releaseAeccObject(), 0);
}

TEST_F(Connection, RefusedWhileTheLandModuleIsMissing)
{
    ASSERT_EQ(kelua_c3d_getAeccObject(nullptr, nullptr), 1);
    // The module goes while a use is already held, so the refusal is tested against an open
    // connection. It is registered again at the end of the test.
    vantor::host::unregisterHostApplication(vantor::civil::kLandUiModuleName);
    IAeccDocument* document = nullptr;
    EXPECT_EQ(kelua_c3d_getAeccObject(&document, nullptr), 0);
    EXPECT_EQ(document, nullptr);
    // The count stayed at one: one release closes, the next finds nothing.
    EXPECT_EQ(kelua_c3d_releaseAeccObject(), 1);
    EXPECT_EQ(kelua_c3d_releaseAeccObject(), 0);
    vantor::host::registerHostApplication(vantor::civil::kLandUiModuleName);
}

TEST_F(Connection, FailsWithoutARunningHostAndHoldsNothing)
{
    vantor::civil::stopCivilLayer();
    // The land module listed but no host application registered.
    vantor::host::registerHostApplication(vantor::civil::kLandUiModuleName);
    EXPECT_EQ(kelua_c3d_getAeccObject(nullptr, nullptr), 0);
    EXPECT_EQ(kelua_c3d_releaseAeccObject(), 0);
    vantor::host::unregisterHostApplication(vantor::civil::kLandUiModuleName);
    vantor::civil::startCivilLayer();
}

TEST_F(Connection, UnloadGivesBackOneUse)
{
    ASSERT_TRUE(acrxDynamicLinker->loadModule(kLibraryPath.c_str(), false));
    const long closed = vantor::civil::liveAutomationObjects();
    ASSERT_EQ(kelua_c3d_getAeccObject(nullptr, nullptr), 1);
    // Just one use is outstanding, so the unload itself closes the connection and the release
    // after it finds nothing to give back.
    ASSERT_TRUE(acrxDynamicLinker->unloadModule(kLibraryName));
    EXPECT_EQ(vantor::civil::liveAutomationObjects(), closed);
    EXPECT_EQ(kelua_c3d_releaseAeccObject(), 0);

    // With two uses outstanding the count is forced to zero as well.
    ASSERT_TRUE(acrxDynamicLinker->loadModule(kLibraryPath.c_str(), false));
    {
        // The running host object too: the dropped connection holds it.
        [[maybe_unused]] DesignedLeak dropped;
        // Restarting the layer makes a new host object while leak tracking is off, and the first
        // take follows in the same scope. The second take comes after it, since it only adds a use
        // to the connection already open.
        vantor::civil::stopCivilLayer();
        vantor::civil::startCivilLayer();
        ASSERT_EQ(kelua_c3d_getAeccObject(nullptr, nullptr), 1);
    }
    ASSERT_EQ(kelua_c3d_getAeccObject(nullptr, nullptr), 1);
    ASSERT_TRUE(acrxDynamicLinker->unloadModule(kLibraryName));
    EXPECT_EQ(kelua_c3d_releaseAeccObject(), 0);
    EXPECT_EQ(kelua_c3d_aeccObject(nullptr, nullptr), 0);
    // The interfaces of that connection were dropped unreleased by design.
    live_ = vantor::civil::liveAutomationObjects();
}

}  // namespace
