#pragma once
// Whether an alignment as the host drew it still holds the axis it was
// drawn from, element by element.

#include "reb/records.h"
#include "win/cstring.h"

namespace civreb {

// The first place where drawn (read back from the alignment, starting at
// drawnStation) departs from the axis (its elements laid out by their
// bearings, starting at station): an element missing, added or of another
// kind, a main point more than 1 mm or 0.1 mgon off, a station more than
// 1 mm off. Empty when the alignment holds the axis.
CString AxisDeparture(const reb::ElementArray& axis, double station, const reb::ElementArray& drawn,
                      double drawnStation);

}  // namespace civreb
