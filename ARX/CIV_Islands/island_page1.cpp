/*
 * Runs the first island page: fills its controls from the page's fields, checks the radii as they
 * are typed and maps pick codes to curve slots. A pick button saves the controls and ends the host
 * dialog with its own id as code; PickCurve takes that same code and fills one curve and its
 * handle. The fields outlive the window, so OnInitDialog can rebuild the whole display from them.
 * The two free functions at the top also serve other pages, and page 2 derives from this class.
 */
#include <cmath>

#include "plane_constructions.h"
#include "island_pages.h"
#include "islands_msg.h"
#include "pattern_names.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The order is layer combo, draw-as list, civil group, then labels, icons and fields. Within each
// group of four the order is site, name, style, label style, so 301 is the name edit.
const IslandPageControls kPage1Controls{226, 289, 288, {292, 293, 294, 295}, {296, 297, 298, 299}, {300, 301, 302, 303}};
// The first three are the pictures, in the order of IslandPictureIndex, so the middle range shows
// 111. LoadBitmaps is told this count of 3 because the pictures keep their colours.
const UINT kPage1Bitmaps[11] = {110, 111, 112, 128, 121, 122, 123, 124, 125, 126, 127};

}  // namespace

// The island pictures by crossing angle: below 72°, 72° to 108° (and not
// yet known), above 108°; Ra only counts outside the middle range.
int IslandPictureIndex(double crossingAngle)
{
    // crossingAngle starts at 0.0, which would pass the next test and give picture 0 without this
    // check.
    if (std::fabs(crossingAngle) < 1e-6)
        return 1;
    // 0.4 pi is about 1.2566 rad (72°) and 0.6 pi about 1.8850 rad (108°). The slack is subtracted
    // here and added below, so a positive slack widens the middle range on both sides.
    if (crossingAngle < 0.4 * kPi - kJunctionAngleSlack)
        return 0;
    if (crossingAngle > 0.6 * kPi + kJunctionAngleSlack)
        return 2;
    return 1;
}

// The pattern names for the hatch lists; "ANSI31" alone when the file
// cannot be read.
CStringArray& IslandPatternNames(CStringArray& names)
{
    names.RemoveAll();
    // Both the result and the list are tested, and the list is emptied again so that a failed read
    // leaves no partial names before the fallback.
    if (LoadHatchPatternNames(names) <= 0 || names.GetSize() == 0) {
        names.RemoveAll();
        names.Add(L"ANSI31");
    }
    // Handing back the caller's own array lets the call stand directly as an argument of
    // FillPatternCombo.
    return names;
}

CPropertyPage1::CPropertyPage1() : CPropertyPage1(102, 0, kPage1Controls) {}

CPropertyPage1::CPropertyPage1(UINT templateId, int index, const IslandPageControls& controls)
    : CIslandPage(templateId, index, controls)
{
}

bool CPropertyPage1::CurvesComplete() const
{
    // Tests the handles, not the polylines: a page whose handles are set counts as complete even
    // while its curve slots are empty.
    return !handleA.isNull() && !handleB.isNull() && !handleC.isNull() && !handleD.isNull();
}

BEGIN_MESSAGE_MAP(CPropertyPage1, CPropertyPage)
    ON_BN_CLICKED(208, &CPropertyPage1::OnPickA)
    ON_BN_CLICKED(209, &CPropertyPage1::OnPickB)
    ON_BN_CLICKED(210, &CPropertyPage1::OnPickC)
    ON_BN_CLICKED(225, &CPropertyPage1::OnPickD)
    ON_EN_KILLFOCUS(207, &CPropertyPage1::OnRcKillFocus)
    ON_EN_KILLFOCUS(206, &CPropertyPage1::OnRdKillFocus)
    ON_EN_KILLFOCUS(224, &CPropertyPage1::OnRaKillFocus)
    ON_CBN_SELCHANGE(226, &CPropertyPage1::OnLayerSelected)
    ON_CBN_KILLFOCUS(226, &CPropertyPage1::CheckLayerName)
    ON_CBN_EDITCHANGE(226, &CPropertyPage1::OnLayerEdited)
    ON_CBN_SELCHANGE(289, &CPropertyPage1::OnDrawAsChanged)
    ON_CBN_SELCHANGE(323, &CPropertyPage1::OnHatch1Selected)
    ON_BN_CLICKED(321, &CPropertyPage1::OnHatch1Clicked)
END_MESSAGE_MAP()

