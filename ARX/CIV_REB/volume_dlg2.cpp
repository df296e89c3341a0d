/*
 * Collects the files for a volume computation from either one combined REB file or a set of single
 * files, along with the report path, label settings and zero line. The two kinds of input exclude
 * each other: each change of a path field leads through OnPathChange to ApplyEnabling, which
 * disables the side not in use. OnOK copies the fields into the members, checks them and closes
 * the dialog, leaving the members for the caller to read.
 */
#include "volume_dlg2.h"

#include "combo_width.h"
#include "library_template.h"
#include "reb_file_fields.h"
#include "volume_labels_dlg.h"

namespace civreb {

namespace {

// The path fields of DA45, DA58, DA57 and DA59, in this order.
constexpr int kSingleBoxes[] = {201, 204, 207, 212};
// The browse buttons of the four single files, then their view buttons.
constexpr int kSingleButtons[] = {200, 203, 206, 221, 202, 216, 217, 218};
// Path field, browse button and view button of the combined file.
constexpr int kRebControls[] = {220, 223, 224};

}  // namespace

IMPLEMENT_DYNAMIC(VolumeDlg2, CDialog)

BEGIN_MESSAGE_MAP(VolumeDlg2, ExchangeDialog)
    ON_BN_CLICKED(231, &VolumeDlg2::OnReportFile)
    ON_BN_CLICKED(200, &VolumeDlg2::OnBrowse45)
    ON_BN_CLICKED(203, &VolumeDlg2::OnBrowse58)
    ON_BN_CLICKED(206, &VolumeDlg2::OnBrowse57)
    ON_BN_CLICKED(221, &VolumeDlg2::OnBrowse59)
    ON_BN_CLICKED(223, &VolumeDlg2::OnBrowseReb)
    ON_BN_CLICKED(202, &VolumeDlg2::OnView45)
    ON_BN_CLICKED(216, &VolumeDlg2::OnView58)
    ON_BN_CLICKED(217, &VolumeDlg2::OnView57)
    ON_BN_CLICKED(218, &VolumeDlg2::OnView59)
    ON_BN_CLICKED(224, &VolumeDlg2::OnViewReb)
    ON_BN_CLICKED(229, &VolumeDlg2::OnHelp)
    ON_EN_CHANGE(201, &VolumeDlg2::OnPathChange)
    ON_EN_CHANGE(204, &VolumeDlg2::OnPathChange)
    ON_EN_CHANGE(207, &VolumeDlg2::OnPathChange)
    ON_EN_CHANGE(212, &VolumeDlg2::OnPathChange)
    ON_EN_CHANGE(220, &VolumeDlg2::OnPathChange)
    ON_BN_CLICKED(238, &VolumeDlg2::OnLabels)
    ON_BN_CLICKED(240, &VolumeDlg2::OnZeroLineToggle)
    ON_CBN_SELCHANGE(241, &VolumeDlg2::OnLayerPicked)
END_MESSAGE_MAP()

VolumeDlg2::VolumeDlg2(const CStringArray& layers, CWnd* parent)
{
    BindLibraryTemplate(*this, IDD, L"VolumeDlg2", L"IDD_DIALOG10", parent);
    layerNames.Copy(layers);
}

BOOL VolumeDlg2::OnInitDialog()
{
    ExchangeDialog::OnInitDialog();
    m_toolTip.Create(this, TTS_ALWAYSTIP | TTS_NOPREFIX);
    // Without its tips the dialog runs on its template as it stands.
    if (!m_toolTip.m_hWnd)
        return TRUE;
    m_toolTip.AddTool(GetDlgItem(241), L"");
    m_toolTip.Activate(TRUE);
    SetWindowText(MessageText(172));
    LoadBitmaps({L"IDB_KELUC3D_OPEN", L"IDB_KELUC3D_SAVE", L"IDB_KELUC3D_PREVIEW",
                 L"IDB_KELUC3D_LAYER"});
    const std::pair<int, int> texts[] = {{2, 7},     {229, 130}, {208, 101}, {205, 169},
                                         {209, 170}, {210, 178}, {213, 179}, {215, 121},
                                         {219, 199}, {225, 200}, {238, 225}, {250, 233},
                                         {240, 234}, {243, 202}};
    for (const auto& [id, message] : texts)
        SetText(id, message);
    SetImage(231, 1);
    for (int id : {200, 203, 206, 221, 223})
        SetImage(id, 0);
    for (int id : {202, 216, 217, 218, 224})
        SetImage(id, 2);
    SetImage(242, 3);
    SetDlgItemText(214, outputFile);
    // Setting a single-line edit sends EN_CHANGE just as typing does, so these lines can run
    // ApplyEnabling. The combined file comes last: if it is not empty, it wins and clears the four
    // single paths.
    SetDlgItemText(201, da45File);
    SetDlgItemText(204, da58File);
    SetDlgItemText(207, da57File);
    SetDlgItemText(212, da59File);
    SetDlgItemText(220, rebInputFile);
    CString zero = L"0";
    FillCombo(241, layerNames, zero);
    FitComboDropWidth(Combo(241));
    UpdateTip(241, ItemText(241));
    // Setting up by code sends no click, so the layer controls are matched to the checkbox here.
    OnZeroLineToggle();
    return TRUE;
}

// Shared by all five path fields. While ApplyEnabling is changing texts itself, changeGuard is
// false and the notifications it causes are dropped.
void VolumeDlg2::OnPathChange()
{
    if (changeGuard)
        ApplyEnabling();
}

// Decides from the field texts alone which input side is usable. A path in 220 clears and disables
// the four single fields and their buttons; a path in one of those disables the three combined
// controls instead. With all five empty both sides are enabled, so emptying the field in use gives
// the choice back.
void VolumeDlg2::ApplyEnabling()
{
    // SetDlgItemText below sends EN_CHANGE before it returns, which would enter this method again
    // through OnPathChange. The flag must be set back on the way out, or later typing would no
    // longer change the enabling.
    changeGuard = false;
    auto enable = [this](int id, bool on) {
        // A control absent from the template is passed over.
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on);
    };
    if (!ItemText(220).IsEmpty()) {
        for (int id : kSingleButtons)
            enable(id, false);
        for (int id : kSingleBoxes) {
            SetDlgItemText(id, L"");
            enable(id, false);
        }
        for (int id : kRebControls)
            enable(id, true);
    } else {
        bool anySingle = false;
        // True as soon as one of the four fields has text, including the optional DA57 and DA59.
        for (int id : kSingleBoxes)
            anySingle = anySingle || !ItemText(id).IsEmpty();
        if (anySingle)
            SetDlgItemText(220, L"");
        for (int id : kRebControls)
            enable(id, !anySingle);
        for (int id : kSingleButtons)
            enable(id, true);
        for (int id : kSingleBoxes)
            enable(id, true);
    }
    changeGuard = true;
}

