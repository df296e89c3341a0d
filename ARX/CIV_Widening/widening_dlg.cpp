/*
 * Shows a twidening record in the dialog's controls and reads the controls back into it.
 * OnInitDialog fills the lists and fields; after that the handlers adjust which controls are
 * enabled and end in Recompute, which copies the controls to the record, builds the outline and
 * shows its length. Text that does not read as a number within its limits is refused when a field
 * is left or OK is pressed, and the last accepted text returns. A pick button closes the dialog
 * through OnOK with its own exitCode, a plain OK with 1. The flag initialising keeps Recompute
 * idle until all controls are filled.
 */
#include "widening_dlg.h"

#include <array>
#include <cmath>

#include "acad/dbsymtb.h"
#include "civ_records.h"
#include "combo_width.h"
#include "face_bitmap.h"
#include "help_path.h"
#include "leading_number.h"
#include "number_text.h"
#include "output_rows.h"
#include "station_text.h"
#include "widening_frame.h"
#include "widening_msg.h"
#include "widening_outline.h"
#include "widening_records.h"

namespace {

// Controls of template 102.
enum : int {
    // The message map below repeats many of these numbers as literals, so a control renumbered
    // here must be renumbered there too.
    kDrawAs = 102, kHelp = 103, kSite = 104, kAlignmentName = 107, kStyle = 110, kLabelStyle = 115,
    kLayer = 118, kDirection = 120, kDefinition = 121, kAnchor = 122, kSettingsGroup = 123, kDrawAsLabel = 124,
    kSiteLabel = 125, kNameLabel = 126, kStyleLabel = 127, kOpeningType = 128, kLayerLabel = 129,
    kClosingType = 130, kSiteIcon = 132, kNameIcon = 133, kStyleIcon = 134, kLayerIcon = 137,
    kLabelStyleIcon = 138, kLabelStyleLabel = 139, kOpeningDraw = 144, kClosingDraw = 145, kStraightDraw = 146,
    kBaseLabel = 151, kWidthLabel = 152, kSideLabel = 153, kDirectionLabel = 154, kSpeedLabel = 155,
    kDefinitionLabel = 156, kParametersGroup = 157, kSide = 158, kWidth = 159, kSpeed = 160, kPlacementGroup = 161,
    kAnchorLabel = 162, kStation0Label = 163, kStartXLabel = 164, kStartYLabel = 165, kEndXLabel = 166,
    kEndYLabel = 167, kStation0 = 168, kStartX = 169, kStartY = 170, kEndX = 171, kEndY = 172,
    kOpeningGroup = 173, kOpeningTypeLabel = 174, kOpeningLengthLabel = 175, kOpeningLength = 176,
    kR1Label = 177, kR1 = 178, kR2Label = 179, kR2 = 180, kPickBase = 181, kPickStation0 = 182,
    kPickStartPoint = 183, kPickEndPoint = 184, kClosingGroup = 185, kClosingTypeLabel = 186,
    kClosingLengthLabel = 187, kR3Label = 188, kR4Label = 189, kClosingLength = 190, kR3 = 191, kR4 = 192,
    kPicture = 193, kStraightGroup = 195, kStraightLengthLabel = 196, kStraightLength = 197,
    kStation1Label = 198, kStation1 = 199, kPickStation1 = 200, kLengthLabel = 201, kLength = 202,
    kToTheEndBox = 205,
};

// The order must match the enum that follows, whose values index m_small, loaded from this table.
constexpr const wchar_t* kSmallBitmaps[8] = {
    L"IDB_SITE",       L"IDB_ALIGNMENT",        L"IDB_ALIGNMENTSTYLE", L"IDB_ALIGNMENTLABELSTYLE",
    L"IDB_FEATURELINE", L"IDB_FEATURELINESTYLE", L"IDB_KELUA_PICK",     L"IDB_LAYER",
};
enum { kBmpSite, kBmpAlignment, kBmpStyle, kBmpLabelStyle, kBmpFeatureLine, kBmpFeatureLineStyle, kBmpPick,
       kBmpLayer };

// A straight length above this is taken as "to the end" when the record is loaded.
constexpr double kBigMidLength = 1e14;

CString Msg(unsigned int id) { return GetWideningMsg(kWideningContext, id); }

// Length that follows from speed and width: speed 50 with width 3 gives 50 * sqrt(1) = 50, with
// width 0.75 it gives 50 * sqrt(0.25) = 25. The sign of the offset does not matter.
double ParabolaLength(double speed, double offset) { return speed * std::sqrt(std::fabs(offset) / 3.0); }


}  // namespace

IMPLEMENT_DYNAMIC(CWideningDlg, CDialog)

CWideningDlg::CWideningDlg(const twidening& record, const toutputsettings& settings, bool editing, CWnd* parent)
    : OutputDialog(IDD, parent), record(record), drawAs(settings.drawAs), initialDrawAs(settings.drawAs), editing(editing)
{
    TakeOutputSettings(*this, settings);
}

