#include "model_space.h"

#include "acad/dbdatabase.h"
#include "acad/dbentity.h"
#include "acad/dbproxy.h"
#include "acad/dbsymtb.h"
#include "acad/rx_era.h"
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
// and are left out when read. An entity kept as filed is noted under the
// class it stands for (its DXF name): it joins that class's list only once
// such a class registers and brings it alive under the same id, so that the
// thousands of faces a surveyed terrain is filed as stay out of every list.
// A class that comes or goes makes the lists again from the notes; an entry
// list that changed unheard (a drawing read into it, an append undone) shows
// in its length.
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
        if (index.era != vantor::rx::classesEra()) {
            index.byKind.clear();
            index.era = vantor::rx::classesEra();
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
        positionsOf(index, noteOf(object)).push_back(index.entries);
        ++index.entries;
        for (auto& [kind, ids] : index.byKind)
            if (object->isKindOf(kind))
                ids.push_back(object->objectId());
    }
    void goodbye(const AcDbDatabase* database) override { indexes_.erase(database); }
    std::size_t walks() const { return walks_; }

private:
    struct Index {
        AcDbObjectId space;
        std::size_t entries = 0;
        // Where each class's entities stand in model space, by the class's
        // name (a class may leave with its module and its address go to
        // another), or by a filed entity's DXF name after kFiled.
        std::map<std::wstring, std::vector<std::size_t>, std::less<>> positions;
        std::map<AcRxClass*, std::vector<AcDbObjectId>> byKind;
        unsigned era = 0;
    };

    // Marks the notes of entities kept as filed; no class name starts with it.
    static constexpr wchar_t kFiled = L'*';

    struct Note {
        std::wstring_view name;
        bool filed = false;
    };

    static Note noteOf(const AcDbObject* object)
    {
        if (const auto* filed = AcDbProxyEntity::cast(object))
            return {filed->originalDxfName(), true};
        return {object->isA()->name(), false};
    }

    static std::vector<std::size_t>& positionsOf(Index& index, const Note& note)
    {
        std::wstring key;
        if (note.filed)
            key += kFiled;
        key += note.name;
        auto at = index.positions.find(key);
        if (at == index.positions.end())
            at = index.positions.emplace(std::move(key), std::vector<std::size_t>()).first;
        return at->second;
    }

    void walk(Index& index, const std::vector<AcDbObjectId>& ids)
    {
        ++walks_;
        // Classes and the names of filed entities stay while the walk runs.
        std::map<const AcRxClass*, std::vector<std::size_t>*> met;
        std::map<std::wstring_view, std::vector<std::size_t>*> filedMet;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const AcDbObject* object = ids[i].isValid() ? ids[i].stub()->object : nullptr;
            const AcRxClass* cls = object ? object->isA() : nullptr;
            if (!cls)
                continue;
            std::vector<std::size_t>* positions = nullptr;
            if (const auto* filed = AcDbProxyEntity::cast(object)) {
                auto [at, fresh] = filedMet.try_emplace(filed->originalDxfName());
                if (fresh)
                    at->second = &positionsOf(index, {filed->originalDxfName(), true});
                positions = at->second;
            } else {
                auto [at, fresh] = met.try_emplace(cls);
                if (fresh)
                    at->second = &positionsOf(index, {cls->name(), false});
                positions = at->second;
            }
            positions->push_back(i);
        }
        index.entries = ids.size();
    }

    // The entities of the registered classes that are the kind, in
    // model-space order; entities noted as filed whose class has registered
    // since are of that class now.
    static std::vector<AcDbObjectId> listOf(const Index& index, const std::vector<AcDbObjectId>& ids, AcRxClass* kind)
    {
        AcRxDictionary* const classes = acrxClassDictionary;
        std::vector<std::size_t> at;
        for (const auto& [name, positions] : index.positions) {
            const AcRxClass* cls = nullptr;
            if (!name.empty() && name.front() == kFiled)
                cls = acrxFindClassByDxfName(name.c_str() + 1);
            else if (classes)
                cls = dynamic_cast<const AcRxClass*>(classes->at(name.c_str()));
            if (cls && cls->isDerivedFrom(kind))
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

std::size_t modelSpaceListLength(AcDbDatabase* database, AcRxClass* kind)
{
    const AcDbObjectId space = modelSpaceId(database);
    const auto* record = space.isValid() ? AcDbBlockTableRecord::cast(space.stub()->object) : nullptr;
    return record ? modelSpaceIndex().of(database, *record, kind).size() : 0;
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
