// What the three pages of the settings sheet share.

#include "acad/acedads.h"
#include "acad/cmcolor.h"
#include "civ_records.h"
#include "combo_width.h"
#include "leading_number.h"
#include "rounding_sheet.h"
#include "rounding_xdata.h"
#include "tool_tip_relay.h"
#include "tractrix_msg.h"

namespace {

// The message map below repeats nine of these ids as plain numbers (273, 233, 271, 201, 261, 222,
// 213, 215, 217), so an id changed here must be changed there too.
constexpr int kSiteList = 222;
constexpr int kStyleList = 213;
constexpr int kLabelStyleList = 215;
constexpr int kLayerList = 217;
constexpr int kHatchLayerList = 235;
constexpr int kAlignmentName = 228;
constexpr int kDrawAsList = 273;
constexpr int kHatchBox = 233;
constexpr int kSwatch = 271;
constexpr int kFirstPick = 201;
constexpr int kSecondPick = 261;
// The controls of the alignment's properties, off for a polyline.
constexpr int kAlignmentControls[] = {224, 225, 226, 227, kSiteList, kAlignmentName, kStyleList, kLabelStyleList};

// The looked-up colour holds red in its high byte, a COLORREF holds red in its low one, so the
// bytes are taken apart and packed anew: 0xFF8000 becomes RGB(255, 128, 0), which is 0x0080FF.
COLORREF ColorOfIndex(int index)
{
    // The mask keeps the index within the 256 entries of the table: 256 would be looked up as 0.
    const Adesk::UInt32 rgb = AcCmEntityColor::lookUpRGB(static_cast<Adesk::UInt8>(index & 0xFF));
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Fills a list and selects value: the first entry when value is empty or
// not listed (value is then emptied).
void FillList(CComboBox* list, const CStringArray& entries, CString& value)
{
    for (INT_PTR i = 0; i < entries.GetSize(); ++i)
        list->AddString(entries[i]);
    if (value.IsEmpty()) {
        list->SetCurSel(0);
        return;
    }
    // The search from -1 covers the whole list and compares entire entries without regard to case,
    // so a name that merely begins with value is no match.
    const int at = list->FindStringExact(-1, value);
    if (at >= 0) {
        list->SetCurSel(at);
    } else {
        list->SetCurSel(0);
        // value refers to a member of the sheet, so a name that is not in the drawing's list is
        // dropped there as well, not just in the control.
        value.Empty();
    }
}

}  // namespace

// The site and layer lists are also watched for typing, so that their tooltip keeps up with text
// that is no list entry.
BEGIN_MESSAGE_MAP(RoundingPage, CPropertyPage)
    ON_CBN_SELCHANGE(273, &RoundingPage::OnDrawAsChange)
    ON_BN_CLICKED(233, &RoundingPage::OnHatchCheck)
    ON_STN_CLICKED(271, &RoundingPage::OnSwatchClick)
    ON_BN_CLICKED(201, &RoundingPage::OnFirstPick)
    ON_BN_CLICKED(261, &RoundingPage::OnSecondPick)
    ON_CBN_SELCHANGE(222, &RoundingPage::OnSiteChange)
    ON_CBN_EDITCHANGE(222, &RoundingPage::OnSiteChange)
    ON_CBN_SELCHANGE(213, &RoundingPage::OnStyleChange)
    ON_CBN_SELCHANGE(215, &RoundingPage::OnLabelStyleChange)
    ON_CBN_SELCHANGE(217, &RoundingPage::OnLayerChange)
    ON_CBN_EDITCHANGE(217, &RoundingPage::OnLayerChange)
END_MESSAGE_MAP()

RoundingPage::RoundingPage(UINT templateId, int index) : CPropertyPage(templateId), m_index(index) {}

// The cast is unchecked: a page may be used only inside a DialogTraktriseBRIX. Its members are the
// state that the pages hand to each other.
DialogTraktriseBRIX& RoundingPage::Sheet() const { return *static_cast<DialogTraktriseBRIX*>(GetSheet()); }

void RoundingPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // The first exchange, made by the base OnInitDialog, ties both members to their controls;
    // later exchanges leave them tied. A page's template therefore needs controls 204 and 271.
    DDX_Control(pDX, 204, m_picture);
    DDX_Control(pDX, kSwatch, m_colorSwatch);
}

