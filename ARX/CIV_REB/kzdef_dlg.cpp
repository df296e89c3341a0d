#include "kzdef_dlg.h"

#include "message_table.h"

namespace civreb {

BEGIN_MESSAGE_MAP(KZdefDlg, CDialog)
    ON_EN_CHANGE(213, &KZdefDlg::OnCodeChange)
END_MESSAGE_MAP()

KZdefDlg::KZdefDlg(const CString& alignment, const CStringArray* existingCodes, CWnd* parent)
    : CDialog(IDD, parent), m_alignment(alignment), m_existing(existingCodes)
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

void KZdefDlg::OnCodeChange()
{
    CString text;
    GetDlgItemText(213, text);
    if (text.GetLength() > 2)
        SetDlgItemText(213, text.Left(2));
}

void KZdefDlg::OnOK()
{
    CString code;
    GetDlgItemText(213, code);
    code.MakeUpper();
    bool taken = code.IsEmpty();
    for (INT_PTR i = 0; m_existing && i < m_existing->GetSize() && !taken; ++i) {
        CString other = (*m_existing)[i];
        other.MakeUpper();
        taken = other == code;
    }
    if (taken) {
        AfxMessageBox(GetMessageText(231), MB_OK | MB_ICONERROR);
        return;
    }
    m_code = code;
    EndDialog(IDOK);
}

}  // namespace civreb
