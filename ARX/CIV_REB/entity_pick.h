#pragma once
// Picking one civil entity of given classes for the exchange dialogs.

#include <initializer_list>

#include "win/ui.h"

namespace civreb {

// Prompts with the message until an entity of one of the DXF classes is
// picked (any other shows wrongClassMessage, naming it, and asks again).
// False on Enter, cancel or an entity that cannot be opened.
bool PickCivilEntity(int promptMessage, int wrongClassMessage,
                     std::initializer_list<const wchar_t*> classes, CString& className, INT64& id);

// The host's main window as the dialogs' parent.
CWnd* MainWindow();

}  // namespace civreb