// The speed and width fields report every change of their text as well as the loss of focus.
// EN_CHANGE also comes when the program itself sets the text, which is why those handlers test
// initialising first.
BEGIN_MESSAGE_MAP(CWideningDlg, CDialog)
    ON_BN_CLICKED(181, &CWideningDlg::OnPickBase)
    ON_BN_CLICKED(182, &CWideningDlg::OnPickStartStation)
    ON_BN_CLICKED(183, &CWideningDlg::OnPickStartPoint)
    ON_BN_CLICKED(184, &CWideningDlg::OnPickEndPoint)
    ON_BN_CLICKED(200, &CWideningDlg::OnPickEndStation)
    ON_EN_CHANGE(160, &CWideningDlg::OnSpeedChange)
    ON_EN_CHANGE(159, &CWideningDlg::OnWidthChange)
    ON_EN_KILLFOCUS(160, &CWideningDlg::OnSpeedLeave)
    ON_EN_KILLFOCUS(176, &CWideningDlg::OnOpeningLengthLeave)
    ON_EN_KILLFOCUS(190, &CWideningDlg::OnClosingLengthLeave)
    ON_EN_KILLFOCUS(159, &CWideningDlg::OnWidthLeave)
    ON_EN_KILLFOCUS(197, &CWideningDlg::OnStraightLengthLeave)
    ON_EN_KILLFOCUS(178, &CWideningDlg::OnR1Leave)
    ON_EN_KILLFOCUS(180, &CWideningDlg::OnR2Leave)
    ON_EN_KILLFOCUS(191, &CWideningDlg::OnR3Leave)
    ON_EN_KILLFOCUS(192, &CWideningDlg::OnR4Leave)
    ON_EN_KILLFOCUS(168, &CWideningDlg::OnRecompute)
    ON_EN_KILLFOCUS(169, &CWideningDlg::OnRecompute)
    ON_EN_KILLFOCUS(170, &CWideningDlg::OnRecompute)
    ON_EN_KILLFOCUS(199, &CWideningDlg::OnRecompute)
    ON_EN_KILLFOCUS(171, &CWideningDlg::OnRecompute)
    ON_EN_KILLFOCUS(172, &CWideningDlg::OnRecompute)
    ON_CBN_SELCHANGE(158, &CWideningDlg::OnRecompute)
    ON_CBN_SELCHANGE(120, &CWideningDlg::OnRecompute)
    ON_CBN_SELCHANGE(121, &CWideningDlg::OnDefinitionChange)
    ON_CBN_SELCHANGE(122, &CWideningDlg::OnAnchorChange)
    ON_CBN_SELCHANGE(128, &CWideningDlg::OnOpeningShape)
    ON_CBN_SELCHANGE(130, &CWideningDlg::OnClosingShape)
    ON_BN_CLICKED(144, &CWideningDlg::OnOpeningDraw)
    ON_BN_CLICKED(145, &CWideningDlg::OnClosingDraw)
    ON_BN_CLICKED(146, &CWideningDlg::OnStraightDraw)
    ON_BN_CLICKED(205, &CWideningDlg::OnToTheEnd)
    ON_CBN_SELCHANGE(102, &CWideningDlg::OnDrawAsChange)
    ON_CBN_SELCHANGE(104, &CWideningDlg::OnSiteTip)
    ON_CBN_DROPDOWN(104, &CWideningDlg::OnSiteTip)
    ON_CBN_SELCHANGE(110, &CWideningDlg::OnStyleTip)
    ON_CBN_SELCHANGE(115, &CWideningDlg::OnLabelStyleTip)
    ON_CBN_SELCHANGE(118, &CWideningDlg::OnLayerTip)
    ON_CBN_DROPDOWN(118, &CWideningDlg::OnLayerTip)
    ON_BN_CLICKED(103, &CWideningDlg::OnHelp)
END_MESSAGE_MAP()

int CWideningDlg::PictureIndex(int opening, bool straight, int closing)
{
    // Shapes run from -1 (not drawn) to 3, so each side takes 0 to 4 and the index stays within 0
    // to 49 without two combinations meeting. Opening 1, a straight part and closing 3 give 20 + 5
    // + 4 = 29.
    return 10 * (opening + 1) + (straight ? 5 : 0) + (closing + 1);
}

CString CWideningDlg::PictureName(int index)
{
    CString name;
    // Takes the index of PictureIndex apart again into opening, straight and closing digits: 29
    // gives 2, 1 and 4, hence IDB_214. The bitmap resources must be named by this pattern.
    name.Format(L"IDB_%d%d%d", index / 10, (index % 10) / 5, index % 5);
    return name;
}

// Only the controls are attached here. The values do not pass through DDX: Recompute reads them,
// so that half-typed text raises no message of the framework.
void CWideningDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kDrawAs, m_drawAsList);
    const int picks[] = {kPickBase, kPickStation0, kPickStartPoint, kPickEndPoint, kPickStation1};
    for (int i = 0; i < 5; ++i)
        DDX_Control(dx, picks[i], m_pickButtons[i]);
}

