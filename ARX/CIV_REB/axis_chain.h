#pragma once
// An axis read from a REB file laid out by its bearings rather than by its
// millimetre-rounded main points.

#include "reb/records.h"

namespace civreb {

// "line", "arc" or "spiral", as the command line names an element.
const wchar_t* ElementKindName(int type);

// Each element starts where the one before it ends and runs in the file's
// bearing (a spiral or arc that continues its predecessor tangentially keeps
// the direction it is handed); a curve takes its length from the turn
// between its bearings when that agrees with the file's length to the
// files' resolution, a line runs to the station the file gives its end. An end
// that misses its main point by more than a millimetre or its bearing by
// more than 0.1 mgon, and a length changed by more than a millimetre, are
// named on the command line under the axis name. Returns how many elements
// were named.
int LayAxisByBearings(reb::ElementArray& elements, const wchar_t* axis, double station);

}  // namespace civreb
