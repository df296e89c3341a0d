/*
 * Runs one cell edit from window creation to self-deletion. The text is set and selected when the
 * window is created, editing keys are kept away from the dialog, and the box widens as the user
 * types. Enter and Esc just move the focus to the list. Losing the focus is what reports the text,
 * or null after Esc, and destroys the window, and the object goes with it.
 */
#include "zedit.h"

ZEdit::ZEdit(int row, int column, const CString& text)
    : m_row(row), m_column(column), m_initialText(text)
{
}

BEGIN_MESSAGE_MAP(ZEdit, CEdit)
    ON_MESSAGE(WM_CREATE, &ZEdit::OnCreateWindow)
    ON_WM_CHAR()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

LRESULT ZEdit::OnCreateWindow(WPARAM, LPARAM)
{
    if (Default() == -1)
        return -1;
    SetFont(GetParent()->GetFont());
    SetWindowText(m_initialText);
    SetFocus();
    SetSel(0, -1);
    return 0;
}

BOOL ZEdit::PreTranslateMessage(MSG* msg)
{
    // These keys belong to the cell, not to the dialog's default and cancel
    // buttons nor to the host's accelerators.
    if (msg->message == WM_KEYDOWN &&
        (msg->wParam == VK_RETURN || msg->wParam == VK_DELETE || msg->wParam == VK_ESCAPE ||
         GetKeyState(VK_CONTROL) < 0)) {
        ::TranslateMessage(msg);
        ::DispatchMessage(msg);
        return TRUE;
    }
    return CEdit::PreTranslateMessage(msg);
}

void ZEdit::OnChar(UINT ch, UINT repeat, UINT flags)
{
    if (ch == VK_ESCAPE || ch == VK_RETURN) {
        // Set before the focus moves: SetFocus runs OnKillFocus at once, which reads the flag,
        // destroys the window and deletes this object, so no member may be touched afterwards.
        m_cancelled = ch == VK_ESCAPE;
        GetParent()->SetFocus();
        return;
    }
    CEdit::OnChar(ch, repeat, flags);
    WidenToText();
}

void ZEdit::WidenToText()
{
    CWnd* list = GetParent();
    CString text;
    GetWindowText(text);
    CDC* dc = GetDC();
    CFont* previous = dc->SelectObject(list->GetFont());
    const CSize size = dc->GetTextExtent(text);
    const CSize blank = dc->GetTextExtent(CString(L"_"));
    dc->SelectObject(previous);
    ReleaseDC(dc);

    // Two underscores of spare room: a text 80 wide with an underscore of 6 needs 92. The box
    // grows but does not shrink back.
    const int needed = size.cx + 2 * blank.cx;
    CRect client;
    GetClientRect(&client);
    if (needed <= client.Width())
        return;
    CRect listClient;
    list->GetClientRect(&listClient);
    CRect rect;
    GetWindowRect(&rect);
    list->ScreenToClient(&rect);
    rect.right = rect.left + needed;
    if (rect.right > listClient.right)
        rect.right = listClient.right;
    MoveWindow(&rect);
}

void ZEdit::OnKillFocus(CWnd* newWnd)
{
    CEdit::OnKillFocus(newWnd);
    CString text;
    GetWindowText(text);

    // Sent in the list's name to the list's parent, so that MFC reflects it back to the list's own
    // end-of-edit handler.
    CWnd* list = GetParent();
    NMLVDISPINFOW info{};
    info.hdr.hwndFrom = list->m_hWnd;
    info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    info.hdr.code = LVN_ENDLABELEDITW;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = m_row;
    info.item.iSubItem = m_column;
    info.item.pszText = m_cancelled ? nullptr : text.GetBuffer();
    info.item.cchTextMax = text.GetLength();
    list->GetParent()->SendMessage(WM_NOTIFY, static_cast<WPARAM>(list->GetDlgCtrlID()),
                                   reinterpret_cast<LPARAM>(&info));
    DestroyWindow();
}

void ZEdit::PostNcDestroy()
{
    delete this;
}