BOOL CWideningDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Setting texts below raises change messages. Without this flag Recompute would read controls
    // not yet filled and overwrite the record with them.
    initialising = true;
    for (int i = 0; i < kPictureCount; ++i) {
        // A CBitmap that still holds a handle cannot take another, so one left from an earlier
        // showing of the dialog is released first.
        m_pictures[i].DeleteObject();
        m_pictures[i].LoadBitmap(PictureName(i));
    }
    for (int i = 0; i < 8; ++i) {
        m_small[i].DeleteObject();
        if (m_small[i].LoadBitmap(kSmallBitmaps[i]))
            ReplaceWhiteWithButtonFace(m_small[i]);
    }

    CreateListTips({kSite, kStyle, kLabelStyle, kLayer});

    SetWindowText(Msg(42000));
    SetDlgItemText(kParametersGroup, Msg(42001));
    SetDlgItemText(kSettingsGroup, Msg(42001));
    SetDlgItemText(kDrawAsLabel, Msg(42002));
    SetDlgItemText(kNameLabel, Msg(42003));
    const int parameterLabels[] = {kBaseLabel, kWidthLabel, kSideLabel, kDirectionLabel, kSpeedLabel,
                                   kDefinitionLabel};
    // The six texts have consecutive ids, 42007 to 42012, in the order of the array; a label added
    // in the middle shifts the ones after it.
    for (int i = 0; i < 6; ++i)
        SetDlgItemText(parameterLabels[i], Msg(42007 + i));
    SetDlgItemText(kPlacementGroup, Msg(42013));
    SetDlgItemText(kAnchorLabel, Msg(42014));
    SetDlgItemText(kStation0Label, Msg(42015));
    SetDlgItemText(kStation1Label, Msg(42015));
    SetDlgItemText(kStartXLabel, Msg(42016));
    SetDlgItemText(kStartYLabel, Msg(42017));
    SetDlgItemText(kEndXLabel, Msg(42018));
    SetDlgItemText(kEndYLabel, Msg(42019));
    SetDlgItemText(kOpeningGroup, Msg(42020));
    SetDlgItemText(kClosingGroup, Msg(42025));
    SetDlgItemText(kStraightGroup, Msg(42028));
    SetDlgItemText(kOpeningTypeLabel, Msg(42021));
    SetDlgItemText(kClosingTypeLabel, Msg(42021));
    for (int id : {kOpeningLengthLabel, kClosingLengthLabel, kStraightLengthLabel})
        SetDlgItemText(id, Msg(42022));
    SetDlgItemText(kR1Label, Msg(42023));
    SetDlgItemText(kR2Label, Msg(42024));
    SetDlgItemText(kR3Label, Msg(42026));
    SetDlgItemText(kR4Label, Msg(42027));
    for (int id : {kOpeningDraw, kClosingDraw, kStraightDraw})
        SetDlgItemText(id, Msg(42029));
    SetDlgItemText(kLengthLabel, Msg(42046));
    SetDlgItemText(kToTheEndBox, Msg(42047));
    SetDlgItemText(IDCANCEL, Msg(42049));
    SetDlgItemText(kHelp, Msg(42050));
    SetDlgItemText(kSiteLabel, Msg(42053) + L":");
    SetDlgItemText(kStyleLabel, Msg(42054) + L":");
    SetDlgItemText(kLabelStyleLabel, Msg(42055) + L":");
    SetDlgItemText(kLayerLabel, Msg(42056) + L":");
    for (CImageButtonWithStyle& button : m_pickButtons)
        button.SetBitmap(m_small[kBmpPick]);
    static_cast<CStatic*>(GetDlgItem(kSiteIcon))->SetBitmap(m_small[kBmpSite]);
    static_cast<CStatic*>(GetDlgItem(kNameIcon))->SetBitmap(m_small[kBmpAlignment]);
    static_cast<CStatic*>(GetDlgItem(kStyleIcon))->SetBitmap(m_small[kBmpStyle]);
    static_cast<CStatic*>(GetDlgItem(kLabelStyleIcon))->SetBitmap(m_small[kBmpLabelStyle]);
    static_cast<CStatic*>(GetDlgItem(kLayerIcon))->SetBitmap(m_small[kBmpLayer]);

    m_drawAsList.ResetContent();
    m_drawAsList.AddString(Msg(42057));
    // The item's position is the drawAs value, so this one has to stay second. Without Civil it is
    // missing and ArrangeOutputRows falls back to 0.
    if (g_wideningCivilAvailable)
        m_drawAsList.AddString(Msg(42058));
    auto* layerList = static_cast<CComboBox*>(GetDlgItem(kLayer));
    layerList->ResetContent();
    for (INT_PTR i = 0; i < layers.GetSize(); ++i)
        layerList->AddString(layers[i]);
    FitComboDropWidth(layerList);
    // There is no item for drawAs 2, so the list is then left without a selection;
    // ArrangeOutputRows relies on that to keep the kind.
    m_drawAsList.SetCurSel(drawAs);
    // Has to follow the selection above and the filling of the layer list, since it reads the one
    // and selects in the other.
    ArrangeOutputRows();

    Enable(kBaseLabel, !baseId.isNull());

    ShowNumber(kWidth, record.offset);
    auto* side = static_cast<CComboBox*>(GetDlgItem(kSide));
    side->ResetContent();
    side->AddString(Msg(42030));
    side->AddString(Msg(42031));
    // Item 0 stands for side 1 and item 1 for side -1; Recompute maps them back the same way.
    side->SetCurSel(record.side > 0 ? 0 : 1);
    auto* direction = static_cast<CComboBox*>(GetDlgItem(kDirection));
    direction->ResetContent();
    direction->AddString(Msg(42032));
    direction->AddString(Msg(42033));
    direction->SetCurSel(record.direction);

    // The definition field holds two flags. Bit 1 says that the part lengths were entered by hand;
    // while it is clear they are derived from speed and width, whatever the record holds. Bit 0 is
    // the choice in the definition list.
    if ((record.definition & 2) == 0)
        record.length1 = record.length2 = ParabolaLength(record.speed, record.offset);
    ShowNumber(kSpeed, record.speed);

    auto* definition = static_cast<CComboBox*>(GetDlgItem(kDefinition));
    definition->ResetContent();
    definition->AddString(Msg(42044));
    definition->AddString(Msg(42034));
    definition->SetCurSel((record.definition & 1) ? 1 : 0);
    auto* anchor = static_cast<CComboBox*>(GetDlgItem(kAnchor));
    anchor->ResetContent();
    anchor->AddString(Msg(42035));
    anchor->AddString(Msg(42036));
    anchor->SetCurSel(record.anchor);

    ShowPlacement();

    auto* opening = static_cast<CComboBox*>(GetDlgItem(kOpeningType));
    auto* closing = static_cast<CComboBox*>(GetDlgItem(kClosingType));
    // Both lists hold the same four shapes in the same order, and the item's position is the shape
    // number kept in type1 and type2.
    for (CComboBox* list : {opening, closing}) {
        list->ResetContent();
        for (unsigned int id = 42037; id <= 42040; ++id)
            list->AddString(Msg(id));
    }
    // A type of -1 means the part is not drawn. Its list then stays without a selection until
    // ApplyDrawRule picks the first shape.
    CheckDlgButton(kOpeningDraw, record.type1 >= 0 ? BST_CHECKED : BST_UNCHECKED);
    if (record.type1 >= 0)
        opening->SetCurSel(record.type1);
    ShowNumber(kOpeningLength, record.length1);
    ShowNumber(kR1, record.r1);
    ShowNumber(kR2, record.r2);
    CheckDlgButton(kClosingDraw, record.type2 >= 0 ? BST_CHECKED : BST_UNCHECKED);
    if (record.type2 >= 0)
        closing->SetCurSel(record.type2);
    ShowNumber(kClosingLength, record.length2);
    ShowNumber(kR3, record.r3);
    ShowNumber(kR4, record.r4);
    CheckDlgButton(kStraightDraw, record.type3 >= 0 ? BST_CHECKED : BST_UNCHECKED);

    // Any length beyond the limit is brought to the one value kToTheEnd, the same that Recompute
    // stores while the box is ticked.
    if (record.midLength > kBigMidLength) {
        record.midLength = kToTheEnd;
        CheckDlgButton(kToTheEndBox, BST_CHECKED);
    } else {
        CheckDlgButton(kToTheEndBox, BST_UNCHECKED);
    }
    ShowNumber(kStraightLength, record.midLength);

    // The draw rules come first because they may select a shape, which ApplyEnablingRules and
    // ShowPicture then read.
    ApplyDrawRule(true);
    ApplyDrawRule(false);
    ApplyEnablingRules();
    ShowPicture();
    // Can only switch the field off: it stays disabled if the rules above disabled it, and "to the
    // end" disables it in any case.
    Enable(kStraightLength, IsDlgButtonChecked(kToTheEndBox) != BST_CHECKED && GetDlgItem(kStraightLength)->IsWindowEnabled());
    ApplyAnchorRule();

    // Must be cleared before Recompute, which otherwise returns at once and leaves the length
    // field unset. The texts are remembered last, so that a refusal can bring back what the user
    // first saw.
    initialising = false;
    exitCode = 0;
    Recompute();
    RememberFields();
    return TRUE;
}

