/*
 * Runs the second island page, which keeps the curves, radii and completeness rule of page 1 but
 * shows them on a template with other control ids. For that reason the message map, data exchange,
 * initialisation and pick codes are all its own and bypass those of page 1. It adds a road width
 * that drives both turning radii, a top rounding and a second hatch. Picks take the same path as
 * on page 1: a button ends the host dialog with its id, and PickCurve fills the inherited slot for
 * that code.
 */
#include "island_pages.h"
#include "islands_msg.h"
#include "plane_constructions.h"

namespace {

// Same member order as on page 1: layer combo, draw-as list, civil group, then four labels, icons
// and fields.
const IslandPageControls kPage2Controls{234, 262, 287, {304, 305, 306, 307}, {308, 309, 310, 311}, {312, 313, 314, 315}};
// The first three are again the pictures by crossing angle, so IslandPictureIndex can index this
// array directly.
const UINT kPage2Bitmaps[11] = {113, 114, 115, 128, 121, 122, 123, 124, 125, 126, 127};

}  // namespace

CPropertyPage2::CPropertyPage2() : CPropertyPage1(103, 1, kPage2Controls)
{
    // Replaces the "12" set by the page 1 members. 12.5 is the default road width of 10 plus 2.5,
    // so the three defaults agree before anything is typed.
    rc = L"12.5";
    rd = L"12.5";
}

// Its own map, not page 1's: the same ids mean other controls here.
BEGIN_MESSAGE_MAP(CPropertyPage2, CPropertyPage)
    ON_BN_CLICKED(241, &CPropertyPage2::OnPick241)
    ON_BN_CLICKED(242, &CPropertyPage2::OnPick242)
    ON_BN_CLICKED(243, &CPropertyPage2::OnPick243)
    ON_BN_CLICKED(244, &CPropertyPage2::OnPick244)
    ON_CBN_SELCHANGE(234, &CPropertyPage2::OnLayerSelected)
    ON_CBN_KILLFOCUS(234, &CPropertyPage2::CheckLayerName)
    ON_CBN_EDITCHANGE(234, &CPropertyPage2::OnLayerEdited)
    ON_CBN_SELCHANGE(262, &CPropertyPage2::OnDrawAsChanged)
    ON_EN_KILLFOCUS(252, &CPropertyPage2::OnRoadWidthKillFocus)
    ON_EN_KILLFOCUS(251, &CPropertyPage2::OnRc2KillFocus)
    ON_EN_KILLFOCUS(260, &CPropertyPage2::OnRd2KillFocus)
    ON_EN_KILLFOCUS(254, &CPropertyPage2::OnRa2KillFocus)
    ON_EN_KILLFOCUS(257, &CPropertyPage2::OnRrKillFocus)
    ON_CBN_SELCHANGE(264, &CPropertyPage2::OnHatch1Selected2)
    ON_CBN_SELCHANGE(266, &CPropertyPage2::OnHatch2Selected)
    ON_BN_CLICKED(245, &CPropertyPage2::OnHatch1Clicked2)
    ON_BN_CLICKED(247, &CPropertyPage2::OnHatch2Clicked)
END_MESSAGE_MAP()

void CPropertyPage2::DoDataExchange(CDataExchange* pDX)
{
    // Calls CPropertyPage directly and skips page 1. That exchange would write Ra into control
    // 224, which is the edit there but a plain text on this template.
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, 241, m_pickA);
    DDX_Control(pDX, 242, m_pickB);
    DDX_Control(pDX, 243, m_pickC);
    DDX_Control(pDX, 244, m_pickD);
    DDX_Text(pDX, 252, roadWidth);
    DDX_Text(pDX, 251, rc);
    DDX_Text(pDX, 260, rd);
    DDX_Check(pDX, 235, drawConstructElem);
    DDX_Check(pDX, 236, drawCharPoints);
    DDX_Check(pDX, 245, drawHatch1);
    DDX_Check(pDX, 247, drawHatch2);
    DDX_CBString(pDX, 234, layer);
    DDX_Text(pDX, 254, ra);
    DDX_Text(pDX, 257, rr);
    DDX_CBString(pDX, 312, site);
    DDX_Text(pDX, 313, nameMainElement);
    DDX_CBString(pDX, 314, style);
    DDX_CBString(pDX, 315, labelStyle);
}

