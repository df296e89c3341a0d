/*
 * Keeps the controls of the slope hatching settings and the dialog's own copy of the values in
 * step. TakeFrom must run before the dialog is shown, because OnInitDialog sets the controls from
 * the members; handlers and DoDataExchange bring changes back, and GiveTo copies the result to a
 * hatch object. A pick button closes the window with its own id as the result, so the members
 * outlive the window and OnInitDialog has to work again on the same object. m_boundaryType decides
 * which pick controls are live and, with the pick counts, whether OK is enabled.
 */
#include "hatch_dlg.h"

#include <cmath>

#include "acad/acedads.h"
#include "acad/cmcolor.h"
#include "combo_width.h"
#include "hatch_poly.h"
#include "hatchpoly_msg.h"
#include "help_path.h"
#include "layer_names.h"
#include "leading_number.h"
#include "picture_dlgs.h"
#include "tool_tip_relay.h"

namespace {

enum : int {
    kCut = 221,
    kFill = 228,
    kLayerList = 210,
    kDensity = 206,
    kLongLines = 207,
    kShortLines = 208,
    kPerpendicular = 235,
    kBisectors = 220,
    kBisectorsInfo = 217,
    kVariableDensity = 234,
    kVariableInfo = 237,
    kPerpendicularInfo = 236,
    kPatternLines = 211,
    kPatternSolid = 212,
    kSwatch = 213,
    kEdges = 230,
    kUpperLabel = 218,
    // The three pick ids must stay consecutive: the message map sends the whole range 241 to 243
    // to OnPick, and PickEdges tells the upper edge by the literal 241.
    kPickUpper = 241,
    kLowerLabel = 219,
    kPickLower = 242,
    kFourPoints = 231,
    kPointsLabel = 222,
    kPickPoints = 243,
    kHelp = 9,
};

// Run-time texts of the template's controls, by message number.
constexpr struct {
    int id;
    int message;
} kTexts[] = {
    {209, 10002}, {227, 10003}, {kCut, 10004}, {kFill, 10005}, {204, 10006}, {200, 10007},
    {214, 10029}, {201, 10008}, {215, 10029}, {202, 10009}, {216, 10029}, {kPerpendicular, 10031},
    {kPerpendicularInfo, 10029}, {kBisectors, 10010}, {kBisectorsInfo, 10029}, {kVariableDensity, 10032},
    {kVariableInfo, 10029}, {kPatternLines, 10011}, {kPatternSolid, 10012}, {223, 10013}, {kEdges, 10014},
    {kUpperLabel, 10015}, {229, 10028}, {kLowerLabel, 10016}, {232, 10028}, {kFourPoints, 10017},
    {kPointsLabel, 10018}, {233, 10028}, {IDCANCEL, 10033}, {kHelp, 10034},
};

// _wtoi skips the leading space that the count texts carry, so " 4" gives 4; a text without a
// number gives 0.
int CountOf(const CString& text) { return _wtoi(text); }


}  // namespace

