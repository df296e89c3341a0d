/*
 * Gives dialogs their common handling of pictures, combo boxes, file fields and messages. Controls
 * are looked up by id at each call, and most helpers quietly do nothing when the control is
 * absent. Tips need CreateTips first, which registers the combo boxes with empty text; UpdateTip
 * then fills them, and PreTranslateMessage feeds the tooltip with mouse moves. FillCombo ties
 * list, selection and tip together.
 */
#include "exchange_dialog.h"

#include "acad/dbsymtb.h"
#include "checked_format.h"
#include "combo_width.h"
#include "face_bitmap.h"
#include "help_path.h"
#include "message_table.h"
#include "reb_file_fields.h"

namespace civreb {

CString ExchangeDialog::MessageText(int message) { return GetMessageText(message); }

void ExchangeDialog::LoadBitmaps(std::initializer_list<const wchar_t*> names)
{
    // Slots are taken from 0 in list order and SetImage addresses them by that position, so the
    // order of names matters and the list may hold at most kBitmapSlots.
    int slot = 0;
    for (const wchar_t* name : names) {
        CBitmap& bitmap = m_bitmaps[slot++];
        // The old picture is dropped first so that a slot can be loaded again. A name that does
        // not load leaves the slot empty, and SetImage then skips it.
        bitmap.DeleteObject();
        if (bitmap.LoadBitmap(name))
            ReplaceWhiteWithButtonFace(bitmap);
    }
}

void ExchangeDialog::SetImage(int controlId, int slot)
{
    CWnd* control = GetDlgItem(controlId);
    HBITMAP image = static_cast<HBITMAP>(m_bitmaps[slot]);
    if (!control || !image)
        return;
    if (auto* button = dynamic_cast<CButton*>(control))
        button->SetBitmap(image);
    else if (auto* picture = dynamic_cast<CStatic*>(control))
        picture->SetBitmap(image);
    else
        control->SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(image));
}

void ExchangeDialog::SetText(int controlId, int message)
{
    if (CWnd* control = GetDlgItem(controlId))
        control->SetWindowText(MessageText(message));
}

void ExchangeDialog::CreateTips(std::initializer_list<int> comboIds)
{
    // TTS_NOPREFIX keeps an ampersand in a text visible; TTS_ALWAYSTIP shows tips even while the
    // dialog is inactive.
    m_toolTip.Create(this, TTS_ALWAYSTIP | TTS_NOPREFIX);
    m_toolTip.Activate(TRUE);
    for (int id : comboIds)
        if (CWnd* combo = GetDlgItem(id))
            m_toolTip.AddTool(combo, L"");
}

void ExchangeDialog::UpdateTip(int comboId) { UpdateTip(comboId, SelectedText(comboId)); }

void ExchangeDialog::UpdateTip(int comboId, const CString& text)
{
    // Before CreateTips and after DestroyTips there is no tooltip window, and the call has no
    // effect.
    if (m_toolTip.m_hWnd && GetDlgItem(comboId))
        m_toolTip.UpdateTipText(text, GetDlgItem(comboId));
}

CString ExchangeDialog::ItemText(int id)
{
    CString text;
    if (CWnd* control = GetDlgItem(id))
        control->GetWindowText(text);
    return text;
}

CString ExchangeDialog::SelectedText(int comboId)
{
    CString text;
    CComboBox* combo = Combo(comboId);
    // A missing combo box is treated like one without a selection.
    const int selected = combo ? combo->GetCurSel() : CB_ERR;
    if (selected != CB_ERR)
        combo->GetLBText(selected, text);
    return text;
}

// value is both input and result. With items "A" and "B", "b" selects B and stays "b"; "x" selects
// A and comes back empty, which tells the caller it was not found.
void ExchangeDialog::Preselect(int comboId, CString& value)
{
    CComboBox* combo = Combo(comboId);
    if (!combo)
        return;
    if (!value.IsEmpty()) {
        for (int i = 0; i < combo->GetCount(); ++i) {
            CString item;
            combo->GetLBText(i, item);
            if (item.CompareNoCase(value) == 0) {
                combo->SetCurSel(i);
                return;
            }
        }
        value.Empty();
    }
    // An empty list gets -1, which means no selection.
    combo->SetCurSel(combo->GetCount() > 0 ? 0 : -1);
}

void ExchangeDialog::FillCombo(int comboId, const CStringArray& items, CString& preselected)
{
    CComboBox* combo = Combo(comboId);
    if (!combo)
        return;
    // The old items go first, so a repeated fill does not pile up. Preselect searches by text, so
    // a sorting combo box works as well.
    combo->ResetContent();
    for (INT_PTR i = 0; i < items.GetSize(); ++i)
        combo->AddString(items[i]);
    Preselect(comboId, preselected);
    // Selecting an item by code sends no change notification, so the tip has to be refreshed here.
    UpdateTip(comboId);
}

bool ExchangeDialog::PickFile(int editId, bool open, const wchar_t* e1, const wchar_t* e2)
{
    return PickPairFileIntoField(*this, editId, GetMessageText, e1, e2, !open, this);
}

bool ExchangeDialog::FileReadable(const CString& path) { return FileOpensForReading(path); }

void ExchangeDialog::ViewFile(int editId)
{
    ViewFieldInNotepad(*this, editId, NotepadOn::ReadableFile);
}

void ExchangeDialog::ShowHelp(const wchar_t* topic) { ShowHelpTopic(m_hWnd, topic); }

void ExchangeDialog::ErrorBox(const CString& text) { AfxMessageBox(text, MB_OK | MB_ICONERROR); }

void ExchangeDialog::UnreadableBox(const CString& path)
{
    const CString problem = FileOpenProblem(path);
    // The reason is added in parentheses only when one was found.
    ErrorBox(MessageText(134) + path + (problem.IsEmpty() ? CString() : L" (" + problem + L")"));
}

bool ExchangeDialog::ConfirmOverwrite(const CString& path)
{
    CString text;
    text.Format(CheckedFormat(MessageText(135), L"File %s already exists and will be overwritten!"),
                static_cast<const wchar_t*>(path));
    return AfxMessageBox(text, MB_OKCANCEL | MB_ICONWARNING) == IDOK;
}

bool ExchangeDialog::ValidLayerName(const CString& name)
{
    // The false refuses a vertical bar, which names depending on external references carry.
    return AcDbSymbolUtilities::servicesPtr()->validateSymbolName(name, false) == Acad::eOk;
}

BOOL ExchangeDialog::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_MOUSEMOVE && m_toolTip.m_hWnd) {
        // Only the copy gets another window handle; the original message must reach CDialog
        // unchanged.
        MSG copy = *msg;
        // The tip belongs to the dialog's direct child under the mouse, so the
        // edit inside a combo box counts as the combo box.
        HWND h = copy.hwnd;
        // Climbs until the parent is the dialog itself. A window outside the dialog ends at its
        // topmost ancestor, which is no registered tool.
        while (h && ::GetParent(h) && ::GetParent(h) != m_hWnd)
            h = ::GetParent(h);
        copy.hwnd = h;
        if (copy.hwnd)
            m_toolTip.RelayEvent(&copy);
    }
    return CDialog::PreTranslateMessage(msg);
}

// Can be called more than once, or without CreateTips before it.
void ExchangeDialog::DestroyTips()
{
    if (m_toolTip.m_hWnd)
        m_toolTip.DestroyWindow();
}

}  // namespace civreb
