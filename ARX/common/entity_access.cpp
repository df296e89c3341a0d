#include "entity_access.h"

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
