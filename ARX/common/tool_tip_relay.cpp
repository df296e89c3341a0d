/*
 * Climbs from the window of a mouse move to the ancestor directly below the dialog, then relays a
 * copy of the message with that window's handle.
 */
#include "tool_tip_relay.h"

void RelayMouseMoveToToolTip(CToolTipCtrl& toolTip, const CWnd& dialog, const MSG* msg)
{
    if (msg->message != WM_MOUSEMOVE || toolTip.GetSafeHwnd() == nullptr)
        return;
    MSG copy = *msg;
    HWND window = copy.hwnd;
    while (window != nullptr) {
        HWND parent = ::GetParent(window);
        if (parent == nullptr || parent == dialog.GetSafeHwnd())
            break;
        window = parent;
    }
    copy.hwnd = window;
    if (copy.hwnd != nullptr)
        toolTip.RelayEvent(&copy);
}
