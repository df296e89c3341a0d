/*
 * Brings the civil layer up in the host process and takes it down again. Starting registers object
 * classes, views, commands, ProgIDs and COM class factories, and publishes a running application
 * object. Stopping withdraws what outside callers could still reach, using the cookies kept in one
 * shared state. Both calls do nothing when the layer is already in the state asked for, so they
 * need not be counted.
 */
#include "civil/civil_layer.h"

#include "automation_objects.h"
#include "civil_commands.h"
#include "corridor_automation.h"
#include "pipe_automation.h"
#include "point_views.h"
#include "points_commands.h"

#include "civil/civil_automation.h"
#include "civil/civil_drawing.h"
#include "civil/entity_display.h"
#include "civil/com_object.h"
#include "civil/pipe_catalog.h"

#include "acad/hostsession.h"
#include "win/combase.h"

#include <vector>

namespace vantor::civil {

namespace {

// What stopping needs to undo the COM registrations: a cookie for each class factory and one for
// the active object.
struct Registrations {
    bool running = false;
    std::vector<DWORD> factories;
    DWORD activeApplication = 0;
};

Registrations& state()
{
    static Registrations r;
    return r;
}

template <class Interface>
HRESULT registerFactory(REFCLSID clsid, Interface* (*create)())
{
    // create hands over an object with one reference and QueryInterface adds the caller's.
    // Releasing the first one leaves the caller as sole owner, or destroys the object when the
    // interface is not supported.
    IClassFactory* factory = vantor::win::MakeClassFactory([create](REFIID iid, void** object) {
        Interface* made = create();
        const HRESULT hr = made->QueryInterface(iid, object);
        made->Release();
        return hr;
    });
    DWORD cookie = 0;
    const HRESULT hr = CoRegisterClassObject(clsid, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
    // COM holds its own reference to a registered factory, so ours can go. Without a successful
    // registration this release lets the factory go.
    factory->Release();
    if (SUCCEEDED(hr))
        state().factories.push_back(cookie);
    return hr;
}

} // namespace

void startCivilLayer()
{
    if (state().running)
        return;
    // The object classes come first, as the views and commands that follow work on them.
    registerCivilClasses();
    detail::registerCivilViews();
    detail::registerPointViews();
    detail::registerSampleLineViews();
    detail::registerPolylineViews();
    detail::registerCivilCommands();
    detail::registerSuperElevationCommand();
    registerProfileAndFeatureLineViews();
    registerProfileCommands();
    detail::registerPointCommands();
    detail::registerSurfaceViews();
    detail::registerSurfaceCommands();
    detail::registerCorridorViews();
    detail::registerCorridorCommands();
    detail::registerPipeViews();
    registerOwnPipeCatalog();
    registerCivilDrawers();
    for (const wchar_t* progId : kAcadProgIds)
        vantor::win::RegisterProgID(progId, CLSID_AcadApplication);
    vantor::win::RegisterProgID(kLandApplicationProgId, CLSID_AeccLandApplication);
    vantor::win::RegisterProgID(kRoadwayApplicationProgId, CLSID_AeccRoadwayApplication);
    vantor::win::RegisterProgID(kPipeApplicationProgId, CLSID_AeccPipeApplication);
    registerFactory(CLSID_AcadApplication, &detail::newAcadApplication);
    registerFactory(CLSID_AeccLandApplication, &detail::newLandApplication);
    registerFactory(CLSID_AeccRoadwayApplication, &detail::newRoadwayApplication);
    registerFactory(CLSID_AeccPipeApplication, &detail::newPipeApplication);
    registerFactory(CLSID_AeccTinCreationData, &detail::newTinCreationData);
    registerFactory(CLSID_AeccTinVolumeCreationData, &detail::newTinVolumeCreationData);
    IAcadApplication* application = detail::newAcadApplication();
    // ACTIVEOBJECT_STRONG makes the table of running objects keep a reference, so the application
    // outlives the Release below, until stopCivilLayer revokes it.
    RegisterActiveObject(application, CLSID_AcadApplication, ACTIVEOBJECT_STRONG,
                         &state().activeApplication);
    application->Release();
    vantor::host::registerHostApplication(kLandUiModuleName);
    state().running = true;
}

void stopCivilLayer()
{
    if (!state().running)
        return;
    vantor::host::unregisterHostApplication(kLandUiModuleName);
    detail::unregisterCivilCommands();
    unregisterProfileCommands();
    RevokeActiveObject(state().activeApplication, nullptr);
    for (DWORD cookie : state().factories)
        CoRevokeClassObject(cookie);
    // Emptied so that a later start and stop does not revoke these cookies a second time.
    state().factories.clear();
    for (const wchar_t* progId : kAcadProgIds)
        vantor::win::UnregisterProgID(progId);
    vantor::win::UnregisterProgID(kLandApplicationProgId);
    vantor::win::UnregisterProgID(kRoadwayApplicationProgId);
    vantor::win::UnregisterProgID(kPipeApplicationProgId);
    // Views still held by callers keep working: they reach the drawing by id;
    // classes and view registrations stay for the process.
    state().running = false;
}

bool civilLayerRunning()
{
    return state().running;
}

long liveAutomationObjects()
{
    return liveObjectCount();
}

} // namespace vantor::civil