void CWideningDlg::ShowNumber(int id, double value, bool coordinate)
{
    SetDlgItemText(id, FormatDialogNumber(value, coordinate));
}

namespace {

// The fields that are remembered and checked. RefuseBadFields goes through them in this order, so
// the order decides which of several bad fields is named. The total length is left out as it is
// only shown.
constexpr int kNumberFields[] = {kWidth,  kSpeed, kStation0,      kStartX, kStartY, kStation1, kEndX,
                                 kEndY,   kOpeningLength, kR1, kR2, kClosingLength, kR3,      kR4,
                                 kStraightLength};

bool PositionField(int id)
{
    return id == kStation0 || id == kStartX || id == kStartY || id == kStation1 || id == kEndX || id == kEndY;
}

// A widening is built from positive sizes only: its side is chosen apart,
// and a part of length 0 is no part.
FieldLimits LimitsOf(int id)
{
    // Stations and coordinates may be negative or zero and have a limit of their own.
    if (PositionField(id))
        return {FieldFloor::None, kMaxPosition};
    // A speed of 0 is accepted here; OnSpeedChange then leaves the part lengths as they are.
    if (id == kSpeed)
        return {FieldFloor::Zero, kMaxDimension};
    return {FieldFloor::AboveZero, kMaxDimension};
}

}  // namespace

// Reads the field as it stands now. Text that cannot be accepted gives a value that is not finite,
// so callers test with FieldAcceptable or go through FieldOr before they calculate with it.
double CWideningDlg::Number(int id) const
{
    CString text;
    GetDlgItemText(id, text);
    // Stations have a reader of their own, so a station text is not held to the rules of a plain
    // number.
    if (id == kStation0 || id == kStation1)
        return StationNumber(text, kMaxPosition);
    return FieldNumber(text, LimitsOf(id));
}

bool CWideningDlg::FieldAcceptable(int id) const { return std::isfinite(Number(id)); }

// Keeps the value already held when the text does not read, so an emptied or half-typed field
// never puts a non-finite number into the record.
double CWideningDlg::FieldOr(int id, double accepted) const
{
    const double value = Number(id);
    return std::isfinite(value) ? value : accepted;
}

// Gives the name a refusal uses. The two stations carry the same label text, as do the three
// lengths, so they get names of their own; the others are read from their labels in the dialog.
CString CWideningDlg::FieldName(int id) const
{
    // Fields whose labels other fields share are named by their part.
    switch (id) {
    case kStation0: return Msg(42065);
    case kStation1: return Msg(42066);
    case kOpeningLength: return Msg(42067);
    case kClosingLength: return Msg(42068);
    case kStraightLength: return Msg(42069);
    default: break;
    }
    static const std::pair<int, int> kLabels[] = {{kWidth, kWidthLabel}, {kSpeed, kSpeedLabel},
                                                  {kStartX, kStartXLabel}, {kStartY, kStartYLabel},
                                                  {kEndX, kEndXLabel}, {kEndY, kEndYLabel},
                                                  {kR1, kR1Label}, {kR2, kR2Label},
                                                  {kR3, kR3Label}, {kR4, kR4Label}};
    CString label;
    for (const auto& [field, labelId] : kLabels)
        if (field == id)
            GetDlgItemText(labelId, label);
    // Empty for a control not in the table, so a new entry in kNumberFields also needs a label
    // here or a case above.
    return label;
}

double CWideningDlg::RecordValue(int id) const
{
    switch (id) {
    case kWidth: return record.offset;
    case kSpeed: return record.speed;
    case kStation0: return record.station0;
    case kStartX: return record.p0.x;
    case kStartY: return record.p0.y;
    case kStation1: return record.station1;
    case kEndX: return record.p1.x;
    case kEndY: return record.p1.y;
    case kOpeningLength: return record.length1;
    case kR1: return record.r1;
    case kR2: return record.r2;
    case kClosingLength: return record.length2;
    case kR3: return record.r3;
    case kR4: return record.r4;
    // The straight length is the one entry of kNumberFields without a case; a new field without
    // one would silently get this value.
    default: return record.midLength;
    }
}

// Stores the texts as shown, not the numbers, so that a refused entry returns exactly as the user
// last saw it. Called after the fields have been checked or put back, hence it does not keep
// refused text.
void CWideningDlg::RememberFields()
{
    for (int id : kNumberFields)
        GetDlgItemText(id, m_accepted[id]);
}