BOOL RoundingPage::PreTranslateMessage(MSG* msg)
{
    // The tooltip window lives from OnSetActive to OnKillActive, and messages also arrive outside
    // that span.
    if (m_toolTip.m_hWnd != nullptr)
        RelayMouseMoveToToolTip(m_toolTip, *this, msg);
    return CPropertyPage::PreTranslateMessage(msg);
}

BOOL RoundingPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    DialogTraktriseBRIX& sheet = Sheet();
    // Pairs of control id and index into the sheet's bitmaps; controls 223 and 272 share bitmap 4.
    // A control that the page's template lacks is passed over. The controls borrow the handles, so
    // the sheet must keep its bitmaps as long as the page is shown.
    const int pictures[6][2] = {{218, 0}, {219, 1}, {220, 2}, {221, 3}, {223, 4}, {272, 4}};
    for (const auto& picture : pictures)
        if (auto* control = static_cast<CStatic*>(GetDlgItem(picture[0])))
            control->SetBitmap(static_cast<HBITMAP>(sheet.m_bitmaps[picture[1]].GetSafeHandle()));
    for (int button : {kFirstPick, kSecondPick})
        if (auto* control = static_cast<CButton*>(GetDlgItem(button)))
            control->SetBitmap(static_cast<HBITMAP>(sheet.m_bitmaps[5].GetSafeHandle()));
    const int labels[][2] = {{262, 40730}, {263, 40731}, {224, 40760}, {225, 40761}, {226, 40762},
                             {227, 40763}, {216, 40764}, {233, 40769}, {277, 40778}, {278, 40777}};
    for (const auto& label : labels)
        SetDlgItemText(label[0], GetTrMsg('m', label[1]));
    // The hatch layer's label has no fixed id: HatchLayerLabel() supplies it, and it gets the same
    // text as label 216.
    SetDlgItemText(HatchLayerLabel(), GetTrMsg('m', 40764));
    SetNumberLabels();
    SetDlgItemText(270, sheet.m_inputText);
    SetDlgItemText(269, sheet.m_outputText);
    if (m_index == sheet.m_activePage)
        UpdateData(FALSE);
    // The box must be set before ApplyHatchRule, which reads the box and writes the result back to
    // the sheet. The other way round, a box still unticked would clear a stored m_hatchCheck of 1.
    CheckDlgButton(kHatchBox, sheet.m_hatchCheck != 0 ? BST_CHECKED : BST_UNCHECKED);
    ApplyHatchRule();
    SetDlgItemText(274, GetTrMsg('m', 40774));
    auto* drawAs = static_cast<CComboBox*>(GetDlgItem(kDrawAsList));
    drawAs->ResetContent();
    // The order of the two entries is the meaning of m_drawAs: 0 is the alignment, 1 the polyline.
    // EndWithPick stores the list index directly.
    drawAs->AddString(GetTrMsg('m', 40775));
    drawAs->AddString(GetTrMsg('m', 40776));
    drawAs->SetCurSel(sheet.m_drawAs);
    ApplyDrawAsRule();
    return TRUE;
}

