/*
 * Runs the bus stop dialog: it shows a bay's placement, vehicle type and output settings, and
 * keeps the bus record in step with the controls. Recalculate is the centre: a change of side,
 * anchor, placement field or vehicle row leads there, and it reads the controls into bus, builds
 * the outline and shows its length. Vehicle types are edited through addDialog and mirrored in the
 * list. The pick buttons also leave through OnOK, and exitCode tells the caller which way the
 * dialog was closed: 1 for OK, 2 for the base, 3 for a station, 4 for a point.
 */
#include "busstop_dlg.h"

#include <cmath>
#include <cwchar>

#include "acad/dbsymtb.h"
#include "add_dialog.h"
#include "civ_records.h"
#include "combo_width.h"
#include "face_bitmap.h"
#include "help_path.h"
#include "leading_number.h"
#include "number_text.h"
#include "output_rows.h"
#include "outline_geometry.h"
#include "station_text.h"
#include "vehicle_file.h"
#include "widening_frame.h"
#include "widening_msg.h"
#include "widening_outline.h"

namespace {

// Controls of template 119.
enum : int {
    kAnchor = 102, kHelp = 103, kDrawAs = 104, kStation = 105, kPickStation = 106, kX = 107, kY = 108,
    kPickPoint = 109, kSite = 110, kAlignmentName = 111, kLength = 112, kSide = 114, kStyle = 115,
    kAdd = 116, kRemove = 117, kLabelStyle = 118, kLayer = 119, kPickBase = 121, kInsertionGroup = 124,
    kAnchorLabel = 125, kStationLabel = 126, kXLabel = 127, kDrawAsLabel = 129, kSiteLabel = 130,
    kAlignmentLabel = 131, kSettingsGroup = 132, kStyleLabel = 133, kLabelStyleLabel = 134,
    kAlignmentIcon = 135, kStyleIcon = 136, kSiteIcon = 137, kLayerLabel = 138, kYLabel = 139, kBaseLabel = 140,
    kLabelStyleIcon = 141, kPicture = 142, kVehicles = 143, kLayerIcon = 147, kSideLabel = 150,
    kLengthLabel = 151, kEdit = 203,
};
constexpr UINT kMenu = 175;
constexpr UINT kMenuAdd = 32772, kMenuEdit = 32773, kMenuRemove = 32774;

// The names stand in the order of the kBmp constants below, which index the loaded bitmaps. A new
// name needs its constant at the same place, and the bus stop picture has to stay last because
// OnInitDialog treats index 11 differently.
constexpr const wchar_t* kBitmapNames[12] = {
    L"IDB_KELUA_PLUS",     L"IDB_KELUA_DELETE",        L"IDB_KELUA_PICK", L"IDB_SITE",
    L"IDB_ALIGNMENT",      L"IDB_ALIGNMENTSTYLE",      L"IDB_ALIGNMENTLABELSTYLE",
    L"IDB_FEATURELINE",    L"IDB_FEATURELINESTYLE",    L"IDB_LAYER",      L"IDB_KELUA_EDIT",
    L"IDB_BUSSTOP",
};
enum { kBmpPlus, kBmpDelete, kBmpPick, kBmpSite, kBmpAlignment, kBmpStyle, kBmpLabelStyle, kBmpFeatureLine,
       kBmpFeatureLineStyle, kBmpLayer, kBmpEdit, kBmpBusStop };

constexpr int kColumnWidths[9] = {76, 106, 107, 111, 59, 30, 30, 30, 30};

CString Msg(unsigned int id) { return GetWideningMsg(kBusStopContext, id); }

double ColumnNumber(const CListCtrl& list, int row, int column)
{
    return ReadDialogNumber(list.GetItemText(row, column));
}

// Stations and coordinates may be national-grid values; beyond this they
// are typing errors.
constexpr double kMaxPlacement = 1e9;

// The first dimension (1 to 8) of a row that the type may not give.
int BadVehicleColumn(const CListCtrl& list, int row)
{
    // The whole row is copied, category included, so that the check is the same one addDialog
    // applies before it stores a type. The result is 0 for a usable row, else the column of the
    // first bad dimension.
    VehicleType values;
    for (int k = 0; k < 9; ++k)
        values[k] = list.GetItemText(row, k);
    return BadVehicleDimension(values);
}

}  // namespace

