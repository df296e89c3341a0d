/*
 * Gives the about box its title once the window exists.
 */
#include "about_dlg.h"

BOOL CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(L"Info über civ_deploy");
    return TRUE;
}
