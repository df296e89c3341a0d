#include "model_space.h"

#include "acad/dbdatabase.h"
#include "acad/dbsymtb.h"

namespace vantor::civil::detail {

namespace {

AcDbObjectId modelSpaceId(AcDbDatabase* database)
{
    AcDbBlockTable* table = nullptr;
    if (!database || database->getBlockTable(table, AcDb::kForRead) != Acad::eOk)
        return {};
    AcDbObjectId id;
    table->getAt(ACDB_MODEL_SPACE, id);
    table->close();
    return id;
}

} // namespace

std::vector<AcDbObjectId> modelSpaceEntities(AcDbDatabase* database, AcRxClass* kind,
                                             const std::function<bool(const AcDbObject*)>& accept)
{
    std::vector<AcDbObjectId> found;
    const AcDbObjectId space = modelSpaceId(database);
    const auto* record = space.isValid() ? AcDbBlockTableRecord::cast(space.stub()->object) : nullptr;
    if (!record)
        return found;
    for (const AcDbObjectId& id : record->entityIds()) {
        if (!id.isValid() || id.isErased())
            continue;
        const AcDbObject* object = id.stub()->object;
        if (object->isKindOf(kind) && accept(object))
            found.push_back(id);
    }
    return found;
}

Acad::ErrorStatus appendToModelSpace(AcDbDatabase* database, AcDbEntity* entity, AcDbObjectId& id)
{
    AcDbBlockTable* table = nullptr;
    Acad::ErrorStatus es = database ? database->getBlockTable(table, AcDb::kForRead) : Acad::eNoDatabase;
    if (es != Acad::eOk) {
        delete entity;
        return es;
    }
    AcDbBlockTableRecord* space = nullptr;
    es = table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite);
    table->close();
    if (es != Acad::eOk) {
        delete entity;
        return es;
    }
    es = space->appendAcDbEntity(id, entity);
    space->close();
    if (es != Acad::eOk) {
        delete entity;
        return es;
    }
    entity->close();
    return Acad::eOk;
}

} // namespace vantor::civil::detail