BOOL RoundingPage::OnSetActive()
{
    DialogTraktriseBRIX& sheet = Sheet();
    // Made anew at each activation, and before the lists are filled, because TipFollowsText does
    // nothing without a tooltip window.
    m_toolTip.Create(this, TTS_ALWAYSTIP | TTS_NOPREFIX);
    m_toolTip.Activate(TRUE);
    // Each control is registered with an empty text first; UpdateTipText can change only tools
    // that are already known.
    for (int id : {kSiteList, kStyleList, kLabelStyleList, kLayerList, kHatchLayerList, kFirstPick, kSecondPick})
        m_toolTip.AddTool(GetDlgItem(id), L"");
    auto list = [this](int id) { return static_cast<CComboBox*>(GetDlgItem(id)); };
    // The lists are refilled each time the page is shown, and AddString appends, so without the
    // reset every return to the page would double the entries.
    for (int id : {kSiteList, kStyleList, kLabelStyleList, kLayerList, kHatchLayerList})
        list(id)->ResetContent();
    ShowSwatch();

    CComboBox* sites = list(kSiteList);
    if (sheet.m_sites != nullptr)
        for (INT_PTR i = 0; i < sheet.m_sites->GetSize(); ++i) {
            const auto* site = static_cast<const tsite*>(sheet.m_sites->GetAt(i));
            // A site without a name is listed under message 40000, as an empty entry could not be
            // recognised.
            sites->AddString(site->name.IsEmpty() ? GetTrMsg('m', 40000) : site->name);
        }
    if (sheet.m_site.IsEmpty()) {
        sites->SetCurSel(0);
    } else {
        const int at = sites->FindStringExact(-1, sheet.m_site);
        if (at >= 0)
            sites->SetCurSel(at);
        else
            sites->SetWindowText(sheet.m_site);
    }
    TipFollowsText(kSiteList);
    FillList(list(kStyleList), sheet.m_alignmentStyles, sheet.m_alignmentStyle);
    TipFollowsText(kStyleList);
    FillList(list(kLabelStyleList), sheet.m_labelStyles, sheet.m_labelStyle);
    TipFollowsText(kLabelStyleList);
    FillList(list(kLayerList), sheet.m_layers, sheet.m_layer);
    TipFollowsText(kLayerList);
    FillList(list(kHatchLayerList), sheet.m_layers, sheet.m_hatchLayer);
    TipFollowsText(kHatchLayerList);
    m_toolTip.UpdateTipText(GetTrMsg('m', 40730), GetDlgItem(kFirstPick));
    m_toolTip.UpdateTipText(GetTrMsg('m', 40731), GetDlgItem(kSecondPick));
    for (int id : {kSiteList, kStyleList, kLabelStyleList, kLayerList, kHatchLayerList})
        FitComboDropWidth(list(id));
    // On the first showing this comes after the ApplyDrawAsRule of OnInitDialog, so in edit mode 1
    // these lists are off even if that rule had just enabled them.
    if (sheet.m_editMode == 1)
        for (int id : {kSiteList, kStyleList, kLabelStyleList})
            GetDlgItem(id)->EnableWindow(FALSE);
    SetDlgItemText(kAlignmentName, sheet.m_alignmentName);
    // When the page is shown again, the base class writes the members into the fields here; kept
    // texts set earlier would be overwritten.
    const BOOL active = CPropertyPage::OnSetActive();
    // Texts kept over a pick stand again as typed, after the members were
    // shown, so that OK judges them; they belong to the page that ended the
    // opening, another page's fields mean other values.
    if (m_index == sheet.m_activePage) {
        const int* ids = nullptr;
        const int count = NumberFields(ids);
        for (int i = 0; i < count && i < 4; ++i)
            if (sheet.m_kept[i])
                SetDlgItemText(ids[i], sheet.m_keptValue[i]);
    }
    return active;
}

BOOL RoundingPage::OnKillActive()
{
    DialogTraktriseBRIX& sheet = Sheet();
    if (m_toolTip.m_hWnd != nullptr)
        m_toolTip.DestroyWindow();
    // The shown texts go to the sheet, so the next page's OnSetActive selects the same entries.
    GetDlgItemText(kSiteList, sheet.m_site);
    GetDlgItemText(kAlignmentName, sheet.m_alignmentName);
    GetDlgItemText(kStyleList, sheet.m_alignmentStyle);
    GetDlgItemText(kLabelStyleList, sheet.m_labelStyle);
    GetDlgItemText(kLayerList, sheet.m_layer);
    // The base class reads and checks the fields through UpdateData. If one is refused, the page
    // stays in front and the kept texts are not cleared.
    if (!CPropertyPage::OnKillActive())
        return FALSE;
    // The fields' numbers are taken: kept texts are spent.
    for (int i = 0; i < 4; ++i) {
        sheet.m_keptValue[i].Empty();
        sheet.m_kept[i] = false;
    }
    return TRUE;
}

void RoundingPage::ApplyDrawAsRule()
{
    CString shown;
    GetDlgItemText(kDrawAsList, shown);
    // The choice is judged by its text, against the same message that filled the list, so the
    // entry must be selected before this is called.
    const bool alignment = shown == GetTrMsg('m', 40775);
    Sheet().m_drawAs = alignment ? 0 : 1;
    // The array names labels as well as inputs, so both turn grey together.
    for (int id : kAlignmentControls)
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(alignment ? TRUE : FALSE);
}

