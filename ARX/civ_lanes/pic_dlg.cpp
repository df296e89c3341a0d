#include "pic_dlg.h"

namespace {

constexpr const wchar_t* kStandardsWithSheet[] = {L"A",   L"DEU", L"ENG", L"HRV", L"HUN",
                                                  L"POL", L"RU",  L"SCG", L"SLO", L"CH"};

}  // namespace

picDlg::picDlg(const CString& standard, CWnd* parent) : CDialog(IDD, parent), m_standard(standard)
{
}

BOOL picDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_picture.DeleteObject();
    for (const wchar_t* code : kStandardsWithSheet) {
        if (m_standard == code) {
            m_picture.LoadBitmap(CString(L"IDB_KELUC3D_") + code);
            break;
        }
    }
    static_cast<CStatic*>(GetDlgItem(216))->SetBitmap(static_cast<HBITMAP>(m_picture.GetSafeHandle()));
    return TRUE;
}
