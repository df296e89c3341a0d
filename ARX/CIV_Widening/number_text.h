#pragma once
// Numbers as the widening and bus-stop dialogs show and read them.

#include "win/mfc.h"

// "%.3f" ("%.6f" for a coordinate) without trailing zeros, but one zero
// after a bare point: 3 -> "3.0", 12.5 -> "12.5".
CString FormatDialogNumber(double value, bool coordinate = false);

// The number of a list cell as a number field reads it (FieldNumber,
// fields checked before); 0 when the text is none.
double ReadDialogNumber(const CString& text);
