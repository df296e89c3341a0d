#pragma once
// Message texts of civ_lanes, by number, from "CIV_LANES.txt".

#include "win/mfc.h"

constexpr const wchar_t* kLanesMessageFile = L"CIV_LANES.txt";

// kind ('D', 'Q' or 0) is the caller's tag and does not change the result.
CString GetMsg(char kind, int number);
