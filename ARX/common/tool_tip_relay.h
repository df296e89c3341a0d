#pragma once
// Tool tips of dialog controls: mouse moves over a control (or anything
// inside it) reach the dialog's tool tip as moves over that control.

#include "win/ui.h"

void RelayMouseMoveToToolTip(CToolTipCtrl& toolTip, const CWnd& dialog, const MSG* msg);
