// Arguments handed over as VARIANTs: points (a SAFEARRAY of 2 or 3 doubles,
// or of VARIANTs holding numbers, also by reference) and integer indexes.
#pragma once

#include "civil/alignment_element.h"

#include "civil/variant_arrays.h"

#include "win/oleauto.h"

namespace vantor::civil::detail {

// A plan point: an array of two or three finite numbers.
bool pointOf(const VARIANT& value, Point2& point);
// Three numbers from an array of at least three (any lower bound).
bool pointFromVariant(const VARIANT& value, double xyz[3]);

// Index of an integer VARIANT; false when it is none or out of [0, count).
bool indexOf(const VARIANT& value, long count, long& index);

} // namespace vantor::civil::detail
