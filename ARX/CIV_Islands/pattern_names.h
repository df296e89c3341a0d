#pragma once
// Names of the hatch patterns in the host's pattern file "Acad.pat".

#include "win/mfc.h"

// Appends every pattern name in file order (duplicates kept), read in the
// encoding of the file's byte-order mark, else Windows-1252: 1 when a name
// was added, 0 when the file is not on the support path or names no
// pattern (said on the command line), -1 when it was found but could not be
// opened (message 45094 is shown).
int LoadHatchPatternNames(CStringArray& names);
