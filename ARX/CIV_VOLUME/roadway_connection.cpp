/*
 * Keeps one COM connection to the roadway application in module-wide pointers. Connecting finds
 * the running AutoCAD, asks it for the roadway object and takes the active document from that;
 * releasing goes the opposite way. AutoCAD itself stays held between connections.
 */
#include "roadway_connection.h"

#include "civil/aecc_ids.h"
#include "volume_msg.h"
#include "win/atlcom.h"
#include "win/combase.h"
#include "win/ui.h"

namespace {

IAcadApplication* g_acad = nullptr;
IDispatch* g_roadwayObject = nullptr;
IAeccRoadwayApplication* g_roadway = nullptr;
IAeccDocument* g_activeDocument = nullptr;
IAeccDocument* g_document = nullptr;

// Nulling the slot makes a second release harmless.
template <class T>
void ReleaseSlot(T*& slot)
{
    if (slot)
        slot->Release();
    slot = nullptr;
}

// The module's exit gives back what the connection still holds.
struct HeldAtExit {
    ~HeldAtExit()
    {
        ReleaseRoadwayApplication();
        ReleaseSlot(g_acad);
    }
} g_heldAtExit;

}  // namespace

int ConnectRoadwayApplication()
{
    if (!g_acad) {
        CLSID clsid;
        CComPtr<IUnknown> running;
        // Attaches to a running AutoCAD only and never starts one.
        if (SUCCEEDED(CLSIDFromProgID(L"AutoCAD.Application.18", &clsid)) &&
            SUCCEEDED(GetActiveObject(clsid, nullptr, &running)) && running)
            running->QueryInterface(vantor::civil::IID_IAcadApplication,
                                    reinterpret_cast<void**>(&g_acad));
    }
    if (!g_acad) {
        AfxMessageBox(GetMsg(1), MB_OK | MB_ICONERROR);
        return 0;
    }
    g_acad->put_Visible(VARIANT_TRUE);
    // A connection still standing is given back first, so slots never leak.
    ReleaseRoadwayApplication();
    CComBSTR progId(vantor::civil::kRoadwayApplicationProgId);
    if (SUCCEEDED(g_acad->GetInterfaceObject(progId, &g_roadwayObject)) && g_roadwayObject) {
        g_roadwayObject->QueryInterface(vantor::civil::IID_IAeccRoadwayApplication,
                                        reinterpret_cast<void**>(&g_roadway));
        if (!g_roadway)
            ReleaseSlot(g_roadwayObject);
    }
    if (!g_roadway) {
        ReleaseSlot(g_roadwayObject);
        // AutoCAD is given up as well, so the next attempt looks it up afresh.
        ReleaseSlot(g_acad);
        AfxMessageBox(GetMsg(2), MB_OK | MB_ICONERROR);
        return 0;
    }
    // The result is 1 even without an active document, so callers must test RoadwayDocument for
    // null.
    g_roadway->get_ActiveDocument(&g_activeDocument);
    if (g_activeDocument)
        g_activeDocument->QueryInterface(vantor::civil::IID_IAeccDocument,
                                         reinterpret_cast<void**>(&g_document));
    return 1;
}

int ReleaseRoadwayApplication()
{
    if (!g_document) {
        // A document that refused its interface leaves the rest to give back.
        ReleaseSlot(g_activeDocument);
        ReleaseSlot(g_roadway);
        ReleaseSlot(g_roadwayObject);
        return 0;
    }
    ReleaseSlot(g_document);
    ReleaseSlot(g_activeDocument);
    ReleaseSlot(g_roadway);
    ReleaseSlot(g_roadwayObject);
    return 1;
}

// The pointer is borrowed, without an AddRef: it ends with ReleaseRoadwayApplication, which a new
// connect also runs.
IAeccDocument* RoadwayDocument()
{
    return g_document;
}
