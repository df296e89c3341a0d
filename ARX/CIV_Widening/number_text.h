#pragma once
// Numbers as the widening and bus-stop dialogs show and read them.

#include "win/mfc.h"

// "%.3f" ("%.6f" for a coordinate) without trailing zeros, but one zero
// after a bare point: 3 -> "3.0", 12.5 -> "12.5".
CString FormatDialogNumber(double value, bool coordinate = false);

// The leading number of the text; 0 when it has none.
double ReadDialogNumber(const CString& text);
