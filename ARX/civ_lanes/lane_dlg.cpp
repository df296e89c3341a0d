/*
 * Runs the modal lane dialog: it copies the caller's lane sets, layers and styles into members,
 * fills the controls from them and keeps the widening table in step with the input. Changes of
 * width, speed, transition or vehicle lead to RecomputeWidenings, which reads the controls,
 * recalculates the caller's widening records in place and refills the table. The set-up and the
 * handlers share the same rule methods for enabling controls. OK and the station pick store the
 * input in members before the window closes, because the caller reads them afterwards and a
 * further DoModal rebuilds the window from them.
 */
#include "lane_dlg.h"

#include <cmath>

#include "acad/acdocman.h"
#include "acad/acedads.h"
#include "acad/cmcolor.h"
#include "acad/dbsymtb.h"
#include "combo_width.h"
#include "leading_number.h"
#include "current_standard.h"
#include "face_bitmap.h"
#include "help_path.h"
#include "lane_widening.h"
#include "lanes_msg.h"
#include "lanes_resources.h"
#include "pic_dlg.h"
#include "tool_tip_relay.h"

namespace {

// The widest lane the dialog takes, in metres.
constexpr double kMaxLaneWidth = 50.0;
constexpr double kMaxDesignSpeed = 300.0;

// Controls of template 214.
enum : int {
    kParametersFrame = 216,
    kLaneLayer = 217,
    kEditorFrame = 218,
    kHatchLayer = 219,
    kViewStandard = 220,
    kLanesFrame = 221,
    kTransitionFrame = 222,
    kRightWidthLabel = 223,
    kPickButton = 224,
    kDeleteRow = 225,
    kTable = 226,
    kLeftLabel = 227,
    kRightLabel = 228,
    kHelp = 231,
    kTransition = 232,
    kLeftWidth = 233,
    kRightWidth = 234,
    kVehicleNote = 235,
    kComputeTransition = 236,
    kDrawWidenings = 237,
    kKeepValues = 238,
    // The eight vehicle boxes need consecutive ids: the message range, the loops and kVehicle1 + i
    // step through them by number. The tables further down repeat these ids as plain numbers and
    // have to follow any change.
    kVehicle1 = 239,
    kVehicle2 = 240,
    kVehicle3 = 241,
    kVehicle4 = 242,
    kVehicle5 = 243,
    kVehicle6 = 244,
    kVehicle7 = 245,
    kVehicle8 = 246,
    kVehicleFrame = 247,
    kLeftWidthLabel = 248,
    kLaneLayerLabel = 249,
    kHatchLayerLabel = 250,
    kDisableLanes = 271,
    kSpeedLabel = 272,
    kSpeed = 273,
    kLanesAsAlignments = 274,
    kSiteLabel = 276,
    kAlignmentLabel = 277,
    kSite = 278,
    kLaneAlignmentName = 279,
    kStyleLabel = 280,
    kLabelStyleLabel = 281,
    // The message map treats kStyle to kLabelStyle as one range, so no other combo may get an id
    // between them.
    kStyle = 282,
    kLabelStyle = 283,
    kSiteIcon = 285,
    kAlignmentIcon = 286,
    kStyleIcon = 287,
    kLabelStyleIcon = 288,
    kHatchLayerIcon = 289,
    kHatchLanes = 290,
    kHatchColor = 291,
    kLaneLayerIcon = 292,
};

constexpr UINT kSelectAllRows = 32801;
constexpr UINT kCopyRows = 32802;
constexpr UINT kSelectNoRows = 32803;

constexpr const wchar_t* kHelpTopic = L"::/project-resources/C3D_011_003.html";

// The position is the slot number used in OnInitDialog: 0 and 1 go on the two buttons, 2 to 6 on
// the icons.
constexpr const wchar_t* kBitmapNames[7] = {
    L"IDB_KELUC3D_PLUS",           L"IDB_KELUC3D_DELETE",
    L"IDB_KELUC3D_SITE",           L"IDB_KELUC3D_ALIGNMENT",
    L"IDB_KELUC3D_ALIGNMENTSTYLE", L"IDB_KELUC3D_ALIGNMENTLABELSTYLE",
    L"IDB_KELUC3D_LAYER",
};

// "%f" of a number without the trailing zeros it does not need: 3.5, 3.0.
CString ShortNumber(double value)
{
    // %f rounds to six decimals, so 0.12345678 is shown as 0.123457 and that is also what is read
    // back later.
    CString text;
    text.Format(L"%f", value);
    text.TrimRight(L'0');
    if (text.Right(1) == L".")
        text += L'0';
    return text;
}

// Works on the characters without parsing them: "3.500" becomes "3.5" and "4.00" becomes "4.0",
// while "10" has to stay "10" and not shrink to "1".
CString ShortNumberText(const CString& text)
{
    // Only a number with a decimal point has zeros to spare.
    if (text.Find(L'.') < 0)
        return text;
    CString shortened = text;
    shortened.TrimRight(L'0');
    if (shortened.Right(1) == L".")
        shortened += L'0';
    return shortened;
}

// The looked-up value holds red in bits 16 to 23, whereas a COLORREF holds it in the lowest byte,
// so the bytes are taken apart and put together anew: 0xFF8000 gives red 255, green 128, blue 0.
// Indices are cut to one byte, so 256 would be looked up as 0.
COLORREF ColorOfIndex(int index)
{
    const Adesk::UInt32 rgb = AcCmEntityColor::lookUpRGB(static_cast<Adesk::UInt8>(index & 0xFF));
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

bool ValidSymbolName(const CString& name)
{
    // The false refuses a vertical bar, which AutoCAD keeps for names that come from external
    // references.
    return AcDbSymbolUtilities::servicesPtr()->validateSymbolName(name, false) == Acad::eOk;
}

// A lane set is four parallel string arrays, one per property, with the lane number as the common
// index. A null source leaves the target with four empty arrays.
void CopyLaneSet(CStringArray* to, const CStringArray* from)
{
    for (int i = 0; i < 4; ++i) {
        to[i].RemoveAll();
        if (from != nullptr)
            to[i].Copy(from[i]);
    }
}

void CopyStrings(CStringArray& to, const CStringArray* from)
{
    to.RemoveAll();
    if (from != nullptr)
        to.Copy(*from);
}

// Vehicle check boxes and the bit each stands for, by standard; the same
// table serves the set-up and the reading back.
struct VehicleBox {
    int id;
    int bit;
};

}  // namespace

// Lane sets and name lists are copied, but widenings, elements and sites are kept as pointers, so
// the caller's objects have to outlive the dialog. The widenings are also written through their
// pointer, even when the user cancels later.
laneDlg::laneDlg(const CString& siteName_, const CString& alignmentName_,
                 const CString& laneAlignmentBase, const SiteArray* sites_,
                 const TaxelArray* elements_, TrazArray* widenings_,
                 const CStringArray* leftLanes_, const CStringArray* rightLanes_,
                 const CStringArray* layerNames_, const CString& leftLaneLayer_,
                 const CString& rightLaneLayer_, const CStringArray* alignmentStyles_,
                 const CStringArray* labelStyles_, const CString& alignmentStyle_,
                 const CString& labelStyle_, bool computedWidenings_, bool drawWidenings_,
                 int vehicleCode, double transitionLength_, double designSpeed_,
                 double startStation_, double stationDirection_, bool lanesAsAlignments_,
                 bool hatchLanes_, int hatchColor_, const CString& hatchLayer_, CWnd* parent)
    : CDialog(IDD, parent),
      drawWidenings(drawWidenings_),
      computedWidenings(computedWidenings_),
      lanesAsAlignments(lanesAsAlignments_),
      laneAlignmentsExist(!laneAlignmentBase.IsEmpty()),
      hatchLanes(hatchLanes_),
      vehicleSet(vehicleCode & 0xFF),
      roadClass((vehicleCode >> 8) & 0xFF),
      hatchColor(hatchColor_),
      alignmentName(alignmentName_),
      siteName(siteName_),
      leftLaneLayer(leftLaneLayer_),
      rightLaneLayer(rightLaneLayer_),
      alignmentStyle(alignmentStyle_),
      labelStyle(labelStyle_),
      laneAlignmentName(laneAlignmentBase.IsEmpty() ? alignmentName_ : laneAlignmentBase),
      hatchLayer(hatchLayer_),
      startStation(startStation_),
      stationDirection(stationDirection_),
      transitionLength(transitionLength_),
      currentStation(startStation_),
      designSpeed(designSpeed_),
      widenings(widenings_),
      elements(elements_),
      sites(sites_)
{
    // Width edits go into these copies, so the caller's lanes stay as they were until it takes the
    // sets over after OK.
    CopyLaneSet(leftLanes, leftLanes_);
    CopyLaneSet(rightLanes, rightLanes_);
    CopyStrings(layerNames, layerNames_);
    CopyStrings(alignmentStyles, alignmentStyles_);
    CopyStrings(labelStyles, labelStyles_);
}

laneDlg::~laneDlg() = default;

// The combo entries are written as ranges, even for a single id, because a range handler is given
// the control id and one method can then update the tool tip of whichever combo sent the message.
BEGIN_MESSAGE_MAP(laneDlg, CDialog)
    ON_BN_CLICKED(kViewStandard, &laneDlg::OnViewStandard)
    ON_BN_CLICKED(kPickButton, &laneDlg::OnPickStation)
    ON_BN_CLICKED(kDeleteRow, &laneDlg::OnDeleteRow)
    ON_BN_CLICKED(kHelp, &laneDlg::OnHelp)
    ON_EN_KILLFOCUS(kTransition, &laneDlg::OnTransitionDone)
    ON_EN_KILLFOCUS(kLeftWidth, &laneDlg::OnLeftWidthDone)
    ON_EN_KILLFOCUS(kRightWidth, &laneDlg::OnRightWidthDone)
    ON_BN_CLICKED(kComputeTransition, &laneDlg::OnComputeTransition)
    ON_BN_CLICKED(kDrawWidenings, &laneDlg::OnDrawWidenings)
    ON_BN_CLICKED(kKeepValues, &laneDlg::OnKeepValues)
    ON_CONTROL_RANGE(BN_CLICKED, kVehicle1, kVehicle8, &laneDlg::OnVehicle)
    ON_BN_CLICKED(kDisableLanes, &laneDlg::OnDisableLanes)
    ON_EN_KILLFOCUS(kSpeed, &laneDlg::OnSpeedDone)
    ON_BN_CLICKED(kLanesAsAlignments, &laneDlg::OnLanesAsAlignments)
    ON_BN_CLICKED(kHatchLanes, &laneDlg::OnHatchLanes)
    ON_STN_CLICKED(kHatchColor, &laneDlg::OnHatchColor)
    ON_CONTROL_RANGE(CBN_SELCHANGE, kLaneLayer, kLaneLayer, &laneDlg::OnComboSelected)
    ON_CONTROL_RANGE(CBN_SELCHANGE, kHatchLayer, kHatchLayer, &laneDlg::OnComboSelected)
    ON_CONTROL_RANGE(CBN_SELCHANGE, kSite, kSite, &laneDlg::OnComboSelected)
    ON_CONTROL_RANGE(CBN_SELCHANGE, kStyle, kLabelStyle, &laneDlg::OnComboSelected)
    ON_CONTROL_RANGE(CBN_EDITCHANGE, kLaneLayer, kLaneLayer, &laneDlg::OnComboEdited)
    ON_CONTROL_RANGE(CBN_EDITCHANGE, kHatchLayer, kHatchLayer, &laneDlg::OnComboEdited)
    ON_CONTROL_RANGE(CBN_EDITCHANGE, kSite, kSite, &laneDlg::OnComboEdited)
    ON_WM_CONTEXTMENU()
    ON_COMMAND(kSelectAllRows, &laneDlg::OnSelectAllRows)
    ON_COMMAND(kCopyRows, &laneDlg::OnCopyRows)
    ON_COMMAND(kSelectNoRows, &laneDlg::OnSelectNoRows)
END_MESSAGE_MAP()

void laneDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The exchange attaches only the control objects. Texts and check marks are moved by hand
    // elsewhere, so UpdateData alone saves no input.
    DDX_Control(pDX, kTable, wideningTable);
    DDX_Control(pDX, kSiteIcon, siteIcon);
    DDX_Control(pDX, kAlignmentIcon, alignmentIcon);
    DDX_Control(pDX, kStyleIcon, alignmentStyleIcon);
    DDX_Control(pDX, kLabelStyleIcon, labelStyleIcon);
    DDX_Control(pDX, kHatchColor, hatchColorSwatch);
    DDX_Control(pDX, kHatchLayerIcon, hatchLayerIcon);
    DDX_Control(pDX, kLaneLayerIcon, laneLayerIcon);
}

