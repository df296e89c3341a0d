/*
 * Lets the user switch labels on or off for points, triangles and side lengths, and give each kind
 * a layer and a text height. The constructor copies the starting values into public members,
 * OnInitDialog puts them into the controls, and OnOK reads the controls back and closes the dialog
 * only when the values pass. While the dialog is open, each click on a check box runs
 * UpdateGroups, which stores the flags and enables or greys the controls of each group.
 */
#include "volume_labels_dlg.h"

#include <cmath>

#include "combo_width.h"
#include "leading_number.h"
#include "library_template.h"

namespace civreb {

namespace {

// A group's index in kGroups is also its index in the flag, layer and height arrays of
// UpdateGroups and OnOK, so a change of order has to be made in all of them.
struct Group {
    int check;
    int controls[5];
};

// Points, triangles, side lengths: the check box and what it switches.
constexpr Group kGroups[3] = {{228, {210, 214, 239, 212, 219}},
                              {229, {217, 221, 240, 213, 224}},
                              {230, {220, 225, 241, 226, 227}}};

}  // namespace

IMPLEMENT_DYNAMIC(VolumeLabelsDlg, CResizeDlg)

BEGIN_MESSAGE_MAP(VolumeLabelsDlg, CResizeDlg)
    ON_BN_CLICKED(228, &VolumeLabelsDlg::OnGroups)
    ON_BN_CLICKED(229, &VolumeLabelsDlg::OnGroups)
    ON_BN_CLICKED(230, &VolumeLabelsDlg::OnGroups)
    ON_CBN_SELCHANGE(212, &VolumeLabelsDlg::OnPointLayerPicked)
    ON_CBN_SELCHANGE(213, &VolumeLabelsDlg::OnTriangleLayerPicked)
    ON_CBN_SELCHANGE(226, &VolumeLabelsDlg::OnSideLayerPicked)
    ON_CBN_EDITCHANGE(212, &VolumeLabelsDlg::OnPointLayerTyped)
    ON_CBN_EDITCHANGE(213, &VolumeLabelsDlg::OnTriangleLayerTyped)
    ON_CBN_EDITCHANGE(226, &VolumeLabelsDlg::OnSideLayerTyped)
    ON_BN_CLICKED(200, &VolumeLabelsDlg::OnHelp)
END_MESSAGE_MAP()

VolumeLabelsDlg::VolumeLabelsDlg(const CString& surface, const CStringArray& layers, int points,
                                 const CString& pLayer, const CString& pHeight, int triangles,
                                 const CString& tLayer, const CString& tHeight, int sides,
                                 const CString& sLayer, const CString& sHeight, CWnd* parent)
{
    BindLibraryTemplate(*this, IDD, L"VolumeLabelsDlg", L"IDD_DIALOG11", parent);
    surfaceName = surface;
    // CStringArray has no assignment operator, so the list is copied element by element.
    layerNames.Copy(layers);
    labelPoints = points;
    pointLayer = pLayer;
    pointTextHeight = pHeight;
    labelTriangles = triangles;
    triangleLayer = tLayer;
    triangleTextHeight = tHeight;
    labelSides = sides;
    sideLayer = sLayer;
    sideTextHeight = sHeight;
}

BOOL VolumeLabelsDlg::OnInitDialog()
{
    CResizeDlg::OnInitDialog();
    for (int id : {212, 213, 226, 219, 224, 227})
        AddAnchor(id, 0, 1, 0, 0);
    for (int id : {228, 229, 230, 210, 214, 217, 221, 220, 225, 239, 240, 241})
        AddAnchor(id, 0, 0, 0, 0);
    for (int id : {1, 2, 200})
        AddAnchor(id, 0, 2, 0, 0);
    SetLibraryIcon(*this, 239);
    LoadBitmaps({L"IDB_KELUC3D_LAYER"});
    CreateTips({212, 213, 226});
    // With a surface name the title gains it in brackets: message 225 followed by " [DGM1]" for a
    // surface DGM1. Without one the message stands alone.
    CString title = MessageText(225);
    if (!surfaceName.IsEmpty())
        title += L" [" + surfaceName + L"]";
    SetWindowText(title);
    const std::pair<int, int> texts[] = {{2, 7},     {200, 130}, {228, 175}, {210, 202},
                                         {214, 203}, {229, 218}, {217, 202}, {221, 203},
                                         {230, 219}, {220, 202}, {225, 203}};
    for (const auto& [id, message] : texts)
        SetText(id, message);
    CheckDlgButton(228, labelPoints ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(229, labelTriangles ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(230, labelSides ? BST_CHECKED : BST_UNCHECKED);
    for (int id : {239, 240, 241})
        SetImage(id, 0);
    for (int id : {212, 213, 226}) {
        CComboBox* combo = Combo(id);
        combo->ResetContent();
        for (INT_PTR i = 0; i < layerNames.GetSize(); ++i)
            combo->AddString(layerNames[i]);
        FitComboDropWidth(combo);
    }
    // The lists must be filled by now, because ShowLayer searches them and takes their first entry
    // for an empty name.
    ShowLayer(212, pointLayer);
    ShowLayer(213, triangleLayer);
    ShowLayer(226, sideLayer);
    SetDlgItemText(219, pointTextHeight);
    SetDlgItemText(224, triangleTextHeight);
    SetDlgItemText(227, sideTextHeight);
    // Reads the check boxes back into the flags, so it has to follow the CheckDlgButton calls;
    // before them it would replace the caller's flags with the boxes' initial state.
    UpdateGroups();
    return TRUE;
}

// A layer the drawing lacks still shows, as typed text.
void VolumeLabelsDlg::ShowLayer(int comboId, CString& layer)
{
    CComboBox* combo = Combo(comboId);
    // An empty name takes the first list entry, and through the reference the member takes it too.
    // With an empty list both stay empty.
    if (layer.IsEmpty()) {
        if (combo->GetCount() > 0) {
            combo->SetCurSel(0);
            combo->GetLBText(0, layer);
        }
    } else {
        int found = CB_ERR;
        for (int i = 0; i < combo->GetCount() && found == CB_ERR; ++i) {
            CString item;
            combo->GetLBText(i, item);
            // Layer names in AutoCAD ignore case, so "labels" selects the entry "LABELS" instead
            // of being shown as typed text.
            if (item.CompareNoCase(layer) == 0)
                found = i;
        }
        if (found != CB_ERR)
            combo->SetCurSel(found);
        else
            combo->SetWindowText(layer);
    }
    UpdateTip(comboId, ItemText(comboId));
}

// Serves both the start of the dialog and each click on a check box, and handles all three groups
// each time, so it need not know which box changed.
void VolumeLabelsDlg::UpdateGroups()
{
    int* flags[3] = {&labelPoints, &labelTriangles, &labelSides};
    for (int g = 0; g < 3; ++g) {
        *flags[g] = IsDlgButtonChecked(kGroups[g].check) == BST_CHECKED ? 1 : 0;
        for (int id : kGroups[g].controls)
            if (CWnd* control = GetDlgItem(id))
                control->EnableWindow(*flags[g]);
    }
}

// Heights are gathered in taken and reach the members only after all three groups have passed.
// Until then the members hold the last accepted texts, which a refusal puts back into the field.
void VolumeLabelsDlg::OnOK()
{
    int* flags[3] = {&labelPoints, &labelTriangles, &labelSides};
    CString* layers[3] = {&pointLayer, &triangleLayer, &sideLayer};
    CString* heights[3] = {&pointTextHeight, &triangleTextHeight, &sideTextHeight};
    const int layerIds[3] = {212, 213, 226};
    const int heightIds[3] = {219, 224, 227};
    for (int* flag : flags)
        *flag = 0;
    const int groupNames[3] = {175, 218, 219};
    bool valid = true;
    CString taken[3];
    for (int g = 0; g < 3; ++g) {
        *flags[g] = IsDlgButtonChecked(kGroups[g].check) == BST_CHECKED ? 1 : 0;
        *layers[g] = ItemText(layerIds[g]);
        // A layer name is checked only for a group that is switched on. The failure is just noted
        // here, so an unreadable height in any group that is on is reported first.
        if (*flags[g] && !ValidLayerName(*layers[g]))
            valid = false;
        // A height of 0, below or beyond any drawing's labels would draw
        // nothing readable, or a drawing that cannot be saved.
        const CString typed = ItemText(heightIds[g]);
        const double height = FieldNumber(typed, {FieldFloor::AboveZero, 1000.0});
        // A refused text comes back from FieldNumber as a value that is not finite.
        if (!std::isfinite(height)) {
            // A group that is switched off does not block OK: its unreadable height is dropped and
            // the earlier one kept.
            if (!*flags[g]) {
                taken[g] = *heights[g];
                continue;
            }
            ErrorBox(FieldRefusal(MessageText(groupNames[g]) + L", " + MessageText(203), typed, MessageText(272)));
            // The dialog stays open with the last accepted height in the field and the focus on
            // it.
            SetDlgItemText(heightIds[g], *heights[g]);
            GotoDlgCtrl(GetDlgItem(heightIds[g]));
            return;
        }
        // Stores the number in its shortest form, so a typed "2.50" becomes "2.5".
        taken[g].Format(L"%.15g", height);
    }
    if (!valid)
        return ErrorBox(10);
    for (int g = 0; g < 3; ++g)
        *heights[g] = taken[g];
    EndDialog(IDOK);
}

// Without a surface name the help opens the same page as VolumeDlg2; with one it opens a different
// page.
void VolumeLabelsDlg::OnHelp()
{
    ShowHelp(surfaceName.IsEmpty() ? L"::/project-resources/C3D_008_003.html"
                                   : L"::/project-resources/C3D_008_001.html");
}

BOOL VolumeLabelsDlg::DestroyWindow()
{
    // The tips go first, while the dialog window and its controls still exist.
    DestroyTips();
    return CResizeDlg::DestroyWindow();
}

}  // namespace civreb
