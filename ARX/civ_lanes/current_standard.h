#pragma once
// The national design standard the plug-in works with.

#include "win/mfc.h"

// "DEU" from load; CIV_LANES and C3D_CHECKSTANDARD copy the setting "Standard"
// into it when they start. Compared case-sensitively with the known codes.
extern CString g_currentStandard;
