#pragma once
// Numbers typed into dialog fields.

#include "win/mfc.h"

// The leading number of text in the C locale; 0 when it has none. A number
// beyond the range of double gives infinity, which callers refuse.
double LeadingNumber(const CString& text);

// The same where a number must stand (a station): NaN when the text starts
// with no number, so that letters or an empty field are refused, never read
// as 0.
double RequiredNumber(const CString& text);
