#pragma once
// Files of the plug-ins found on the host's support path.

#include "win/mfc.h"

// The full path when the host finds name on its support path, else the bare name
// (which then refers to the current folder).
CString FindSupportFile(const wchar_t* name);

// Where a support file that a command read is written back: the first place
// the name stands on the support path, a link there counted whatever it
// leads to (the drawing's folder of a received drawing may hold one). Write
// it with AtALink::kReplaceLink, so that the link is replaced and neither
// what it points to nor a file further along the path is touched. Empty
// where the name stands nowhere.
CString SupportFileToWrite(const wchar_t* name);