void VolumeDlg2::OnZeroLineToggle()
{
    const bool on = IsDlgButtonChecked(240) == BST_CHECKED;
    for (int id : {242, 243, 241})
        GetDlgItem(id)->EnableWindow(on);
}

// The prism dialogs' pickers have no owner window.
void VolumeDlg2::OnReportFile()
{
    PickFileIntoField(*this, 214, GroupFileFilter(MessageText, {L"TXT"}), L"TXT", true, nullptr);
}

void VolumeDlg2::OnBrowse45()
{
    PickFileIntoField(*this, 201, GroupFileFilter(MessageText, {L"045", L"030", L"D45", L"D30"}),
                      L"045", false, nullptr);
    // Enabling is worked out again after the picker, whether or not a file was chosen; with
    // unchanged fields this gives the same state.
    ApplyEnabling();
}

void VolumeDlg2::BrowsePair(int editId, const wchar_t* e1, const wchar_t* e2)
{
    PickPairFileIntoField(*this, editId, MessageText, e1, e2, false, nullptr);
    ApplyEnabling();
}

void VolumeDlg2::OnBrowseReb()
{
    PickFileIntoField(*this, 220, GroupFileFilter(MessageText, {L"10d"}), L"10d", false, nullptr);
    ApplyEnabling();
}

// Stores all paths before checking them, so a refusal leaves the members holding the refused
// texts; the next OK reads the fields afresh. Each check returns at its first failure with the
// dialog still open, and the overwrite question comes after all of them.
void VolumeDlg2::OnOK()
{
    outputFile = ItemText(214);
    da45File = ItemText(201);
    da58File = ItemText(204);
    da57File = ItemText(207);
    da59File = ItemText(212);
    rebInputFile = ItemText(220);
    if (outputFile.IsEmpty())
        return ErrorBox(158);
    drawZeroLine = IsDlgButtonChecked(240) == BST_CHECKED ? 1 : 0;
    if (drawZeroLine) {
        zeroLineLayer = ItemText(241);
        if (!ValidLayerName(zeroLineLayer))
            return ErrorBox(10);
    }
    auto unreadable = [this](const CString& path) {
        UnreadableBox(path);
    };
    // An empty combined path means single files: DA45 and DA58 are required, DA57 and DA59
    // optional. Otherwise the combined file alone is checked.
    if (rebInputFile.IsEmpty()) {
        if (da45File.IsEmpty())
            return ErrorBox(MessageText(111) + L"DA45");
        if (da58File.IsEmpty())
            return ErrorBox(MessageText(111) + L"DA58");
        // Both required paths are known to be filled by now, so a failure here means a file that
        // cannot be read, not a missing entry.
        for (const CString* path : {&da45File, &da58File})
            if (!FileReadable(*path))
                return unreadable(*path);
        // An empty optional path is accepted, but one that is given must be readable.
        for (const CString* path : {&da57File, &da59File})
            if (!path->IsEmpty() && !FileReadable(*path))
                return unreadable(*path);
    } else if (!FileReadable(rebInputFile)) {
        return unreadable(rebInputFile);
    }
    if (FileReadable(outputFile) && !ConfirmOverwrite(outputFile))
        return;
    EndDialog(IDOK);
}

// Edits one set of label settings for the whole computation, where VolumeDlg1 keeps one per
// horizon. An empty string goes where that dialog passes the surface name. The members change only
// after OK.
void VolumeDlg2::OnLabels()
{
    // The argument list must match the constructor call below: on, layer and text height for
    // points, then triangles, then sides.
    if (!DialogAvailable<VolumeLabelsDlg>(CString(), layerNames, labelPoints, pointLayer,
                                          pointTextHeight, labelTriangles, triangleLayer,
                                          triangleTextHeight, labelSides, sideLayer,
                                          sideTextHeight, this))
        return;
    VolumeLabelsDlg labels(CString(), layerNames, labelPoints, pointLayer, pointTextHeight,
                           labelTriangles, triangleLayer, triangleTextHeight, labelSides,
                           sideLayer, sideTextHeight, this);
    if (labels.DoModal() != IDOK)
        return;
    labelPoints = labels.labelPoints;
    pointLayer = labels.pointLayer;
    pointTextHeight = labels.pointTextHeight;
    labelTriangles = labels.labelTriangles;
    triangleLayer = labels.triangleLayer;
    triangleTextHeight = labels.triangleTextHeight;
    labelSides = labels.labelSides;
    sideLayer = labels.sideLayer;
    sideTextHeight = labels.sideTextHeight;
}

}  // namespace civreb
