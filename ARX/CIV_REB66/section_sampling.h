#pragma once
// Cross sections of the chosen surfaces at the sample lines of a group, as
// signed offset/elevation pairs relative to the alignment.

#include "section_set.h"
#include "win/cstring.h"

namespace civreb66 {

// "L" when (x, y) lies left of the directed line (x1, y1) -> (x2, y2), else "R".
const wchar_t* SideCode(double x1, double y1, double x2, double y2, double x, double y);

// Code and surface name of a chosen-surface entry "code  [name]".
CString EntryCode(const CString& entry);
CString EntryName(const CString& entry);

// Fills the set's stations from the drawing (needs the civil connection);
// refused sample lines and bends are reported on the command line. False,
// with nothing computed, when the alignment or the group is not there.
bool ComputeSections(tsectionset* set);

}  // namespace civreb66
