/*
 * Collects the settings of a type K import, namely the file, the mode, three network names and an
 * optional surface, and runs the import from OnOK. Browsing proposes the network names and enables
 * OK. surfaceNames is read once at the start and serves OnOK to refuse a surface name already
 * taken.
 */
#include "dlg_typ_k2c3d.h"

#include "import_dialogs.h"
#include "isybau_messages.h"

#include "drawing_helpers.h"

namespace isybau {

BEGIN_MESSAGE_MAP(DlgTypK2C3d, IsybauFileDialog)
    ON_BN_CLICKED(202, &DlgTypK2C3d::OnBrowse)
    ON_BN_CLICKED(220, &DlgTypK2C3d::OnSurfaceBox)
    ON_BN_CLICKED(3, &DlgTypK2C3d::OnHelp)
END_MESSAGE_MAP()

DlgTypK2C3d::DlgTypK2C3d(CWnd* parent) : IsybauFileDialog(IDD, parent) {}

BOOL DlgTypK2C3d::OnInitDialog()
{
    IsybauFileDialog::OnInitDialog();
    CivilSession session;
    if (!SessionReady(session))
        return TRUE;
    SetFileFrame(2001, L"K", 2002, L"IDB_KELUA_OPEN");
    SetText(207, 2100);
    SetText(216, 2111);
    SetText(203, 2112);
    SetText(205, 2113);
    SetText(209, 2114);
    SetText(220, 2131);
    SetText(212, 2132);
    SetText(213, 2133);
    ShowImage(layerBitmap_, L"IDB_LAYER", 221);
    ShowImage(styleBitmap_, L"IDB_SURFSTYLE", 222);
    ShowImage(surfaceBitmap_, L"IDB_SURFACE", 223);
    // The order matters: OnOK takes the position plus 1 as importMode, so the first entry means
    // mode 1 and the third mode 3.
    for (int message : {2101, 2102, 2103})
        Combo(210)->AddString(GetMsg(message));
    Combo(210)->SetCurSel(0);
    CStringArray names;
    session.ListNetworkNames(names);
    for (int id : {204, 206, 208})
        FillCombo(id, names, false);
    ListSurfaceNames(typeObject.session, surfaceNames);
    ListSurfaceStyleNames(session, names);
    FillCombo(218, names, true);
    GetLayerNames(names);
    FillCombo(219, names, true);
    // Called by hand once, so that the surface fields match the box before its first click.
    OnSurfaceBox();
    GetDlgItem(IDOK)->EnableWindow(FALSE);
    return TRUE;
}

void DlgTypK2C3d::OnSurfaceBox()
{
    const BOOL on = IsDlgButtonChecked(220) == BST_CHECKED;
    for (int id : {211, 218, 219})
        GetDlgItem(id)->EnableWindow(on);
}

void DlgTypK2C3d::OnBrowse()
{
    CString name;
    if (!BrowseTypeFile(true, L"K", nullptr, typeObject.fileFilter, name))
        return;
    const int ids[3] = {204, 206, 208}, messages[3] = {2122, 2123, 2124};
    // All three names start with the same file-based name and differ in their message text, which
    // keeps the networks apart; earlier entries are overwritten.
    for (int k = 0; k < 3; ++k)
        SetDlgItemText(ids[k], name + L" " + GetMsg(messages[k]));
    typeObject.networkName = name;
    GetDlgItem(IDOK)->EnableWindow(TRUE);
}

void DlgTypK2C3d::OnOK()
{
    typeObject.importMode = Combo(210)->GetCurSel() + 1;
    const CString path = ItemText(201);
    typeObject.mixedWaterNetwork = ItemText(204);
    typeObject.rainWaterNetwork = ItemText(206);
    typeObject.sewageNetwork = ItemText(208);
    if (IsDlgButtonChecked(220) != BST_CHECKED) {
        // An empty surface name stands for the box being off, so a name typed earlier must not
        // linger.
        typeObject.surfaceName.Empty();
    } else {
        typeObject.surfaceName = ItemText(211);
        // The comparison minds case. On a match the dialog stays open for another name, and the
        // fields already copied are simply set again at the next OK.
        for (INT_PTR i = 0; i < surfaceNames.GetSize(); ++i)
            if (surfaceNames[i] == typeObject.surfaceName) {
                AfxMessageBox(FormatMsg(2151, L"%s", typeObject.surfaceName.GetString()), MB_OK);
                typeObject.surfaceName.Empty();
                return;
            }
        typeObject.surfaceStyleName = ItemText(218);
        typeObject.surfaceLayerName = ItemText(219);
    }
    // The controls are read before this point; the import then runs from typeObject alone, before
    // DoModal returns.
    EndDialog(IDOK);
    imported = typeObject.RunIsybauImport(path);
}

}  // namespace isybau
