#pragma once
// Stations as the widening tables show them: kilometres and metres.

#include "win/mfc.h"

// "1+234.500" for 1234.5, "-1-234.500" for -1234.5 (rounded to the millimetre).
CString FormatChainage(double station);

// The station a table cell holds: "1+234.500", "-0-012.300" or a plain number
// such as "1.5e+3"; text that starts with no number reads as 0.
double ReadStationText(const wchar_t* text);
