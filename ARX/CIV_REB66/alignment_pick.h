#pragma once
// Picking the alignment of a command in the drawing.

#include "win/ui.h"

namespace civreb66 {

// Prompts (message 309) until an alignment is picked: another entity shows
// message 310, naming it, a pick that hits nothing asks again. False on
// cancel, so a drawing without alignments returns the user to the dialog.
// On success the alignment's name and its site's name (message 9 without a
// site).
bool PickAlignment(CString& siteName, CString& alignmentName);

// The host's main window as the dialogs' parent.
CWnd* MainWindow();

}  // namespace civreb66
