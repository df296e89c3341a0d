#pragma once
// Message texts of Tractrix, by number, from "C3D_TR_MSG.txt".

#include "win/mfc.h"

constexpr const wchar_t* kTractrixMessageFile = L"C3D_TR_MSG.txt";

// The text of message id; "*id*" when the file lacks it. kind is the
// caller's tag ('m') and does not change the result.
CString GetTrMsg(char kind, int id);

// Prints the text of message id on the command line.
void PrintTrMsg(int id);