// Checks every reachable number field, puts each bad one back to its last accepted text and
// returns whether there was one. Used both on leaving a field and by OnOK.
bool CWideningDlg::RefuseBadFields()
{
    bool refused = false;
    for (int id : kNumberFields) {
        // The straight part "to the end" shows no number of its own.
        if (id == kStraightLength && IsDlgButtonChecked(kToTheEndBox) == BST_CHECKED)
            continue;
        // A field the user cannot reach builds nothing.
        const CWnd* field = GetDlgItem(id);
        // Disabled fields are skipped because ApplyEnablingRules and ApplyAnchorRule switch off
        // what the chosen shapes and placement do not use.
        if (field == nullptr || !field->IsWindowEnabled() || FieldAcceptable(id))
            continue;
        // One box per check: the first bad field is named, further ones are put back without a
        // message.
        if (!refused) {
            // The box names the field and what was typed: the field may show
            // it no more.
            CString typed;
            GetDlgItemText(id, typed);
            // The reason follows the kind of field: stations, speed, coordinates and, last, sizes
            // that must be above zero.
            const unsigned int reason = id == kStation0 || id == kStation1 ? 42083
                                        : id == kSpeed                 ? 42084
                                        : PositionField(id)            ? 42063
                                                                       : 42064;
            AfxMessageBox(FieldRefusal(FieldName(id), typed, Msg(reason)), MB_OK | MB_ICONERROR);
        }
        refused = true;
        // The text the field had when it was last left, not one typed on
        // the way to the refused number.
        const auto kept = m_accepted.find(id);
        // Without a remembered text the number held in the record is shown, X and Y in the
        // coordinate format.
        if (kept != m_accepted.end())
            SetDlgItemText(id, kept->second);
        else
            ShowNumber(id, RecordValue(id), PositionField(id) && id != kStation0 && id != kStation1);
    }
    // The fields have changed, so record and outline are brought into line with them. Callers that
    // get true need not recompute.
    if (refused)
        Recompute();
    return refused;
}

bool CWideningDlg::RefuseOnLeave()
{
    // Overwritten at each checked leave, so a later leave without refusal clears it. OnOK reads it
    // because the click on a button first takes the focus from the field and only then arrives as
    // a click.
    m_refusalShown = RefuseBadFields();
    return m_refusalShown;
}

// Gives -1 when the list has no selection.
int CWideningDlg::Selection(int id) const
{
    return static_cast<int>(static_cast<CComboBox*>(GetDlgItem(id))->GetCurSel());
}

// Gives -1 for an unticked box even though the list still has a selection, so -1 always reads as
// "not drawn".
int CWideningDlg::OpeningShape() const
{
    return IsDlgButtonChecked(kOpeningDraw) == BST_CHECKED ? Selection(kOpeningType) : -1;
}

int CWideningDlg::ClosingShape() const
{
    return IsDlgButtonChecked(kClosingDraw) == BST_CHECKED ? Selection(kClosingType) : -1;
}

// Text that does not read gives a non-finite number, which differs from the value held, so it is
// replaced as well.
void CWideningDlg::ShowStation(int id, double value)
{
    // A station keeps the text it was typed as while that reads as the
    // number held, so that a refusal can name it as typed.
    if (Number(id) != value)
        ShowNumber(id, value);
}

void CWideningDlg::ShowPlacement()
{
    ShowStation(kStation0, record.station0);
    ShowNumber(kStartX, record.p0.x, true);
    ShowNumber(kStartY, record.p0.y, true);
    ShowNumber(kEndX, record.p1.x, true);
    ShowNumber(kEndY, record.p1.y, true);
    ShowStation(kStation1, record.station1);
}

// The one way from the controls to the record. Fields that do not read leave their old value in
// place, so it may be called at any moment while the user types.
void CWideningDlg::Recompute()
{
    if (initialising)
        return;
    record.offset = FieldOr(kWidth, record.offset);
    record.side = Selection(kSide) == 0 ? 1 : -1;
    record.direction = Selection(kDirection) != 0 ? 1 : 0;
    record.speed = FieldOr(kSpeed, record.speed);
    // Replaces bit 0 only; bit 1, the mark for lengths entered by hand, has to survive: 2 with the
    // second item chosen becomes 3.
    record.definition = (record.definition & ~1) | (Selection(kDefinition) == 1 ? 1 : 0);
    record.anchor = Selection(kAnchor) != 0 ? 1 : 0;
    record.station0 = FieldOr(kStation0, record.station0);
    record.p0.x = FieldOr(kStartX, record.p0.x);
    record.p0.y = FieldOr(kStartY, record.p0.y);
    record.station1 = FieldOr(kStation1, record.station1);
    record.p1.x = FieldOr(kEndX, record.p1.x);
    record.p1.y = FieldOr(kEndY, record.p1.y);
    record.type1 = OpeningShape();
    record.length1 = FieldOr(kOpeningLength, record.length1);
    record.r1 = FieldOr(kR1, record.r1);
    record.r2 = FieldOr(kR2, record.r2);
    record.type2 = ClosingShape();
    record.length2 = FieldOr(kClosingLength, record.length2);
    record.r3 = FieldOr(kR3, record.r3);
    record.r4 = FieldOr(kR4, record.r4);
    record.type3 = IsDlgButtonChecked(kStraightDraw) == BST_CHECKED ? 0 : -1;
    // The ticked box wins over the number in the field, which is read again once the box is
    // cleared.
    record.midLength = IsDlgButtonChecked(kToTheEndBox) == BST_CHECKED ? kToTheEnd : FieldOr(kStraightLength, record.midLength);
    double length = 0.0;
    // Without a width there is nothing to build and the length shown is 0. The outline points are
    // dropped afterwards; only the length is wanted here.
    if (record.offset > 0.0) {
        AcGePoint3dArray outline;
        BuildWideningOutline(baseId, record, outline, 0, &length);
    }
    ShowNumber(kLength, length);
    ShowPlacement();
}

// Serves fields and lists alike. After a refusal RefuseBadFields has already recomputed, so it is
// not done twice.
void CWideningDlg::OnRecompute()
{
    if (!RefuseOnLeave())
        Recompute();
    RememberFields();
}