// initialDrawAs keeps the kind the dialog was opened with, because drawAs follows the user's
// choice. ArrangeDrawAs compares the two to see whether an edited object keeps its kind.
busstopDlg::busstopDlg(const tbusstop& bus, const toutputsettings& settings, bool editing, CWnd* parent)
    : OutputDialog(IDD, parent), bus(bus), drawAs(settings.drawAs), initialDrawAs(settings.drawAs), editing(editing)
{
    TakeOutputSettings(*this, settings);
}

// The numbers repeat the control and menu ids of the enum and constants above, so both places must
// change together. Typed placements are taken over when a field loses the focus, not at each
// keystroke. The buttons and the context menu items share the same three handlers.
BEGIN_MESSAGE_MAP(busstopDlg, CDialog)
    ON_CBN_SELCHANGE(114, &busstopDlg::OnRecalculate)
    ON_EN_KILLFOCUS(105, &busstopDlg::OnRecalculate)
    ON_EN_KILLFOCUS(107, &busstopDlg::OnRecalculate)
    ON_EN_KILLFOCUS(108, &busstopDlg::OnRecalculate)
    ON_NOTIFY(NM_CLICK, 143, &busstopDlg::OnListClick)
    ON_CBN_SELCHANGE(102, &busstopDlg::OnAnchor)
    ON_CBN_SELCHANGE(104, &busstopDlg::OnDrawAs)
    ON_CBN_SELCHANGE(110, &busstopDlg::OnSiteTip)
    ON_CBN_SELCHANGE(115, &busstopDlg::OnStyleTip)
    ON_CBN_SELCHANGE(118, &busstopDlg::OnLabelStyleTip)
    ON_CBN_SELCHANGE(119, &busstopDlg::OnLayerTip)
    ON_CBN_EDITCHANGE(110, &busstopDlg::OnSiteTyped)
    ON_CBN_EDITCHANGE(119, &busstopDlg::OnLayerTyped)
    ON_BN_CLICKED(116, &busstopDlg::OnAdd)
    ON_BN_CLICKED(203, &busstopDlg::OnEdit)
    ON_BN_CLICKED(117, &busstopDlg::OnRemove)
    ON_COMMAND(32772, &busstopDlg::OnAdd)
    ON_COMMAND(32773, &busstopDlg::OnEdit)
    ON_COMMAND(32774, &busstopDlg::OnRemove)
    ON_WM_CONTEXTMENU()
    ON_BN_CLICKED(121, &busstopDlg::OnPickBase)
    ON_BN_CLICKED(106, &busstopDlg::OnPickStation)
    ON_BN_CLICKED(109, &busstopDlg::OnPickPoint)
    ON_BN_CLICKED(103, &busstopDlg::OnHelp)
END_MESSAGE_MAP()

void busstopDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kVehicles, m_vehicles);
    DDX_Control(dx, kPickStation, m_pickStation);
    DDX_Control(dx, kPickPoint, m_pickPoint);
    DDX_Control(dx, kPickBase, m_pickBase);
    DDX_Control(dx, kAdd, m_add);
    DDX_Control(dx, kRemove, m_remove);
    DDX_Control(dx, kEdit, m_edit);
}