// ---- small helpers

bool laneDlg::Checked(int id) const
{
    return IsDlgButtonChecked(id) == BST_CHECKED;
}

void laneDlg::Enable(std::initializer_list<int> ids, bool enable)
{
    // Each id has to exist in the dialog template, since the window found for it is used directly.
    // The same holds for Show.
    for (int id : ids)
        GetDlgItem(id)->EnableWindow(enable ? TRUE : FALSE);
}

void laneDlg::Show(std::initializer_list<int> ids, bool show)
{
    for (int id : ids)
        GetDlgItem(id)->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void laneDlg::SetText(int id, int message)
{
    SetDlgItemText(id, GetMsg('D', message));
}

CString laneDlg::ItemText(int id) const
{
    CString text;
    GetDlgItemText(id, text);
    return text;
}

void laneDlg::SetToolText(int id, const CString& text)
{
    toolTip.UpdateTipText(text, GetDlgItem(id));
}

// During CBN_SELCHANGE the edit part of a combo still holds the previous text, so the new choice
// is taken from the list. Without a selection the result is empty.
CString laneDlg::ComboSelection(int id) const
{
    auto* combo = static_cast<CComboBox*>(GetDlgItem(id));
    CString text;
    if (combo->GetCurSel() >= 0)
        combo->GetLBText(combo->GetCurSel(), text);
    return text;
}

// Adds up the widths on both sides for lanes whose flag is not zero: one flagged lane of 3.5 on
// each side gives 7.0. A lane without a flag entry is not counted.
double laneDlg::RoadWidth() const
{
    double width = 0.0;
    for (const CStringArray* lanes : {leftLanes, rightLanes}) {
        for (int i = 0; i < lanes[kLaneWidth].GetSize(); ++i) {
            if (i < lanes[kLaneFlag].GetSize() && _wtoi(lanes[kLaneFlag][i]) != 0)
                width += _wtof(lanes[kLaneWidth][i]);
        }
    }
    return width;
}

// ---- set-up

BOOL laneDlg::OnInitDialog()
{
    // The base call comes first because it runs DoDataExchange, and the table and icon members
    // used below have no window before that.
    CDialog::OnInitDialog();

    for (int slot = 0; slot < 7; ++slot) {
        // The dialog object can be shown several times, and a CBitmap has to give up its old
        // handle before it loads again.
        bitmaps[slot].DeleteObject();
        bitmaps[slot].LoadBitmap(kBitmapNames[slot]);
        if (slot >= 2)
            ReplaceWhiteWithButtonFace(bitmaps[slot]);
    }

    SetWindowText(GetMsg('D', 10101) + L" (" + GetMsg('D', 10102) + siteName + L" " +
                  GetMsg('D', 10103) + alignmentName + L")");
    SetText(kParametersFrame, 10104);
    SetText(kEditorFrame, 10105);
    SetText(kTransitionFrame, 10106);
    SetText(kLanesFrame, 10107);
    SetText(kLeftLabel, 10108);
    SetText(kRightLabel, 10109);
    SetText(kVehicleNote, 10110);
    SetText(kComputeTransition, 10112);
    SetText(kDrawWidenings, 10113);
    SetText(kKeepValues, 10114);
    SetText(kHatchLanes, 10140);
    SetText(kSpeedLabel, 10141);

    ApplyStandardTexts();

    static_cast<CButton*>(GetDlgItem(kPickButton))->SetBitmap(bitmaps[0]);
    static_cast<CButton*>(GetDlgItem(kDeleteRow))->SetBitmap(bitmaps[1]);
    siteIcon.SetBitmap(bitmaps[2]);
    alignmentIcon.SetBitmap(bitmaps[3]);
    alignmentStyleIcon.SetBitmap(bitmaps[4]);
    labelStyleIcon.SetBitmap(bitmaps[5]);
    hatchLayerIcon.SetBitmap(bitmaps[6]);
    laneLayerIcon.SetBitmap(bitmaps[6]);

    SetText(kLanesAsAlignments, 10138);
    SetText(kViewStandard, 10115);
    SetText(kHelp, 9004);
    SetText(kSiteLabel, 10102);
    SetText(kAlignmentLabel, 10134);
    SetText(kStyleLabel, 10135);
    SetText(kLabelStyleLabel, 10136);

    wideningTable.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);

    toolTip.Create(this, TTS_ALWAYSTIP | TTS_NOPREFIX);
    toolTip.Activate(TRUE);
    // The tools are registered with empty texts here, since SetToolText can only replace the text
    // of a tool that is already known.
    for (int id : {kLaneLayer, kHatchLayer, kSite, kStyle, kLabelStyle})
        toolTip.AddTool(GetDlgItem(id), L"");

    Show({kLeftWidthLabel, kRightWidthLabel, kLaneLayerLabel, kLeftWidth, kRightWidth, kLaneLayer,
          kLaneLayerIcon, kDisableLanes},
         true);
    Enable({kDisableLanes}, true);
    Show({kHatchLanes, kHatchLayer, kHatchLayerLabel, kHatchLayerIcon, kHatchColor}, true);

    SetText(kLeftWidthLabel, 10129);
    SetText(kRightWidthLabel, 10129);
    SetText(kLaneLayerLabel, 10130);
    SetText(kHatchLayerLabel, 10130);
    SetText(IDCANCEL, 9005);
    SetText(kDisableLanes, 10131);

    // The edit fields stand for lane 0, the lane next to the axis. Further lanes keep their
    // widths, and a side without lanes leaves its field blank.
    if (leftLanes[kLaneWidth].GetSize() > 0)
        SetDlgItemText(kLeftWidth, ShortNumberText(leftLanes[kLaneWidth][0]));
    if (rightLanes[kLaneWidth].GetSize() > 0)
        SetDlgItemText(kRightWidth, ShortNumberText(rightLanes[kLaneWidth][0]));

    auto* laneLayer = static_cast<CComboBox*>(GetDlgItem(kLaneLayer));
    auto* hatchLayerCombo = static_cast<CComboBox*>(GetDlgItem(kHatchLayer));
    for (int i = 0; i < layerNames.GetSize(); ++i) {
        laneLayer->AddString(layerNames[i]);
        hatchLayerCombo->AddString(layerNames[i]);
    }
    FitComboDropWidth(laneLayer);
    FitComboDropWidth(hatchLayerCombo);
    if (layerNames.GetSize() > 0) {
        // One combo serves both sides and starts from the left layer. A layer that is not in the
        // list falls back to the first entry.
        const int lane = laneLayer->FindStringExact(-1, leftLaneLayer);
        laneLayer->SetCurSel(lane >= 0 ? lane : 0);
        SetToolText(kLaneLayer, ItemText(kLaneLayer));
        const int hatch = hatchLayerCombo->FindStringExact(-1, hatchLayer);
        hatchLayerCombo->SetCurSel(hatch >= 0 ? hatch : 0);
        SetToolText(kHatchLayer, ItemText(kHatchLayer));
    }

    auto* site = static_cast<CComboBox*>(GetDlgItem(kSite));
    for (int i = 0; sites != nullptr && i < sites->GetSize(); ++i) {
        const CString& name = sites->GetAt(i)->name;
        site->AddString(name.IsEmpty() ? GetMsg('D', 9003) : name);
    }
    // An unknown site name is cleared and the first site shown in its place. OnOK later takes the
    // name from the combo, so what is displayed is what gets stored.
    if (!siteName.IsEmpty()) {
        const int found = site->FindStringExact(-1, siteName);
        site->SetCurSel(found >= 0 ? found : 0);
        if (found < 0)
            siteName.Empty();
    } else {
        site->SetCurSel(0);
    }
    SetToolText(kSite, ItemText(kSite));
    SetDlgItemText(kLaneAlignmentName, laneAlignmentName);

    struct StyleList {
        int id;
        const CStringArray& names;
        const CString& preselected;
    };
    // Both style lists follow the same pattern: an empty or unknown preselection ends at the first
    // entry.
    for (const StyleList& list : {StyleList{kStyle, alignmentStyles, alignmentStyle},
                                  StyleList{kLabelStyle, labelStyles, labelStyle}}) {
        auto* combo = static_cast<CComboBox*>(GetDlgItem(list.id));
        for (int i = 0; i < list.names.GetSize(); ++i)
            combo->AddString(list.names[i]);
        const int found = list.preselected.IsEmpty() ? -1 : combo->FindStringExact(-1, list.preselected);
        combo->SetCurSel(found >= 0 ? found : 0);
        SetToolText(list.id, ItemText(list.id));
    }
    for (int id : {kSite, kStyle, kLabelStyle})
        FitComboDropWidth(static_cast<CComboBox*>(GetDlgItem(id)));

    CheckDlgButton(kHatchLanes, hatchLanes ? BST_CHECKED : BST_UNCHECKED);
    ApplyHatchRule();

    for (int id = kVehicle1; id <= kVehicle8; ++id)
        CheckDlgButton(id, BST_UNCHECKED);

    // A negative transition length means "computed". It is the counterpart of the -1.0 that
    // ReadVehicleSelection stores while this box is checked.
    CheckDlgButton(kComputeTransition, transitionLength < 0.0 ? BST_CHECKED : BST_UNCHECKED);
    const bool computed = Checked(kComputeTransition);
    Enable({kTransition}, !computed);
    Enable({kSpeed, kSpeedLabel}, computed);

    CheckDlgButton(kLanesAsAlignments, lanesAsAlignments ? BST_CHECKED : BST_UNCHECKED);
    ApplyAlignmentRule();

    // The vehicle boxes have to be set before the keep-values rule further down. That rule can
    // recalculate, which reads vehicleSet back from the boxes, and unchecked boxes would turn it
    // into 0.
    ApplyVehicleChoice();

    // The computed length is a tenth of speed times road width: a speed of 50 and a width of 7.0
    // give 35.0. The text is kept so that the field can return to it after a typed value.
    computedTransitionText = ShortNumber(0.1 * designSpeed * RoadWidth());
    SetDlgItemText(kTransition, TransitionText());
    SetDlgItemText(kSpeed, ShortNumber(designSpeed));

    // The table is filled before the rules run, because ApplyDrawWideningsRule reads it back into
    // the records when drawing is switched off.
    FillWideningTable(widenings);

    // The box shows the opposite of computedWidenings: checked means that the values in the table
    // are kept.
    CheckDlgButton(kKeepValues, computedWidenings ? BST_UNCHECKED : BST_CHECKED);
    ApplyKeepValuesRule();
    CheckDlgButton(kDrawWidenings, drawWidenings ? BST_CHECKED : BST_UNCHECKED);
    ApplyDrawWideningsRule();

    initializing = false;
    ShowHatchColor();
    return TRUE;
}

