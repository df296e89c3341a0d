/*
 * Attaches to the running AutoCAD through COM and keeps its roadway application and active
 * document in two module-wide pointers. ConnectRoadwayApplication has to succeed before
 * RoadwayDocument is of use, and ReleaseRoadwayApplication ends that use. The design speed
 * functions stand apart: they work on the alignment passed in and touch neither pointer.
 */
#include "roadway_application.h"

#include <cmath>

#include "civil/aecc_ids.h"
#include "lanes_msg.h"
#include "win/atlcom.h"
#include "win/combase.h"
#include "win/ui.h"

namespace {

// Plain pointers, each holding the reference that QueryInterface added when it was set;
// ReleaseRoadwayApplication gives them back.
IAeccRoadwayApplication* g_application = nullptr;
IAeccDocument* g_document = nullptr;

// Released when the module's static objects go, after the unload.
struct RoadwayReferences {
    ~RoadwayReferences() { ReleaseRoadwayApplication(); }
} g_references;

// The suffix tells the user which step failed: (3) finding the running program, (2) its
// application interface, (1) the roadway application.
void ConnectionFailure(const wchar_t* suffix)
{
    AfxMessageBox(GetMsg('D', 5001) + suffix, MB_OK | MB_ICONERROR);
}

VARIANT IndexVariant(long index)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = index;
    return v;
}

}  // namespace

// Returns 1 once the roadway application is there. The active document is fetched afterwards and
// its failure is not reported, so callers must expect RoadwayDocument to give null even then.
int ConnectRoadwayApplication()
{
    CLSID clsid;
    CComPtr<IUnknown> running;
    const HRESULT hr = CLSIDFromProgID(L"AutoCAD.Application.18", &clsid);
    // GetActiveObject finds an instance that is already registered as running; it does not start
    // one.
    if (FAILED(hr) || FAILED(GetActiveObject(clsid, nullptr, &running))) {
        ConnectionFailure(L" (3)");
        return 0;
    }
    CComPtr<IAcadApplication> acad;
    if (!running || FAILED(running->QueryInterface(vantor::civil::IID_IAcadApplication,
                                                   reinterpret_cast<void**>(&acad))) || !acad) {
        ConnectionFailure(L" (2)");
        return 0;
    }
    acad->put_Visible(VARIANT_TRUE);
    CComPtr<IDispatch> object;
    CComBSTR progId(vantor::civil::kRoadwayApplicationProgId);
    if (SUCCEEDED(acad->GetInterfaceObject(progId, &object)) && object) {
        IAeccRoadwayApplication* application = nullptr;
        if (SUCCEEDED(object->QueryInterface(vantor::civil::IID_IAeccRoadwayApplication,
                                             reinterpret_cast<void**>(&application))))
            g_application = application;
    }
    if (g_application == nullptr) {
        ConnectionFailure(L" (1)");
        return 0;
    }
    CComPtr<IAeccDocument> active;
    if (SUCCEEDED(g_application->get_ActiveDocument(&active)) && active) {
        IAeccDocument* document = nullptr;
        // The query adds a reference of its own, so the document outlasts the smart pointer
        // active.
        if (SUCCEEDED(active->QueryInterface(vantor::civil::IID_IAeccDocument,
                                             reinterpret_cast<void**>(&document))))
            g_document = document;
    }
    return 1;
}

// Returns 1 when a document was held and 0 otherwise. Clearing the pointers lets the static
// destructor call this again after an explicit release.
int ReleaseRoadwayApplication()
{
    if (g_document == nullptr)
        return 0;
    g_document->Release();
    g_document = nullptr;
    if (g_application != nullptr)
        g_application->Release();
    g_application = nullptr;
    return 1;
}

// The pointer is lent without an added reference: callers must not release it or use it after
// ReleaseRoadwayApplication.
IAeccDocument* RoadwayDocument() { return g_document; }

void ForgetRoadwayDocument() { g_document = nullptr; }

// Reads the first entry alone, even if more follow along the alignment. The result is -1 without
// an alignment or when there is no entry.
double GetAlignmentDesignSpeed(IAeccAlignment* alignment)
{
    double speed = -1.0;
    CComPtr<IAeccDesignSpeeds> speeds;
    if (alignment == nullptr || FAILED(alignment->get_DesignSpeeds(&speeds)) || !speeds)
        return speed;
    long count = 0;
    speeds->get_Count(&count);
    if (count >= 1) {
        CComPtr<IAeccDesignSpeed> first;
        if (SUCCEEDED(speeds->Item(IndexVariant(0), &first)) && first)
            first->get_Value(&speed);
    }
    return speed;
}

// Sets the speed at the alignment's start. An empty list gets a new entry, and a single entry at
// the start is replaced. A single entry elsewhere, or two or more, are left as they are, so speeds
// that vary along the alignment survive.
void SetAlignmentDesignSpeed(IAeccAlignment* alignment, double speed)
{
    double start = 0.0;
    CComPtr<IAeccDesignSpeeds> speeds;
    if (alignment == nullptr || FAILED(alignment->get_StartingStation(&start)) ||
        FAILED(alignment->get_DesignSpeeds(&speeds)) || !speeds)
        return;
    long count = 0;
    speeds->get_Count(&count);
    if (count == 0) {
        CComPtr<IAeccDesignSpeed> added;
        if (SUCCEEDED(speeds->Add(start, &added)) && added)
            added->put_Value(speed);
    } else if (count == 1) {
        CComPtr<IAeccDesignSpeed> single;
        double station = 0.0;
        // The tolerance lets a rounded station count as the start: with the start at 100, an entry
        // at 100.0004 is replaced and one at 100.5 is kept.
        if (SUCCEEDED(speeds->Item(IndexVariant(0), &single)) && single &&
            SUCCEEDED(single->get_Station(&station)) && std::fabs(station - start) < 0.001) {
            CComPtr<IAeccDesignSpeed> added;
            // The new entry is added before the old one is removed, so a failure here leaves the
            // old speed in place.
            if (FAILED(speeds->Add(start, &added)) || !added)
                return;
            added->put_Value(speed);
            // Entries are kept in station order: an old one a hair after the
            // start now follows the new one.
            speeds->Remove(IndexVariant(station > start ? 1 : 0));
        }
    }
}
