/*
 * Lets the user edit the eight control values of a procedure, from their stored texts to a checked
 * and stored set. One index from 0 to 7 ties together kEdits, kControlKeys and the member list in
 * OnOK, so the three must keep the same order. m_procedure has to be set before the dialog opens:
 * it decides which fields OnInitDialog hides or moves, and OnOK does not check hidden ones.
 */
#include "settings_dlg.h"

#include <cmath>

#include "leading_number.h"
#include "material_defs_record.h"
#include "volume_frame.h"
#include "volume_msg.h"

namespace {

constexpr int kGroup = 166;
constexpr int kHelpButton = 9;
constexpr int kKwfLabel = 165;
constexpr int kKoazLabel = 167;
constexpr int kKoelLabel = 168;
constexpr int kKwrwLabel = 169;
constexpr int kKoazEdit = 160;
constexpr int kKoelEdit = 164;
constexpr int kKwrwEdit = 161;

// Edits in the order of kControlKeys.
constexpr int kEdits[] = {155, 156, 157, 158, 159, kKoazEdit, kKoelEdit, kKwrwEdit};

// Gives client coordinates of the dialog, which MoveWindow expects for a child. The id must exist
// in the dialog.
CRect ChildRect(CWnd& dialog, int id)
{
    CRect rect;
    dialog.GetDlgItem(id)->GetWindowRect(&rect);
    dialog.ScreenToClient(&rect);
    return rect;
}

}  // namespace

bool ControlValueTaken(int index, const CString& text)
{
    // KWRW fills one column of its record.
    if (index == 7) {
        const double kwrw = FieldNumber(text, {FieldFloor::Zero, 9.0});
        // The finite test is needed as well, since infinity equals its own floor. 3 passes, 3.5
        // does not.
        return std::isfinite(kwrw) && kwrw == std::floor(kwrw);
    }
    return std::isfinite(FieldNumber(text, kControlValueLimits));
}

Settings::Settings(CWnd* parent) : CDialog(IDD, parent) {}

BEGIN_MESSAGE_MAP(Settings, CDialog)
    ON_BN_CLICKED(9, &Settings::OnHelp)
END_MESSAGE_MAP()

BOOL Settings::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(GetMsg(300));
    SetDlgItemText(kGroup, GetMsg(300));
    SetDlgItemText(IDCANCEL, GetMsg(12));
    SetDlgItemText(kHelpButton, GetMsg(13));

    // KWRW takes the place of the hidden KOAZ.
    if (m_procedure == 3 || m_procedure == 33) {
        CRect label = ChildRect(*this, kKoazLabel);
        label.right += 5;
        GetDlgItem(kKwrwLabel)->MoveWindow(&label);
        GetDlgItem(kKwrwEdit)->MoveWindow(ChildRect(*this, kKoazEdit));
        GetDlgItem(kKoazLabel)->ShowWindow(SW_HIDE);
        GetDlgItem(kKoazEdit)->ShowWindow(SW_HIDE);
    }
    if (m_procedure == 13) {
        GetDlgItem(kKwrwLabel)->ShowWindow(SW_HIDE);
        GetDlgItem(kKwrwEdit)->ShowWindow(SW_HIDE);
    }
    // Procedure 33 went through the first branch too, so it shows neither KOAZ nor KOEL. Only the
    // label changes to KWS; the storage key stays the same.
    if (m_procedure == 33) {
        GetDlgItem(kKoelLabel)->ShowWindow(SW_HIDE);
        GetDlgItem(kKoelEdit)->ShowWindow(SW_HIDE);
        SetDlgItemText(kKwfLabel, L"KWS:");
    }

    for (int i = 0; i < 8; ++i) {
        const CString text = LoadRecordText(kControlKeys[i]);
        // With no stored text, the field keeps what the dialog template gave it.
        if (!text.IsEmpty())
            SetDlgItemText(kEdits[i], text);
    }
    // No initial focus of its own.
    return FALSE;
}

void Settings::OnOK()
{
    CString* texts[] = {&m_kwx, &m_kwy, &m_kwz, &m_kwf, &m_koay, &m_koaz, &m_koel, &m_kwrw};
    CString values[8];
    for (int i = 0; i < 8; ++i)
        GetDlgItemText(kEdits[i], values[i]);
    // A hidden field is none of this procedure's values: it builds nothing.
    for (int i = 0; i < 8; ++i) {
        if (values[i].IsEmpty() || !GetDlgItem(kEdits[i])->IsWindowVisible() || ControlValueTaken(i, values[i]))
            continue;
        const CString name = i == 3 && m_procedure == 33 ? CString(L"KWS") : CString(kControlKeys[i]);
        AfxMessageBox(FieldRefusal(name, values[i], GetMsg(i == 7 ? 42 : 41)), MB_OK | MB_ICONERROR);
        // Only the refused field goes back to its stored text; the others keep what was typed.
        // Returning without the base OnOK leaves the dialog open with nothing stored.
        SetDlgItemText(kEdits[i], LoadRecordText(kControlKeys[i]));
        GotoDlgCtrl(GetDlgItem(kEdits[i]));
        return;
    }
    // The record holds numbers with a point, as the REB files do.
    for (int i = 0; i < 8; ++i) {
        // Reached only when all checks have passed: "2,5" is kept and stored as "2.5".
        values[i].Replace(L',', L'.');
        *texts[i] = values[i];
    }
    StoreRecordTexts(kControlKeys, values, 8);
    CDialog::OnOK();
}

void Settings::OnHelp()
{
    ShowProcedureHelp(m_hWnd, m_procedure);
}