COLORREF ColorOfIndex(int index)
{
    // The table value has red in the high byte while a COLORREF has it in the low byte, so the
    // channels are taken apart and put together again. Only the low eight bits of the index count:
    // 256 would look up entry 0.
    const Adesk::UInt32 rgb = AcCmEntityColor::lookUpRGB(static_cast<Adesk::UInt8>(index & 0xFF));
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

CMyDialog1::CMyDialog1(CWnd* parent, int mode) : CDialog(IDD, parent), m_mode(mode) {}

// OnInfo needs two ranges because its buttons are not numbered in one run. An id added to a range
// also needs a row in one of OnInfo's tables, or the click does nothing.
BEGIN_MESSAGE_MAP(CMyDialog1, CDialog)
    ON_BN_CLICKED(kCut, &CMyDialog1::OnCut)
    ON_BN_CLICKED(kFill, &CMyDialog1::OnFill)
    ON_BN_CLICKED(kEdges, &CMyDialog1::OnEdges)
    ON_BN_CLICKED(kFourPoints, &CMyDialog1::OnFourPoints)
    ON_BN_CLICKED(kBisectors, &CMyDialog1::OnBisectors)
    ON_BN_CLICKED(kPerpendicular, &CMyDialog1::OnPerpendicular)
    ON_BN_CLICKED(kPatternSolid, &CMyDialog1::OnPatternSolid)
    ON_EN_KILLFOCUS(kDensity, &CMyDialog1::OnDensityDone)
    ON_EN_KILLFOCUS(kLongLines, &CMyDialog1::OnLongDone)
    ON_EN_KILLFOCUS(kShortLines, &CMyDialog1::OnShortDone)
    ON_STN_CLICKED(kSwatch, &CMyDialog1::OnColor)
    ON_CBN_SELCHANGE(kLayerList, &CMyDialog1::OnLayerSelected)
    ON_CONTROL_RANGE(BN_CLICKED, kPickUpper, kPickPoints, &CMyDialog1::OnPick)
    ON_CONTROL_RANGE(BN_CLICKED, 214, 217, &CMyDialog1::OnInfo)
    ON_CONTROL_RANGE(BN_CLICKED, 236, 237, &CMyDialog1::OnInfo)
    ON_BN_CLICKED(kHelp, &CMyDialog1::OnHelp)
END_MESSAGE_MAP()

void CMyDialog1::TakeFrom(CHatchPoly& hatch)
{
    // Replaces the mode given to the constructor; OnInitDialog and OnHelp go by this one.
    m_mode = hatch.m_mode;
    m_boundaryType = hatch.m_boundaryType;
    m_boundingPoints.removeAll();
    // The points of the hatch object itself are cleared too, since the point count below is taken
    // from it and not from the dialog's copy.
    if (m_mode == 0) {
        m_holderHandlesEdgesUp.Empty();
        m_holderHandlesEdgesDown.Empty();
        m_holderHandle4BoundingPoints.Empty();
        hatch.m_boundingPoints.removeAll();
    } else {
        m_holderHandlesEdgesUp = hatch.m_holderHandlesEdgesUp;
        m_holderHandlesEdgesDown = hatch.m_holderHandlesEdgesDown;
        m_holderHandle4BoundingPoints = hatch.m_holderHandle4BoundingPoints;
        m_boundingPoints.append(hatch.m_boundingPoints);
    }
    m_cut = hatch.m_cut;
    m_layer = hatch.m_layer;
    m_hatchDensity = hatch.m_hatchDensity;
    m_variableHatchDensity = hatch.m_variableHatchDensity;
    m_perpendicularLines = hatch.m_perpendicularLines;
    m_considerAngleBisectors = hatch.m_considerAngleBisectors;
    m_scaleLongLines = hatch.m_scaleLongLines;
    m_scaleShortLines = hatch.m_scaleShortLines;
    m_patternLines = hatch.m_patternLines;
    m_patternSolid = hatch.m_patternSolid;
    m_solidColor = hatch.m_solidColor;
    CStringArray pieces;
    // The counts are derived from the handle lists and not stored in the hatch object, so they are
    // rebuilt here; UpdateOk later reads the numbers back out of these texts.
    SplitText(m_holderHandlesEdgesUp, L";", &pieces);
    m_upperCount.Format(L" %d", int(pieces.GetSize()));
    SplitText(m_holderHandlesEdgesDown, L";", &pieces);
    m_lowerCount.Format(L" %d", int(pieces.GetSize()));
    m_pointCount.Format(L" %d", hatch.m_boundingPoints.length());
}

void CMyDialog1::GiveTo(CHatchPoly& hatch) const
{
    hatch.m_mode = m_mode;
    hatch.m_boundaryType = m_boundaryType;
    hatch.m_holderHandlesEdgesUp = m_holderHandlesEdgesUp;
    hatch.m_holderHandlesEdgesDown = m_holderHandlesEdgesDown;
    hatch.m_holderHandle4BoundingPoints = m_holderHandle4BoundingPoints;
    // append adds at the end, so without clearing first the old points would stay in front of the
    // new ones.
    hatch.m_boundingPoints.removeAll();
    hatch.m_boundingPoints.append(m_boundingPoints);
    hatch.m_cut = m_cut;
    hatch.m_layer = m_layer;
    hatch.m_hatchDensity = m_hatchDensity;
    hatch.m_variableHatchDensity = m_variableHatchDensity;
    hatch.m_perpendicularLines = m_perpendicularLines;
    hatch.m_considerAngleBisectors = m_considerAngleBisectors;
    hatch.m_scaleLongLines = m_scaleLongLines;
    hatch.m_scaleShortLines = m_scaleShortLines;
    hatch.m_patternLines = m_patternLines;
    hatch.m_patternSolid = m_patternSolid;
    hatch.m_solidColor = m_solidColor;
}

void CMyDialog1::DoDataExchange(CDataExchange* pDX)
{
    // Runs in both directions: members to controls when the dialog opens, controls to members on
    // UpdateData(TRUE). The hatch type, boundary type, bisector choice and colour are not
    // exchanged here; their click handlers must set the members themselves.
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kSwatch, m_colorSwatch);
    DDX_Control(pDX, kPickUpper, m_pickUpperButton);
    DDX_Control(pDX, kPickLower, m_pickLowerButton);
    DDX_Control(pDX, kPickPoints, m_pickPointsButton);
    DDX_Control(pDX, kLayerList, m_layerCombo);
    DDX_Text(pDX, kDensity, m_hatchDensity);
    DDX_Text(pDX, kLongLines, m_scaleLongLines);
    DDX_Text(pDX, kShortLines, m_scaleShortLines);
    DDX_Text(pDX, 224, m_upperCount);
    DDX_Text(pDX, 225, m_lowerCount);
    DDX_Text(pDX, 226, m_pointCount);
    DDX_CBString(pDX, kLayerList, m_layer);
    DDX_Check(pDX, kPerpendicular, m_perpendicularLines);
    DDX_Check(pDX, kVariableDensity, m_variableHatchDensity);
    DDX_Check(pDX, kPatternLines, m_patternLines);
    DDX_Check(pDX, kPatternSolid, m_patternSolid);
}

