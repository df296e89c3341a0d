#include "dlg_typ_h2c3d.h"

#include "isybau_messages.h"

#include "drawing_helpers.h"

namespace isybau {

BEGIN_MESSAGE_MAP(DlgTypH2C3D, IsybauDialog)
    ON_BN_CLICKED(202, &DlgTypH2C3D::OnBrowse)
    ON_BN_CLICKED(3, &DlgTypH2C3D::OnHelp)
END_MESSAGE_MAP()

DlgTypH2C3D::DlgTypH2C3D(CWnd* parent) : IsybauDialog(IDD, parent) {}

BOOL DlgTypH2C3D::OnInitDialog()
{
    IsybauDialog::OnInitDialog();
    CivilSession session;
    if (!session.IsReady()) {
        AfxMessageBox(GetMsg(900), MB_OK);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    SetWindowText(FormatMsg(2001, L"%s", L"H"));
    SetText(200, 2002);
    SetText(2, 201);
    SetText(3, 202);
    SetText(217, 2007);
    SetText(209, 2008);
    SetText(210, 2009);
    SetText(220, 2211);
    SetText(221, 2212);
    ShowImage(openBitmap_, L"IDB_KELUA_OPEN", 202);
    CStringArray names;
    GetLayerNames(names);
    FillCombo(218, names, true);
    SetDlgItemText(219, L"1");
    GetDlgItem(IDOK)->EnableWindow(FALSE);
    return TRUE;
}

void DlgTypH2C3D::OnBrowse()
{
    CFileDialog picker(TRUE, L"H", nullptr, OFN_HIDEREADONLY, typeObject.fileFilter, this);
    if (picker.DoModal() != IDOK)
        return;
    SetDlgItemText(201, picker.GetPathName());
    SetDlgItemText(218, picker.GetFileName());
    GetDlgItem(IDOK)->EnableWindow(TRUE);
}

void DlgTypH2C3D::OnOK()
{
    const CString path = ItemText(201);
    typeObject.layer3 = ItemText(218);
    typeObject.textHeight = TextHeightOf(ItemText(219));
    typeObject.widthFactor = 0.75;
    typeObject.displayStations = IsDlgButtonChecked(220) == BST_CHECKED;
    typeObject.reverseStationing = IsDlgButtonChecked(221) == BST_CHECKED;
    EndDialog(IDOK);
    imported = typeObject.RunIsybauImport(path);
}

}  // namespace isybau
