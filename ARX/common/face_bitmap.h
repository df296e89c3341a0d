#pragma once
// Small dialog pictures drawn on white show on the dialog's own face.

#include "win/ui.h"

// Replaces every pure white pixel of a 32-bit bitmap by the system's
// button-face colour, over the whole bitmap whatever its size.
void ReplaceWhiteWithButtonFace(CBitmap& bitmap);
