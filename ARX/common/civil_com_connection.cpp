/*
 * Attaches to a host application that is already running and works down from it to the civil
 * application, the active document and its database. Connect fills the raw interface pointers,
 * each owning one reference, and Release gives them back. A held m_civilDatabase, the last one
 * obtained, marks the connection as open.
 */
#include "civil_com_connection.h"

#include "civil/aecc_ids.h"
#include "win/atlcom.h"
#include "win/combase.h"
#include "win/ui.h"

namespace {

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
    // A call that reports success but yields a null pointer counts as failed.
    return from && SUCCEEDED(from->QueryInterface(iid, reinterpret_cast<void**>(out))) && *out;
}

}  // namespace

void CivilComConnection::ReleaseAll()
{
    // Interfaces go back in the reverse of the order Connect obtains them, the host last.
    ReleaseInto(m_civilDatabase);
    ReleaseInto(m_databaseObject);
    ReleaseInto(m_civilDocument);
    ReleaseInto(m_activeDocumentObject);
    ReleaseInto(m_civilApplication);
    ReleaseInto(m_civilApplicationObject);
    ReleaseInto(m_acadApplication);
}

int CivilComConnection::Fail(int message)
{
    AfxMessageBox(m_text ? m_text(message) : CString(), MB_OK | MB_ICONERROR);
    // Returns 0 so that Connect can show the box and fail in one statement.
    return 0;
}

int CivilComConnection::Connect()
{
    if (m_reconnect == Reconnect::Everything)
        ReleaseAll();
    else
        ReleaseInto(m_acadApplication);
    CLSID clsid{};
    // A leading brace tells a class id from a program id.
    const HRESULT found = m_hostProgId[0] == L'{' ? CLSIDFromString(m_hostProgId, &clsid)
                                                  : CLSIDFromProgID(m_hostProgId, &clsid);
    CComPtr<IUnknown> running;
    // GetActiveObject only finds a registered running instance and starts none. The reference in
    // running is dropped at return; m_acadApplication holds its own from Query.
    if (FAILED(found) || FAILED(GetActiveObject(clsid, nullptr, &running)) ||
        !Query(running, vantor::civil::IID_IAcadApplication, &m_acadApplication))
        return Fail(1);
    m_acadApplication->put_Visible(VARIANT_TRUE);

    CComBSTR land(vantor::civil::kLandApplicationProgId);
    if (FAILED(m_acadApplication->GetInterfaceObject(land, &m_civilApplicationObject)) ||
        !Query(m_civilApplicationObject, vantor::civil::IID_IAeccApplication, &m_civilApplication)) {
        if (m_reconnect == Reconnect::Everything) {
            ReleaseAll();
        } else {
            ReleaseInto(m_civilApplicationObject);
            ReleaseInto(m_acadApplication);
        }
        return Fail(2);
    }
    if (SUCCEEDED(m_civilApplication->get_ActiveDocument(&m_activeDocumentObject)) &&
        Query(m_activeDocumentObject, vantor::civil::IID_IAeccDocument, &m_civilDocument) &&
        SUCCEEDED(m_civilDocument->get_Database(&m_databaseObject)))
        Query(m_databaseObject, vantor::civil::IID_IAeccDatabase, &m_civilDatabase);
    // Having a database pointer is not enough to count as connected: it must also deliver its
    // sites. The collection serves only as this test and is released when the function returns.
    CComPtr<IAeccSites> sites;
    if (!m_civilDatabase || FAILED(m_civilDatabase->get_Sites(&sites)) || !sites) {
        ReleaseAll();
        return Fail(2);
    }
    return 1;
}

int CivilComConnection::Release()
{
    if (!m_civilDatabase)
        return 0;
    ReleaseAll();
    return 1;
}

void CivilComConnection::Forget()
{
    // The pointers are dropped without a Release call, so any reference they still own is lost.
    // Use this only where they hold nothing to give back; afterwards Release returns 0.
    m_acadApplication = nullptr;
    m_civilApplicationObject = nullptr;
    m_civilApplication = nullptr;
    m_activeDocumentObject = nullptr;
    m_civilDocument = nullptr;
    m_databaseObject = nullptr;
    m_civilDatabase = nullptr;
}
