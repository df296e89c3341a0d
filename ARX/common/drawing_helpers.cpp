/*
 * Works on the layers, polylines and draw order of the host's current working database. The layer
 * functions open the layer table and close it again before they return. AddModelSpacePolyline
 * tries the layer first and calls EnsureLayer only when that fails. Both draw order functions go
 * through MoveInDrawOrder, which gets its table from GetSortentsTable and closes it. A new object
 * belongs to the code here until the database takes it: after that it is closed, before that it is
 * deleted.
 */
#include "drawing_helpers.h"

#include "acad/acedads.h"
#include "acad/acedsysvar.h"
#include "acad/dbdatabase.h"
#include "acad/dbdict.h"
#include "acad/dbopen.h"
#include "acad/dbpolyline.h"
#include "acad/dbsortents.h"
#include "acad/dbsymtb.h"
#include "acad/resbuf.h"

#include "model_space.h"

namespace {

AcDbDatabase* WorkingDatabase()
{
    return acdbHostApplicationServices()->workingDatabase();
}

}  // namespace

int GetLayerNames(CString prefix, CStringArray* names)
{
    AcDbDatabase* db = WorkingDatabase();
    AcDbLayerTable* table = nullptr;
    if (db == nullptr || db->getLayerTable(table, AcDb::kForRead) != Acad::eOk)
        return 0;
    AcDbSymbolTableIterator* it = nullptr;
    int count = 0;
    if (table->newIterator(it) == Acad::eOk) {
        for (; !it->done(); it->step()) {
            AcDbSymbolTableRecord* record = nullptr;
            if (it->getRecord(record, AcDb::kForRead) != Acad::eOk)
                continue;
            const CString name(record->nameText().c_str());
            record->close();
            // Find gives the position of the first match, so 0 means that the name begins with
            // prefix; a match further in does not count.
            if (prefix.IsEmpty() || name.Find(prefix) == 0) {
                if (names != nullptr)
                    names->Add(name);
                ++count;
            }
        }
        delete it;
    }
    table->close();
    return count;
}

int GetLayerNames(CStringArray& names)
{
    names.RemoveAll();
    GetLayerNames(CString(), &names);
    return static_cast<int>(names.GetSize());
}

bool LayerExists(const wchar_t* name, bool create)
{
    AcDbDatabase* db = WorkingDatabase();
    AcDbLayerTable* table = nullptr;
    if (name == nullptr || db == nullptr || db->getLayerTable(table, AcDb::kForWrite) != Acad::eOk)
        return false;
    bool exists = table->has(name);
    if (!exists && create) {
        auto* record = new AcDbLayerTableRecord;
        // Once add succeeds the table owns the record, which may then only be closed; a record
        // that was refused has no owner and is deleted.
        if (record->setName(name) == Acad::eOk && table->add(record) == Acad::eOk) {
            record->close();
            exists = true;
        } else {
            delete record;
        }
    }
    table->close();
    return exists;
}

int EnsureLayer(const wchar_t* name, int colorIndex)
{
    AcDbDatabase* db = WorkingDatabase();
    if (name == nullptr || db == nullptr)
        return 0;
    AcCmColor color;
    color.setColorIndex(static_cast<Adesk::Int16>(colorIndex));
    AcDbLayerTable* table = nullptr;
    if (db->getLayerTable(table, AcDb::kForWrite) != Acad::eOk)
        return 0;
    int created = 0;
    // An existing layer is left untouched, so colorIndex has an effect only on a layer made here.
    if (!table->has(name)) {
        auto* record = new AcDbLayerTableRecord;
        record->setName(name);
        record->setColor(color);
        if (table->add(record) == Acad::eOk) {
            record->close();
            created = 1;
        } else {
            delete record;
        }
    }
    table->close();
    return created;
}

