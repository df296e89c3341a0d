/*
 * Fills two picture dialogs as they open, from texts and bitmaps the caller must have set before
 * showing them.
 */
#include "picture_dlgs.h"

namespace {

void ShowPicture(CWnd& dialog, int id, CBitmap& picture)
{
    // The control does not own the bitmap, so the CBitmap member has to outlive the display.
    if (auto* control = static_cast<CStatic*>(dialog.GetDlgItem(id)))
        control->SetBitmap(static_cast<HBITMAP>(picture.GetSafeHandle()));
}

}  // namespace

CMyDialog2::CMyDialog2(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CMyDialog2::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_caption);
    SetDlgItemText(231, m_onText);
    SetDlgItemText(232, m_offText);
    ShowPicture(*this, 235, m_onPicture);
    ShowPicture(*this, 234, m_offPicture);
    return TRUE;
}

CMyDialog3::CMyDialog3(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CMyDialog3::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_caption);
    ShowPicture(*this, 234, m_picture);
    return TRUE;
}
