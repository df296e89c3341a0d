/*
 * Lets the user pick a type H file and its drawing options, copies them into typeObject and runs
 * the import. OK stays disabled until OnBrowse has got a file, and imported holds the import's
 * result for the caller once the dialog has closed.
 */
#include "dlg_typ_h2c3d.h"

#include "isybau_messages.h"

#include "drawing_helpers.h"

namespace isybau {

BEGIN_MESSAGE_MAP(DlgTypH2C3D, IsybauFileDialog)
    ON_BN_CLICKED(202, &DlgTypH2C3D::OnBrowse)
    ON_BN_CLICKED(3, &DlgTypH2C3D::OnHelp)
END_MESSAGE_MAP()

DlgTypH2C3D::DlgTypH2C3D(CWnd* parent) : IsybauFileDialog(IDD, parent) {}

BOOL DlgTypH2C3D::OnInitDialog()
{
    IsybauFileDialog::OnInitDialog();
    CivilSession session;
    if (!SessionReady(session))
        return TRUE;
    SetFileFrame(2001, L"H", 2002, L"IDB_KELUA_OPEN");
    SetText(217, 2007);
    SetText(209, 2008);
    SetText(210, 2009);
    SetText(220, 2211);
    SetText(221, 2212);
    CStringArray names;
    GetLayerNames(names);
    FillCombo(218, names, true);
    SetDlgItemText(219, L"1");
    GetDlgItem(IDOK)->EnableWindow(FALSE);
    return TRUE;
}

void DlgTypH2C3D::OnBrowse()
{
    CString name;
    if (!BrowseTypeFile(true, L"H", nullptr, typeObject.fileFilter, name))
        return;
    // The name got from browsing replaces whatever layer was chosen before, so the layer is best
    // picked after the file.
    SetDlgItemText(218, name);
    GetDlgItem(IDOK)->EnableWindow(TRUE);
}

void DlgTypH2C3D::OnOK()
{
    double height = 0.0;
    // Without a usable height the dialog stays open and typeObject is untouched.
    if (!TakeTextHeight(height))
        return;
    const CString path = ItemText(201);
    typeObject.layer3 = ItemText(218);
    typeObject.textHeight = height;
    typeObject.widthFactor = 0.75;
    typeObject.displayStations = IsDlgButtonChecked(220) == BST_CHECKED;
    typeObject.reverseStationing = IsDlgButtonChecked(221) == BST_CHECKED;
    // EndDialog only ends the modal loop once this handler returns, so the import still runs
    // inside DoModal.
    EndDialog(IDOK);
    imported = typeObject.RunIsybauImport(path);
}

}  // namespace isybau