AcDbObjectId AddModelSpacePolyline(const AcGePoint3dArray* points, const wchar_t* layer, int colorIndex,
                                   const AcGeDoubleArray* bulges)
{
    if (points == nullptr)
        return AcDbObjectId();
    auto* polyline = new AcDbPolyline;
    for (int i = 0; i < points->length(); ++i) {
        // A shorter bulge list leaves the remaining segments straight.
        const double bulge = bulges != nullptr && i < bulges->length() ? bulges->at(i) : 0.0;
        polyline->addVertexAt(static_cast<unsigned>(i), AcGePoint2d(points->at(i).x, points->at(i).y), bulge);
    }
    // setLayer fails for a layer the drawing lacks; it is then made and set again. If that fails
    // too, the polyline keeps the layer it had.
    if (polyline->setLayer(layer) != Acad::eOk) {
        EnsureLayer(layer, 4);
        polyline->setLayer(layer);
    }
    if (colorIndex < 255)
        polyline->setColorIndex(static_cast<Adesk::UInt16>(colorIndex));
    AcDbObjectId id;
    // The polyline joins the database only here, so on failure it can still be deleted; on success
    // it is closed and its id stays valid.
    if (AppendToModelSpace(WorkingDatabase(), polyline, id) != Acad::eOk) {
        delete polyline;
        return AcDbObjectId();
    }
    polyline->close();
    return id;
}

// Goes from the entity to its owner block, to the block's extension dictionary and to the
// ACAD_SORTENTS entry, making the last two when they are missing. The caller may close the entity
// as soon as this returns, as the table does not depend on it being open.
AcDbSortentsTable* GetSortentsTable(const AcDbEntity* entity)
{
    if (entity == nullptr)
        return nullptr;
    const AcDbObjectId ownerId = entity->ownerId();
    if (ownerId.isNull())
        return nullptr;
    AcDbBlockTableRecord* owner = nullptr;
    if (acdbOpenObject(owner, ownerId, AcDb::kForRead) != Acad::eOk)
        return nullptr;
    AcDbObjectId dictId = owner->extensionDictionary();
    if (dictId.isNull()) {
        // The block is opened for read and upgraded only when the dictionary has to be made, so
        // the usual case does not write to it.
        if (owner->upgradeOpen() != Acad::eOk) {
            owner->close();
            return nullptr;
        }
        owner->createExtensionDictionary();
        dictId = owner->extensionDictionary();
        if (dictId.isNull()) {
            owner->close();
            return nullptr;
        }
    }
    AcDbDictionary* dict = nullptr;
    const Acad::ErrorStatus opened = acdbOpenObject(dict, dictId, AcDb::kForRead);
    owner->close();
    if (opened != Acad::eOk)
        return nullptr;
    AcDbObject* found = nullptr;
    if (dict->getAt(L"ACAD_SORTENTS", found, AcDb::kForWrite) != Acad::eOk) {
        if (dict->upgradeOpen() != Acad::eOk) {
            dict->close();
            return nullptr;
        }
        auto* table = new AcDbSortentsTable;
        AcDbObjectId tableId;
        if (dict->setAt(L"ACAD_SORTENTS", table, tableId) != Acad::eOk) {
            delete table;
            dict->close();
            return nullptr;
        }
        // A new table has to be told which block's entities it sorts; setAt has left it open for
        // write, as getAt does for one it finds.
        table->setBlockId(ownerId);
        found = table;
    }
    dict->close();
    if (auto* table = AcDbSortentsTable::cast(found))
        return table;
    // An entry of another class under this name is open too and has to be closed before null is
    // returned.
    found->close();
    return nullptr;
}

namespace {

bool MoveInDrawOrder(AcDbObjectId id, bool toTop)
{
    resbuf value{};
    // The variable is written only when one of the low seven bits is missing: 96 becomes 127,
    // while 127 is left alone. Higher bits are kept.
    if (acedGetVar(L"SORTENTS", &value) == RTNORM && value.restype == RTSHORT &&
        (value.resval.rint & 127) < 127) {
        value.resval.rint = static_cast<short>(value.resval.rint | 127);
        acedSetVar(L"SORTENTS", &value);
    }
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
        return false;
    AcDbSortentsTable* table = GetSortentsTable(entity);
    entity->close();
    if (table == nullptr)
        return false;
    AcDbObjectIdArray ids;
    ids.append(id);
    if (toTop)
        table->moveToTop(ids);
    else
        table->moveToBottom(ids);
    table->close();
    return true;
}

}  // namespace

void SendEntityToBack(AcDbObjectId id, bool regenerate)
{
    if (MoveInDrawOrder(id, false) && regenerate)
        ads_regen();
}

void BringEntityToFront(AcDbObjectId id)
{
    MoveInDrawOrder(id, true);
}
