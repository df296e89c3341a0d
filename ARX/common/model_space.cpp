/*
 * Appends an entity to model space by opening the block table, then the model space record for
 * write, and closing each once it is done with. The second form runs the first on the working
 * database and judges success by whether an id came back.
 */
#include "model_space.h"

#include "acad/dbdatabase.h"
#include "acad/dbsymtb.h"

Acad::ErrorStatus AppendToModelSpace(AcDbDatabase* database, AcDbEntity* entity, AcDbObjectId& id)
{
    if (database == nullptr)
        return Acad::eNoDatabase;
    AcDbBlockTable* table = nullptr;
    Acad::ErrorStatus es = database->getBlockTable(table, AcDb::kForRead);
    if (es != Acad::eOk)
        return es;
    AcDbBlockTableRecord* space = nullptr;
    es = table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite);
    table->close();
    if (es != Acad::eOk)
        return es;
    const Acad::ErrorStatus appended = space->appendAcDbEntity(id, entity);
    const Acad::ErrorStatus closed = space->close();
    // An append error takes precedence over one from closing the record.
    return appended != Acad::eOk ? appended : closed;
}

AcDbObjectId AppendToModelSpace(AcDbObjectId& id, AcDbEntity* entity, bool close)
{
    id = AcDbObjectId::kNull;
    if (entity == nullptr)
        return id;
    AcDbObjectId appended;
    AppendToModelSpace(acdbHostApplicationServices()->workingDatabase(), entity, appended);
    if (appended.isNull())
        return id;
    id = appended;
    if (close)
        entity->close();
    return id;
}
