#pragma once
// Small dialog pictures drawn on white show on the dialog's own face.

#include "win/ui.h"

// Replaces every pure white pixel of a 32-bit bitmap of at most 2048 bytes
// (16 x 16 pixels need 1024) by the system's button-face colour.
void ReplaceWhiteWithButtonFace(CBitmap& bitmap);
