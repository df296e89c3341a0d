// Arguments handed over as VARIANTs: points (a SAFEARRAY of 2 or 3 doubles,
// or of VARIANTs holding numbers, also by reference) and integer indexes.
#pragma once

#include "civil/alignment_element.h"

#include "win/oleauto.h"

namespace vantor::civil::detail {

bool pointOf(const VARIANT& value, Point2& point);

// Index of an integer VARIANT; false when it is none or out of [0, count).
bool indexOf(const VARIANT& value, long count, long& index);

} // namespace vantor::civil::detail
