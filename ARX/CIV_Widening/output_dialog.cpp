/*
 * Keeps one tooltip control for a dialog's output lists and switches controls by id.
 * CreateListTips needs the list controls to exist; from then on mouse moves are relayed to the
 * tooltip before their normal handling, and later calls only replace the tip texts.
 */
#include "output_dialog.h"

#include "tool_tip_relay.h"

BOOL OutputDialog::DestroyWindow()
{
    m_toolTip.DestroyWindow();
    return CDialog::DestroyWindow();
}

BOOL OutputDialog::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_MOUSEMOVE && m_toolTip.m_hWnd != nullptr)
        RelayMouseMoveToToolTip(m_toolTip, *this, msg);
    return CDialog::PreTranslateMessage(msg);
}

void OutputDialog::CreateListTips(std::initializer_list<int> lists)
{
    m_toolTip.Create(this, TTS_ALWAYSTIP | TTS_NOPREFIX);
    m_toolTip.Activate(TRUE);
    for (int id : lists)
        m_toolTip.AddTool(GetDlgItem(id), L"");
}

void OutputDialog::ListTip(int id)
{
    CString text;
    GetDlgItemText(id, text);
    auto* list = static_cast<CComboBox*>(GetDlgItem(id));
    // A picked entry is read from the list itself, because during the selection-change message the
    // window text is still the former one.
    const int at = list->GetCurSel();
    if (at >= 0)
        list->GetLBText(at, text);
    m_toolTip.UpdateTipText(text, list);
}

void OutputDialog::TypedTip(int id)
{
    CString text;
    GetDlgItemText(id, text);
    m_toolTip.UpdateTipText(text, GetDlgItem(id));
}

void OutputDialog::Enable(int id, bool on)
{
    if (CWnd* item = GetDlgItem(id))
        item->EnableWindow(on ? TRUE : FALSE);
}

void OutputDialog::Show(int id, bool on)
{
    if (CWnd* item = GetDlgItem(id))
        item->ShowWindow(on ? SW_SHOW : SW_HIDE);
}
