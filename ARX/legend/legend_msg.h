#pragma once
// Message texts of the legend plug-in, by number, from
// "c3d_brix_legendenmanager.txt" on the support path.

#include "win/mfc.h"

constexpr const wchar_t* kLegendMessageFile = L"c3d_brix_legendenmanager.txt";

// "*number*" when the file lacks the number or cannot be opened (then an
// error box says so once).
CString GetMsg(int number);
// At unload; the next GetMsg reads the file again.
void ReleaseLegendMessages();