// Labels the vehicle boxes for the current standard. The first matching row ends the search, and a
// standard without a row keeps the texts of the template.
void laneDlg::ApplyStandardTexts()
{
    struct Texts {
        const wchar_t* standard;
        int boxes[7];  // messages of 239 to 245, 0 keeps the template's text
        int frame;     // message of 247
    };
    static const Texts kTable[] = {
        {L"SLO", {10150, 10151, 10152, 0, 10153, 10154, 0}, 10111},
        {L"ENG", {10150, 10151, 10152, 0, 10153, 10154, 0}, 10111},
        {L"SCG", {10150, 10152, 10154, 0, 0, 0, 0}, 10111},
        {L"HRV", {10150, 10152, 10154, 0, 0, 0, 0}, 10111},
        {L"DEU", {10160, 10161, 10162, 0, 10163, 10164, 10165}, 10111},
        {L"A", {10166, 10167, 10168, 0, 0, 0, 0}, 10139},
        {L"CH", {10169, 10170, 0, 0, 10171, 10172, 0}, 10111},
        {L"RU", {10154, 10152, 10151, 10150, 0, 0, 0}, 10139},
        {L"POL", {10154, 10153, 10152, 0, 0, 0, 0}, 10139},
    };
    for (const Texts& row : kTable) {
        if (g_currentStandard != row.standard)
            continue;
        for (int i = 0; i < 7; ++i) {
            if (row.boxes[i] != 0)
                SetText(kVehicle1 + i, row.boxes[i]);
        }
        SetText(kVehicleFrame, row.frame);
        // This standard works without the transition controls. They are hidden but keep their
        // contents, which ReadVehicleSelection still reads.
        if (g_currentStandard == L"CH")
            Show({kTransitionFrame, kComputeTransition, kTransition, kSpeedLabel, kSpeed}, false);
        return;
    }
}

