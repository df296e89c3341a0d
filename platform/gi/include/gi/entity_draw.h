// How each class of entity draws itself. The host's entities have drawers of
// platform/display; the civil layer adds its own. A class without a drawer
// draws as its nearest registered parent; entities with none draw nothing.
#pragma once

#include "gi/picture.h"

#include "acad/dbentity.h"

namespace vantor::gi {

using EntityDrawer = void (*)(const AcDbEntity& entity, WorldDraw& draw);

// className: AcRxClass::name(). A later entry replaces an earlier one.
void registerEntityDrawer(const wchar_t* className, EntityDrawer drawer);

// False when no drawer answers for the entity's class.
bool drawEntity(const AcDbEntity& entity, WorldDraw& draw);

} // namespace vantor::gi
