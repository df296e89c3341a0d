#pragma once
// Numbers typed into dialog fields.

#include "win/mfc.h"

// The leading number of text in the C locale; 0 when it has none. A number
// beyond the range of double gives infinity, which callers refuse.
double LeadingNumber(const CString& text);