namespace {

// The vehicle boxes of a standard and the bit of vehicleSet each stands for.
struct VehicleTable {
    const wchar_t* standard;
    VehicleBox boxes[6];
    int count;
};

// Bits are numbered along the boxes a standard uses, not by control id. For CH the boxes 239, 240,
// 243 and 244 stand for 1, 2, 4 and 8, so checking 239 and 243 gives 5.
const VehicleTable kVehicleTables[] = {
    {L"SLO", {{239, 1}, {240, 2}, {241, 4}, {243, 8}, {244, 16}}, 5},
    {L"ENG", {{239, 1}, {240, 2}, {241, 4}, {243, 8}, {244, 16}}, 5},
    {L"HRV", {{239, 1}, {240, 2}, {241, 4}}, 3},
    {L"SCG", {{239, 1}, {240, 2}, {241, 4}}, 3},
    {L"DEU", {{239, 1}, {240, 2}, {241, 4}, {243, 8}, {244, 16}, {245, 32}}, 6},
    {L"A", {{239, 1}, {240, 2}, {241, 4}}, 3},
    {L"CH", {{239, 1}, {240, 2}, {243, 4}, {244, 8}}, 4},
    {L"RU", {{239, 1}, {240, 2}, {241, 4}, {242, 8}}, 4},
};

// Null means that the standard has no vehicle choice, as with POL. ReadVehicleSelection then
// reports a set of 0.
const VehicleTable* VehiclesOfStandard(const CString& standard)
{
    for (const VehicleTable& table : kVehicleTables) {
        if (standard == table.standard)
            return &table;
    }
    return nullptr;
}

}  // namespace

