// One-dimensional arrays of numbers in VARIANTs, as automation members take
// and give them (points as 3 doubles, triples of coordinates, point numbers).
#pragma once

#include "win/oleauto.h"

#include <vector>

namespace vantor::civil {

// A VARIANT holding a 1-D array (lower bound 0) of doubles / 32-bit integers.
// out is cleared first; E_POINTER for a null out.
HRESULT doubleArrayOut(const std::vector<double>& values, VARIANT* out);
HRESULT longArrayOut(const std::vector<long>& values, VARIANT* out);

// The numbers of a 1-D array of doubles, integers or VARIANTs holding
// numbers, also by reference; false for anything else.
bool doublesOf(const VARIANT& value, std::vector<double>& out);

// The 1-D SAFEARRAY a VARIANT holds (directly or by reference), with its
// element type and bounds; null for anything else.
SAFEARRAY* oneDimensionalArray(const VARIANT& value, VARTYPE& element, LONG& lower, LONG& upper);

} // namespace vantor::civil