BOOL busstopDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int i = 0; i < 12; ++i) {
        // Deleting the old bitmap first lets the same dialog object be shown again, since a
        // CBitmap that still holds a handle cannot load another. The last one, the bus stop
        // picture, keeps its white areas; the others get the button colour there.
        m_bitmaps[i].DeleteObject();
        if (m_bitmaps[i].LoadBitmap(kBitmapNames[i]) && i < 11)
            ReplaceWhiteWithButtonFace(m_bitmaps[i]);
    }
    CreateListTips({kSite, kStyle, kLabelStyle, kLayer});

    SetWindowText(Msg(42200));
    SetDlgItemText(IDCANCEL, Msg(42224));
    SetDlgItemText(kHelp, Msg(42225));
    SetDlgItemText(kInsertionGroup, Msg(42201));
    SetDlgItemText(kAnchorLabel, Msg(42226));
    SetDlgItemText(kStationLabel, Msg(42227));
    SetDlgItemText(kXLabel, Msg(42203));
    SetDlgItemText(kYLabel, Msg(42204));
    SetDlgItemText(kDrawAsLabel, Msg(42228));
    SetDlgItemText(kSiteLabel, Msg(42229) + L":");
    SetDlgItemText(kAlignmentLabel, Msg(42230));
    SetDlgItemText(kSettingsGroup, Msg(42231));
    SetDlgItemText(kStyleLabel, Msg(42232) + L":");
    SetDlgItemText(kLabelStyleLabel, Msg(42233) + L":");
    SetDlgItemText(kLayerLabel, Msg(42234) + L":");
    SetDlgItemText(kBaseLabel, Msg(42202));
    SetDlgItemText(kSideLabel, Msg(42235));
    SetDlgItemText(kLengthLabel, Msg(42265));

    // The controls do not take over these bitmaps, so they have to live in m_bitmaps for as long
    // as the window shows them.
    static_cast<CStatic*>(GetDlgItem(kPicture))->SetBitmap(m_bitmaps[kBmpBusStop]);
    static_cast<CStatic*>(GetDlgItem(kSiteIcon))->SetBitmap(m_bitmaps[kBmpSite]);
    static_cast<CStatic*>(GetDlgItem(kAlignmentIcon))->SetBitmap(m_bitmaps[kBmpAlignment]);
    static_cast<CStatic*>(GetDlgItem(kStyleIcon))->SetBitmap(m_bitmaps[kBmpStyle]);
    static_cast<CStatic*>(GetDlgItem(kLabelStyleIcon))->SetBitmap(m_bitmaps[kBmpLabelStyle]);
    static_cast<CStatic*>(GetDlgItem(kLayerIcon))->SetBitmap(m_bitmaps[kBmpLayer]);
    for (CImageButtonWithStyle* button : {&m_pickStation, &m_pickPoint, &m_pickBase})
        button->SetBitmap(m_bitmaps[kBmpPick]);
    m_add.SetBitmap(m_bitmaps[kBmpPlus]);
    m_remove.SetBitmap(m_bitmaps[kBmpDelete]);
    m_edit.SetBitmap(m_bitmaps[kBmpEdit]);

    for (int id : {kAnchor, kDrawAs, kSite, kStyle, kLabelStyle, kLayer, kSide})
        static_cast<CComboBox*>(GetDlgItem(id))->ResetContent();
    auto* anchor = static_cast<CComboBox*>(GetDlgItem(kAnchor));
    for (unsigned int id = 42253; id <= 42256; ++id)
        anchor->AddString(Msg(id));
    FitComboDropWidth(anchor);
    auto* drawAsList = static_cast<CComboBox*>(GetDlgItem(kDrawAs));
    drawAsList->AddString(Msg(42238));
    // The position in this list is the value of drawAs: 0 for a polyline, 1 for an alignment. The
    // second item exists only with the civil layer, and drawAs 2, a feature line, never has one.
    if (g_wideningCivilAvailable == 1)
        drawAsList->AddString(Msg(42239));
    auto* side = static_cast<CComboBox*>(GetDlgItem(kSide));
    side->AddString(Msg(42241));
    side->AddString(Msg(42242));

    m_vehicles.DeleteAllItems();
    // Column 0 is deleted until that fails, which clears the header however many columns there
    // were.
    while (m_vehicles.DeleteColumn(0)) {
    }
    for (int k = 0; k < 9; ++k)
        m_vehicles.InsertColumn(k, Msg(42205 + k), k == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT, kColumnWidths[k]);
    // The header takes over the size of the dialog font and changes only face and weight. The font
    // is a member because the header keeps using its handle after this method returns.
    LOGFONT font = {};
    if (CFont* dialogFont = GetFont())
        dialogFont->GetLogFont(&font);
    std::wcscpy(font.lfFaceName, L"Tahoma");
    font.lfWeight = 700;
    m_headerFont.DeleteObject();
    m_headerFont.CreateFontIndirect(&font);
    if (CHeaderCtrl* header = m_vehicles.GetHeaderCtrl())
        header->SetFont(&m_headerFont);
    m_vehicleProblem.Empty();
    LoadVehicleTypes(m_vehicles, &m_vehicleProblem);

    // Without a remembered row, the first type whose eight dimensions all equal those of bus is
    // selected; the category is not compared. The tolerance of 1e-9 absorbs rounding between the
    // list's text and the stored numbers. If nothing matches, no row is selected and OK will ask
    // for a vehicle.
    if (vehicleRow == -1) {
        const double dims[8] = {bus.a, bus.l, bus.b, bus.t, bus.r1, bus.r2, bus.r3, bus.r4};
        for (int row = 0; row < m_vehicles.GetItemCount() && vehicleRow == -1; ++row) {
            bool same = true;
            for (int k = 0; k < 8 && same; ++k)
                same = std::fabs(ColumnNumber(m_vehicles, row, k + 1) - dims[k]) < 1e-9;
            if (same)
                vehicleRow = row;
        }
    }
    m_vehicles.SetExtendedStyle(m_vehicles.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    if (vehicleRow >= 0)
        m_vehicles.SetItemState(vehicleRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_vehicles.SetFocus();

    auto* layerList = static_cast<CComboBox*>(GetDlgItem(kLayer));
    for (INT_PTR i = 0; i < layers.GetSize(); ++i)
        layerList->AddString(layers[i]);
    FitComboDropWidth(layerList);
    side->SetCurSel(bus.side >= 1 ? 0 : 1);
    Enable(kBaseLabel, !baseId.isNull());
    // The list index combines two flags, anchor + 2 * direction: anchor 1 with direction 0 is item
    // 1, anchor 0 with direction 1 is item 2. Recalculate splits it up again, so both places must
    // agree.
    anchor->SetCurSel(bus.anchor == 1 ? (bus.direction == 1 ? 3 : 1) : (bus.direction == 1 ? 2 : 0));

    // A feature line fails the range test and leaves the list without a selection, which
    // ArrangeDrawAs relies on to keep that kind.
    if (drawAs >= 0 && drawAs < drawAsList->GetCount())
        drawAsList->SetCurSel(drawAs);
    ArrangeDrawAs();

    SetDlgItemText(kStation, FormatDialogNumber(bus.station));
    SetDlgItemText(kX, FormatDialogNumber(bus.p0.x, true));
    SetDlgItemText(kY, FormatDialogNumber(bus.p0.y, true));
    // Up to here Recalculate returns at once, so no event during the setup can overwrite bus from
    // half-filled controls. The flag has to fall before OnAnchor, whose closing Recalculate
    // computes the first length.
    initialising = false;
    exitCode = 0;
    OnAnchor();
    // FALSE keeps the focus on the vehicle list, where it was set above; TRUE would let the dialog
    // manager move it to the first control.
    return FALSE;
}

int busstopDlg::SelectedRow() const { return m_vehicles.GetNextItem(-1, LVNI_SELECTED); }

void busstopDlg::Recalculate()
{
    if (initialising)
        return;
    bus.side = static_cast<CComboBox*>(GetDlgItem(kSide))->GetCurSel() == 0 ? 1 : -1;
    const int anchor = static_cast<CComboBox*>(GetDlgItem(kAnchor))->GetCurSel();
    // Item 3 sets both flags, item 1 only the anchor, item 2 only the direction and item 0
    // neither.
    bus.anchor = anchor == 1 || anchor == 3 ? 1 : 0;
    bus.direction = anchor == 2 || anchor == 3 ? 1 : 0;
    // A field that holds no number keeps its text, for OK to refuse it by
    // name; the bay is never placed at a 0 that was not typed.
    const double station = PlacementNumber(kStation);
    const double x = PlacementNumber(kX);
    const double y = PlacementNumber(kY);
    if (std::isfinite(station))
        bus.station = station;
    if (std::isfinite(x))
        bus.p0.x = x;
    if (std::isfinite(y))
        bus.p0.y = y;
    vehicleRow = SelectedRow();
    // A row with a bad dimension counts as no vehicle here. The bay keeps the dimensions it had,
    // so the length shown is still that of the last usable type until OK refuses the row by name.
    if (vehicleRow >= 0 && BadVehicleColumn(m_vehicles, vehicleRow) != 0)
        vehicleRow = -1;
    if (vehicleRow >= 0) {
        double* dims[8] = {&bus.a, &bus.l, &bus.b, &bus.t, &bus.r1, &bus.r2, &bus.r3, &bus.r4};
        for (int k = 0; k < 8; ++k)
            *dims[k] = ColumnNumber(m_vehicles, vehicleRow, k + 1);
    }
    twidening record;
    BusStopToWideningRecord(bus, record);
    AcGePoint3dArray outline;
    double length = 0.0;
    // A failed outline, for instance while no base has been picked, shows the length 0 and no
    // message, because this runs after every small change.
    if (BuildWideningOutline(baseId, record, outline, 0, &length) < 1)
        length = 0.0;
    SetDlgItemText(kLength, FormatDialogNumber(length));
    // A field stays as typed while it reads as the number held (or as no
    // number), for a refusal to name it as typed.
    if (std::isfinite(station) && station != bus.station)
        SetDlgItemText(kStation, FormatDialogNumber(bus.station));
    if (std::isfinite(x) && x != bus.p0.x)
        SetDlgItemText(kX, FormatDialogNumber(bus.p0.x, true));
    if (std::isfinite(y) && y != bus.p0.y)
        SetDlgItemText(kY, FormatDialogNumber(bus.p0.y, true));
}

// The result is finite only for text that reads as a number within the limit; callers test it with
// isfinite. Stations go through their own reader, while X and Y are read as plain numbers.
double busstopDlg::PlacementNumber(int id) const
{
    CString text;
    GetDlgItemText(id, text);
    return id == kStation ? StationNumber(text, kMaxPlacement) : FieldNumber(text, {FieldFloor::None, kMaxPlacement});
}

bool busstopDlg::RefuseBadPlacement()
{
    // Only the fields of the chosen anchor place the bay.
    const std::pair<int, int> fields[] = {{kStation, kStationLabel}, {kX, kXLabel}, {kY, kYLabel}};
    for (const auto& [id, label] : fields) {
        const CWnd* field = GetDlgItem(id);
        // Whether a field counts is read from its enabled state, which OnAnchor sets. With a
        // station anchor, a bad X or Y is therefore ignored and cannot block OK.
        if (field == nullptr || !field->IsWindowEnabled() || std::isfinite(PlacementNumber(id)))
            continue;
        CString typed, name;
        GetDlgItemText(id, typed);
        GetDlgItemText(label, name);
        AfxMessageBox(FieldRefusal(name, typed, Msg(id == kStation ? 42292 : 42271)), MB_OK | MB_ICONERROR);
        GotoDlgCtrl(GetDlgItem(id));
        return true;
    }
    return false;
}

void busstopDlg::OnRecalculate() { Recalculate(); }

void busstopDlg::OnListClick(NMHDR*, LRESULT* result)
{
    Recalculate();
    if (result != nullptr)
        *result = 0;
}

// Items 1 and 3 place the bay by a point, items 0 and 2 by a station. Exactly one of the two
// groups is enabled, and RefuseBadPlacement depends on that.
void busstopDlg::OnAnchor()
{
    const int anchor = static_cast<CComboBox*>(GetDlgItem(kAnchor))->GetCurSel();
    const bool byPoint = anchor == 1 || anchor == 3;
    for (int id : {kStationLabel, kStation, kPickStation})
        Enable(id, !byPoint);
    for (int id : {kXLabel, kYLabel, kX, kY, kPickPoint})
        Enable(id, byPoint);
    Recalculate();
}

void busstopDlg::ArrangeDrawAs()
{
    auto* drawAsList = static_cast<CComboBox*>(GetDlgItem(kDrawAs));
    const int selected = drawAsList->GetCurSel();
    // A feature line has no item in the list: it keeps its kind.
    if (selected >= 0 || drawAs != 2)
        drawAs = selected;
    // Without the civil layer an alignment cannot be drawn, so any kind but an existing feature
    // line falls back to the polyline.
    if (g_wideningCivilAvailable != 1 && drawAs != 2)
        drawAs = 0;
    auto* layerList = static_cast<CComboBox*>(GetDlgItem(kLayer));
    const int alignmentRows[] = {kSiteLabel, kSite, kSiteIcon, kAlignmentLabel, kAlignmentName, kAlignmentIcon,
                                 kStyleLabel, kStyle, kStyleIcon, kLabelStyleLabel, kLabelStyle, kLabelStyleIcon};
    // A polyline needs only a layer, so the alignment rows are hidden as well as disabled. The
    // name field is emptied too, and the alignment branch fills it again from alignmentName when
    // the user switches back.
    if (drawAs == 0) {
        SetDlgItemText(kAlignmentLabel, Msg(42230));
        SetDlgItemText(kStyleLabel, Msg(42232) + L":");
        for (int id : alignmentRows) {
            Enable(id, false);
            Show(id, false);
        }
        for (int id : {kLayerLabel, kLayer, kLayerIcon}) {
            Enable(id, true);
            Show(id, true);
        }
        SetDlgItemText(kAlignmentName, L"");
        if (layers.GetSize() > 0) {
            SelectOrFirst(layerList, polylineLayer);
            ListTip(kLayer);
        }
        return;
    }
    // For a feature line the controls stay as they are; only the polyline and the alignment
    // arrange them.
    if (drawAs != 1)
        return;
    FillSiteList(static_cast<CComboBox*>(GetDlgItem(kSite)), sites, Msg(42245), siteName);
    TypedTip(kSite);
    SetDlgItemText(kAlignmentLabel, Msg(42230));
    SetDlgItemText(kStyleLabel, Msg(42232) + L":");
    static_cast<CStatic*>(GetDlgItem(kAlignmentIcon))->SetBitmap(m_bitmaps[kBmpAlignment]);
    static_cast<CStatic*>(GetDlgItem(kStyleIcon))->SetBitmap(m_bitmaps[kBmpStyle]);
    for (int id : alignmentRows) {
        Enable(id, true);
        Show(id, true);
    }
    for (int id : {kLayerLabel, kLayer, kLayerIcon}) {
        Enable(id, true);
        Show(id, true);
    }
    // An existing alignment that stays one keeps its site, style and label set, so these lists are
    // locked. Changing a polyline into an alignment leaves them open. This must follow the loop
    // above, which enables all of the rows.
    if (editing && drawAs == initialDrawAs)
        for (int id : {kSite, kStyle, kLabelStyle})
            Enable(id, false);
    SetDlgItemText(kAlignmentName, alignmentName);
    auto* styles = static_cast<CComboBox*>(GetDlgItem(kStyle));
    styles->ResetContent();
    for (INT_PTR i = 0; i < alignmentStyles.GetSize(); ++i)
        styles->AddString(alignmentStyles[i]);
    SelectOrFirst(styles, alignmentStyle);
    FitComboDropWidth(styles);
    ListTip(kStyle);
    auto* labelStyles = static_cast<CComboBox*>(GetDlgItem(kLabelStyle));
    labelStyles->ResetContent();
    for (INT_PTR i = 0; i < alignmentLabelSets.GetSize(); ++i)
        labelStyles->AddString(alignmentLabelSets[i]);
    SelectOrFirst(labelStyles, alignmentLabelSet);
    FitComboDropWidth(labelStyles);
    ListTip(kLabelStyle);
    if (layers.GetSize() > 0) {
        SelectOrFirst(layerList, alignmentLayer);
        ListTip(kLayer);
    }
}

void busstopDlg::OnDrawAs() { ArrangeDrawAs(); }

void busstopDlg::OnSiteTip() { ListTip(kSite); }
void busstopDlg::OnStyleTip() { ListTip(kStyle); }
void busstopDlg::OnLabelStyleTip() { ListTip(kLabelStyle); }
void busstopDlg::OnLayerTip() { ListTip(kLayer); }
void busstopDlg::OnSiteTyped() { TypedTip(kSite); }
void busstopDlg::OnLayerTyped() { TypedTip(kLayer); }

// The dialog has already written the vehicle file when it returns IDOK, so only the list is
// brought up to date here. A new type starts with a preset category and empty dimensions.
void busstopDlg::AddOrEditVehicleType(int mode)
{
    VehicleType values;
    values[0] = Msg(42223);
    const int row = SelectedRow();
    if (mode == addDialog::kEdit && row >= 0)
        for (int k = 0; k < 9; ++k)
            values[k] = m_vehicles.GetItemText(row, k).Left(255);
    addDialog dialog(values, mode, this);
    if (dialog.DoModal() != IDOK)
        return;
    // An edited type is removed and appended like a new one, so it moves to the end of the list
    // and the rows below its old place move up by one.
    if (mode == addDialog::kEdit && row >= 0)
        m_vehicles.DeleteItem(row);
    const int at = m_vehicles.GetItemCount();
    m_vehicles.InsertItem(at, dialog.values[0]);
    for (int k = 1; k < 9; ++k)
        m_vehicles.SetItemText(at, k, dialog.values[k]);
}

void busstopDlg::DeleteVehicleType()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    VehicleType values;
    for (int k = 0; k < 9; ++k)
        values[k] = m_vehicles.GetItemText(row, k);
    // The file is changed first, and the row goes only if that succeeds, so the list does not hide
    // a type that is still stored.
    if (SaveVehicleType(values, 1))
        m_vehicles.DeleteItem(row);
}

