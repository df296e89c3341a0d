/*
 * Looks up the standard's code in kLaneStandards and shows the bitmap named after it, if that
 * entry has a sheet. The bitmap is a member because the control merely uses the handle. With no
 * match, the control gets a null handle and shows no picture.
 */
#include "pic_dlg.h"

#include "lane_standards.h"

picDlg::picDlg(const CString& standard, CWnd* parent) : CDialog(IDD, parent), m_standard(standard)
{
}

BOOL picDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_picture.DeleteObject();
    for (const LaneStandard& standard : kLaneStandards) {
        if (standard.sheet && m_standard == standard.code) {
            m_picture.LoadBitmap(CString(L"IDB_KELUC3D_") + standard.code);
            break;
        }
    }
    static_cast<CStatic*>(GetDlgItem(216))->SetBitmap(static_cast<HBITMAP>(m_picture.GetSafeHandle()));
    return TRUE;
}
