#include "kzdef_dlg.h"

#include "leading_number.h"
#include "message_table.h"

namespace civreb {

KZdefDlg::KZdefDlg(const CString& alignment, const CStringArray* existingCodes, const CString& record, int columns,
                   CWnd* parent)
    : CDialog(IDD, parent), m_alignment(alignment), m_existing(existingCodes), m_record(record), m_columns(columns)
{
}

void KZdefDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 201, m_alignment);
    DDX_Text(pDX, 213, m_code);
}

BOOL KZdefDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(GetMessageText(229));
    SetDlgItemText(204, GetMessageText(189));
    SetDlgItemText(208, GetMessageText(230));
    SetDlgItemText(2, GetMessageText(7));
    return TRUE;
}

namespace {

// A code as the records hold it: upper case, its blanks dropped (a reader
// drops them, so "A" and "A " are one code).
CString WrittenCode(CString code)
{
    code.Remove(L' ');
    code.MakeUpper();
    return code;
}

}  // namespace

void KZdefDlg::OnOK()
{
    CString typed;
    GetDlgItemText(213, typed);
    const CString code = WrittenCode(typed);
    // A code cut to the field would be another axis's code; the field is not
    // cut while typing either, as typing on after a cut lands before it.
    if (code.GetLength() > m_columns) {
        CString reason;
        reason.Format(GetMessageText(273), m_record.GetString(), m_columns);
        AfxMessageBox(FieldRefusal(GetMessageText(230), typed, reason), MB_OK | MB_ICONERROR);
        return;
    }
    bool taken = code.IsEmpty();
    for (INT_PTR i = 0; m_existing && i < m_existing->GetSize() && !taken; ++i)
        taken = WrittenCode((*m_existing)[i]) == code;
    if (taken) {
        AfxMessageBox(FieldRefusal(GetMessageText(230), typed, GetMessageText(231)), MB_OK | MB_ICONERROR);
        return;
    }
    m_code = code;
    EndDialog(IDOK);
}

}  // namespace civreb
