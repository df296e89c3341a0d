#pragma once
// Stations as the widening tables show them: kilometres and metres.

#include "win/mfc.h"

// "1+234.500" for 1234.5, "-1-234.500" for -1234.5 (rounded to the millimetre).
CString FormatChainage(double station);

// The station a table cell holds, the whole text read: "1+234.500",
// "-0-012.300" or a plain number such as "1.5e+3", each part as a number
// field reads it (FieldNumber); NaN for any other text ("1+2x", "12 m").
double StationNumber(const wchar_t* text);

// StationNumber, 0 for a text that is no station.
double ReadStationText(const wchar_t* text);
