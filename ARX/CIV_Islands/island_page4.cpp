/*
 * Runs the fourth island page, which builds on two picked axes and a set of lengths, offsets and
 * roundings. It has one picture and no modes, so what it shows depends on the stored values alone.
 * Plain number fields go through CheckInto, whereas the side radius has a handler of its own
 * because it may also be a fixed text meaning a straight side. Pick buttons end the host dialog
 * with their id, and PickCurve uses that code to fill the curve, handle and pick point of A or B.
 */
#include <cmath>

#include "island_pages.h"
#include "island_record.h"
#include "islands_msg.h"
#include "leading_number.h"
#include "pattern_names.h"

namespace {

// The label ids run downwards here while icons and fields run upwards, but each group still
// follows the order site, name, style, label style.
const IslandPageControls kPage4Controls{
    333, 332, 361, {352, 351, 350, 349}, {353, 354, 355, 356}, {357, 358, 359, 360}};
// Only the first entry is a picture, hence the count of 1 given to LoadBitmaps.
const UINT kPage4Bitmaps[9] = {237, 128, 121, 122, 123, 124, 125, 126, 127};

}  // namespace

CPropertyPage4::CPropertyPage4() : CIslandPage(105, 3, kPage4Controls)
{
    drawConstructElem = 0;
    drawCharPoints = 0;
    // The default is the localised message text itself, not a number. Later comparisons use the
    // same message, so both sides must come from 45115.
    radiusTriangularIslandSide = GetIslandMsg(45115);
}

bool CPropertyPage4::CurvesComplete() const { return !handleA.isNull() && !handleB.isNull(); }

BEGIN_MESSAGE_MAP(CPropertyPage4, CPropertyPage)
    ON_BN_CLICKED(368, &CPropertyPage4::OnPickA)
    ON_BN_CLICKED(369, &CPropertyPage4::OnPickB)
    ON_CBN_SELCHANGE(333, &CPropertyPage4::OnLayerSelected)
    ON_CBN_KILLFOCUS(333, &CPropertyPage4::CheckLayerName)
    ON_CBN_EDITCHANGE(333, &CPropertyPage4::OnLayerEdited)
    ON_CBN_SELCHANGE(332, &CPropertyPage4::OnDrawAsChanged)
    ON_EN_KILLFOCUS(389, &CPropertyPage4::OnMKillFocus)
    ON_EN_KILLFOCUS(392, &CPropertyPage4::OnM1KillFocus)
    ON_EN_KILLFOCUS(374, &CPropertyPage4::OnM2KillFocus)
    ON_EN_KILLFOCUS(395, &CPropertyPage4::OnNKillFocus)
    ON_EN_KILLFOCUS(398, &CPropertyPage4::OnN1KillFocus)
    ON_EN_KILLFOCUS(400, &CPropertyPage4::OnN2KillFocus)
    ON_EN_KILLFOCUS(402, &CPropertyPage4::OnRKillFocus)
    ON_CBN_KILLFOCUS(336, &CPropertyPage4::OnSideRadiusKillFocus)
    ON_CBN_SELCHANGE(329, &CPropertyPage4::OnHatch1Selected)
    ON_BN_CLICKED(327, &CPropertyPage4::OnHatch1Clicked)
END_MESSAGE_MAP()

void CPropertyPage4::DoDataExchange(CDataExchange* pDX)
{
    // The side radius combo 336 is not exchanged here. Its text reaches radiusTriangularIslandSide
    // only through OnSideRadiusKillFocus.
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, 368, m_pickA);
    DDX_Control(pDX, 369, m_pickB);
    DDX_Text(pDX, 389, lengthM);
    DDX_Text(pDX, 392, offsetM1);
    DDX_Text(pDX, 374, offsetM2);
    DDX_Text(pDX, 395, lengthN);
    DDX_Text(pDX, 398, offsetN1);
    DDX_Text(pDX, 400, offsetN2);
    DDX_Text(pDX, 402, radiusRounding);
    DDX_Check(pDX, 325, drawConstructElem);
    DDX_Check(pDX, 326, drawCharPoints);
    DDX_Check(pDX, 327, drawHatch1);
    DDX_CBString(pDX, 333, layer);
    DDX_CBString(pDX, 357, site);
    DDX_Text(pDX, 358, nameMainElement);
    DDX_CBString(pDX, 359, style);
    DDX_CBString(pDX, 360, labelStyle);
}