BOOL CMyDialog1::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches the control members to their windows.
    // Before it, m_layerCombo, the pick buttons and the swatch cannot be used.
    CDialog::OnInitDialog();
    m_toolTip.Create(this, TTS_ALWAYSTIP | TTS_NOPREFIX);
    m_toolTip.Activate(TRUE);
    m_toolTip.AddTool(GetDlgItem(kLayerList), L"");

    SetWindowText(GetMsg('D', 10001));
    for (const auto& text : kTexts)
        SetDlgItemText(text.id, GetMsg('D', text.message));
    SetDlgItemText(kDensity, m_hatchDensity);
    SetDlgItemText(kLongLines, m_scaleLongLines);
    SetDlgItemText(kShortLines, m_scaleShortLines);

    FillLayerList();
    // CheckDlgButton sends no click, so ApplyHatchType does not run and the loaded layer and
    // colour are kept.
    CheckDlgButton(m_cut == 1 ? kCut : kFill, BST_CHECKED);

    if (m_boundaryType == L"EDGES") {
        CheckDlgButton(kEdges, BST_CHECKED);
        Enable({kUpperLabel, kPickUpper, kLowerLabel, kPickLower}, true);
        Enable({kPointsLabel, kPickPoints}, false);
        CheckDlgButton(kBisectors, m_considerAngleBisectors);
        CheckDlgButton(kPatternLines, m_patternLines);
        CheckDlgButton(kPatternSolid, m_patternSolid);
        CheckDlgButton(kPerpendicular, m_perpendicularLines);
        CheckDlgButton(kVariableDensity, m_variableHatchDensity);
        Show({kBisectors, kBisectorsInfo}, m_perpendicularLines == 1);
        // Without perpendicular lines bisectors do not apply, so the member becomes 0 while the
        // hidden box keeps its tick. Loaded with perpendicular 0 and bisectors 1, the member is 0
        // here, and ticking perpendicular makes it 1 again through OnPerpendicular.
        m_considerAngleBisectors = m_perpendicularLines == 1 ? IsDlgButtonChecked(kBisectors) : 0;
    } else {
        CheckDlgButton(kFourPoints, BST_CHECKED);
        Enable({kUpperLabel, kPickUpper, kLowerLabel, kPickLower}, false);
        Enable({kPointsLabel, kPickPoints}, true);
        CheckDlgButton(kPatternLines, m_patternLines);
        CheckDlgButton(kPatternSolid, m_patternSolid);
        CheckDlgButton(kPerpendicular, m_perpendicularLines);
        // With four points the perpendicular box is shown but locked; OnEdges unlocks it.
        Enable({kPerpendicular}, false);
        Show({kPerpendicularInfo}, true);
        Show({kBisectors, kBisectorsInfo, kVariableDensity, kVariableInfo}, false);
    }
    // An existing hatching keeps its kind of boundary when edited, so the button of the other kind
    // is locked.
    if (m_mode == 1)
        Enable({m_boundaryType == L"EDGES" ? kFourPoints : kEdges}, false);
    UpdateOk();

    // LoadBitmap needs an object without a handle, so the bitmaps of an earlier showing are
    // released first. On the first showing there is nothing to delete and the call has no effect.
    m_buttonBitmaps[0].DeleteObject();
    m_buttonBitmaps[1].DeleteObject();
    m_buttonBitmaps[0].LoadBitmap(L"IDB_KELU_SELECT");
    m_buttonBitmaps[1].LoadBitmap(L"IDB_KELU_PICK");
    // The buttons only borrow the handles, and upper and lower share one bitmap, so
    // m_buttonBitmaps must live as long as the buttons show them.
    m_pickUpperButton.SetBitmap(static_cast<HBITMAP>(m_buttonBitmaps[0].GetSafeHandle()));
    m_pickLowerButton.SetBitmap(static_cast<HBITMAP>(m_buttonBitmaps[0].GetSafeHandle()));
    m_pickPointsButton.SetBitmap(static_cast<HBITMAP>(m_buttonBitmaps[1].GetSafeHandle()));
    ShowColor();
    return TRUE;
}

