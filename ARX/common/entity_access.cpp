/*
 * Turns ids, entity names and handles into one another and reads class names. Objects opened here
 * are closed before the function returns, except the one OpenEntity hands to its caller. Failures
 * show as a null pointer, a null id or an empty result, without a message.
 */
#include "entity_access.h"

#include <cwchar>

#include "acad/acedads.h"
#include "acad/dbhandle.h"
#include "acad/dbobject.h"
#include "acad/dbopen.h"
#include "acad/rxobject.h"

AcDbEntity* OpenEntity(AcDbObjectId id, AcDb::OpenMode mode)
{
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, mode) != Acad::eOk)
        return nullptr;
    return entity;
}

AcDbObjectId GetEntityDxfName(AcDbObjectId& id, CString& dxfName, const ads_name entity)
{
    id = AcDbObjectId::kNull;
    dxfName.Empty();
    if (acdbGetObjectId(id, entity) != Acad::eOk) {
        id = AcDbObjectId::kNull;
        return id;
    }
    // An entity that cannot be opened still gives its id; only dxfName stays empty.
    AcDbEntity* opened = OpenEntity(id, AcDb::kForRead);
    if (opened == nullptr)
        return id;
    const ACHAR* name = opened->isA()->dxfName();
    if (name != nullptr)
        dxfName = name;
    opened->close();
    return id;
}

CString HandleToText(const AcDbHandle& handle)
{
    // A 64-bit handle has at most 16 hexadecimal digits; the 17th place is for the terminator.
    ACHAR text[17] = {};
    handle.getIntoAsciiBuffer(text, 17);
    return CString(text);
}

CString EntityHandleText(AcDbObjectId id)
{
    AcDbObject* object = nullptr;
    if (id.isNull() || acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk)
        return CString();
    AcDbHandle handle;
    object->getAcDbHandle(handle);
    object->close();
    return HandleToText(handle);
}

std::vector<AcDbObjectId> SelectAllMatching(const resbuf* filter)
{
    std::vector<AcDbObjectId> ids;
    ads_name set;
    if (acedSSGet(L"X", nullptr, nullptr, filter, set) != RTNORM)
        return ids;
    Adesk::Int32 length = 0;
    acedSSLength(set, &length);
    ids.reserve(static_cast<size_t>(length));
    for (Adesk::Int32 i = 0; i < length; ++i) {
        ads_name name;
        AcDbObjectId id;
        // An entry that yields no id is left out, so the result can be shorter than the set.
        if (acedSSName(set, i, name) == RTNORM && acdbGetObjectId(id, name) == Acad::eOk)
            ids.push_back(id);
    }
    // The host allows only a limited number of open selection sets, so each one obtained has to be
    // freed.
    acedSSFree(set);
    return ids;
}

bool HasDxfName(const AcDbObject* object, const wchar_t* name)
{
    const AcRxClass* type = object != nullptr ? object->isA() : nullptr;
    const ACHAR* dxf = type != nullptr ? type->dxfName() : nullptr;
    return dxf != nullptr && std::wcscmp(dxf, name) == 0;
}
