#pragma once
// Drop-down lists wide enough for their longest entry.

#include "win/ui.h"

// Sets the width of the combo box's drop-down list to its widest entry plus a
// scroll bar and two edges.
void FitComboDropWidth(CComboBox* combo);
