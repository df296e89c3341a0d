/*
 * Keeps one shared, use-counted connection to the running host and its land application.
 * kelua_c3d_getAeccObject opens the chain from host to database on the first use and only counts
 * later ones; kelua_c3d_releaseAeccObject undoes one use and releases the interfaces with the
 * last. All functions work on the single Connection returned by state(). Each successful get
 * therefore needs one matching release.
 */
#include "connection.h"

#include "civ_lib.h"

#include "acad/acedads.h"
#include "acad/resbuf.h"
#include "civil/aecc_ids.h"
#include "win/atlcom.h"
#include "win/combase.h"

#include <cwctype>
#include <string>

namespace civlib {

namespace {

// ProgID of the running host whose land application the library talks to.
constexpr const wchar_t* kHostProgId = L"AutoCAD.Application.18";

// While useCount is above 0 the interfaces are held; at 0 they are all null, which open relies on
// because it overwrites them without releasing. The raw and the queried pointer of the document,
// and likewise of the database, each own a reference, so both must be released.
struct Connection {
    int useCount = 0;
    int landUiLoaded = 0;
    IAcadApplication* acad = nullptr;
    IDispatch* land = nullptr;
    IAeccApplication* application = nullptr;
    IAeccDocument* activeDocument = nullptr;  // as the application returned it
    IAeccDocument* document = nullptr;
    IAeccDatabase* rawDatabase = nullptr;  // as the document returned it
    IAeccDatabase* database = nullptr;
};

Connection& state()
{
    static Connection c;
    return c;
}

// Nulling the pointer makes a repeated release harmless and lets releaseAll run on a half-opened
// connection.
template <class T>
void releaseInto(T*& p)
{
    if (p)
        p->Release();
    p = nullptr;
}

// Every interface in the order of the release: database first, host last.
void releaseAll(Connection& c)
{
    releaseInto(c.database);
    releaseInto(c.rawDatabase);
    releaseInto(c.document);
    releaseInto(c.activeDocument);
    releaseInto(c.application);
    releaseInto(c.land);
    releaseInto(c.acad);
}

// Drops the pointers without calling Release, so it is only for references that are deliberately
// left outstanding.
void forgetAll(Connection& c)
{
    c.acad = nullptr;
    c.land = nullptr;
    c.application = nullptr;
    c.activeDocument = nullptr;
    c.document = nullptr;
    c.rawDatabase = nullptr;
    c.database = nullptr;
}

// Accepts either a class id written in braces or a ProgID, told apart by the first character.
HRESULT classIdOf(const wchar_t* progId, CLSID* clsid)
{
    if (progId[0] == L'{')
        return CLSIDFromString(progId, clsid);
    return CLSIDFromProgID(progId, clsid);
}

// Clears out before asking, so after a failure releaseAll finds null there and not a stale
// pointer. A null source simply gives false.
template <class T>
bool query(IUnknown* from, REFIID iid, T** out)
{
    *out = nullptr;
    return from && SUCCEEDED(from->QueryInterface(iid, reinterpret_cast<void**>(out))) && *out;
}

// Opens every interface of the connection; on failure nothing stays held.
bool open(Connection& c)
{
    // The loop body runs once; each break leads to the single cleanup below, which releases
    // whatever was obtained so far.
    bool ok = false;
    do {
        CLSID clsid;
        if (FAILED(classIdOf(kHostProgId, &clsid)))
            break;
        CComPtr<IUnknown> running;
        // Attaches to an instance that is already running and registered; it does not start one,
        // so without a running host the open fails.
        if (FAILED(GetActiveObject(clsid, nullptr, &running)) || !running)
            break;
        if (!query(running, vantor::civil::IID_IAcadApplication, &c.acad))
            break;
        if (FAILED(c.acad->put_Visible(VARIANT_TRUE)))
            break;
        CComBSTR landProgId(vantor::civil::kLandApplicationProgId);
        if (FAILED(c.acad->GetInterfaceObject(landProgId, &c.land)) || !c.land)
            break;
        if (!query(c.land, vantor::civil::IID_IAeccApplication, &c.application))
            break;
        if (FAILED(c.application->get_ActiveDocument(&c.activeDocument)) || !c.activeDocument)
            break;
        if (!query(c.activeDocument, vantor::civil::IID_IAeccDocument, &c.document))
            break;
        if (FAILED(c.document->get_Database(&c.rawDatabase)) || !c.rawDatabase)
            break;
        if (!query(c.rawDatabase, vantor::civil::IID_IAeccDatabase, &c.database))
            break;
        // Only proves that the database answers.
        CComPtr<IAeccSites> sites;
        if (FAILED(c.database->get_Sites(&sites)) || !sites)
            break;
        ok = true;
    } while (false);
    if (!ok)
        releaseAll(c);
    return ok;
}

}  // namespace

// Names are lowered and then compared whole, so case does not matter but a name with a path or
// other extra text would not match. The flag is cleared first, so it reflects this call and not an
// earlier one.
int IsLandUiModuleLoaded()
{
    static const std::wstring kModules[] = {L"aeccuiland20.arx", L"aeccuiland30.arx",
                                            L"aeccuiland40.arx", L"aeccuiland.arx"};
    Connection& c = state();
    c.landUiLoaded = 0;
    resbuf* loaded = acedArxLoaded();
    for (resbuf* rb = loaded; rb; rb = rb->rbnext) {
        if (rb->restype != RTSTR || !rb->resval.rstring)
            continue;
        std::wstring name = rb->resval.rstring;
        for (wchar_t& ch : name)
            ch = static_cast<wchar_t>(std::towlower(ch));
        for (const std::wstring& module : kModules)
            if (name == module)
                c.landUiLoaded = 1;
    }
    // The list belongs to this function and is freed here; the names compared above were copies.
    acutRelRb(loaded);
    return c.landUiLoaded;
}

void ResetConnectionOnLoad()
{
    state().useCount = 0;
    state().landUiLoaded = 0;
}

void CloseConnectionOnUnload()
{
    // Must come before forgetAll: with exactly one use left it releases the interfaces, which it
    // could no longer do once the pointers were cleared.
    kelua_c3d_releaseAeccObject();
    Connection& c = state();
    // With more than one use outstanding the interfaces are not released here:
    // a caller that still holds a use may be working with them.
    forgetAll(c);
    c.useCount = 0;
    c.landUiLoaded = 0;
}

}  // namespace civlib

