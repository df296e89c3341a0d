#pragma once
// Message texts of CIV_HatchPoly, by number, from "CIV_HATCHPOLY.txt".

#include "win/mfc.h"

constexpr const wchar_t* kHatchMessageFile = L"CIV_HATCHPOLY.txt";

// kind is the caller's tag and does not change the result; a number the file
// lacks gives "*number*".
CString GetMsg(char kind, int number);

// The default layer of a cut (BOESCHUNG_ABTRAG) or fill hatching as the
// message file names it; layer 0 without the file, whose "*number*" no
// drawing takes as a layer name (the entities would land on 0 while the
// record named the other).
CString DefaultHatchLayer(bool cut);