void RoundingPage::ApplyHatchRule()
{
    const int checked = IsDlgButtonChecked(kHatchBox) == BST_CHECKED ? 1 : 0;
    Sheet().m_hatchCheck = checked;
    for (int id : {HatchLayerLabel(), kHatchLayerList})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(checked ? TRUE : FALSE);
}

void RoundingPage::ShowSwatch()
{
    // The swatch has no window until the first data exchange has tied it to its control.
    if (m_colorSwatch.m_hWnd != nullptr)
        m_colorSwatch.SetColor(ColorOfIndex(Sheet().m_hatchColor));
}

void RoundingPage::OnDrawAsChange() { ApplyDrawAsRule(); }

void RoundingPage::OnHatchCheck() { ApplyHatchRule(); }

void RoundingPage::OnSwatchClick()
{
    if (IsDlgButtonChecked(kHatchBox) != BST_CHECKED)
        return;
    // The dialog works on a copy, so a cancelled choice leaves the stored colour as it was. The
    // kFalse argument keeps ByLayer and ByBlock out of the choice.
    int color = Sheet().m_hatchColor;
    if (acedSetColorDialog(color, Adesk::kFalse, 0))
        Sheet().m_hatchColor = color;
    ShowSwatch();
}

void RoundingPage::TipFollowsText(int id)
{
    if (m_toolTip.m_hWnd == nullptr)
        return;
    CString text;
    GetDlgItemText(id, text);
    m_toolTip.UpdateTipText(text, GetDlgItem(id));
}

void RoundingPage::OnSiteChange() { TipFollowsText(kSiteList); }
void RoundingPage::OnStyleChange() { TipFollowsText(kStyleList); }
void RoundingPage::OnLabelStyleChange() { TipFollowsText(kLabelStyleList); }
void RoundingPage::OnLayerChange() { TipFollowsText(kLayerList); }

// Closes the whole sheet so that an edge can be picked in the drawing, after storing the page's
// state for the next opening. The number fields are taken as raw text and not checked, so a
// half-typed number does not block the pick.
void RoundingPage::EndWithPick(int code)
{
    DialogTraktriseBRIX& sheet = Sheet();
    const int* ids = nullptr;
    const int count = NumberFields(ids);
    for (int i = 0; i < 4; ++i) {
        sheet.m_keptValue[i].Empty();
        // Slots beyond this page's count are emptied and unmarked. With a count of 2, slots 2 and
        // 3 hold nothing left over from a page with more fields.
        sheet.m_kept[i] = i < count;
        if (i < count)
            GetDlgItemText(ids[i], sheet.m_keptValue[i]);
    }
    GetDlgItemText(kSiteList, sheet.m_site);
    GetDlgItemText(kAlignmentName, sheet.m_alignmentName);
    GetDlgItemText(kStyleList, sheet.m_alignmentStyle);
    GetDlgItemText(kLabelStyleList, sheet.m_labelStyle);
    GetDlgItemText(kLayerList, sheet.m_layer);
    sheet.m_hatchCheck = IsDlgButtonChecked(kHatchBox) == BST_CHECKED ? 1 : 0;
    // With the hatch off, the sheet keeps the hatch layer it had.
    if (sheet.m_hatchCheck)
        GetDlgItemText(kHatchLayerList, sheet.m_hatchLayer);
    // OnSetActive compares this index to give the kept texts back to the page they came from.
    sheet.m_activePage = m_index;
    sheet.m_drawAs = static_cast<CComboBox*>(GetDlgItem(kDrawAsList))->GetCurSel();
    // The code becomes the result of the modal sheet and tells its caller which edge to ask for.
    sheet.EndDialog(code);
}

void RoundingPage::NumberField(CDataExchange* pDX, int id, double& value, int label, int part)
{
    CString name = GetTrMsg('m', label);
    if (part > 0) {
        // Blanks go first, since a colon followed by a blank would not be at the end: "Length: "
        // with part 2 becomes "Length 2". Part 0 leaves the label as it is.
        name.TrimRight();
        name.TrimRight(L':');
        name.AppendFormat(L" %d", part);
    }
    DDX_FieldNumber(pDX, id, value, kRoundingFieldLimits, name, GetTrMsg('m', 40767));
}

void RoundingPage::OnFirstPick() { EndWithPick(kPickFirstEdge); }
void RoundingPage::OnSecondPick() { EndWithPick(kPickSecondEdge); }
