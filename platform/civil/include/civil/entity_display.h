// How civil entities show in the host's display and in their proxy
// graphics: alignments as their polyline form, TIN surfaces as their
// triangles in their style's plan display.
#pragma once

#include "gi/picture.h"

class AcDbDxfFiler;
class AcDbEntity;

namespace vantor::civil {

// Registers the drawers of the civil classes (startCivilLayer calls it).
void registerCivilDrawers();

// The entity's display, drawn with its own layer and colour.
gi::Picture civilEntityPicture(const AcDbEntity& entity);

// Writes the entity's display as its proxy graphics (groups 92 and 310), as
// the host does for custom entities; called right after the entity's common
// data.
void writeProxyGraphics(AcDbDxfFiler* filer, const AcDbEntity& entity);

} // namespace vantor::civil
