#include "civil_connection.h"

#include "civil/aecc_ids.h"
#include "message_table.h"
#include "win/atlcom.h"
#include "win/combase.h"
#include "win/ui.h"

namespace civreb66 {

namespace {

constexpr const wchar_t* kHostProgId = L"AutoCAD.Application.18";

struct CivilComSession {
    IAcadApplication* acadApplication = nullptr;
    IDispatch* civilApplicationObject = nullptr;
    IAeccApplication* civilApplication = nullptr;
    IAeccDocument* activeDocumentObject = nullptr;
    IAeccDocument* civilDocument = nullptr;
    IAeccDatabase* databaseObject = nullptr;
    IAeccDatabase* civilDatabase = nullptr;
};

CivilComSession g_session;

template <class T>
void ReleaseInto(T*& p)
{
    if (p)
        p->Release();
    p = nullptr;
}

template <class T>
bool Query(IUnknown* from, REFIID iid, T** out)
{
    *out = nullptr;
    return from && SUCCEEDED(from->QueryInterface(iid, reinterpret_cast<void**>(out))) && *out;
}

void ReleaseAll()
{
    CivilComSession& s = g_session;
    ReleaseInto(s.civilDatabase);
    ReleaseInto(s.databaseObject);
    ReleaseInto(s.civilDocument);
    ReleaseInto(s.activeDocumentObject);
    ReleaseInto(s.civilApplication);
    ReleaseInto(s.civilApplicationObject);
    ReleaseInto(s.acadApplication);
}

int Fail(int message)
{
    AfxMessageBox(GetMessageText(message), MB_OK | MB_ICONERROR);
    return 0;
}

}  // namespace

int ConnectCivil()
{
    CivilComSession& s = g_session;
    ReleaseAll();
    CLSID clsid{};
    CComPtr<IUnknown> running;
    if (FAILED(CLSIDFromProgID(kHostProgId, &clsid)) ||
        FAILED(GetActiveObject(clsid, nullptr, &running)) ||
        !Query(running, vantor::civil::IID_IAcadApplication, &s.acadApplication))
        return Fail(1);
    s.acadApplication->put_Visible(VARIANT_TRUE);

    CComBSTR land(vantor::civil::kLandApplicationProgId);
    if (FAILED(s.acadApplication->GetInterfaceObject(land, &s.civilApplicationObject)) ||
        !Query(s.civilApplicationObject, vantor::civil::IID_IAeccApplication,
               &s.civilApplication)) {
        ReleaseAll();
        return Fail(2);
    }
    if (SUCCEEDED(s.civilApplication->get_ActiveDocument(&s.activeDocumentObject)) &&
        Query(s.activeDocumentObject, vantor::civil::IID_IAeccDocument, &s.civilDocument) &&
        SUCCEEDED(s.civilDocument->get_Database(&s.databaseObject)))
        Query(s.databaseObject, vantor::civil::IID_IAeccDatabase, &s.civilDatabase);
    CComPtr<IAeccSites> sites;
    if (!s.civilDatabase || FAILED(s.civilDatabase->get_Sites(&sites)) || !sites) {
        ReleaseAll();
        return Fail(2);
    }
    return 1;
}

int ReleaseCivil()
{
    if (!g_session.civilDatabase)
        return 0;
    ReleaseAll();
    return 1;
}

IAeccDocument* CivilDocument() { return g_session.civilDocument; }
IAeccDatabase* CivilDatabase() { return g_session.civilDatabase; }

}  // namespace civreb66
