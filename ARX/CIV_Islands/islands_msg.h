#pragma once
// Message texts of CIV_Islands, by number, from "C3D_ISLANDS.txt".

#include "win/mfc.h"

constexpr const wchar_t* kIslandsMessageFile = L"C3D_ISLANDS.txt";

// The text of message id; "*id*" when the file lacks it.
CString GetIslandMsg(int id);