BOOL CPropertyPage2::OnInitDialog()
{
    // Page 1's initialisation is skipped for the same reason: its ids would address the wrong
    // controls. The base call still has to come first, since it attaches the pick buttons.
    CPropertyPage::OnInitDialog();
    LoadBitmaps(kPage2Bitmaps, 3);

    const int picture = IslandPictureIndex(crossingAngle);
    SetPicture(291, kPage2Bitmaps[picture]);
    // Greys out Ra (254) and its two texts while the angle is in the middle range or not yet
    // known.
    if (picture == 1) {
        for (int id : {253, 255, 254})
            GetDlgItem(id)->EnableWindow(FALSE);
    }

    SetIcon(308, 122);
    SetIcon(309, 123);
    SetIcon(310, 125);
    SetIcon(311, 124);
    SetIcon(284, 121);
    for (CImageButtonWithStyle* button : {&m_pickA, &m_pickB, &m_pickC, &m_pickD})
        button->SetBitmap(*Bitmap(128));

    static const int kTexts[][2] = {
        {224, 45005}, {227, 45006}, {237, 45007}, {228, 45009}, {238, 45010}, {229, 45012},
        {239, 45013}, {230, 45017}, {240, 45018}, {253, 45038}, {255, 45039}, {232, 45032},
        {246, 45033}, {249, 45015}, {250, 45016}, {259, 45020}, {261, 45021}, {256, 45036},
        {258, 45037}, {235, 45022}, {236, 45023}, {245, 45092}, {263, 45093}, {247, 45095},
        {265, 45093}, {248, 45079}, {233, 45024}, {287, 45083}, {304, 45084}, {305, 45085},
        {306, 45086}, {307, 45087},
    };
    for (const auto& text : kTexts)
        SetDlgItemText(text[0], GetIslandMsg(text[1]));

    m_toolTip.Create(this, TTS_ALWAYSTIP | TTS_NOPREFIX);
    m_toolTip.Activate(TRUE);
    AddTip(234);
    FillLayerCombo();

    AddTip(264);
    AddTip(266);
    CStringArray patterns;
    // The names are read once and shared by both pattern lists.
    IslandPatternNames(patterns);
    FillPatternCombo(264, patterns, hatch1Type, L"SOLID");
    FillPatternCombo(266, patterns, hatch2Type, L"ANSI31");
    // No notifications arrive for selections and checks made by code, so all four handlers are run
    // once to match patterns and enabled states to the fields.
    OnHatch1Selected2();
    OnHatch2Selected();
    OnHatch1Clicked2();
    OnHatch2Clicked();

    SetupDrawAs();
    OnDrawAsChanged();
    SelectCivilSettings();

    // Paired by index in the order A to D, as on page 1, but with this template's letter controls.
    const AcDbHandle* handles[] = {&handleA, &handleB, &handleC, &handleD};
    const int letters[] = {237, 238, 239, 240};
    for (int i = 0; i < 4; ++i)
        if (handles[i]->isNull())
            GetDlgItem(letters[i])->EnableWindow(FALSE);
    return TRUE;
}

void CPropertyPage2::OnRoadWidthKillFocus()
{
    // Runs whenever the edit loses focus with a valid number, changed or not, and then sets both
    // radius edits anew. A refused width returns early, so the radii and the field stay as they
    // were.
    const CString shown = CheckNumber(252, L"Br", roadWidth, 0.0, false);
    if (shown.IsEmpty())
        return;
    // Both turning radii follow the road width; their fields at the next exchange.
    const CString radius = RadiusTextPlus2_5(shown);
    SetDlgItemText(251, radius);
    SetDlgItemText(260, radius);
    roadWidth = shown;
}

// The accepted text is not stored here: it stays in the edit until the next data exchange. rc only
// supplies the text to put back after a refusal.
void CPropertyPage2::OnRc2KillFocus() { CheckNumber(251, L"Rc", rc, 0.0, false); }

void CPropertyPage2::OnRd2KillFocus() { CheckNumber(260, L"Rd", rd, 0.0, false); }

void CPropertyPage2::OnRa2KillFocus()
{
    // The minimum itself is allowed, so 50 is taken and 49.9 is refused with the edit set back to
    // ra.
    const CString shown = CheckNumber(254, L"Ra", ra, 50.0, true);
    if (!shown.IsEmpty())
        ra = shown;
}

void CPropertyPage2::OnRrKillFocus()
{
    const CString shown = CheckNumber(257, L"Rr", rr, 0.0, false);
    if (!shown.IsEmpty())
        rr = shown;
}

void CPropertyPage2::PickCurve(int code)
{
    // Needed because this page's buttons end the dialog with 241 to 244, which page 1's switch
    // would ignore. The slots filled are the members inherited from page 1.
    switch (code) {
    case 241: PickInto(45008, curveA, handleA, &pickPointA); break;
    case 242: PickInto(45011, curveB, handleB, nullptr); break;
    case 243: PickInto(45014, curveC, handleC, nullptr); break;
    case 244: PickInto(45019, curveD, handleD, nullptr); break;
    default: break;
    }
}
