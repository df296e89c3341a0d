#pragma once
// The plug-in's resources: dialog templates and bitmaps (civ_lanes.rc).

#include "win/ui.h"

// The plug-in's module with its resources added on first use; LanesResourceScope
// makes it current around the dialogs.
HINSTANCE LanesResourceHandle();
