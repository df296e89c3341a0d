#pragma once
// Stations as the widening tables show them: kilometres and metres.

#include "win/mfc.h"

// "1+234.500" for 1234.5, "-1-234.500" for -1234.5 (rounded to the millimetre).
CString FormatChainage(double station);

// The one reading of a station typed into a dialog field or table cell, the
// whole text read: km+m ("1+234.500", "0+120,5") with the sign of the whole
// text ("-0+420" is -420, "-1+020" and "-1-020" are -1020) and the metres
// from 0 to below 1000, or plain metres such as "1.5e+3", each part as a
// number field reads it (FieldNumber); NaN for any other text ("1+2x",
// "12 m", "0+1500") and for a station beyond most either way.
constexpr double kMostStation = 1e9;
double StationNumber(const wchar_t* text, double most = kMostStation);

// StationNumber, 0 for a text that is no station.
double ReadStationText(const wchar_t* text);
