/*
 * Runs an in-place edit of one list cell, with the loss of focus as its way out. Return, Escape
 * and the closing of the list all move the focus to the parent list; OnKillFocus then reports to
 * the list's parent and posts the close. The object deletes itself once its window is gone, so it
 * must be created with new and not used after that.
 */
#include "combo_in_list_view.h"

CComboInListView::CComboInListView(int row, int column, const CStringList* choices)
    : m_row(row), m_column(column), m_choices(10)
{
    if (choices != nullptr)
        for (POSITION pos = choices->GetHeadPosition(); pos != nullptr;)
            m_choices.AddTail(choices->GetNext(pos));
}

BEGIN_MESSAGE_MAP(CComboInListView, CComboBox)
    ON_MESSAGE(WM_CREATE, &CComboInListView::OnCreateWindow)
    ON_WM_CHAR()
    ON_WM_KILLFOCUS()
    ON_CONTROL_REFLECT(CBN_CLOSEUP, &CComboInListView::OnCloseUp)
END_MESSAGE_MAP()

LRESULT CComboInListView::OnCreateWindow(WPARAM, LPARAM)
{
    if (Default() == -1)
        return -1;
    SetFont(GetParent()->GetFont());
    for (POSITION pos = m_choices.GetHeadPosition(); pos != nullptr;)
        AddString(m_choices.GetNext(pos));
    SetFocus();
    return 0;
}

// TranslateMessage queues the WM_CHAR on which OnChar ends the edit, and TRUE keeps the key from
// the dialog.
BOOL CComboInListView::PreTranslateMessage(MSG* msg)
{
    // Return and Escape end the cell's edit, not the dialog.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
        ::TranslateMessage(msg);
        ::DispatchMessage(msg);
        return TRUE;
    }
    return CComboBox::PreTranslateMessage(msg);
}

void CComboInListView::OnChar(UINT ch, UINT repeat, UINT flags)
{
    if (ch == VK_ESCAPE || ch == VK_RETURN) {
        if (ch == VK_ESCAPE)
            m_cancelled = 1;
        GetParent()->SetFocus();
        return;
    }
    CComboBox::OnChar(ch, repeat, flags);
}

void CComboInListView::OnKillFocus(CWnd* newWnd)
{
    const int selected = GetCurSel();
    CComboBox::OnKillFocus(newWnd);
    CString text;
    GetWindowText(text);
    if (selected != CB_ERR) {
        CWnd* list = GetParent();
        NMLVDISPINFOW info{};
        info.hdr.hwndFrom = list->m_hWnd;
        info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
        info.hdr.code = LVN_ENDLABELEDITW;
        info.item.mask = LVIF_TEXT | LVIF_PARAM;
        info.item.iItem = m_row;
        info.item.iSubItem = m_column;
        // A cancelled edit with a selected entry still sends the notice, but with null text, which
        // is how LVN_ENDLABELEDIT reports a cancel.
        info.item.pszText = m_cancelled ? nullptr : text.GetBuffer();
        info.item.cchTextMax = text.GetLength();
        info.item.lParam = static_cast<LPARAM>(GetItemData(selected));
        list->GetParent()->SendMessage(WM_NOTIFY, static_cast<WPARAM>(list->GetDlgCtrlID()),
                                       reinterpret_cast<LPARAM>(&info));
    }
    // Posted rather than sent, so that the window, and with it this object, is destroyed only
    // after this handler has returned.
    PostMessage(WM_CLOSE);
}

void CComboInListView::OnCloseUp()
{
    GetParent()->SetFocus();
}

void CComboInListView::PostNcDestroy()
{
    delete this;
}
