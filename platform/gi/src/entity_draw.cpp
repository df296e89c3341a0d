#include "gi/entity_draw.h"

#include "acad/rxobject.h"

#include <map>
#include <string>

namespace vantor::gi {

namespace {

std::map<std::wstring, EntityDrawer>& drawers()
{
    static std::map<std::wstring, EntityDrawer> table;
    return table;
}

} // namespace

void registerEntityDrawer(const wchar_t* className, EntityDrawer drawer)
{
    drawers()[className] = drawer;
}

bool drawEntity(const AcDbEntity& entity, WorldDraw& draw)
{
    for (AcRxClass* c = entity.isA(); c; c = c->myParent()) {
        const auto found = drawers().find(c->name());
        if (found != drawers().end()) {
            found->second(entity, draw);
            return true;
        }
    }
    return false;
}

} // namespace vantor::gi
