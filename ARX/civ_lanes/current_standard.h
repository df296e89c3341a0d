#pragma once
// The national design standard the plug-in works with.

#include "win/mfc.h"

// "DEU" from load; CIV_LANES, C3D_CHECKSTANDARD and the alignment reactor's
// silent rebuild copy the setting "Standard" into it when they start.
// Compared case-sensitively with the known codes.
extern CString g_currentStandard;
