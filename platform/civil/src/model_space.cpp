#include "model_space.h"

#include "acad/dbdatabase.h"
#include "acad/dbentity.h"
#include "acad/dbproxy.h"
#include "acad/dbsymtb.h"
#include "acad/rxobject.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>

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
// entities: one walk, when a class is first asked for, notes where each
// class's entities stand; each class's list is taken from those notes and
// kept as entities are appended. Erased entries stay (undo brings them back)
// and are left out when read; proxies are kept too, as a class registered
// later brings them alive under the same id. An entry list that changed
// unheard (a drawing read into it, an append undone) shows in its length.
class ModelSpaceIndex final : public AcDbDatabaseReactor {
public:
    const std::vector<AcDbObjectId>& of(AcDbDatabase* database, const AcDbBlockTableRecord& space, AcRxClass* kind)
    {
        auto [it, added] = indexes_.try_emplace(database);
        if (added)
            database->addReactor(this);
        Index& index = it->second;
        const std::vector<AcDbObjectId>& ids = space.entityIds();
        if (index.space != space.objectId() || index.entries != ids.size()) {
            index = Index{};
            index.space = space.objectId();
            walk(index, ids);
        }
        auto [entry, fresh] = index.byKind.try_emplace(kind);
        if (fresh)
            entry->second = listOf(index, ids, kind);
        return entry->second;
    }

    void objectAppended(const AcDbDatabase* database, const AcDbObject* object) override
    {
        // Model space owns its extension dictionary too (the draw order's
        // table lives there): only an entity is an entry of its list.
        const auto it = indexes_.find(database);
        if (it == indexes_.end() || object->ownerId() != it->second.space || !AcDbEntity::cast(object))
            return;
        Index& index = it->second;
        if (const AcRxClass* cls = object->isA())
            positionsOf(index, cls).push_back(index.entries);
        ++index.entries;
        for (auto& [kind, ids] : index.byKind)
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
        // Where each class's entities stand in model space, by the class's
        // name: a class may leave with its module and its address go to another.
        std::map<std::wstring, std::vector<std::size_t>, std::less<>> positions;
        std::map<AcRxClass*, std::vector<AcDbObjectId>> byKind;
    };

    static std::vector<std::size_t>& positionsOf(Index& index, const AcRxClass* cls)
    {
        const std::wstring_view name = cls->name();
        auto at = index.positions.find(name);
        if (at == index.positions.end())
            at = index.positions.emplace(std::wstring(name), std::vector<std::size_t>()).first;
        return at->second;
    }

    void walk(Index& index, const std::vector<AcDbObjectId>& ids)
    {
        ++walks_;
        std::map<const AcRxClass*, std::vector<std::size_t>*> met;  // classes stay while the walk runs
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const AcDbObject* object = ids[i].isValid() ? ids[i].stub()->object : nullptr;
            const AcRxClass* cls = object ? object->isA() : nullptr;
            if (!cls)
                continue;
            auto [at, fresh] = met.try_emplace(cls);
            if (fresh)
                at->second = &positionsOf(index, cls);
            at->second->push_back(i);
        }
        index.entries = ids.size();
    }

    // The entities of the classes that are the kind, or may come alive as
    // it (proxies, and classes no longer registered), in model-space order.
    static std::vector<AcDbObjectId> listOf(const Index& index, const std::vector<AcDbObjectId>& ids, AcRxClass* kind)
    {
        AcRxDictionary* const classes = acrxClassDictionary;
        std::vector<std::size_t> at;
        for (const auto& [name, positions] : index.positions) {
            const auto* cls = classes ? dynamic_cast<const AcRxClass*>(classes->at(name.c_str())) : nullptr;
            if (!cls || cls->isDerivedFrom(kind) || cls->isDerivedFrom(AcDbProxyEntity::desc()))
                at.insert(at.end(), positions.begin(), positions.end());
        }
        std::sort(at.begin(), at.end());
        std::vector<AcDbObjectId> list;
        list.reserve(at.size());
        for (const std::size_t i : at)
            if (i < ids.size())
                list.push_back(ids[i]);
        return list;
    }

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