// First hides the boxes the standard does not use, then checks the rest from vehicleSet. Hidden
// boxes stay unchecked, which matters because OnVehicle counts all eight.
void laneDlg::ApplyVehicleChoice()
{
    const CString& standard = g_currentStandard;
    if (standard == L"SLO" || standard == L"ENG") {
        Show({kVehicleNote}, true);
        Show({kVehicle4, kVehicle7, kVehicle8}, false);
    } else if (standard == L"HRV" || standard == L"SCG") {
        Show({kVehicleNote}, true);
        Show({kVehicle4, kVehicle5, kVehicle6, kVehicle7, kVehicle8}, false);
    } else if (standard == L"DEU") {
        Show({kVehicleNote}, true);
        Show({kVehicle4, kVehicle8}, false);
    } else if (standard == L"A") {
        Show({kVehicle4, kVehicle5, kVehicle6, kVehicle7, kVehicle8, kVehicleNote}, false);
    } else if (standard == L"CH") {
        Show({kVehicleNote}, true);
        Show({kVehicle3, kVehicle4, kVehicle7, kVehicle8}, false);
    } else if (standard == L"RU") {
        Show({kVehicle5, kVehicle6, kVehicle7, kVehicle8, kVehicleNote}, false);
        // With a road class given there is nothing to choose, so the vehicle boxes go too, and
        // ReadVehicleSelection returns 0 for the set.
        if (roadClass != 0)
            Show({kVehicle1, kVehicle2, kVehicle3, kVehicle4, kLanesFrame}, false);
    } else if (standard == L"HUN" || standard == L"CZ" || standard == L"POL") {
        Show({kVehicle1, kVehicle2, kVehicle3, kVehicle4, kVehicle5, kVehicle6, kVehicle7,
              kVehicle8, kLanesFrame, kVehicleNote, kVehicleFrame},
             false);
        return;
    } else {
        return;
    }

    // Each standard that gets this far has a row in the table, so the pointer is used without a
    // test. A new branch above that does not return needs a new row as well.
    const VehicleTable* table = VehiclesOfStandard(standard);
    if (standard == L"A") {
        // One vehicle only: the first set bit wins.
        for (int i = 0; i < table->count; ++i) {
            // A set of 6 therefore checks the box of bit 2 and leaves the one of bit 4 empty.
            if ((vehicleSet & table->boxes[i].bit) != 0) {
                CheckDlgButton(table->boxes[i].id, BST_CHECKED);
                break;
            }
        }
    } else if (standard == L"RU") {
        // Without a road class the set is one value, not bits.
        if (roadClass == 0) {
            for (int i = 0; i < table->count; ++i) {
                // The comparison is for equality: 4 checks the third box, whereas 3 checks none.
                if (vehicleSet == table->boxes[i].bit)
                    CheckDlgButton(table->boxes[i].id, BST_CHECKED);
            }
        }
    } else {
        for (int i = 0; i < table->count; ++i) {
            if ((vehicleSet & table->boxes[i].bit) != 0)
                CheckDlgButton(table->boxes[i].id, BST_CHECKED);
        }
    }
}

// Reverses ApplyVehicleChoice and also takes over the transition length, so one call brings both
// inputs up to date. Where several vehicles are allowed the bits are combined: for DEU the boxes
// 239 and 244 give 1 + 16 = 17.
void laneDlg::ReadVehicleSelection()
{
    vehicleSet = 0;
    const CString& standard = g_currentStandard;
    const VehicleTable* table = VehiclesOfStandard(standard);
    if (table != nullptr) {
        if (standard == L"A") {
            for (int i = 0; i < table->count; ++i) {
                if (Checked(table->boxes[i].id)) {
                    vehicleSet = table->boxes[i].bit;
                    break;
                }
            }
        } else if (standard == L"RU") {
            for (int i = 0; roadClass == 0 && i < table->count; ++i) {
                if (Checked(table->boxes[i].id))
                    vehicleSet = table->boxes[i].bit;
            }
        } else {
            for (int i = 0; i < table->count; ++i) {
                if (Checked(table->boxes[i].id))
                    vehicleSet |= table->boxes[i].bit;
            }
        }
    }
    if (Checked(kComputeTransition)) {
        transitionLength = -1.0;
        return;
    }
    // A refused text was already named when its field was left.
    const double typed = FieldNumber(ItemText(kTransition), kTransitionLimits);
    // A text that is no acceptable number leaves the previous length in force.
    if (std::isfinite(typed))
        transitionLength = typed;
}