BOOL CPropertyPage4::OnInitDialog()
{
    // Must come first, because it attaches the two pick buttons that get their bitmap below.
    CPropertyPage::OnInitDialog();
    LoadBitmaps(kPage4Bitmaps, 1);
    SetPicture(324, 237);
    m_pickA.SetBitmap(*Bitmap(128));
    m_pickB.SetBitmap(*Bitmap(128));
    SetIcon(334, 121);
    SetIcon(353, 122);
    SetIcon(354, 123);
    SetIcon(355, 125);
    SetIcon(356, 124);

    static const int kTexts[][2] = {
        {335, 45005}, {364, 45116}, {366, 45007}, {365, 45117}, {367, 45010}, {388, 45099}, {390, 45107},
        {391, 45100}, {393, 45108}, {370, 45101}, {371, 45109}, {394, 45102}, {397, 45110}, {407, 45103},
        {399, 45111}, {396, 45104}, {408, 45112}, {401, 45105}, {403, 45113}, {404, 45106}, {406, 45114},
        {325, 45022}, {326, 45023}, {327, 45092}, {328, 45093}, {330, 45079}, {331, 45024}, {361, 45083},
        {352, 45084}, {351, 45085}, {350, 45086}, {349, 45087},
    };
    for (const auto& text : kTexts)
        SetDlgItemText(text[0], GetIslandMsg(text[1]));

    m_toolTip.Create(this, TTS_ALWAYSTIP | TTS_NOPREFIX);
    m_toolTip.Activate(TRUE);

    const CString straight = GetIslandMsg(45115);
    auto* side = static_cast<CComboBox*>(GetDlgItem(336));
    side->ResetContent();
    side->AddString(straight);
    // The list offers the straight entry alone. A stored number is not in the list and cannot be
    // selected, so it is written into the edit part instead.
    if (radiusTriangularIslandSide == straight)
        side->SetCurSel(0);
    else
        side->SetWindowText(radiusTriangularIslandSide);
    for (int id : {336, 333, 329})
        AddTip(id);

    FillLayerCombo();
    CStringArray patterns;
    FillPatternCombo(329, IslandPatternNames(patterns), hatch1Type, L"SOLID");
    // Called by hand, since filling the list and setting the check box by code sends no
    // notifications.
    OnHatch1Selected();
    OnHatch1Clicked();

    SetupDrawAs();
    OnDrawAsChanged();
    SelectCivilSettings();

    if (handleA.isNull())
        GetDlgItem(366)->EnableWindow(FALSE);
    if (handleB.isNull())
        GetDlgItem(367)->EnableWindow(FALSE);
    return TRUE;
}

void CPropertyPage4::CheckInto(int editId, const wchar_t* name, CString& field, bool zeroTaken)
{
    // An offset passes zeroTaken, so "0" is accepted for m1 but refused for M. An empty result
    // means a refusal, and the field keeps its last accepted text.
    const CString shown = CheckNumber(editId, name, field, 0.0, zeroTaken);
    if (!shown.IsEmpty())
        field = shown;
}

CString SideRadiusReason()
{
    CString most;
    // Adds the upper limit to the general reason; a limit of 500 would append " (höchstens 500)".
    most.Format(L" (h\u00f6chstens %g)", kSideRadiusLimits.most);
    return GetIslandMsg(45027) + most;
}

void CPropertyPage4::OnSideRadiusKillFocus()
{
    CString text;
    GetDlgItemText(336, text);
    // Tried as a number first: a result that is not finite means the text is no number within the
    // limits. An accepted "7.50" is shown and stored as "7.5".
    const double value = FieldNumber(text, kSideRadiusLimits);
    if (std::isfinite(value)) {
        CString shown;
        shown.Format(L"%g", value);
        SetDlgItemText(336, shown);
        radiusTriangularIslandSide = shown;
        return;
    }
    // The whole text must equal the message; a partly typed or differently spelled entry falls
    // through to the refusal.
    if (text == GetIslandMsg(45115)) {
        radiusTriangularIslandSide = text;
        return;
    }
    // The refusal quotes the text read at the start, so it still names what was typed. Afterwards
    // the last accepted value returns to the combo, and the focus goes back for another try.
    AfxMessageBox(FieldRefusal(L"R", text, SideRadiusReason()), MB_OK);
    SetDlgItemText(336, radiusTriangularIslandSide);
    GotoDlgCtrl(GetDlgItem(336));
}

void CPropertyPage4::PickCurve(int code)
{
    // Both picks record their point, whereas pages 1 and 2 keep one for A alone. Any other code
    // leaves the page unchanged.
    if (code == 368)
        PickInto(45008, curveA, handleA, &pickPointA);
    else if (code == 369)
        PickInto(45011, curveB, handleB, &pickPointB);
}
