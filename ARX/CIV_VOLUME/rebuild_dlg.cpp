/*
 * Puts a yes-or-no question to the user; on IDOK ReadCorridorShapeSections adds the missing
 * stations and rebuilds the corridor, otherwise it goes on with the existing ones.
 */
#include "rebuild_dlg.h"

#include "volume_frame.h"
#include "volume_msg.h"

namespace {
constexpr int kText = 1000;
constexpr int kHelpButton = 9;
}  // namespace

RebuildDlg::RebuildDlg(CWnd* parent) : CDialog(IDD, parent) {}

BEGIN_MESSAGE_MAP(RebuildDlg, CDialog)
    ON_BN_CLICKED(9, &RebuildDlg::OnHelp)
END_MESSAGE_MAP()

BOOL RebuildDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(GetMsg(27));
    SetDlgItemText(kText, GetMsg(26));
    SetDlgItemText(IDCANCEL, GetMsg(28));
    SetDlgItemText(kHelpButton, GetMsg(13));
    return TRUE;
}

void RebuildDlg::OnHelp()
{
    ShowProcedureHelp(m_hWnd, kProcedure21003);
}
