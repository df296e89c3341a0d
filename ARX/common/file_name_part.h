#pragma once
// Names made from a file's or a drawing's content (a horizon code, a surface
// or alignment name) that become part of a file name.

#include "win/mfc.h"

// The text as one part of a file name: a separator, a character no file
// system takes (control characters, ':*?"<>|') and every dot of a run of two
// or more become '_', so that the name never leaves its folder.
CString FileNamePart(const wchar_t* text);
