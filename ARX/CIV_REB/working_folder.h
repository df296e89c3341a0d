#pragma once
// The folder where the surface import and the prism volumes put the work
// files of their surfaces.

#include "win/mfc.h"

namespace civreb {

// The folder of the DA58 file (the current folder for a bare name) when a
// file can be made there (base name the file's name without extension),
// else the system's temporary folder.
void ChooseWorkingFolder(const CString& da58Path, CString& folder, CString& baseName);

// "<folder><kind><baseName>SURF<surface>", the surface name (from a horizon
// code read from a file) made one part of a file name.
CString WorkFileBase(const CString& folder, const wchar_t* kind, const CString& baseName,
                     const CString& surfaceName);

}  // namespace civreb