void CPropertyPage1::DoDataExchange(CDataExchange* pDX)
{
    // The hatch pattern and the draw-as choice are not exchanged here; their own handlers keep
    // those fields up to date.
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, 208, m_pickA);
    DDX_Control(pDX, 209, m_pickB);
    DDX_Control(pDX, 210, m_pickC);
    DDX_Control(pDX, 225, m_pickD);
    DDX_Text(pDX, 207, rc);
    DDX_Text(pDX, 206, rd);
    DDX_Check(pDX, 201, drawConstructElem);
    DDX_Check(pDX, 202, drawCharPoints);
    DDX_Check(pDX, 321, drawHatch1);
    DDX_CBString(pDX, 226, layer);
    DDX_Text(pDX, 224, ra);
    DDX_CBString(pDX, 300, site);
    DDX_Text(pDX, 301, nameMainElement);
    DDX_CBString(pDX, 302, style);
    DDX_CBString(pDX, 303, labelStyle);
}

BOOL CPropertyPage1::OnInitDialog()
{
    // The base call runs the first data exchange, which attaches the pick buttons to their
    // windows. It must come before SetBitmap is called on them.
    CPropertyPage::OnInitDialog();
    LoadBitmaps(kPage1Bitmaps, 3);

    const int picture = IslandPictureIndex(crossingAngle);
    SetPicture(205, kPage1Bitmaps[picture]);
    // In the middle range Ra has no effect, so its edit 224 and the two texts beside it are greyed
    // out.
    if (picture == 1) {
        for (int id : {228, 227, 224})
            GetDlgItem(id)->EnableWindow(FALSE);
    }

    SetIcon(296, 122);
    SetIcon(297, 123);
    SetIcon(298, 125);
    SetIcon(299, 124);
    SetIcon(286, 121);
    for (CImageButtonWithStyle* button : {&m_pickA, &m_pickB, &m_pickC, &m_pickD})
        button->SetBitmap(*Bitmap(128));

    static const int kTexts[][2] = {
        {211, 45005}, {212, 45006}, {213, 45007}, {223, 45009}, {222, 45010}, {214, 45012},
        {215, 45013}, {216, 45017}, {217, 45018}, {228, 45038}, {227, 45039}, {220, 45015},
        {221, 45016}, {218, 45020}, {219, 45021}, {201, 45022}, {202, 45023}, {321, 45092},
        {322, 45093}, {290, 45079}, {204, 45024}, {288, 45083}, {292, 45084}, {293, 45085},
        {294, 45086}, {295, 45087},
    };
    for (const auto& text : kTexts)
        SetDlgItemText(text[0], GetIslandMsg(text[1]));

    m_toolTip.Create(this, TTS_ALWAYSTIP | TTS_NOPREFIX);
    m_toolTip.Activate(TRUE);
    AddTip(226);
    FillLayerCombo();

    AddTip(323);
    CStringArray patterns;
    FillPatternCombo(323, IslandPatternNames(patterns), hatch1Type, L"SOLID");
    // Selecting or checking by code sends no notification, so the handlers are called by hand to
    // bring the dependent controls into line with the fields.
    OnHatch1Selected();
    OnHatch1Clicked();

    SetupDrawAs();
    OnDrawAsChanged();
    SelectCivilSettings();

    // Both arrays run in the order A, B, C, D and are paired by index; the letter of a curve not
    // yet picked is greyed out.
    const AcDbHandle* handles[] = {&handleA, &handleB, &handleC, &handleD};
    const int letters[] = {213, 222, 215, 217};
    for (int i = 0; i < 4; ++i)
        if (handles[i]->isNull())
            GetDlgItem(letters[i])->EnableWindow(FALSE);
    return TRUE;
}

void CPropertyPage1::OnRcKillFocus()
{
    // Zero is refused and "12.50" comes back as "12.5". An empty result means the edit has already
    // been given the old rc back, so the field must stay as it is.
    const CString shown = CheckNumber(207, L"Rc", rc, 0.0, false);
    if (!shown.IsEmpty())
        rc = shown;
}

void CPropertyPage1::OnRdKillFocus()
{
    const CString shown = CheckNumber(206, L"Rd", rd, 0.0, false);
    if (!shown.IsEmpty())
        rd = shown;
}

void CPropertyPage1::OnRaKillFocus()
{
    const CString shown = CheckNumber(224, L"Ra", ra, 0.0, false);
    if (!shown.IsEmpty())
        ra = shown;
}

void CPropertyPage1::PickCurve(int code)
{
    // The codes are the button ids handed to EndWithPick. PickInto empties the slot first, so an
    // abandoned pick leaves the handle null and CurvesComplete false. Only A also records the
    // picked point.
    switch (code) {
    case 208: PickInto(45008, curveA, handleA, &pickPointA); break;
    case 209: PickInto(45011, curveB, handleB, nullptr); break;
    case 210: PickInto(45014, curveC, handleC, nullptr); break;
    case 225: PickInto(45019, curveD, handleD, nullptr); break;
    default: break;
    }
}
