#pragma once
// The texts of the ISYBAU plug-in, by number, from "civ_isybau.txt" on the
// support path.

#include "win/mfc.h"

CString GetMsg(int number);
// Called when the plug-in unloads.
void ReleaseIsybauMessages();
