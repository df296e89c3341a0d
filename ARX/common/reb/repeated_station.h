#pragma once
// A station given twice by one code (or name) of the section records (DA54,
// DA66), as when two exports are joined into one file: read as one, its
// section stacks, so volumes count it twice and a surface keeps one of its
// heights. Every reader of sections refuses such a file in these words.

#include "win/cstring.h"

namespace reb {

// Stations closer than this are one station.
constexpr double kSameStation = 0.000001;

// "station 130.000 of 1 is given twice".
CString StationGivenTwice(double station, const CString& code);

// Whether running number next follows last among one station's records of a
// code: it grows, and past 99 it starts again at 0. One that does not begins
// the station again.
bool RunningNumberFollows(int next, int last);

}  // namespace reb
