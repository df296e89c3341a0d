#include "gi/entity_draw.h"

#include "acad/rxobject.h"

#include <cwchar>
#include <map>
#include <string>
#include <unordered_map>

namespace vantor::gi {

namespace {

struct Entry {
    EntityDrawer drawer = nullptr;
    EntityBounds bounds = nullptr;
};

std::map<std::wstring, Entry>& drawers()
{
    static std::map<std::wstring, Entry> table;
    return table;
}

// The entry answering for each class met so far, with the class's name: a
// picture asks for every entity of a large drawing, of a handful of classes,
// and a class deleted with its module may leave its address to another.
struct Answer {
    std::wstring name;
    const Entry* entry;
};
std::unordered_map<const AcRxClass*, Answer>& answering()
{
    static std::unordered_map<const AcRxClass*, Answer> found;
    return found;
}

const Entry* entryOf(const AcDbEntity& entity)
{
    AcRxClass* const cls = entity.isA();
    if (!cls)
        return nullptr;
    const auto known = answering().find(cls);
    if (known != answering().end() && std::wcscmp(known->second.name.c_str(), cls->name()) == 0)
        return known->second.entry;
    const Entry* entry = nullptr;
    for (AcRxClass* c = cls; c && !entry; c = c->myParent()) {
        const auto found = drawers().find(c->name());
        if (found != drawers().end())
            entry = &found->second;
    }
    answering().insert_or_assign(cls, Answer{cls->name(), entry});
    return entry;
}

unsigned g_drawersVersion = 0;

} // namespace

void registerEntityDrawer(const wchar_t* className, EntityDrawer drawer, EntityBounds bounds)
{
    drawers()[className] = {drawer, bounds};
    answering().clear();
    ++g_drawersVersion;
}

unsigned drawersVersion()
{
    return g_drawersVersion;
}

bool drawEntity(const AcDbEntity& entity, WorldDraw& draw)
{
    const Entry* entry = entryOf(entity);
    if (!entry)
        return false;
    entry->drawer(entity, draw);
    return true;
}

bool drawnBounds(const AcDbEntity& entity, DrawnBounds& bounds)
{
    const EntityBounds of = boundsOfClass(entity);
    return of && of(entity, bounds);
}

bool hasDrawer(const AcDbEntity& entity)
{
    return entryOf(entity) != nullptr;
}

EntityBounds boundsOfClass(const AcDbEntity& entity)
{
    const Entry* entry = entryOf(entity);
    return entry ? entry->bounds : nullptr;
}

} // namespace vantor::gi