void CMyDialog1::FillLayerList()
{
    m_layerCombo.ResetContent();
    CStringArray names;
    if (CollectLayerNames(&names) == 0 && names.GetSize() == 0)
        return;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        m_layerCombo.AddString(names[i]);
    // The stored layer wins; the default of the hatch type is used only when none is stored. A
    // name that is not in the list is added, so that it can be selected and read back by the data
    // exchange.
    CString wanted = m_layer;
    if (wanted.IsEmpty())
        wanted = DefaultHatchLayer(m_cut == 1);
    int index = m_layerCombo.FindStringExact(-1, wanted);
    if (index < 0)
        index = m_layerCombo.AddString(wanted);
    m_layerCombo.SetCurSel(index);
    SetLayerTip();
    FitComboDropWidth(&m_layerCombo);
}

void CMyDialog1::SetLayerTip()
{
    CString text;
    m_layerCombo.GetWindowText(text);
    m_toolTip.UpdateTipText(text, &m_layerCombo);
}

void CMyDialog1::OnLayerSelected()
{
    // During CBN_SELCHANGE the combo's window text can still be the previous entry, so the new one
    // is read from the list by index, unlike in SetLayerTip. Without a selection the tip becomes
    // empty. m_layer itself follows at the next UpdateData(TRUE).
    const int index = m_layerCombo.GetCurSel();
    CString text;
    if (index >= 0)
        m_layerCombo.GetLBText(index, text);
    m_toolTip.UpdateTipText(text, &m_layerCombo);
}

void CMyDialog1::UpdateOk()
{
    // Only the picks of the chosen kind make a hatching that can be built.
    const bool edges = m_boundaryType == L"EDGES";
    // Edges need at least one pick on both sides, points need exactly four: " 2" and " 0" keep OK
    // disabled, and so does a point pick broken off at " 3".
    const bool ready = edges ? CountOf(m_upperCount) > 0 && CountOf(m_lowerCount) > 0 : CountOf(m_pointCount) == 4;
    Enable({IDOK}, ready);
}

void CMyDialog1::ShowColor() { m_colorSwatch.SetColor(ColorOfIndex(m_solidColor)); }

