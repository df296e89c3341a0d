#pragma once
// Message texts of CIV_VOLUME, by number, from "CIV_VOLUME.txt".

#include "win/mfc.h"

constexpr const wchar_t* kVolumeMessageFile = L"CIV_VOLUME.txt";

// The text of that number; "*number*" when the file lacks it.
CString GetMsg(int number);
