#pragma once
// Files of the plug-ins found on the host's support path.

#include "win/mfc.h"

// The full path when the host finds name on its support path, else the bare name
// (which then refers to the current folder).
CString FindSupportFile(const wchar_t* name);
