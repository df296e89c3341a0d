#include "model_space.h"

#include "acad/dbdatabase.h"
#include "acad/dbentity.h"
#include "acad/dbproxy.h"
#include "acad/dbsymtb.h"

#include <map>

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

namespace {

// The model-space entities of each class asked for, per drawing, so that
// commands find their civil objects without walking the drawing's other
// entities: filled by one walk when a class is first asked for, then kept
// as entities are appended. Erased entries stay (undo brings them back) and
// are left out when read; proxies are kept too, as a class registered later
// brings them alive under the same id. An entry list that changed
// unheard (a drawing read into it, an append undone) shows in its length.
class ModelSpaceIndex final : public AcDbDatabaseReactor {
public:
    const std::vector<AcDbObjectId>& of(AcDbDatabase* database, const AcDbBlockTableRecord& space, AcRxClass* kind)
    {
        auto [it, added] = indexes_.try_emplace(database);
        if (added)
            database->addReactor(this);
        Index& index = it->second;
        if (index.space != space.objectId() || index.entries != space.entityIds().size()) {
            index.byKind.clear();
            index.space = space.objectId();
            index.entries = space.entityIds().size();
        }
        auto [entry, fresh] = index.byKind.try_emplace(kind);
        if (fresh) {
            ++walks_;
            for (const AcDbObjectId& id : space.entityIds())
                if (id.isValid() && indexed(id.stub()->object, kind))
                    entry->second.push_back(id);
        }
        return entry->second;
    }

    void objectAppended(const AcDbDatabase* database, const AcDbObject* object) override
    {
        // Model space owns its extension dictionary too (the draw order's
        // table lives there): only an entity is an entry of its list.
        const auto it = indexes_.find(database);
        if (it == indexes_.end() || object->ownerId() != it->second.space || !AcDbEntity::cast(object))
            return;
        ++it->second.entries;
        for (auto& [kind, ids] : it->second.byKind)
            if (indexed(object, kind))
                ids.push_back(object->objectId());
    }
    void goodbye(const AcDbDatabase* database) override { indexes_.erase(database); }
    std::size_t walks() const { return walks_; }

private:
    static bool indexed(const AcDbObject* object, AcRxClass* kind)
    {
        return object && (object->isKindOf(kind) || object->isKindOf(AcDbProxyEntity::desc()));
    }

    struct Index {
        AcDbObjectId space;
        std::size_t entries = 0;
        std::map<AcRxClass*, std::vector<AcDbObjectId>> byKind;
    };
    std::map<const AcDbDatabase*, Index> indexes_;
    std::size_t walks_ = 0;
};

// Never destroyed: databases may say goodbye during the program's exit.
ModelSpaceIndex& modelSpaceIndex()
{
    static auto* index = new ModelSpaceIndex;
    return *index;
}

} // namespace

std::size_t modelSpaceWalks()
{
    return modelSpaceIndex().walks();
}

std::vector<AcDbObjectId> modelSpaceEntities(AcDbDatabase* database, AcRxClass* kind,
                                             const std::function<bool(const AcDbObject*)>& accept)
{
    std::vector<AcDbObjectId> found;
    const AcDbObjectId space = modelSpaceId(database);
    const auto* record = space.isValid() ? AcDbBlockTableRecord::cast(space.stub()->object) : nullptr;
    if (!record)
        return found;
    // A copy: the test may append to the drawing.
    const std::vector<AcDbObjectId> ids = modelSpaceIndex().of(database, *record, kind);
    for (const AcDbObjectId& id : ids) {
        if (!id.isValid() || id.isErased())
            continue;
        const AcDbObject* object = id.stub()->object;
        if (object && object->isKindOf(kind) && accept(object))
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
