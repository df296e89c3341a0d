#pragma once
// Message texts of CIV_Widening by context and number: context 101 is the
// widening's file, 102 the bus stop's.

#include "win/mfc.h"

constexpr int kWideningContext = 101;
constexpr int kBusStopContext = 102;
constexpr const wchar_t* kWideningMessageFile = L"civ_widening.txt";
constexpr const wchar_t* kBusStopMessageFile = L"c3d_busstop.txt";

// The text of id in the context's file; "*id*" when the file lacks it.
CString GetWideningMsg(int context, unsigned int id);

// Drops the cached table (unload).
void ForgetWideningMsg();
