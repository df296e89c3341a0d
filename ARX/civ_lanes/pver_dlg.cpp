/*
 * Shows the product picture with the name and version passed in, under fixed German captions. The
 * bitmap is a member so that its handle outlives OnInitDialog, as the picture control keeps using
 * it.
 */
#include "pver_dlg.h"

pverDlg::pverDlg(const CString& productName, const CString& version, CWnd* parent)
    : CDialog(IDD, parent), m_productName(productName), m_version(version)
{
}

BOOL pverDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_picture.DeleteObject();
    m_picture.LoadBitmap(L"IDB_C3D-SPLASH-2011");
    auto* picture = static_cast<CStatic*>(GetDlgItem(216));
    picture->SetBitmap(static_cast<HBITMAP>(m_picture.GetSafeHandle()));
    SetDlgItemText(218, L"Produktname:");
    SetDlgItemText(222, L"Produktversion:");
    SetDlgItemText(IDOK, L"Schlie\u00dfen");
    SetDlgItemText(232, m_productName);
    SetDlgItemText(233, m_version);
    picture->ShowWindow(SW_SHOW);
    return TRUE;
}