// Runs at each keystroke in the speed field and, through OnWidthChange, in the width field, and
// carries the derived length into the parts.
void CWideningDlg::OnSpeedChange()
{
    if (initialising)
        return;
    // With either text unfinished no length can be derived; Recompute then keeps the last good
    // values and the length fields stay as they are.
    if (!FieldAcceptable(kSpeed) || !FieldAcceptable(kWidth)) {
        Recompute();
        return;
    }
    const double speed = Number(kSpeed);
    // A speed of practically 0 would give parts of length 0, which the length fields do not
    // accept.
    if (speed > 1e-6) {
        // From here on the lengths follow the speed again, also when the record is next loaded.
        record.definition &= ~2;
        const double length = ParabolaLength(speed, Number(kWidth));
        // Shapes 0 and 1 take their length from the speed, shapes 2 and 3 do not. With speed 60
        // and width 3 the fields of shapes 0 and 1 show 60.
        const int opening = Selection(kOpeningType);
        const int closing = Selection(kClosingType);
        if (opening == 0 || opening == 1)
            ShowNumber(kOpeningLength, length);
        if (closing == 0 || closing == 1)
            ShowNumber(kClosingLength, length);
    }
    Recompute();
}

void CWideningDlg::OnWidthChange()
{
    if (initialising)
        return;
    // True while bit 0 is clear, whatever bit 1 says: 2 gives 0, 3 gives 1. With the second
    // definition the part lengths are left alone and the new width is read at the next Recompute.
    if ((record.definition & ~2) == 0)
        OnSpeedChange();
}

// No Recompute is needed here: writing the text back raises EN_CHANGE, and OnSpeedChange
// recomputes.
void CWideningDlg::OnSpeedLeave()
{
    if (!initialising && !RefuseOnLeave())
        ShowNumber(kSpeed, Number(kSpeed));
    RememberFields();
}

void CWideningDlg::OnPartLengthLeave(int id)
{
    if (initialising || RefuseOnLeave())
        return;
    ShowNumber(id, Number(id));
    // Marks the lengths as entered by hand, so that OnInitDialog does not replace them by the
    // derived ones. A change of speed clears the mark again.
    record.definition |= 2;
    Recompute();
    RememberFields();
}

// Same steps as OnPartLengthLeave for fields that do not decide where the part lengths come from,
// so the definition bits stay untouched. After a refusal nothing is left to do, as the old text is
// back and recomputed.
void CWideningDlg::OnValueLeave(int id)
{
    if (initialising || RefuseOnLeave())
        return;
    ShowNumber(id, Number(id));
    Recompute();
    RememberFields();
}

// Only shapes 2 and 3 have radii. The fields of a part that is not drawn are disabled whatever
// shape its list still shows.
void CWideningDlg::ApplyShapeRule(bool opening)
{
    const int shape = Selection(opening ? kOpeningType : kClosingType);
    const bool drawn = IsDlgButtonChecked(opening ? kOpeningDraw : kClosingDraw) == BST_CHECKED;
    const bool arcs = drawn && (shape == 2 || shape == 3);
    // Named arrays: a conditional over two braced lists would leave the loop on a dead temporary.
    static constexpr std::array<int, 4> kOpeningRadii{kR1Label, kR1, kR2Label, kR2};
    static constexpr std::array<int, 4> kClosingRadii{kR3Label, kR3, kR4Label, kR4};
    for (int id : opening ? kOpeningRadii : kClosingRadii)
        Enable(id, arcs);
}

// Handles the draw box of one part: its shape list follows the box, and the radii follow through
// ApplyShapeRule.
void CWideningDlg::ApplyDrawRule(bool opening)
{
    const int drawBox = opening ? kOpeningDraw : kClosingDraw;
    const int typeLabel = opening ? kOpeningTypeLabel : kClosingTypeLabel;
    const int typeList = opening ? kOpeningType : kClosingType;
    if (IsDlgButtonChecked(drawBox) != BST_CHECKED) {
        for (int id : {typeLabel, typeList})
            Enable(id, false);
        ApplyShapeRule(opening);
        return;
    }
    int& type = opening ? record.type1 : record.type2;
    // Unticking the box made Recompute store -1, so ticking it again starts with the first shape
    // and not with the one chosen before.
    if (type < 0) {
        type = 0;
        static_cast<CComboBox*>(GetDlgItem(typeList))->SetCurSel(0);
    }
    Enable(typeLabel, true);
    Enable(typeList, true);
    ApplyShapeRule(opening);
}

// Switches the start fields only: item 0 places by station, the other by point. The end fields
// also depend on the definition and are left to ApplyEnablingRules.
void CWideningDlg::ApplyAnchorRule()
{
    const bool byStation = Selection(kAnchor) == 0;
    for (int id : {kStation0Label, kStation0, kPickStation0})
        Enable(id, byStation);
    for (int id : {kStartXLabel, kStartYLabel, kStartX, kStartY, kPickStartPoint})
        Enable(id, !byStation);
}