using civlib::state;

// Lends the current pointers without adding a reference or a use, so they are good only while some
// use is held. An output whose interface is not held stays untouched, and 1 means that at least
// one of the two is held.
extern "C" int kelua_c3d_aeccObject(IAeccDocument** document, IAeccDatabase** database)
{
    const auto& c = state();
    int result = 0;
    if (c.document) {
        if (document)
            *document = c.document;
        result = 1;
    }
    if (c.database) {
        if (database)
            *database = c.database;
        result = 1;
    }
    return result;
}

// The module check runs on each call, even when the connection is open, and a failed check takes
// no use. Two calls followed by two releases move the count 0, 1, 2, 1, 0: only the first call
// opens and only the last release lets go. The pointers are borrowed, so callers give back the use
// and do not Release them.
extern "C" int kelua_c3d_getAeccObject(IAeccDocument** document, IAeccDatabase** database)
{
    if (!civlib::IsLandUiModuleLoaded())
        return 0;
    auto& c = state();
    if (c.useCount > 0) {
        const int result = kelua_c3d_aeccObject(document, database);
        if (result == 1)
            ++c.useCount;
        return result;
    }
    if (!civlib::open(c))
        return 0;
    if (document)
        *document = c.document;
    if (database)
        *database = c.database;
    c.useCount = 1;
    return 1;
}

extern "C" int kelua_c3d_releaseAeccObject()
{
    auto& c = state();
    if (c.useCount <= 0)
        return 0;
    // Tested before the decrement, so the interfaces go exactly when the last use ends.
    if (c.useCount == 1)
        civlib::releaseAll(c);
    --c.useCount;
    return 1;
}