void busstopDlg::OnAdd() { AddOrEditVehicleType(addDialog::kAdd); }
void busstopDlg::OnEdit() { AddOrEditVehicleType(addDialog::kEdit); }
void busstopDlg::OnRemove() { DeleteVehicleType(); }

void busstopDlg::OnContextMenu(CWnd*, CPoint point)
{
    CRect rect;
    m_vehicles.GetWindowRect(&rect);
    // Both the rectangle and the point are in screen coordinates, so they compare directly. A
    // click outside the vehicle list opens no menu.
    if (!rect.PtInRect(point))
        return;
    CMenu menu;
    if (!menu.LoadMenu(kMenu))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (popup == nullptr)
        return;
    const UINT items[3] = {kMenuAdd, kMenuEdit, kMenuRemove};
    // The captions are replaced by message texts while the command ids stay, so the message map
    // still finds its handlers. The added & makes the first letter the access key.
    for (int i = 0; i < 3; ++i)
        popup->ModifyMenu(items[i], MF_BYCOMMAND | MF_STRING, items[i], L"&" + Msg(42215 + i));
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
}

void busstopDlg::OnPickBase()
{
    // exitCode has to be set before OnOK, which turns a remaining 0 into 1 and would then demand a
    // complete bay.
    exitCode = 2;
    OnOK();
}