// Decides which inputs make sense for the parts drawn. The branches are tried in order, each
// relying on the ones before having failed. It ends with Recompute, so handlers that call it need
// not do so.
void CWideningDlg::ApplyEnablingRules()
{
    const int o = OpeningShape();
    const int c = ClosingShape();
    const bool S = IsDlgButtonChecked(kStraightDraw) == BST_CHECKED;
    const int D = Selection(kDefinition) == 1 ? 1 : 0;
    const bool speedOn = o == 0 || o == 1 || c == 0 || c == 1;
    auto openingLength = [&](bool on) { Enable(kOpeningLengthLabel, on); Enable(kOpeningLength, on); };
    auto closingLength = [&](bool on) { Enable(kClosingLengthLabel, on); Enable(kClosingLength, on); };
    auto speed = [&](bool on) { Enable(kSpeedLabel, on); Enable(kSpeed, on); };
    auto definition = [&](bool on) { Enable(kDefinitionLabel, on); Enable(kDefinition, on); };
    auto direction = [&](bool on) { Enable(kDirectionLabel, on); Enable(kDirection, on); };
    // Setting the box by program sends no click, so OnToTheEnd does not run; the callers therefore
    // enable the length field themselves.
    auto toTheEndOff = [&]() {
        CheckDlgButton(kToTheEndBox, BST_UNCHECKED);
        Enable(kToTheEndBox, false);
    };
    // Station or point of the end, whichever the anchor list asks for, is enabled only in mode 1;
    // the other set is disabled in either case.
    auto ends = [&](int mode) {  // 0 off, 1 by anchor
        const bool byStation = Selection(kAnchor) == 0;
        for (int id : {kStation1Label, kStation1, kPickStation1})
            Enable(id, mode == 1 && byStation);
        for (int id : {kEndXLabel, kEndYLabel, kEndX, kEndY, kPickEndPoint})
            Enable(id, mode == 1 && !byStation);
    };
    const bool toTheEnd = IsDlgButtonChecked(kToTheEndBox) == BST_CHECKED;

    if (o < 0 && c < 0 && !S) {
        openingLength(false);
        closingLength(false);
        speed(false);
        definition(false);
        Enable(kStraightLengthLabel, false);
        Enable(kStraightLength, false);
        Enable(kToTheEndBox, false);
        direction(false);
        ends(0);
    } else if (o == 2 || c == 2) {
        // A part of shape 2 takes no length, the other part keeps its own. Opening 2 with closing
        // 0 and a straight part enables the closing length, the speed and the straight length,
        // while the definition list is off.
        openingLength(o >= 0 && o != 2);
        closingLength(c >= 0 && c != 2);
        speed(speedOn);
        definition(false);
        Enable(kStraightLengthLabel, S);
        // "To the end" is offered only when no closing part follows the straight one.
        if (c == -1) {
            Enable(kToTheEndBox, S);
            Enable(kStraightLength, S && !toTheEnd);
        } else {
            toTheEndOff();
            Enable(kStraightLength, S);
        }
        direction(true);
        ends(0);
    } else if (o >= 0 && c >= 0 && !S) {
        // Opening and closing meet directly: both lengths are entered and there is neither a
        // straight part nor an end position to give.
        openingLength(true);
        closingLength(true);
        speed(speedOn);
        definition(false);
        Enable(kStraightLengthLabel, false);
        Enable(kStraightLength, false);
        Enable(kToTheEndBox, false);
        direction(true);
        ends(0);
    } else if (!S) {
        // Just one part is left here. Either its length is entered (D 0) or its end position (D
        // 1), never both.
        openingLength(o >= 0 && D == 0);
        closingLength(c >= 0 && D == 0);
        speed(speedOn);
        definition(true);
        Enable(kStraightLengthLabel, false);
        Enable(kStraightLength, false);
        Enable(kToTheEndBox, false);
        direction(D == 0);
        ends(D == 1 ? 1 : 0);
    } else {
        // A straight part, with or without opening and closing. Their lengths stay open in both
        // definitions; D decides whether the straight length or the end position is entered.
        openingLength(o >= 0);
        closingLength(c >= 0);
        speed(speedOn);
        definition(true);
        if (D == 0) {
            Enable(kStraightLengthLabel, true);
            if (c == -1) {
                Enable(kToTheEndBox, true);
                Enable(kStraightLength, !toTheEnd);
            } else {
                toTheEndOff();
                Enable(kStraightLength, true);
            }
        } else {
            Enable(kStraightLengthLabel, false);
            Enable(kStraightLength, false);
            Enable(kToTheEndBox, false);
        }
        direction(D == 0);
        ends(D == 1 ? 1 : 0);
    }
    Recompute();
}

void CWideningDlg::ShowPicture()
{
    pictureIndex = PictureIndex(OpeningShape(), IsDlgButtonChecked(kStraightDraw) == BST_CHECKED, ClosingShape());
    // The control shows the bitmap without taking it over, so m_pictures must live as long as the
    // dialog is on screen.
    if (pictureIndex >= 0 && pictureIndex < kPictureCount)
        static_cast<CStatic*>(GetDlgItem(kPicture))->SetBitmap(m_pictures[pictureIndex]);
}

void CWideningDlg::OnDefinitionChange()
{
    ApplyEnablingRules();
}

void CWideningDlg::OnAnchorChange()
{
    ApplyAnchorRule();
    ApplyEnablingRules();
}

void CWideningDlg::OnOpeningShape()
{
    ApplyShapeRule(true);
    ApplyEnablingRules();
    ShowPicture();
}

void CWideningDlg::OnClosingShape()
{
    ApplyShapeRule(false);
    ApplyEnablingRules();
    ShowPicture();
}

void CWideningDlg::OnOpeningDraw()
{
    // First, because it may select shape 0 for a part just switched on, and the two calls after it
    // read that selection.
    ApplyDrawRule(true);
    ApplyEnablingRules();
    ShowPicture();
}

void CWideningDlg::OnClosingDraw()
{
    ApplyDrawRule(false);
    ApplyEnablingRules();
    ShowPicture();
}

void CWideningDlg::OnStraightDraw()
{
    // The straight part has no shape list, so there is no draw rule to apply before this.
    ApplyEnablingRules();
    ShowPicture();
}

void CWideningDlg::OnToTheEnd()
{
    // Clearing the box makes the field reachable again, and Recompute takes the number standing in
    // it as the straight length.
    Enable(kStraightLength, IsDlgButtonChecked(kToTheEndBox) != BST_CHECKED);
    Recompute();
}

void CWideningDlg::OnSiteTip() { ListTip(kSite); }
void CWideningDlg::OnStyleTip() { ListTip(kStyle); }
void CWideningDlg::OnLabelStyleTip() { ListTip(kLabelStyle); }
void CWideningDlg::OnLayerTip() { ListTip(kLayer); }

void CWideningDlg::OnDrawAsChange() { ArrangeOutputRows(); }

