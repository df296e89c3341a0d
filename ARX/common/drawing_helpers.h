#pragma once
// Layers, model-space polylines and draw order on the working drawing. Each
// function opens what it needs for the shortest time and reports failure only
// through its result.

#include "acad/dbentity.h"
#include "acad/gearrays.h"
#include "win/mfc.h"

class AcDbSortentsTable;

// Appends the names of the layers that begin with prefix (case-sensitive; all
// layers for an empty prefix) to names when given; the array is not emptied.
// Returns the number of layers counted.
int GetLayerNames(CString prefix, CStringArray* names);

// Empties names and fills it with every layer name; returns their number.
int GetLayerNames(CStringArray& names);

// True when the layer exists, or create is set and it was made (with the
// host's default colour and linetype).
bool LayerExists(const wchar_t* name, bool create);

// Creates the layer with the colour when the drawing lacks it: 1 when created,
// 0 when it existed (its colour stays) or no name was given.
int EnsureLayer(const wchar_t* name, int colorIndex);
// The name other plug-ins know the same helper by.
inline int AddLayerIfMissing(const wchar_t* name, int colorIndex) { return EnsureLayer(name, colorIndex); }

// An open lightweight polyline in model space through the points (z unused),
// with the bulge of vertex i from bulges[i] where one exists. A missing layer
// is made with colour 4; a colour index of 255 or more leaves the colour
// unset. Null id when nothing was added.
AcDbObjectId AddModelSpacePolyline(const AcGePoint3dArray* points, const wchar_t* layer, int colorIndex,
                                   const AcGeDoubleArray* bulges);

// The sort-entities table of the entity's owner block, open for write (the
// caller closes it); made together with the block's extension dictionary when
// missing. Null when the entity has no owner or a step fails.
AcDbSortentsTable* GetSortentsTable(const AcDbEntity* entity);

// Move the entity to the bottom or the top of its block's draw order,
// switching on the low seven bits of SORTENTS so the order is honoured.
// SendEntityToBack regenerates unless told not to (the lanes regenerate
// after each hatch, the other plug-ins leave the display as it is).
void SendEntityToBack(AcDbObjectId id, bool regenerate = true);
void BringEntityToFront(AcDbObjectId id);
