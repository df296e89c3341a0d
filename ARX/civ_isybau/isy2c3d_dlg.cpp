/*
 * Fills the type LK import dialog, takes the entries back and runs the import. OnInitDialog fills
 * the combos only when the session is ready, and OnBrowse puts the name from BrowseTypeFile into
 * both the network and the layer field. OnOK copies the controls into typeObject, which
 * RunIsybauImport then works from.
 */
#include "isy2c3d_dlg.h"

#include "isybau_messages.h"

#include "drawing_helpers.h"

namespace isybau {

BEGIN_MESSAGE_MAP(Isy2C3dDlg, IsybauFileDialog)
    ON_BN_CLICKED(202, &Isy2C3dDlg::OnBrowse)
    ON_BN_CLICKED(3, &Isy2C3dDlg::OnHelp)
END_MESSAGE_MAP()

// Only type LK has this dialog.
Isy2C3dDlg::Isy2C3dDlg(int, CWnd* parent) : IsybauFileDialog(IDD, parent) {}

BOOL Isy2C3dDlg::OnInitDialog()
{
    IsybauFileDialog::OnInitDialog();
    CivilSession session;
    if (!SessionReady(session))
        return TRUE;
    SetFileFrame(2001, L"LK", 2002, L"IDB_KELUA_OPEN");
    SetText(216, 2006);
    SetText(207, 2005);
    SetText(203, 2003);
    SetText(217, 2017);
    SetText(209, 2008);
    SetText(210, 2010);
    CStringArray names;
    session.ListNetworkNames(names);
    FillCombo(208, names, false);
    session.ListPipeStyleNames(pipeStyleNames);
    FillCombo(204, pipeStyleNames, true);
    GetLayerNames(names);
    FillCombo(218, names, true);
    SetDlgItemText(219, L"1");
    return TRUE;
}

void Isy2C3dDlg::OnBrowse()
{
    CString name;
    if (!BrowseTypeFile(true, L"LK", nullptr, typeObject.fileFilter, name))
        return;
    SetDlgItemText(208, name);
    SetDlgItemText(218, name);
}

void Isy2C3dDlg::OnOK()
{
    double height = 0.0;
    if (!TakeTextHeight(height))
        return;
    const CString path = ItemText(201);
    typeObject.networkName = ItemText(208);
    typeObject.pipeStyleName = ItemText(204);
    typeObject.layer3 = ItemText(218);
    typeObject.textHeight = height;
    typeObject.widthFactor = 0.75;
    // The controls are read before this call. EndDialog hides the window, but the modal loop ends
    // only after OnOK returns, so imported is set by the time DoModal returns.
    EndDialog(IDOK);
    imported = typeObject.RunIsybauImport(path);
}

}  // namespace isybau
