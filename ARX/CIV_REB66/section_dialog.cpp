/*
 * Gives the dialogs shared helpers that look controls up by id and tolerate a missing one.
 * Pictures are loaded into numbered slots first and put on controls afterwards; tips are likewise
 * created with blank texts and filled later by SetTip. The tip window sees mouse moves through
 * PreTranslateMessage and is destroyed just before the dialog's own window.
 */
#include "section_dialog.h"

#include "face_bitmap.h"
#include "help_path.h"
#include "message_table.h"
#include "tool_tip_relay.h"

namespace civreb66 {

void SectionDialog::LoadBitmaps(std::initializer_list<const wchar_t*> names)
{
    int slot = 0;
    for (const wchar_t* name : names) {
        // Slots follow the order of the names from 0, so the third name is slot 2 for SetImage; at
        // most kBitmapSlots names fit.
        CBitmap& bitmap = m_bitmaps[slot++];
        // Frees what an earlier call loaded, since a CBitmap can take a new handle only while it
        // holds none.
        bitmap.DeleteObject();
        if (bitmap.LoadBitmap(name))
            ReplaceWhiteWithButtonFace(bitmap);
    }
}

void SectionDialog::SetImage(int controlId, int slot)
{
    CWnd* control = GetDlgItem(controlId);
    HBITMAP image = static_cast<HBITMAP>(m_bitmaps[slot]);
    if (!control || !image)
        return;
    if (auto* button = dynamic_cast<CButton*>(control))
        button->SetBitmap(image);
    else if (auto* picture = dynamic_cast<CStatic*>(control))
        picture->SetBitmap(image);
}

void SectionDialog::SetText(int controlId, int message)
{
    if (CWnd* control = GetDlgItem(controlId))
        control->SetWindowText(GetMessageText(message));
}

void SectionDialog::CreateTips(std::initializer_list<int> ids)
{
    m_toolTip.Create(this, TTS_ALWAYSTIP | TTS_NOPREFIX);
    m_toolTip.Activate(TRUE);
    for (int id : ids)
        if (CWnd* control = GetDlgItem(id))
            m_toolTip.AddTool(control, L"");
}

void SectionDialog::SetTip(int id, const CString& text)
{
    if (m_toolTip.m_hWnd && GetDlgItem(id))
        m_toolTip.UpdateTipText(text, GetDlgItem(id));
}

CString SectionDialog::ItemText(int id)
{
    CString text;
    if (CWnd* control = GetDlgItem(id))
        control->GetWindowText(text);
    return text;
}

CString SectionDialog::SelectedText(int comboId)
{
    CString text;
    CComboBox* combo = Combo(comboId);
    const int selected = combo ? combo->GetCurSel() : CB_ERR;
    if (selected != CB_ERR)
        combo->GetLBText(selected, text);
    return text;
}

void SectionDialog::SelectByPrefix(int comboId, CString& prefix, bool takeFirst)
{
    CComboBox* combo = Combo(comboId);
    if (!combo || combo->GetCount() == 0)
        return;
    // Here takeFirst plays no part: without a match the combo keeps its selection and prefix keeps
    // its text.
    if (!prefix.IsEmpty()) {
        combo->SelectString(-1, prefix);
        return;
    }
    combo->SetCurSel(0);
    if (takeFirst)
        combo->GetLBText(0, prefix);
}

void SectionDialog::ShowHelp(const wchar_t* topic) { ShowHelpTopic(m_hWnd, topic); }

void SectionDialog::ErrorBox(const CString& text) { AfxMessageBox(text, MB_OK | MB_ICONERROR); }

void SectionDialog::ErrorBox(int message) { ErrorBox(GetMessageText(message)); }

BOOL SectionDialog::PreTranslateMessage(MSG* msg)
{
    // Messages can arrive before CreateTips has run, when there is no tip window yet.
    if (m_toolTip.m_hWnd)
        RelayMouseMoveToToolTip(m_toolTip, *this, msg);
    return CDialog::PreTranslateMessage(msg);
}

BOOL SectionDialog::DestroyWindow()
{
    if (m_toolTip.m_hWnd)
        m_toolTip.DestroyWindow();
    return CDialog::DestroyWindow();
}

}  // namespace civreb66
