/*
 * Edits one cell of a list in place and reports the outcome to the list's parent. Return and
 * Escape bypass the dialog and reach OnChar, which only hands the focus back to the list; the loss
 * of focus then does the real work. OnKillFocus sends the notice, with null text after Escape, and
 * destroys the window, which deletes the object, so editors must be created with new. The number
 * editor checks its text first and stays open when it is refused.
 */
#include "cell_editors.h"

#include <cmath>

#include "volume_msg.h"

namespace {

// Null text tells the owner that the edit was cancelled. The text is copied because pszText needs
// a writable buffer; SendMessage returns only after the owner has handled the notice, so the local
// copy lives long enough.
void SendNotice(CWnd* editor, int row, int column, const CString* text, UINT mask)
{
    CWnd* list = editor->GetParent();
    if (!list)
        return;
    CString copy = text ? *text : CString();
    NMLVDISPINFO info{};
    info.hdr.hwndFrom = list->m_hWnd;
    info.hdr.idFrom = static_cast<UINT_PTR>(editor->GetDlgCtrlID());
    info.hdr.code = LVN_ENDLABELEDIT;
    info.item.mask = mask;
    info.item.iItem = row;
    info.item.iSubItem = column;
    info.item.pszText = text ? copy.GetBuffer() : nullptr;
    info.item.cchTextMax = text ? copy.GetLength() : 0;
    info.item.lParam = 0;
    if (CWnd* owner = list->GetParent())
        owner->SendMessage(WM_NOTIFY, static_cast<WPARAM>(list->GetDlgCtrlID()),
                           reinterpret_cast<LPARAM>(&info));
}

// Dispatching the key here and returning true keeps the dialog from taking Return or Escape for
// its own buttons. TranslateMessage posts the character that OnChar acts on later.
bool DispatchKey(MSG* msg, bool anyWithControl)
{
    if (msg->message != WM_KEYDOWN)
        return false;
    const bool key = msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE ||
                     (anyWithControl && (msg->wParam == VK_DELETE || (GetKeyState(VK_CONTROL) & 0x8000)));
    if (!key)
        return false;
    ::TranslateMessage(msg);
    ::DispatchMessage(msg);
    return true;
}

}  // namespace

bool ReadCellNumber(const CString& text, double& value)
{
    const double read = FieldNumber(text, kCellNumberLimits);
    if (!std::isfinite(read))
        return false;
    value = read;
    return true;
}

BEGIN_MESSAGE_MAP(CListEditCtrl, CEdit)
    ON_WM_CHAR()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CListEditCtrl::CListEditCtrl(int row, int column, const CString& text)
    : row_(row), column_(column), initial_(text)
{
}

BOOL CListEditCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CEdit::Create(style, rect, parent, id))
        return FALSE;
    SetFont(parent->GetFont());
    SetWindowText(initial_);
    SetFocus();
    // Without selectAll_ the range 0 to 0 selects nothing and puts the caret before the text.
    SetSel(0, selectAll_ ? -1 : 0);
    return TRUE;
}

BOOL CListEditCtrl::PreTranslateMessage(MSG* msg)
{
    // Return, Escape and accelerators belong to the editor, not the dialog.
    if (DispatchKey(msg, true))
        return TRUE;
    return CEdit::PreTranslateMessage(msg);
}

void CListEditCtrl::OnChar(UINT ch, UINT repeat, UINT flags)
{
    if (ch == VK_ESCAPE || ch == VK_RETURN) {
        if (ch == VK_ESCAPE)
            cancelled_ = 1;
        // SetFocus runs OnKillFocus before it returns, and that can delete this object. So
        // cancelled_ is set beforehand, and no member may be touched afterwards.
        GetParent()->SetFocus();
        return;
    }
    CEdit::OnChar(ch, repeat, flags);
    WidenToText();
}

void CListEditCtrl::WidenToText()
{
    CString text;
    GetWindowText(text);
    CWnd* parent = GetParent();
    CClientDC dc(parent);
    CFont* old = dc.SelectObject(parent->GetFont());
    const int needed = dc.GetTextExtent(text).cx + 5;
    dc.SelectObject(old);
    CRect rect;
    GetClientRect(&rect);
    // MoveWindow expects the parent's coordinates. With left at 100, 85 needed and the parent
    // ending at 150, the right edge becomes 150, not 185. The editor never shrinks.
    MapWindowPoints(parent, &rect);
    if (needed <= rect.Width())
        return;
    CRect limit;
    parent->GetClientRect(&limit);
    rect.right = std::min(static_cast<int>(rect.left + needed), static_cast<int>(limit.right));
    MoveWindow(&rect);
}

void CListEditCtrl::SendEndEdit(const CString* text)
{
    SendNotice(this, row_, column_, cancelled_ ? nullptr : text, LVIF_TEXT);
}

void CListEditCtrl::OnKillFocus(CWnd* next)
{
    CEdit::OnKillFocus(next);
    CString text;
    GetWindowText(text);
    SendEndEdit(&text);
    DestroyWindow();
}

BEGIN_MESSAGE_MAP(CNumEditCtrl, CListEditCtrl)
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

void CNumEditCtrl::OnKillFocus(CWnd* next)
{
    // Calls CEdit's handler, not CListEditCtrl's, which would report the text and destroy the
    // window before the number is checked.
    CEdit::OnKillFocus(next);
    // Escape leaves without a word, whatever was typed.
    if (cancelled_) {
        SendEndEdit(nullptr);
        DestroyWindow();
        return;
    }
    CString text;
    GetWindowText(text);
    double value = 0;
    if (!ReadCellNumber(text, value)) {
        // Named by the cell's column, as a field by its label.
        CString column;
        if (auto* list = static_cast<CListCtrl*>(GetParent())) {
            wchar_t header[64] = L"";
            LVCOLUMNW info{};
            info.mask = LVCF_TEXT;
            info.pszText = header;
            info.cchTextMax = 64;
            if (list->GetColumn(column_, &info))
                column = header;
        }
        AfxMessageBox(FieldRefusal(column, text, GetMsg(43)), MB_OK | MB_ICONERROR);
        // No notice has been sent yet: the refused text stays, selected, and the next loss of
        // focus checks it again.
        SetSel(0, -1);
        SetFocus();
        return;
    }
    CString written;
    // The owner gets the rounded text, not the typed one: 0.25 becomes "0.250" and 0.0004 becomes
    // "0.000".
    written.Format(L"%.3f", value);
    SendEndEdit(&written);
    DestroyWindow();
}