// Replaces the widening records with freshly calculated ones. If the table holds hand edits the
// user is asked first, and any answer but yes leaves records, table and flag alone. The controls
// are read before the calculation so that it uses what is on the screen.
void laneDlg::RecomputeWidenings()
{
    if (tableEdited &&
        MessageBox(GetMsg('Q', 10120), GetMsg('Q', 10121), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    ReadVehicleSelection();
    if (widenings != nullptr) {
        ComputeLaneWidening(elements, 0, vehicleSet, transitionLength, leftLanes, rightLanes,
                            startStation, stationDirection, designSpeed, widenings);
    }
    // The current station returns to the start, since the record it belonged to may no longer
    // exist.
    currentStation = startStation;
    FillWideningTable(widenings);
    // The table now matches the calculation, so the next change needs no question.
    tableEdited = false;
}

// ---- rules shared by the set-up and the handlers

void laneDlg::ApplyHatchRule()
{
    Enable({kHatchColor, kHatchLayerLabel, kHatchLayer, kHatchLayerIcon}, Checked(kHatchLanes));
}

// The names and styles matter only for lane alignments still to be created. Once the run has come
// with a name base they stay locked, whatever the check box says.
void laneDlg::ApplyAlignmentRule()
{
    Enable({kSiteLabel, kAlignmentLabel, kStyleLabel, kLabelStyleLabel, kSiteIcon, kAlignmentIcon,
            kStyleIcon, kLabelStyleIcon, kSite, kLaneAlignmentName, kStyle, kLabelStyle},
           Checked(kLanesAsAlignments) && !laneAlignmentsExist);
}

// The speed belongs to a computed length and the length field to a typed one. This method only
// enables the matching side and leaves the other as it is, so callers that need it off have to
// disable it themselves.
void laneDlg::EnableTransitionControls()
{
    if (Checked(kComputeTransition))
        Enable({kSpeed, kSpeedLabel}, true);
    else
        Enable({kTransition}, true);
}

namespace {

// The transition field and the speed are left out because they depend on a further check box, and
// kKeepValues is left out because it has to stay usable to undo its own effect.
constexpr std::initializer_list<int> kWideningParameters = {
    kTransitionFrame, kVehicleNote, kComputeTransition, kVehicle1, kVehicle2,  kVehicle3,
    kVehicle4,        kVehicle5,    kVehicle6,          kVehicle7, kVehicle8, kPickButton,
    kDeleteRow};

}  // namespace

// Checking the box freezes the table values and locks the inputs that would change them. Clearing
// it recalculates at once, so kept values are replaced, after a question if they were edited.
void laneDlg::ApplyKeepValuesRule()
{
    if (Checked(kKeepValues)) {
        Enable(kWideningParameters, false);
        Enable({kTransition, kSpeed, kSpeedLabel}, false);
        Enable({kSiteLabel, kAlignmentLabel, kStyleLabel, kLabelStyleLabel, kSiteIcon,
                kAlignmentIcon, kStyleIcon, kLabelStyleIcon, kSite, kLaneAlignmentName, kStyle,
                kLabelStyle},
               false);
        computedWidenings = false;
    } else {
        Enable(kWideningParameters, true);
        EnableTransitionControls();
        ApplyAlignmentRule();
        computedWidenings = true;
        RecomputeWidenings();
    }
}

void laneDlg::ApplyDrawWideningsRule()
{
    if (!Checked(kDrawWidenings)) {
        // The shown values stay in the records while the table is empty.
        ReadWideningTable(widenings);
        // An empty array clears the display without touching the caller's records.
        TrazArray none;
        FillWideningTable(&none);
        Enable({kEditorFrame, kKeepValues}, false);
        Enable(kWideningParameters, false);
        Enable({kTransition, kSpeed, kSpeedLabel, kTable}, false);
        drawWidenings = false;
    } else {
        FillWideningTable(widenings);
        Enable({kEditorFrame, kKeepValues}, true);
        Enable(kWideningParameters, true);
        EnableTransitionControls();
        Enable({kTable}, true);
        // Comes after the enabling above because it may have to lock the same controls again when
        // values are kept.
        ApplyKeepValuesRule();
        drawWidenings = true;
    }
}

void laneDlg::ShowHatchColor()
{
    hatchColorSwatch.SetColor(ColorOfIndex(hatchColor));
}

// ---- handlers

void laneDlg::OnViewStandard()
{
    // The picture dialog takes its template from this module's resources, so the handle is pushed
    // for its lifetime. Each push needs its pop, or later resource lookups would go to the wrong
    // module.
    acDocManager->pushResourceHandle(LanesResourceHandle());
    picDlg picture(g_currentStandard, this);
    picture.DoModal();
    acDocManager->popResourceHandle();
}

void laneDlg::ReadLayers()
{
    // The combo's text is read, not its selection, so a new layer name typed by the user counts as
    // well.
    leftLaneLayer = ItemText(kLaneLayer);
    rightLaneLayer = leftLaneLayer;
    hatchLayer = ItemText(kHatchLayer);
}

// Closes the window so that the user can pick in the drawing. The input is stored first because
// the controls are gone after the close, and result tells the caller to show the dialog again.
void laneDlg::OnPickStation()
{
    ReadWideningTable(widenings);
    ReadVehicleSelection();
    ReadLayers();
    result = kPickStation;
    CDialog::OnOK();
}

void laneDlg::OnHelp()
{
    ShowHelpTopic(m_hWnd, kHelpTopic);
}

// Returns the number in a field, or a non-finite value when it is refused, which callers test with
// isfinite before storing anything. After a refusal the field shows the kept text again, so it
// does not stay at odds with the stored value.
double laneDlg::TakenNumber(int id, const CString& name, const FieldLimits& limits, int reason,
                            const CString& kept)
{
    const CString typed = ItemText(id);
    const double value = FieldNumber(typed, limits);
    if (std::isfinite(value)) {
        // Shown as read: "3,5" becomes "3.5".
        if (typed.Find(L',') >= 0)
            SetDlgItemText(id, ShortNumber(value));
        return value;
    }
    MessageBox(FieldRefusal(name, typed, GetMsg('D', reason)), GetMsg('D', 10107), MB_OK | MB_ICONERROR);
    SetDlgItemText(id, kept);
    // The focus back on the field: the click that left it does nothing more.
    GotoDlgCtrl(GetDlgItem(id));
    return value;
}

// The field shows the computed text in place of the negative mark, so the user does not get to see
// a length of -1.
CString laneDlg::TransitionText() const
{
    if (transitionLength < 0.0)
        return computedTransitionText;
    CString text;
    text.Format(L"%f", transitionLength);
    return text;
}

void laneDlg::OnTransitionDone()
{
    if (initializing || Checked(kComputeTransition))
        return RecomputeWidenings();
    // The number is only checked here. RecomputeWidenings reads the field once more through
    // ReadVehicleSelection and stores the length there.
    if (!std::isfinite(TakenNumber(kTransition, GetMsg('D', 10106), kTransitionLimits, 10142, TransitionText())))
        return;
    RecomputeWidenings();
}

// Serves both sides. The array pointer decides which side is named in the message, so callers have
// to pass leftLanes or rightLanes itself and not a copy.
void laneDlg::LaneWidthDone(int editId, CStringArray* lanes)
{
    if (initializing || lanes[kLaneWidth].GetSize() == 0)
        return;
    // A width of 0 or less would put the boundary on or across the axis; a
    // huge one a boundary kilometres away.
    const CString name = GetMsg('D', lanes == leftLanes ? 10108 : 10109) + L" " + GetMsg('D', 10129);
    const double width = TakenNumber(editId, name, {FieldFloor::AboveZero, kMaxLaneWidth}, 10123,
                                     ShortNumberText(lanes[kLaneWidth][0]));
    if (!std::isfinite(width))
        return;
    // Leaving the field without typing also ends up here. Differences under a millimetre, such as
    // 3.5 against 3.5004, do not count as a change, which spares a needless recalculation and its
    // question. If the stored text is no number the comparison fails and the new width is taken.
    const double old = FieldNumber(lanes[kLaneWidth][0], {FieldFloor::None, 1e9});
    if (std::fabs(width - old) < 0.001)
        return;
    lanes[kLaneWidth][0] = ShortNumber(width);
    // Without this flag the caller would leave its own lane sets untouched after OK.
    lanesChanged = true;
    RecomputeWidenings();
}

void laneDlg::OnLeftWidthDone()
{
    LaneWidthDone(kLeftWidth, leftLanes);
}

void laneDlg::OnRightWidthDone()
{
    LaneWidthDone(kRightWidth, rightLanes);
}

void laneDlg::OnSpeedDone()
{
    const double speed = TakenNumber(kSpeed, GetMsg('D', 10141), {FieldFloor::AboveZero, kMaxDesignSpeed}, 10143,
                                     ShortNumber(designSpeed));
    if (!std::isfinite(speed))
        return;
    designSpeed = speed;
    // The proposed length depends on the speed, so the field is refreshed before the records are
    // recalculated. With a typed length TransitionText returns that one and the new proposal
    // merely waits in the member.
    computedTransitionText = ShortNumber(0.1 * designSpeed * RoadWidth());
    SetDlgItemText(kTransition, TransitionText());
    RecomputeWidenings();
}

void laneDlg::OnComputeTransition()
{
    // Clearing the box leaves the computed text in the field as a first proposal, and the
    // recalculation below then reads it as a typed length.
    if (!Checked(kComputeTransition)) {
        Enable({kTransition}, true);
        Enable({kSpeed, kSpeedLabel}, false);
    } else {
        SetDlgItemText(kTransition, computedTransitionText);
        Enable({kTransition}, false);
        Enable({kSpeed, kSpeedLabel}, true);
    }
    RecomputeWidenings();
}

void laneDlg::OnDrawWidenings()
{
    ApplyDrawWideningsRule();
}

void laneDlg::OnKeepValues()
{
    ApplyKeepValuesRule();
}

// Keeps the number of checked vehicles within the limits of the standard. The click has already
// changed the box at this point, so the count includes its new state. Corrections made with
// CheckDlgButton send no click message and do not call this handler again.
void laneDlg::OnVehicle(UINT id)
{
    const int clicked = static_cast<int>(id);
    int checkedCount = 0;
    for (int box = kVehicle1; box <= kVehicle8; ++box) {
        if (Checked(box))
            ++checkedCount;
    }
    const bool nowChecked = Checked(clicked);
    const CString& standard = g_currentStandard;
    // These standards allow exactly one vehicle, so their boxes act like radio buttons. The fourth
    // box belongs to this group for RU alone.
    const bool single = ((standard == L"A" || standard == L"RU") && clicked <= kVehicle3) ||
                        (standard == L"RU" && clicked == kVehicle4);
    if (clicked == kVehicle8) {
        // No rule for this box.
    } else if (single) {
        if (nowChecked) {
            for (int box = kVehicle1; box <= kVehicle4; ++box) {
                if (box != clicked)
                    CheckDlgButton(box, BST_UNCHECKED);
            }
        } else if (checkedCount == 0) {
            // Clearing the last checked box is undone, as the calculation needs one vehicle.
            CheckDlgButton(clicked, BST_CHECKED);
        }
    } else if (!nowChecked && checkedCount == 0) {
        // The other standards also need at least one vehicle but accept two. With 239 and 240
        // checked, a click on 241 would make three, so 241 is cleared again and the earlier pair
        // remains.
        CheckDlgButton(clicked, BST_CHECKED);
    } else if (nowChecked && checkedCount > 2) {
        CheckDlgButton(clicked, BST_UNCHECKED);
    }
    RecomputeWidenings();
}

void laneDlg::OnDisableLanes()
{
    // Locks the whole input and marks the lanes as disabled, upon which the caller empties its
    // sets after OK. The dialog's own lane sets are not cleared, so switching back restores the
    // widths.
    if (Checked(kDisableLanes)) {
        Enable({kParametersFrame, kLanesFrame, kLeftLabel, kRightLabel, kLeftWidthLabel,
                kRightWidthLabel, kLaneLayerLabel, kLeftWidth, kRightWidth, kLaneLayer,
                kLaneLayerIcon, kDrawWidenings, kTransitionFrame, kComputeTransition, kTransition,
                kSpeed, kSpeedLabel, kViewStandard, kVehicle1, kVehicle2, kVehicle3, kVehicle4,
                kVehicle5, kVehicle6, kVehicle7, kVehicle8, kKeepValues, kEditorFrame, kTable,
                kVehicleNote, kLanesAsAlignments, kHatchLanes, kHatchColor, kHatchLayerLabel,
                kHatchLayer, kSiteLabel, kAlignmentLabel, kStyleLabel, kLabelStyleLabel,
                kSiteIcon, kAlignmentIcon, kStyleIcon, kLabelStyleIcon, kHatchLayerIcon, kSite,
                kLaneAlignmentName, kStyle, kLabelStyle},
               false);
        lanesEnabled = false;
        // The flag stays set when the lanes are switched on again. OK then simply copies the
        // dialog's sets to the caller.
        lanesChanged = true;
        return;
    }
    Enable({kParametersFrame, kLanesFrame, kLeftLabel, kRightLabel, kLeftWidthLabel,
            kRightWidthLabel, kLaneLayerLabel, kLeftWidth, kRightWidth, kLaneLayer, kLaneLayerIcon,
            kDrawWidenings, kViewStandard, kKeepValues, kTable, kLanesAsAlignments, kHatchLanes},
           true);
    // The hatch and alignment controls are missing from the list above because their state depends
    // on their own check boxes, which these two rules evaluate.
    ApplyHatchRule();
    ApplyAlignmentRule();
    if (Checked(kDrawWidenings)) {
        Enable({kEditorFrame, kKeepValues}, true);
        EnableTransitionControls();
        Enable({kTable}, true);
        // The vehicle boxes come back only if the values are recalculated. With kept values a
        // click on them would overwrite the table.
        if (!Checked(kKeepValues)) {
            Enable({kTransitionFrame, kVehicleNote, kComputeTransition, kVehicle1, kVehicle2,
                    kVehicle3, kVehicle4, kVehicle5, kVehicle6, kVehicle7, kVehicle8},
                   true);
        }
    }
    lanesEnabled = true;
}

void laneDlg::OnLanesAsAlignments()
{
    ApplyAlignmentRule();
}

void laneDlg::OnHatchLanes()
{
    ApplyHatchRule();
}

void laneDlg::OnHatchColor()
{
    if (!Checked(kHatchLanes))
        return;
    // The colour dialog writes into its argument, so it works on a copy and the member changes
    // only when the user confirms.
    int color = hatchColor;
    // Adesk::kFalse leaves out ByLayer and ByBlock, so the choice is a plain colour index that
    // ColorOfIndex can show.
    if (acedSetColorDialog(color, Adesk::kFalse, 0))
        hatchColor = color;
    ShowHatchColor();
}

void laneDlg::OnComboSelected(UINT id)
{
    SetToolText(static_cast<int>(id), ComboSelection(static_cast<int>(id)));
}

// While the user types, the edit part is already up to date when the message arrives, so the text
// is read directly and not from the list.
void laneDlg::OnComboEdited(UINT id)
{
    SetToolText(static_cast<int>(id), ItemText(static_cast<int>(id)));
}

// Tests whether a lane alignment to be created would get a name that is already taken: with the
// base "Road" and a lane "L1" it looks for "Road - L1". It goes through the alignments of all
// sites, not just the chosen one, and the comparison is case-sensitive. Without a site list no
// clash is reported.
bool laneDlg::LaneAlignmentNameClash() const
{
    if (sites == nullptr)
        return false;
    for (const CStringArray* lanes : {leftLanes, rightLanes}) {
        for (int lane = 0; lane < lanes[kLaneName].GetSize(); ++lane) {
            const CString name = laneAlignmentName + L" - " + lanes[kLaneName][lane];
            for (int s = 0; s < sites->GetSize(); ++s) {
                const tsite* site = sites->GetAt(s);
                for (int a = 0; a < site->alignments.GetSize(); ++a) {
                    if (site->alignments.GetAt(a)->name == name)
                        return true;
                }
            }
        }
    }
    return false;
}

void laneDlg::OnOK()
{
    // Everything is read into the members before the checks, since the clash test works on
    // laneAlignmentName. After a refusal the window stays open with the members already updated,
    // and the next OK reads them anew.
    ReadWideningTable(widenings);
    ReadVehicleSelection();
    ReadLayers();
    // The names are tested here but the message waits until the name clash has been dealt with, so
    // the user sees one message at a time.
    const bool layersValid = ValidSymbolName(leftLaneLayer) && ValidSymbolName(rightLaneLayer) &&
                             ValidSymbolName(hatchLayer);
    hatchLanes = Checked(kHatchLanes);
    lanesAsAlignments = Checked(kLanesAsAlignments);
    struct Taken {
        int id;
        CString& field;
    };
    for (const Taken& taken : {Taken{kSite, siteName}, Taken{kLaneAlignmentName, laneAlignmentName},
                               Taken{kStyle, alignmentStyle}, Taken{kLabelStyle, labelStyle}}) {
        const CString text = ItemText(taken.id);
        // An empty control keeps the earlier value, so a cleared name field cannot wipe the
        // alignment name.
        if (!text.IsEmpty())
            taken.field = text;
    }
    // The test is skipped when lane alignments exist already, because they could match their own
    // names.
    if (lanesAsAlignments && !laneAlignmentsExist && LaneAlignmentNameClash()) {
        AfxMessageBox(GetMsg('D', 10137), MB_OK | MB_ICONERROR);
        return;
    }
    if (!layersValid) {
        AfxMessageBox(GetMsg('D', 9006), MB_OK | MB_ICONERROR);
        return;
    }
    // Set only after both checks have passed, as the caller's loop ends on this value.
    result = kAccepted;
    CDialog::OnOK();
}

BOOL laneDlg::DestroyWindow()
{
    // The tool tip window goes together with the dialog so that OnInitDialog can create it again
    // when the same object is shown once more.
    toolTip.DestroyWindow();
    return CDialog::DestroyWindow();
}

BOOL laneDlg::PreTranslateMessage(MSG* msg)
{
    // The tool tip learns about mouse moves only through this relay. It runs before the base call,
    // which may consume the message.
    RelayMouseMoveToToolTip(toolTip, *this, msg);
    return CDialog::PreTranslateMessage(msg);
}
