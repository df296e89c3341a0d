#pragma once
// The layers of the working drawing, for layer lists in dialogs.

#include "win/mfc.h"

// Number of layers of the working database (erased ones skipped), appending
// each name in table order when names is given; 0 when the layer table
// cannot be opened.
int CollectLayerNames(CStringArray* names);
