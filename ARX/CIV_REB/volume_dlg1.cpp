/*
 * Collects the input of a volume computation between two horizons and leaves it in public members;
 * the computing itself is the caller's work. The constructor seeds the members, OnInitDialog puts
 * them into the controls, and OnOK or Pick reads them back through TakeValues and Gather. Both of
 * these end the dialog with IDOK, so the caller must look at action to tell a computation from a
 * request to pick a surface. A refused input returns before EndDialog and leaves the dialog open
 * for correction.
 */
#include "volume_dlg1.h"

#include <cmath>

#include "combo_width.h"
#include "leading_number.h"
#include "library_template.h"
#include "reb_file_fields.h"
#include "volume_labels_dlg.h"
#include "win/crt.h"

namespace civreb {

IMPLEMENT_DYNAMIC(VolumeDlg1, CResizeDlg)

BEGIN_MESSAGE_MAP(VolumeDlg1, CResizeDlg)
    ON_BN_CLICKED(222, &VolumeDlg1::OnUpperToggle)
    ON_BN_CLICKED(223, &VolumeDlg1::OnLowerToggle)
    ON_BN_CLICKED(200, &VolumeDlg1::OnReportFile)
    ON_BN_CLICKED(202, &VolumeDlg1::OnPickUpper)
    ON_BN_CLICKED(203, &VolumeDlg1::OnPickLower)
    ON_BN_CLICKED(216, &VolumeDlg1::OnHelp)
    ON_BN_CLICKED(220, &VolumeDlg1::OnUpperLabels)
    ON_BN_CLICKED(221, &VolumeDlg1::OnLowerLabels)
    ON_CBN_SELCHANGE(209, &VolumeDlg1::OnUpperPicked)
    ON_CBN_SELCHANGE(211, &VolumeDlg1::OnLowerPicked)
    ON_CBN_SELCHANGE(246, &VolumeDlg1::OnLayerPicked)
    ON_BN_CLICKED(247, &VolumeDlg1::OnZeroLineToggle)
END_MESSAGE_MAP()

VolumeDlg1::VolumeDlg1(const SurfaceArray* list, const CString& upperName,
                       const CString& lowerName, const CStringArray& layers, CWnd* parent)
    : surfaces(list)
{
    BindLibraryTemplate(*this, IDD, L"VolumeDlg1", L"IDD_DIALOG9", parent);
    upperSurface = upperName;
    lowerSurface = lowerName;
    // A horizon starts as a surface exactly when a name came with it; an empty name makes it a
    // plane.
    upperIsSurface = upperName.IsEmpty() ? 0 : 1;
    lowerIsSurface = lowerName.IsEmpty() ? 0 : 1;
    layerNames.Copy(layers);
    // Row 0 belongs to the upper horizon and row 1 to the lower; the columns are points, triangles
    // and sides, the order EditLabels reads and writes.
    for (auto& row : labelLayer)
        for (auto& layer : row)
            layer = L"0";
    for (auto& row : labelTextHeight)
        for (auto& height : row)
            height = L"1.0";
}

BOOL VolumeDlg1::OnInitDialog()
{
    CResizeDlg::OnInitDialog();
    const std::pair<int, int> anchors[] = {
        {1, 2},     {2, 2},     {200, 0},   {208, 1},   {204, 1},   {201, 1},   {205, 1},
        {209, 1},   {222, 0},   {202, 2},   {206, 0},   {213, 1},   {211, 1},   {223, 0},
        {203, 2},   {207, 0},   {215, 1},   {216, 2},   {232, 0},   {231, 1},   {220, 0},
        {221, 0},   {239, 0},   {240, 0},   {249, 1},   {247, 0},   {244, 0},   {245, 0},
        {246, 1}};
    for (const auto& [id, right] : anchors)
        AddAnchor(id, 0, right, 0, 0);
    CreateTips({209, 211, 246});
    SetWindowText(MessageText(172));
    SetLibraryIcon(*this, 239);
    LoadBitmaps({L"IDB_KELUC3D_SAVE", L"IDB_KELUC3D_PICK", L"IDB_KELUC3D_SURFACE",
                 L"IDB_KELUC3D_LAYER"});
    const std::pair<int, int> texts[] = {{2, 7},     {208, 173}, {204, 121}, {205, 174},
                                         {222, 147}, {223, 147}, {216, 130}, {232, 221},
                                         {220, 225}, {221, 225}, {249, 233}, {247, 234},
                                         {245, 202}};
    for (const auto& [id, message] : texts)
        SetText(id, message);
    SetImage(200, 0);
    SetImage(202, 1);
    SetImage(203, 1);
    SetImage(239, 2);
    SetImage(240, 2);
    SetImage(244, 3);
    // The boxes must be set before the toggle handlers run below, because those take the mode from
    // the box and not from the member.
    CheckDlgButton(222, upperIsSurface ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(223, lowerIsSurface ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(201, outputFile);
    CString value;
    value.Format(L"%f", upperValue);
    SetDlgItemText(213, value);
    value.Format(L"%f", lowerValue);
    SetDlgItemText(215, value);
    CStringArray names;
    // A null list is accepted and leaves both surface lists empty.
    for (INT_PTR i = 0; surfaces && i < surfaces->GetSize(); ++i)
        names.Add((*surfaces)[i]->name);
    FillCombo(209, names, upperSurface);
    FillCombo(211, names, lowerSurface);
    CComboBox* modes = Combo(231);
    modes->ResetContent();
    // The list index is used directly as pointIdMode, so names must stay first (0) and numbers
    // second (1).
    modes->AddString(MessageText(222));
    modes->AddString(MessageText(223));
    modes->SetCurSel(pointIdMode);
    for (int id : {209, 211, 231, 246})
        FitComboDropWidth(Combo(id));
    // Called by hand because setting a check by code sends no click. They bring enabling and
    // captions into line with the boxes.
    OnUpperToggle();
    OnLowerToggle();
    OnZeroLineToggle();
    // Layer 0 exists in every drawing, which makes it a usable preselection.
    CString zero = L"0";
    FillCombo(246, layerNames, zero);
    UpdateTip(246, ItemText(246));
    return TRUE;
}

// Switches the upper horizon between surface and plane. Turning it off also forgets the surface
// name, while the height field 213 stays enabled because both modes use it. The caption 206
// changes with the mode.
void VolumeDlg1::OnUpperToggle()
{
    const bool on = IsDlgButtonChecked(222) == BST_CHECKED;
    upperIsSurface = on ? 1 : 0;
    if (!on)
        upperSurface.Empty();
    for (int id : {209, 202, 220, 239})
        GetDlgItem(id)->EnableWindow(on);
    SetText(206, on ? 177 : 176);
}

void VolumeDlg1::OnLowerToggle()
{
    const bool on = IsDlgButtonChecked(223) == BST_CHECKED;
    lowerIsSurface = on ? 1 : 0;
    if (!on)
        lowerSurface.Empty();
    for (int id : {211, 203, 221, 240})
        GetDlgItem(id)->EnableWindow(on);
    SetText(207, on ? 177 : 176);
}

void VolumeDlg1::OnZeroLineToggle()
{
    const bool on = IsDlgButtonChecked(247) == BST_CHECKED;
    for (int id : {244, 245, 246})
        GetDlgItem(id)->EnableWindow(on);
}

// Takes both heights, upper first, and stops at the first one refused. An accepted upper value is
// therefore already stored when the lower one fails. Callers must give up on false, since the
// dialog is to stay open.
bool VolumeDlg1::TakeValues()
{
    struct Field {
        int id, label, side;
        double& value;
    };
    // Each entry holds the edit field, its caption, the message naming the horizon and a reference
    // to the member, so that assigning f.value writes upperValue or lowerValue itself.
    for (const Field& f : {Field{213, 206, 173, upperValue}, Field{215, 207, 174, lowerValue}}) {
        const CString typed = ItemText(f.id);
        // Heights and offsets beyond a million metres are no terrain's.
        const double value = FieldNumber(typed, {FieldFloor::None, 1e6});
        if (std::isfinite(value)) {
            f.value = value;
            continue;
        }
        // The caption is read from the control because the toggles change it; the refusal then
        // names the field as the user sees it. Its trailing equals sign is cut off.
        CString name = ItemText(f.label);
        name.TrimRight(L'=');
        ErrorBox(FieldRefusal(MessageText(f.side) + L" " + name, typed, MessageText(271)));
        // The member still holds the last accepted number, so 12.5 comes back into the field as
        // 12.500000.
        CString kept;
        kept.Format(L"%f", f.value);
        SetDlgItemText(f.id, kept);
        GotoDlgCtrl(GetDlgItem(f.id));
        return false;
    }
    return true;
}

// Reads what needs no refusal; the heights are left to TakeValues. An unchecked horizon gets an
// empty name, so no stale surface name goes out with a plane.
void VolumeDlg1::Gather()
{
    outputFile = ItemText(201);
    upperIsSurface = IsDlgButtonChecked(222) == BST_CHECKED ? 1 : 0;
    upperSurface = upperIsSurface ? SelectedText(209) : CString();
    lowerIsSurface = IsDlgButtonChecked(223) == BST_CHECKED ? 1 : 0;
    lowerSurface = lowerIsSurface ? SelectedText(211) : CString();
    // Without a selection GetCurSel gives CB_ERR (-1), which is no valid mode; the earlier mode is
    // kept instead.
    if (Combo(231)->GetCurSel() != CB_ERR)
        pointIdMode = Combo(231)->GetCurSel();
}

// Closes the dialog so that the surface can be picked in the drawing. The heights must be valid
// even here, but neither the report file nor the surface names are checked, as the pick may be
// what supplies a name.
void VolumeDlg1::Pick(int which)
{
    if (!TakeValues())
        return;
    Gather();
    action = which;
    EndDialog(IDOK);
}

// Checks in a fixed order and reports the first failure: heights, report file, horizons, layer.
// The overwrite question comes last, so the user is asked only once the rest is accepted.
void VolumeDlg1::OnOK()
{
    if (!TakeValues())
        return;
    Gather();
    if (outputFile.IsEmpty())
        return ErrorBox(158);
    drawZeroLine = IsDlgButtonChecked(247) == BST_CHECKED ? 1 : 0;
    // The layer is tested here but reported only after the horizons; without a zero line it counts
    // as valid.
    bool layerValid = true;
    if (drawZeroLine) {
        zeroLineLayer = ItemText(246);
        layerValid = ValidLayerName(zeroLineLayer);
    }
    // At least one horizon must be a surface, and each one marked as a surface needs a name. Upper
    // surface against lower plane passes, two planes do not.
    if ((!upperIsSurface && !lowerIsSurface) || (upperIsSurface && upperSurface.IsEmpty()) ||
        (lowerIsSurface && lowerSurface.IsEmpty()))
        return ErrorBox(150);
    if (!layerValid)
        return ErrorBox(10);
    if (FileReadable(outputFile) && !ConfirmOverwrite(outputFile))
        return;
    action = kCompute;
    EndDialog(IDOK);
}

void VolumeDlg1::OnReportFile()
{
    PickFileIntoField(*this, 201, GroupFileFilter(MessageText, {L"TXT"}), L"TXT", true, nullptr);
}

// Edits the three label settings of one horizon, row 0 upper or row 1 lower. A cancelled dialog
// leaves the arrays as they were.
void VolumeDlg1::EditLabels(int row)
{
    CString& name = row == 0 ? upperSurface : lowerSurface;
    const int list = row == 0 ? 209 : 211;
    // With nothing selected in the list, the name held so far is passed on.
    if (Combo(list)->GetCurSel() != CB_ERR)
        name = SelectedText(list);
    const int* on = labelOn[row];
    const CString* layer = labelLayer[row];
    const CString* height = labelTextHeight[row];
    // Takes the same arguments as the constructor call below; change both together.
    if (!DialogAvailable<VolumeLabelsDlg>(name, layerNames, on[0], layer[0], height[0], on[1],
                                          layer[1], height[1], on[2], layer[2], height[2], this))
        return;
    VolumeLabelsDlg labels(name, layerNames, on[0], layer[0], height[0], on[1], layer[1],
                           height[1], on[2], layer[2], height[2], this);
    if (labels.DoModal() != IDOK)
        return;
    labelOn[row][0] = labels.labelPoints;
    labelOn[row][1] = labels.labelTriangles;
    labelOn[row][2] = labels.labelSides;
    labelLayer[row][0] = labels.pointLayer;
    labelLayer[row][1] = labels.triangleLayer;
    labelLayer[row][2] = labels.sideLayer;
    labelTextHeight[row][0] = labels.pointTextHeight;
    labelTextHeight[row][1] = labels.triangleTextHeight;
    labelTextHeight[row][2] = labels.sideTextHeight;
}

BOOL VolumeDlg1::DestroyWindow()
{
    DestroyTips();
    return CResizeDlg::DestroyWindow();
}

}  // namespace civreb