// Shows the rows that fit the kind of output: 0, a polyline, has a layer only; 1, an alignment,
// has all rows; 2, a feature line, has none.
void CWideningDlg::ArrangeOutputRows()
{
    auto* styles = static_cast<CComboBox*>(GetDlgItem(kStyle));
    auto* labelStyles = static_cast<CComboBox*>(GetDlgItem(kLabelStyle));
    auto* layerList = static_cast<CComboBox*>(GetDlgItem(kLayer));
    // Emptied on every change of kind, since the alignment branch adds all styles anew and would
    // otherwise list them twice.
    styles->ResetContent();
    labelStyles->ResetContent();
    const int selected = m_drawAsList.GetCurSel();
    // A feature line has no item: it keeps its kind.
    if (selected >= 0 || drawAs != 2)
        drawAs = selected;
    if (!g_wideningCivilAvailable)
        drawAs = 0;
    const int siteRow[] = {kSiteLabel, kSite, kSiteIcon};
    const int nameRow[] = {kNameLabel, kAlignmentName, kNameIcon};
    const int styleRow[] = {kStyleLabel, kStyle, kStyleIcon};
    const int labelRow[] = {kLabelStyleLabel, kLabelStyle, kLabelStyleIcon};
    const int layerRow[] = {kLayerLabel, kLayer, kLayerIcon};
    if (drawAs == 0 || drawAs == 2) {
        for (const int* row : {siteRow, nameRow, styleRow, labelRow})
            for (int i = 0; i < 3; ++i) {
                Enable(row[i], false);
                Show(row[i], false);
            }
        for (int id : layerRow)
            Show(id, drawAs == 0);
        SetDlgItemText(kAlignmentName, L"");
        if (drawAs == 0) {
            // The layer list is shared by both kinds, each of which brings its own layer to
            // select.
            SelectOrFirst(layerList, polylineLayer);
            ListTip(kLayer);
        }
        return;
    }
    if (drawAs != 1)
        return;
    FillSiteList(static_cast<CComboBox*>(GetDlgItem(kSite)), sites, Msg(42051), siteName);
    SetDlgItemText(kNameLabel, Msg(42003));
    SetDlgItemText(kStyleLabel, Msg(42054) + L":");
    static_cast<CStatic*>(GetDlgItem(kNameIcon))->SetBitmap(m_small[kBmpAlignment]);
    static_cast<CStatic*>(GetDlgItem(kStyleIcon))->SetBitmap(m_small[kBmpStyle]);
    for (const int* row : {siteRow, nameRow, styleRow, labelRow, layerRow})
        for (int i = 0; i < 3; ++i) {
            Enable(row[i], true);
            Show(row[i], true);
        }
    // An alignment edited as an alignment keeps its site and styles, while name and layer stay
    // open. If the kind was changed in the dialog, all rows can be set.
    if (editing && drawAs == initialDrawAs)
        for (int id : {kSite, kStyle, kLabelStyle})
            Enable(id, false);
    SetDlgItemText(kAlignmentName, alignmentName);
    for (INT_PTR i = 0; i < alignmentStyles.GetSize(); ++i)
        styles->AddString(alignmentStyles[i]);
    SelectOrFirst(styles, alignmentStyle);
    for (INT_PTR i = 0; i < alignmentLabelSets.GetSize(); ++i)
        labelStyles->AddString(alignmentLabelSets[i]);
    SelectOrFirst(labelStyles, alignmentLabelSet);
    SelectOrFirst(layerList, alignmentLayer);
    ListTip(kSite);
    ListTip(kStyle);
    ListTip(kLabelStyle);
    ListTip(kLayer);
}

// Closes the dialog with a code that tells the caller what to pick. Codes 3, 4, 5 and 8 equal the
// modes of WidJig; 2 picks the base element and is the only one allowed without a base.
void CWideningDlg::Pick(int code)
{
    if (code != 2 && baseId.isNull()) {
        AfxMessageBox(Msg(42045), MB_OK | MB_ICONERROR);
        return;
    }
    exitCode = code;
    OnOK();
}

void CWideningDlg::OnPickBase() { Pick(2); }
void CWideningDlg::OnPickStartStation() { Pick(3); }
void CWideningDlg::OnPickStartPoint() { Pick(4); }
void CWideningDlg::OnPickEndPoint() { Pick(5); }
void CWideningDlg::OnPickEndStation() { Pick(8); }

void CWideningDlg::OnOK()
{
    // The click that left a refused field shows that field again rather than
    // building from the value it went back to.
    if (m_refusalShown) {
        // Cleared so that the next click on OK goes through if nothing else is wrong.
        m_refusalShown = false;
        // Drops the code of a pick button as well; left in place, the next OK would count as that
        // pick.
        exitCode = 0;
        return;
    }
    // Still 0 means that no pick button led here, so this is the OK button itself.
    if (exitCode == 0)
        exitCode = 1;
    const OutputRowCheck rows =
        ReadOutputRows(*this, {kDrawAs, kLayer, kSite, kAlignmentName, kStyle, kLabelStyle});
    // A strip is never built from a number the user did not mean.
    if (RefuseBadFields()) {
        exitCode = 0;
        return;
    }
    // As typed, for a refusal that names them: the fields show the numbers
    // read once recomputed.
    GetDlgItemText(kStation0, station0Text);
    GetDlgItemText(kStation1, station1Text);
    Recompute();
    // A pick only interrupts the input, so layer, name and base are not demanded yet. The numbers
    // were checked all the same, as the pick works on the record.
    if (exitCode != 1) {
        CDialog::OnOK();
        return;
    }
    if (baseId.isNull()) {
        AfxMessageBox(Msg(42045), MB_OK | MB_ICONERROR);
        return;
    }
    // A feature line has no layer row, so its layer is not judged; the name below matters for
    // alignments only. The dialog stays open after either message.
    if (drawAs != 2 && !rows.layerValid) {
        AfxMessageBox(Msg(42062), MB_OK | MB_ICONERROR);
        return;
    }
    if (drawAs == 1 && !rows.nameFree) {
        AfxMessageBox(Msg(42061), MB_OK | MB_ICONERROR);
        return;
    }
    CDialog::OnOK();
}

void CWideningDlg::OnHelp()
{
    ShowHelpTopic(m_hWnd, editing ? L"::/project-resources/C3D_017_002.html" : L"::/project-resources/C3D_017_001.html");
}
