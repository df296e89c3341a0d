// How each class of entity draws itself. The host's entities have drawers of
// platform/display; the civil layer adds its own. A class without a drawer
// draws as its nearest registered parent; entities with none draw nothing.
#pragma once

#include "gi/picture.h"

#include "acad/dbentity.h"

namespace vantor::gi {

using EntityDrawer = void (*)(const AcDbEntity& entity, WorldDraw& draw);

// Where everything an entity draws lies, in the coordinates it is drawn in:
// a box, and how far texts placed in the box reach beyond it in any direction
// (a text keeps its shape under a block's transform, so its reach cannot be
// a corner of the box).
struct DrawnBounds {
    AcGePoint3d low, high;
    double reach = 0;
};
// True with the bounds filled in; false when they are not known.
using EntityBounds = bool (*)(const AcDbEntity& entity, DrawnBounds& bounds);

// className: AcRxClass::name(). A later entry replaces an earlier one, its
// bounds too: a drawer registered without bounds may draw anywhere.
void registerEntityDrawer(const wchar_t* className, EntityDrawer drawer, EntityBounds bounds = nullptr);

// False when no drawer answers for the entity's class.
bool drawEntity(const AcDbEntity& entity, WorldDraw& draw);

// The bounds of what drawEntity draws for the entity; false when its drawer
// has none (or there is no drawer).
bool drawnBounds(const AcDbEntity& entity, DrawnBounds& bounds);
// What drawnBounds calls for entities of the entity's class; null for none.
EntityBounds boundsOfClass(const AcDbEntity& entity);
// Whether a drawer answers for the entity's class: without one it draws nothing.
bool hasDrawer(const AcDbEntity& entity);
// Changes whenever a drawer is registered: bounds found before may differ.
unsigned drawersVersion();

} // namespace vantor::gi
