/*
 * Takes and gives back counted uses of the shared civil connection. Each successful constructor
 * raises the module-wide count and the first Release lowers it, so the count left at unload tells
 * how many uses are still to be returned.
 */
#include "civil_connection.h"

#include "civil/aecc_ids.h"

namespace {
int g_heldUses = 0;
}

CivilConnection::CivilConnection(bool wantDocument, bool wantDatabase)
{
    m_taken = kelua_c3d_getAeccObject(wantDocument ? &m_document : nullptr,
                                      wantDatabase ? &m_database : nullptr) >= 1;
    if (m_taken)
        ++g_heldUses;
}

CivilConnection::~CivilConnection() { Release(); }

void CivilConnection::Release()
{
    if (!m_taken)
        return;
    // Cleared first, so that the destructor after an explicit Release returns nothing twice.
    m_taken = false;
    m_document = nullptr;
    m_database = nullptr;
    --g_heldUses;
    kelua_c3d_releaseAeccObject();
}

IDispatch* CivilConnection::ObjectOf(AcDbObjectId id) const
{
    IDispatch* object = nullptr;
    if (id.isNull())
        return nullptr;
    if (m_document != nullptr)
        m_document->ObjectIdToObject(id.asOldId(), &object);
    else if (m_database != nullptr)
        m_database->ObjectIdToObject(id.asOldId(), &object);
    // Stays null when no document or database is held, or when the lookup leaves it unset.
    return object;
}

int HeldCivilUses() { return g_heldUses; }

void GiveBackHeldCivilUses()
{
    for (; g_heldUses > 0; --g_heldUses)
        kelua_c3d_releaseAeccObject();
}

IAeccAlignment* AsAlignment(IDispatch* object)
{
    IAeccAlignment* alignment = nullptr;
    if (object == nullptr ||
        FAILED(object->QueryInterface(vantor::civil::IID_IAeccAlignment, reinterpret_cast<void**>(&alignment))))
        return nullptr;
    // QueryInterface has added a reference, which the caller must release.
    return alignment;
}
