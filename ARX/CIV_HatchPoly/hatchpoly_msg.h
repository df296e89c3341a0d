#pragma once
// Message texts of CIV_HatchPoly, by number, from "CIV_HATCHPOLY.txt".

#include "win/mfc.h"

constexpr const wchar_t* kHatchMessageFile = L"CIV_HATCHPOLY.txt";

// kind is the caller's tag and does not change the result; a number the file
// lacks gives "*number*".
CString GetMsg(char kind, int number);
