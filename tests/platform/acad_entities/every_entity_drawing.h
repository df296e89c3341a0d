#pragma once
// A drawing with every kind of entity the platform files, for the DXF round trip and
// the outside reader's audit.
#include "acad/arx.h"

struct EveryEntityIds {
  AcDbObjectId polyline2d, polyline3d, reference, anonymousReference, markBlock, anonymousBlock, hatch;
};

// Fills db (a default drawing); the hatch patterns come from the support path.
EveryEntityIds buildEveryEntityDrawing(AcDbDatabase& db);