void busstopDlg::OnPickStation()
{
    // A station or point is picked relative to the base, so both picks are refused until there is
    // one, and the dialog stays open with exitCode unchanged.
    if (baseId.isNull()) {
        AfxMessageBox(Msg(42249), MB_OK | MB_ICONERROR);
        return;
    }
    exitCode = 3;
    OnOK();
}

void busstopDlg::OnPickPoint()
{
    if (baseId.isNull()) {
        AfxMessageBox(Msg(42249), MB_OK | MB_ICONERROR);
        return;
    }
    exitCode = 4;
    OnOK();
}

void busstopDlg::OnOK()
{
    if (exitCode == 0)
        exitCode = 1;
    vehicleRow = SelectedRow();
    const OutputRowCheck rows =
        ReadOutputRows(*this, {kDrawAs, kLayer, kSite, kAlignmentName, kStyle, kLabelStyle});
    // The station is kept as typed before Recalculate, which may write the field anew.
    GetDlgItemText(kStation, stationText);
    Recalculate();
    if (RefuseBadPlacement()) {
        // Back to 0, or the next press of OK would still count as the pick that was refused here.
        exitCode = 0;
        return;
    }
    // A pick may leave with the bay unfinished: only the placement has to be readable. Base,
    // vehicle, layer and name are checked for a real OK alone.
    if (exitCode != 1) {
        CDialog::OnOK();
        return;
    }
    if (baseId.isNull()) {
        AfxMessageBox(Msg(42249), MB_OK | MB_ICONERROR);
        return;
    }
    // Without a vehicle no bus bay is built; an empty list says what is
    // wrong with the vehicle file.
    if (SelectedRow() < 0) {
        AfxMessageBox(m_vehicleProblem.IsEmpty() ? Msg(42269) : m_vehicleProblem, MB_OK | MB_ICONERROR);
        return;
    }
    // Recalculate has already dropped such a row from vehicleRow, so the list's own selection is
    // asked again to name the type and its bad field. For bad = 5 the message shows R1 and the
    // text of column 5.
    if (const int bad = BadVehicleColumn(m_vehicles, SelectedRow()); bad != 0) {
        static const wchar_t* const kFields[9] = {L"", L"A", L"L", L"B", L"T", L"R1", L"R2", L"R3", L"R4"};
        // The type and its field first, where a short view of the box shows them.
        AfxMessageBox(m_vehicles.GetItemText(SelectedRow(), 0) + L": " + kFields[bad] + L" = " +
                          m_vehicles.GetItemText(SelectedRow(), bad) + L". " + Msg(42270),
                      MB_OK | MB_ICONERROR);
        return;
    }
    // A feature line is exempt from the layer check, and only an alignment needs a free name.
    if (drawAs != 2 && !rows.layerValid) {
        AfxMessageBox(Msg(42247), MB_OK | MB_ICONERROR);
        return;
    }
    if (drawAs == 1 && !rows.nameFree) {
        AfxMessageBox(Msg(42246), MB_OK | MB_ICONERROR);
        return;
    }
    CDialog::OnOK();
}

void busstopDlg::OnHelp()
{
    ShowHelpTopic(m_hWnd, editing ? L"::/project-resources/C3D_018_002.html" : L"::/project-resources/C3D_018_001.html");
}
