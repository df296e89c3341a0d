/*
 * Gives the island pages their shared behaviour: filling and checking controls, showing bitmaps
 * and tips, and turning a curve picked in the drawing into a polyline. Lists of layers, sites and
 * styles come from the owning sheet, while the page's own choices are kept in what Settings()
 * returns. EndWithPick closes the host dialog with a code, and PickInto does the asking in the
 * drawing. The OK button sits on that host, above the sheet, and is set again from
 * CurvesComplete() when a page becomes active. OnDrawAsChanged refills the Civil lists, so
 * SelectCivilSettings has to come after it.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/dbopen.h"
#include "acad/dbsymtb.h"
#include "civ_records.h"
#include "combo_width.h"
#include "curve_conversion.h"
#include "curve_operations.h"
#include "face_bitmap.h"
#include "island_pages.h"

#include <limits>
#include "leading_number.h"
#include "islands_frame.h"
#include "islands_msg.h"
#include "picked_curve.h"

namespace {

// Added at both ends of a picked curve. Curves recreated from stored handles get the same 200 m,
// so a different value here would make a fresh pick and a reloaded one differ in length.
constexpr double kTangentExtension = 200.0;

}  // namespace

CIslandPage::CIslandPage(UINT templateId, int index, const IslandPageControls& controls)
    : CPropertyPage(templateId), m_index(index), m_controls(controls)
{
}

CIslandPage::~CIslandPage() = default;

// Null while the page is not inside an island sheet, so callers test the result before using it.
CPropertySheetIslands* CIslandPage::IslandSheet() const
{
    return dynamic_cast<CPropertySheetIslands*>(GetSheet());
}

// The tip window exists only once it has been created, hence the handle test; it goes before the
// page's own window.
BOOL CIslandPage::DestroyWindow()
{
    if (m_toolTip.m_hWnd != nullptr)
        m_toolTip.DestroyWindow();
    return CPropertyPage::DestroyWindow();
}

BOOL CIslandPage::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_MOUSEMOVE && m_toolTip.m_hWnd != nullptr)
        m_toolTip.RelayEvent(msg);
    return CPropertyPage::PreTranslateMessage(msg);
}

// The OK button is shared by the pages, so its state is worked out again here; otherwise it would
// still reflect the page left behind.
BOOL CIslandPage::OnSetActive()
{
    const BOOL result = CPropertyPage::OnSetActive();
    CPropertySheetIslands* sheet = IslandSheet();
    if (sheet == nullptr)
        return result;
    sheet->SetCurrentPage(m_index);
    EnableOk(CurvesComplete());
    return result;
}

void CIslandPage::EndWithPick(int code)
{
    // Stores the fields first. When their validation fails the dialog stays open and no pick is
    // started.
    if (!UpdateData(TRUE))
        return;
    CPropertySheetIslands* sheet = IslandSheet();
    if (auto* host = dynamic_cast<CDialog*>(sheet != nullptr ? sheet->GetParent() : nullptr))
        host->EndDialog(code);
}

// Returns the accepted number as text, or an empty string after a refusal, when the field has been
// set back to restore and given the focus. With a minimum of 0, an entry of 0 passes only if
// minimumAllowed is true.
CString CIslandPage::CheckNumber(int editId, const wchar_t* name, const CString& restore, double minimum,
                                 bool minimumAllowed)
{
    CString text;
    GetDlgItemText(editId, text);
    // No floor is applied while parsing, because only the test below knows whether the minimum
    // itself is allowed.
    const double value = FieldNumber(text, {FieldFloor::None, std::numeric_limits<double>::max()});
    const bool valid = std::isfinite(value) && (value > minimum || (minimumAllowed && value == minimum));
    if (!valid) {
        AfxMessageBox(FieldRefusal(name, text, GetIslandMsg(minimum > 0.0 ? 45132 : 45027)), MB_OK);
        SetDlgItemText(editId, restore);
        GotoDlgCtrl(GetDlgItem(editId));
        return CString();
    }
    CString shown;
    // Six significant digits are kept, in the field as well as in the result: 1234.5678 becomes
    // 1234.57.
    shown.Format(L"%g", value);
    SetDlgItemText(editId, shown);
    return shown;
}

void CIslandPage::CheckLayerName()
{
    CString name;
    GetDlgItemText(m_controls.layerCombo, name);
    // The false argument forbids the vertical bar, so layer names of the form used for external
    // references are refused. The text is left as typed, for the user to correct.
    if (AcDbSymbolUtilities::servicesPtr()->validateSymbolName(name, false) == Acad::eOk)
        return;
    AfxMessageBox(GetIslandMsg(45030), MB_OK);
    GotoDlgCtrl(GetDlgItem(m_controls.layerCombo));
}

void CIslandPage::FillLayerCombo()
{
    auto* combo = static_cast<CComboBox*>(GetDlgItem(m_controls.layerCombo));
    CPropertySheetIslands* sheet = IslandSheet();
    if (combo == nullptr)
        return;
    IslandPageSettings& settings = Settings();
    combo->ResetContent();
    if (sheet != nullptr) {
        // In the combo's own order already, each name goes to the end of the
        // sorted list instead of shifting thousands of entries.
        std::vector<CString> names(sheet->m_layers.GetData(), sheet->m_layers.GetData() + sheet->m_layers.GetSize());
        std::stable_sort(names.begin(), names.end(),
                         [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
        for (const CString& name : names)
            combo->AddString(name);
    }
    // The default name is written into the settings too, not just shown.
    if (settings.layer.IsEmpty())
        settings.layer = GetIslandMsg(45025);
    // The search ignores case, so a stored name differing only in case finds the existing entry. A
    // name the drawing lacks is added, and AddString gives the position where it really landed.
    int index = combo->FindStringExact(-1, settings.layer);
    if (index == CB_ERR)
        index = combo->AddString(settings.layer);
    combo->SetCurSel(index);
    SetTip(m_controls.layerCombo, settings.layer);
    FitComboDropWidth(combo);
}

void CIslandPage::OnLayerSelected()
{
    auto* combo = static_cast<CComboBox*>(GetDlgItem(m_controls.layerCombo));
    const int index = combo->GetCurSel();
    if (index == CB_ERR)
        return;
    CString text;
    // Read from the list and not from the edit part, which still holds the former text while a
    // selection change is being notified.
    combo->GetLBText(index, text);
    SetTip(m_controls.layerCombo, text);
}

void CIslandPage::OnLayerEdited()
{
    CString text;
    GetDlgItemText(m_controls.layerCombo, text);
    SetTip(m_controls.layerCombo, text);
}

void CIslandPage::SetTip(int controlId, const CString& text)
{
    if (m_toolTip.m_hWnd != nullptr)
        m_toolTip.UpdateTipText(text, GetDlgItem(controlId));
}

// Has to run before SetTip for the same control, since only a registered tool can have its text
// changed.
void CIslandPage::AddTip(int controlId)
{
    if (m_toolTip.m_hWnd != nullptr)
        m_toolTip.AddTool(GetDlgItem(controlId), L"");
}

void CIslandPage::FillPatternCombo(int comboId, const CStringArray& patterns, const CString& pattern,
                                   const wchar_t* fallback)
{
    auto* combo = static_cast<CComboBox*>(GetDlgItem(comboId));
    combo->ResetContent();
    for (int i = 0; i < patterns.GetSize(); ++i)
        combo->AddString(patterns[i]);
    // Matches by beginning and without regard to case, so "ANSI3" would select the first entry
    // starting that way. The fallback is only selected, not stored in the page's settings.
    combo->SelectString(-1, pattern.IsEmpty() ? CString(fallback) : pattern);
}

void CIslandPage::OnPatternSelected(int comboId, CString& pattern)
{
    auto* combo = static_cast<CComboBox*>(GetDlgItem(comboId));
    const int index = combo->GetCurSel();
    if (index == CB_ERR)
        return;
    combo->GetLBText(index, pattern);
    SetTip(comboId, pattern);
}

// Keeps the field at exactly 1 or 0, whatever the check state, and uses it directly to enable the
// label and the combo.
void CIslandPage::EnableByCheck(int checkId, int labelId, int comboId, int& field)
{
    field = static_cast<CButton*>(GetDlgItem(checkId))->GetCheck() == BST_CHECKED ? 1 : 0;
    GetDlgItem(labelId)->EnableWindow(field);
    GetDlgItem(comboId)->EnableWindow(field);
}

void CIslandPage::SetupDrawAs()
{
    auto* combo = static_cast<CComboBox*>(GetDlgItem(m_controls.drawAsCombo));
    AddTip(m_controls.drawAsCombo);
    combo->ResetContent();
    combo->AddString(GetIslandMsg(45080));
    if (IslandsCivilAvailable() != 0) {
        combo->AddString(GetIslandMsg(45081));
        combo->SetCurSel(Settings().drawAs);
    }
}

void CIslandPage::OnDrawAsChanged()
{
    auto* combo = static_cast<CComboBox*>(GetDlgItem(m_controls.drawAsCombo));
    const int index = combo->GetCurSel();
    if (index == CB_ERR)
        return;
    IslandPageSettings& settings = Settings();
    // The list position itself is the stored kind, so the order in which SetupDrawAs adds its
    // entries must not change.
    settings.drawAs = index;
    CString text;
    combo->GetLBText(index, text);
    SetTip(m_controls.drawAsCombo, text);

    const IslandPageControls& c = m_controls;
    auto showRow = [this, &c](int row, bool show) {
        for (int id : {c.labels[row], c.icons[row], c.fields[row]})
            if (CWnd* control = GetDlgItem(id))
                control->ShowWindow(show ? SW_SHOW : SW_HIDE);
    };
    // Kind 0 needs no Civil settings: the group and all four rows are hidden, and the lists are
    // left as they are.
    if (settings.drawAs == 0) {
        GetDlgItem(c.civilGroup)->ShowWindow(SW_HIDE);
        for (int row = 0; row < 4; ++row)
            showRow(row, false);
        return;
    }
    const bool alignment = settings.drawAs == 1;
    SetDlgItemText(c.labels[1], GetIslandMsg(alignment ? 45085 : 45082));
    SetDlgItemText(c.labels[2], GetIslandMsg(alignment ? 45086 : 45098));
    SetIcon(c.icons[1], alignment ? 123 : 126);
    SetIcon(c.icons[2], alignment ? 125 : 127);
    GetDlgItem(c.civilGroup)->ShowWindow(SW_SHOW);
    for (int row = 0; row < 3; ++row)
        showRow(row, true);
    // The fourth row is shown for alignments only.
    showRow(3, alignment);

    CPropertySheetIslands* sheet = IslandSheet();
    // Empties the list, then selects the last name as the default: of three names, index 2. Null
    // names leave it empty, which clears the entries of a former kind.
    auto fill = [this](int comboId, const CStringArray* names) {
        auto* list = static_cast<CComboBox*>(GetDlgItem(comboId));
        list->ResetContent();
        if (names == nullptr)
            return;
        for (int i = 0; i < names->GetSize(); ++i)
            list->AddString((*names)[i]);
        if (list->GetCount() > 0)
            list->SetCurSel(list->GetCount() - 1);
    };
    auto* sites = static_cast<CComboBox*>(GetDlgItem(c.siteCombo()));
    sites->ResetContent();
    if (sheet != nullptr) {
        for (int i = 0; i < sheet->m_sites.GetSize(); ++i) {
            const auto* site = static_cast<const tsite*>(sheet->m_sites[i]);
            // A site without a name still gets a line, so list positions and m_sites stay equal in
            // number.
            sites->AddString(site->name.IsEmpty() ? GetIslandMsg(45096) : site->name);
        }
    }
    if (sites->GetCount() > 0)
        sites->SetCurSel(sites->GetCount() - 1);
    if (alignment) {
        fill(c.styleCombo(), sheet != nullptr ? &sheet->m_alignmentStyles : nullptr);
        fill(c.labelStyleCombo(), sheet != nullptr ? &sheet->m_labelStyleSets : nullptr);
    } else {
        fill(c.styleCombo(), sheet != nullptr ? &sheet->m_featureLineStyles : nullptr);
        fill(c.labelStyleCombo(), nullptr);
    }
}

// Replaces the defaults chosen by OnDrawAsChanged with the stored names. A name no longer in its
// list leaves the default selected.
void CIslandPage::SelectCivilSettings()
{
    const IslandPageSettings& settings = Settings();
    auto select = [this](int comboId, const CString& name) {
        // An empty name would match the first entry; the default stays.
        if (!name.IsEmpty())
            static_cast<CComboBox*>(GetDlgItem(comboId))->SelectString(-1, name);
    };
    select(m_controls.siteCombo(), settings.site);
    SetDlgItemText(m_controls.nameEdit(), settings.nameMainElement);
    select(m_controls.styleCombo(), settings.style);
    select(m_controls.labelStyleCombo(), settings.labelStyle);
}

void CIslandPage::LoadBitmaps(const UINT* ids, int count, int pictures)
{
    for (int i = 0; i < kMaxBitmaps; ++i) {
        m_bitmapIds[i] = i < count ? ids[i] : 0;
        // A bitmap object must be empty before it can load another, so a repeated call first
        // releases the old one. Slots past count end up empty with id 0.
        m_bitmaps[i].DeleteObject();
        if (i >= count)
            continue;
        m_bitmaps[i].LoadBitmap(ids[i]);
        // The island pictures and the pick-button image keep their colours.
        if (i >= pictures && ids[i] != 128)
            ReplaceWhiteWithButtonFace(m_bitmaps[i]);
    }
}

CBitmap* CIslandPage::Bitmap(UINT id)
{
    for (int i = 0; i < kMaxBitmaps; ++i)
        if (id != 0 && m_bitmapIds[i] == id)
            return &m_bitmaps[i];
    return nullptr;
}

void CIslandPage::ShowControls(std::initializer_list<int> ids, bool show)
{
    for (int id : ids)
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CIslandPage::EnableOk(bool enable)
{
    CPropertySheetIslands* sheet = IslandSheet();
    CWnd* host = sheet != nullptr ? sheet->GetParent() : nullptr;
    if (CWnd* ok = host != nullptr ? host->GetDlgItem(IDOK) : nullptr)
        ok->EnableWindow(enable ? TRUE : FALSE);
}

void CIslandPage::SetPicture(int controlId, UINT bitmapId)
{
    auto* picture = static_cast<CStatic*>(GetDlgItem(controlId));
    CBitmap* bitmap = Bitmap(bitmapId);
    // The control only borrows the handle; the page keeps the bitmap. After LoadBitmaps runs
    // again, the pictures have to be set again.
    if (picture != nullptr && bitmap != nullptr)
        picture->SetBitmap(*bitmap);
}

void CIslandPage::SetIcon(int controlId, UINT bitmapId) { SetPicture(controlId, bitmapId); }

// Clears the outputs before asking, so a cancelled or refused pick leaves no curve and a null
// handle, not the previous choice. A pickPoint with z -1 means that no point was found.
void CIslandPage::PickInto(int prompt, IslandCurve& curve, AcDbHandle& handle, AcGePoint3d* pickPoint)
{
    curve.reset();
    handle = AcDbHandle();
    if (pickPoint != nullptr)
        *pickPoint = AcGePoint3d(0.0, 0.0, -1.0);
    ads_name name;
    ads_point picked;
    if (acedEntSel(GetIslandMsg(prompt), name, picked) != RTNORM)
        return;
    AcDbObjectId id;
    if (acdbGetObjectId(id, name) != Acad::eOk)
        return;
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
        return;
    // A refused curve is said, naming it: the pick otherwise looks as if it missed.
    const PickedCurveCheck check = CheckPickedCurve(entity, kIslandCurveKinds);
    if (check.Refused()) {
        entity->close();
        const int message = check.fault == PickedCurveFault::kWrongKind ? 45135
                            : check.fault == PickedCurveFault::kNotInPlan ? 45136
                                                                          : 45137;
        const CString text = PickRefusalText(GetIslandMsg(message), check.CurveAndWhy());
        // Each refusal ends its line, so that the next prompt stands on its own.
        acutPrintf(L"\n%s\n", text.GetString());
        return;
    }
    AcDbPolyline* polyline = nullptr;
    const bool converted = EntityToPolyline(entity, polyline);
    // Conversion is the last use of the entity, so it is closed before the result is tested and no
    // path leaves it open.
    entity->close();
    if (!converted || polyline == nullptr)
        return;
    // From here the curve owns the polyline; the raw pointer stays usable because the curve still
    // holds it.
    curve.reset(polyline);
    ExtendPolylineEnds(polyline, 2, kTangentExtension);
    // This is the handle of the entity in the drawing, not of the converted polyline, so the curve
    // can be recreated from it later.
    handle = id.handle();
    if (pickPoint != nullptr) {
        AcGePoint3d nearest;
        // The ends are already extended, so a click near an end may be projected onto the added
        // length.
        if (polyline->getClosestPointTo(AcGePoint3d(picked[0], picked[1], picked[2]), nearest, false) == Acad::eOk)
            *pickPoint = nearest;
    }
}