void CMyDialog1::Show(std::initializer_list<int> ids, bool show)
{
    // An id that the template does not contain gives a null window and is skipped.
    for (int id : ids)
        if (CWnd* item = GetDlgItem(id))
            item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CMyDialog1::Enable(std::initializer_list<int> ids, bool enable)
{
    for (int id : ids)
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(enable);
}

void CMyDialog1::OnCut() { ApplyHatchType(IsDlgButtonChecked(kCut) ? 1 : 0); }

void CMyDialog1::OnFill() { ApplyHatchType(IsDlgButtonChecked(kFill) ? 0 : 1); }

// Sets both buttons itself, so exactly one is ticked whichever was clicked, even if the click
// cleared its own. Switching the type also replaces the layer and colour chosen before: cut gives
// colour index 42, fill 82, each with its own default layer.
void CMyDialog1::ApplyHatchType(int cut)
{
    CheckDlgButton(kCut, cut ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kFill, cut ? BST_UNCHECKED : BST_CHECKED);
    m_cut = cut;
    m_solidColor = cut ? 42 : 82;
    m_layer = DefaultHatchLayer(cut != 0);
    ShowColor();
    // From the second entry on, wrapping round to the first.
    int index = m_layerCombo.FindString(0, m_layer);
    if (index < 0)
        index = m_layerCombo.AddString(m_layer);
    m_layerCombo.SetCurSel(index);
    SetLayerTip();
}

void CMyDialog1::OnEdges()
{
    // The exact text matters: OnInitDialog, UpdateOk and this handler treat "EDGES" as edges, and
    // the dialog takes every other value as four points.
    m_boundaryType = L"EDGES";
    Show({kBisectors, kBisectorsInfo, kVariableDensity, kVariableInfo, kPerpendicular, kPerpendicularInfo}, true);
    Enable({kPerpendicular, kUpperLabel, kPickUpper, kLowerLabel, kPickLower}, true);
    Enable({kPointsLabel, kPickPoints}, false);
    CheckDlgButton(kFourPoints, BST_UNCHECKED);
    // Ticking by code raises no click, so m_perpendicularLines takes this over only at the next
    // UpdateData(TRUE).
    CheckDlgButton(kPerpendicular, BST_CHECKED);
    UpdateOk();
}

void CMyDialog1::OnFourPoints()
{
    m_boundaryType = L"4BOUNDING_POINTS";
    Enable({kPointsLabel, kPickPoints}, true);
    Enable({kUpperLabel, kPickUpper, kLowerLabel, kPickLower}, false);
    Show({kBisectors, kBisectorsInfo, kVariableDensity, kVariableInfo}, false);
    Show({kPerpendicular, kPerpendicularInfo}, true);
    // Locked in the ticked state; PickPoints likewise sets m_perpendicularLines to 1 once all four
    // points are given.
    Enable({kPerpendicular}, false);
    CheckDlgButton(kEdges, BST_UNCHECKED);
    CheckDlgButton(kPerpendicular, BST_CHECKED);
    UpdateOk();
}

void CMyDialog1::OnBisectors() { m_considerAngleBisectors = IsDlgButtonChecked(kBisectors) ? 1 : 0; }

void CMyDialog1::OnPerpendicular()
{
    m_perpendicularLines = IsDlgButtonChecked(kPerpendicular) ? 1 : 0;
    Show({kBisectors, kBisectorsInfo}, m_perpendicularLines == 1);
    // The box keeps its tick while hidden, so it counts only together with perpendicular lines.
    m_considerAngleBisectors = m_perpendicularLines == 1 && IsDlgButtonChecked(kBisectors) ? 1 : 0;
}

void CMyDialog1::OnPatternSolid() { Enable({kSwatch}, IsDlgButtonChecked(kPatternSolid) != 0); }

void CMyDialog1::Refuse(int id, int label, const CString& typed, int reason, const CString& kept)
{
    // kept refers to a dialog member, so callers must not run UpdateData(TRUE) before refusing;
    // that would overwrite it with the text being refused.
    AfxMessageBox(FieldRefusal(GetMsg('D', label), typed, GetMsg('D', reason)), MB_OK | MB_ICONERROR);
    SetDlgItemText(id, kept);
    // The focus back on the field: the click that left it does nothing more.
    GotoDlgCtrl(GetDlgItem(id));
}

void CMyDialog1::OnDensityDone()
{
    CString text;
    GetDlgItemText(kDensity, text);
    // A result that is not finite marks text that was not accepted. An accepted value is written
    // back in short form, so 2.0 shows as "2"; m_hatchDensity follows at the next
    // UpdateData(TRUE).
    const double value = FieldNumber(text, kHatchDensityLimits);
    if (!std::isfinite(value))
        return Refuse(kDensity, 10007, text, 10039, m_hatchDensity);
    text.Format(L"%g", value);
    SetDlgItemText(kDensity, text);
}

void CMyDialog1::OnLongDone()
{
    CString text;
    GetDlgItemText(kLongLines, text);
    const int n = HatchLineLength(text);
    // The long length must be strictly greater than the short one: with 50 as the short length, 50
    // is refused and 51 accepted. A result of 0 stands for unusable text.
    if (n == 0 || n <= HatchLineLength(m_scaleShortLines))
        return Refuse(kLongLines, 10008, text, 10040, m_scaleLongLines);
    text.Format(L"%d", n);
    SetDlgItemText(kLongLines, text);
    UpdateData(TRUE);
}

void CMyDialog1::OnShortDone()
{
    CString text;
    GetDlgItemText(kShortLines, text);
    const int n = HatchLineLength(text);
    // Compared with the stored long length, so the order of entry matters: going from 100 and 50
    // to 300 and 200 works only with the long length first, as 200 is refused while 100 is stored.
    if (n == 0 || n >= HatchLineLength(m_scaleLongLines))
        return Refuse(kShortLines, 10009, text, 10040, m_scaleShortLines);
    text.Format(L"%d", n);
    SetDlgItemText(kShortLines, text);
    // Stores the new length at once, because OnLongDone checks against the member and not against
    // the field.
    UpdateData(TRUE);
}

void CMyDialog1::OnColor()
{
    // The colour dialog works on a local value, so cancelling it leaves m_solidColor unchanged.
    int color = m_solidColor;
    if (acedSetColorDialog(color, Adesk::kFalse, 0))
        m_solidColor = color;
    ShowColor();
}

void CMyDialog1::OnPick(UINT id)
{
    // The controls are gone once the dialog has ended, so their contents are saved first; the next
    // showing is filled from the members.
    UpdateData(TRUE);
    EndDialog(int(id));
}

void CMyDialog1::OnOK()
{
    UpdateData(TRUE);
    CDialog::OnOK();
}

void CMyDialog1::OnInfo(UINT id)
{
    struct Single {
        UINT button;
        int caption;
        const wchar_t* picture;
    };
    // The captions reuse the label messages of the three number fields, which also name the field
    // in a refusal.
    static constexpr Single kSingles[] = {{214, 10007, L"IDB_KELU_HATCHDENSITY"},
                                          {215, 10008, L"IDB_KELU_LONGLINELENGTH"},
                                          {216, 10009, L"IDB_KELU_SHORTLINELENGTH"}};
    struct Pair {
        UINT button;
        int caption;
        const wchar_t* on;
        const wchar_t* off;
    };
    // The first picture belongs to the ticked state. Button 237 therefore has the NO picture
    // first: its box turns variable density on, which means fixed density is off.
    static constexpr Pair kPairs[] = {
        {217, 10030, L"IDB_KELU_ANGLEBISECTORSYES", L"IDB_KELU_ANGLEBISECTORSNO"},
        {236, 10031, L"IDB_KELU_PERPENDICULARLINESYES", L"IDB_KELU_PERPENDICULARLINESNO"},
        {237, 10032, L"IDB_KELU_FIXEDHATCHDENSITYNO", L"IDB_KELU_FIXEDHATCHDENSITYYES"}};
    for (const Single& single : kSingles) {
        if (single.button != id)
            continue;
        CMyDialog3 dialog(this);
        dialog.m_caption = GetMsg('D', single.caption);
        dialog.m_picture.LoadBitmap(single.picture);
        dialog.DoModal();
        return;
    }
    for (const Pair& pair : kPairs) {
        if (pair.button != id)
            continue;
        CMyDialog2 dialog(this);
        dialog.m_caption = GetMsg('D', pair.caption);
        dialog.m_onText = GetMsg('D', 10035);
        dialog.m_offText = GetMsg('D', 10036);
        dialog.m_onPicture.LoadBitmap(pair.on);
        dialog.m_offPicture.LoadBitmap(pair.off);
        dialog.DoModal();
        return;
    }
}

void CMyDialog1::OnHelp()
{
    // Only editing (mode 1) has its own topic; every other mode opens the first one.
    ShowHelpTopic(m_hWnd, m_mode != 1 ? L"::project-resources/C3D_013_001.html"
                                      : L"::project-resources/C3D_013_002.html");
}

BOOL CMyDialog1::DestroyWindow()
{
    // The tip window is removed with the dialog, so that OnInitDialog can create it anew on the
    // same member at the next showing.
    m_toolTip.DestroyWindow();
    return CDialog::DestroyWindow();
}

BOOL CMyDialog1::PreTranslateMessage(MSG* msg)
{
    // Relayed before the base call, which may consume the message, and here because mouse messages
    // over a control go to that control and not to the dialog.
    RelayMouseMoveToToolTip(m_toolTip, *this, msg);
    return CDialog::PreTranslateMessage(msg);
}
