// How civil entities show in the host's display and in their proxy
// graphics: alignments as their polyline form, TIN surfaces as their
// triangles in their style's plan display.
#pragma once

#include "gi/picture.h"

class AcDbEntity;

namespace vantor::civil {

// Registers the drawers of the civil classes (startCivilLayer calls it).
void registerCivilDrawers();

// The entity's display, drawn with its own layer and colour.
gi::Picture civilEntityPicture(const AcDbEntity& entity);

} // namespace vantor::civil
