#pragma once
// Files of the plug-ins found on the host's support path.

#include "win/mfc.h"

// The full path when the host finds name on its support path, else the bare name
// (which then refers to the current folder).
CString FindSupportFile(const wchar_t* name);

// Where a support file that a command reads and writes back stands: the
// first place its name stands on the support path, whatever stands there (a
// file, a link whatever it leads to, a folder, a FIFO). The drawing's folder
// of a received drawing may hold any of them; the command reads only a
// file there and writes back only where it read, so that nothing further
// along the path is read or touched in its place. Empty where the name
// stands nowhere.
CString StandingSupportFile(const wchar_t* name);
