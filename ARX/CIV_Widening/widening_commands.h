#pragma once
// The four commands of CIV_Widening and the runs behind them.

#include "win/mfc.h"

void CmdWidening();
void CmdBusstop();
void CmdWideningEdit();
void CmdBusstopEdit();

// handleText null: a new widening (bus bay); else the hexadecimal handle of
// the main element to edit.
void RunWidening(const wchar_t* handleText);
void RunBusStop(const wchar_t* handleText);
// Lets the user pick a main element and runs the edit on it.
void EditWidening();
void EditBusStop();
