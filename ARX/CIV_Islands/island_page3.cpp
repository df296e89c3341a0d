/*
 * Runs the third island page, where two mode lists decide which curves are needed, which rows are
 * visible and which picture is shown. The reference is either picked as curves AL and B or taken
 * from an existing island T, whose outline supplies AL and whose extended data names B. The right
 * edge is either picked as BR or described by entered values. A mode change stores the list index
 * in its field, updates the display and sets the OK button again. PickCurve fills single slots
 * through PickInto, while the pick of T fills several members at once.
 */
#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/dbopen.h"
#include "KeluaXdata.h"
#include "combo_width.h"
#include "curve_conversion.h"
#include "curve_operations.h"
#include "island_outline.h"
#include "island_pages.h"
#include "island_record.h"
#include "islands_msg.h"
#include "pattern_names.h"
#include "picked_curve.h"

namespace {

// Length in drawing units passed to ExtendPolylineEnds for edge B of a picked reference island.
constexpr double kExtension = 200.0;
// Layer combo, draw-as list and civil group come first, then labels, icons and fields, each in the
// order site, name, style, label style.
const IslandPageControls kPage3Controls{
    239, 240, 267, {130, 131, 133, 134}, {316, 135, 136, 141}, {142, 143, 144, 145}};
// The four island pictures first: they keep their colours.
const UINT kPage3Bitmaps[12] = {117, 118, 119, 116, 128, 121, 122, 123, 124, 125, 126, 127};

}  // namespace

CPropertyPage3::CPropertyPage3() : CIslandPage(104, 2, kPage3Controls)
{
    // Overrides the shared default of 1, so a new page 3 starts with construction elements and
    // characteristic points switched off.
    drawConstructElem = 0;
    drawCharPoints = 0;
}

UINT CPropertyPage3::PictureFor(int withRightEdge, int typeOfReference)
{
    // With a picked right edge the result is 116 for reference 1 and 119 for reference 0; without
    // one it is 118 and 117. A mode value other than 1 counts as 0.
    if (withRightEdge == 1)
        return typeOfReference == 1 ? 116 : 119;
    return typeOfReference == 1 ? 118 : 117;
}

bool CPropertyPage3::CurvesComplete() const
{
    // Each line is a condition that holds by itself when its mode is not chosen. With reference 0
    // and right edge 0, for example, only T and B are needed. AR is not tested, so it may stay
    // unpicked.
    const bool byAxis = typeOfReference != 1 || (!handleAL.isNull() && !handleB.isNull());
    const bool byIsland = typeOfReference != 0 || (!handleT.isNull() && !handleB.isNull());
    const bool rightEdge = withRightEdgeRO != 1 || !handleBR.isNull();
    return byAxis && byIsland && rightEdge;
}

BEGIN_MESSAGE_MAP(CPropertyPage3, CPropertyPage)
    ON_BN_CLICKED(301, &CPropertyPage3::OnPickAL)
    ON_BN_CLICKED(302, &CPropertyPage3::OnPickB)
    ON_BN_CLICKED(303, &CPropertyPage3::OnPickBR)
    ON_BN_CLICKED(304, &CPropertyPage3::OnPickT)
    ON_BN_CLICKED(305, &CPropertyPage3::OnPickAR)
    ON_CBN_SELCHANGE(239, &CPropertyPage3::OnLayerSelected)
    ON_CBN_KILLFOCUS(239, &CPropertyPage3::CheckLayerName)
    ON_CBN_EDITCHANGE(239, &CPropertyPage3::OnLayerEdited)
    ON_CBN_SELCHANGE(240, &CPropertyPage3::OnDrawAsChanged)
    ON_CBN_SELCHANGE(254, &CPropertyPage3::OnRightEdgeModeChanged)
    ON_CBN_SELCHANGE(256, &CPropertyPage3::OnReferenceModeChanged)
    ON_EN_KILLFOCUS(272, &CPropertyPage3::OnBrlKillFocus)
    ON_EN_KILLFOCUS(253, &CPropertyPage3::OnBrrKillFocus)
    ON_EN_KILLFOCUS(257, &CPropertyPage3::OnBrKillFocus)
    ON_EN_KILLFOCUS(258, &CPropertyPage3::OnRraKillFocus)
    ON_EN_KILLFOCUS(275, &CPropertyPage3::OnAbKillFocus)
    ON_EN_KILLFOCUS(260, &CPropertyPage3::OnLKillFocus)
    ON_CBN_SELCHANGE(281, &CPropertyPage3::OnHatch1Selected)
    ON_BN_CLICKED(320, &CPropertyPage3::OnHatch1Clicked)
END_MESSAGE_MAP()

void CPropertyPage3::DoDataExchange(CDataExchange* pDX)
{
    // The two mode lists 254 and 256 are left out here; their change handlers write
    // withRightEdgeRO and typeOfReference.
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, 304, m_pickT);
    DDX_Control(pDX, 301, m_pickAL);
    DDX_Control(pDX, 302, m_pickB);
    DDX_Control(pDX, 303, m_pickBR);
    DDX_Control(pDX, 305, m_pickAR);
    DDX_Text(pDX, 272, roadWidthEntryLeftOut);
    DDX_Text(pDX, 253, roadWidthEntryRightOut);
    DDX_Text(pDX, 258, radiusRA);
    DDX_Text(pDX, 275, offset);
    DDX_Text(pDX, 260, lengthOfTransition);
    DDX_Check(pDX, 273, drawConstructElem);
    DDX_Check(pDX, 274, drawCharPoints);
    DDX_Check(pDX, 320, drawHatch1);
    DDX_Text(pDX, 257, roadWidthExit);
    DDX_Check(pDX, 277, drawRightEdgeRO);
    DDX_CBString(pDX, 239, layer);
    DDX_CBString(pDX, 142, site);
    DDX_Text(pDX, 143, nameMainElement);
    DDX_CBString(pDX, 144, style);
    DDX_CBString(pDX, 145, labelStyle);
}

BOOL CPropertyPage3::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // Four pictures lead this array, against three on pages 1 and 2, so the count passed must be 4
    // for all of them to keep their colours.
    LoadBitmaps(kPage3Bitmaps, 4);
    for (CImageButtonWithStyle* button : {&m_pickAL, &m_pickB, &m_pickBR, &m_pickT, &m_pickAR})
        button->SetBitmap(*Bitmap(128));
    SetIcon(285, 121);
    SetIcon(316, 122);
    SetIcon(135, 123);
    SetIcon(136, 125);
    SetIcon(141, 124);

    static const int kTexts[][2] = {
        {264, 45005}, {255, 45054}, {282, 45057}, {279, 45060}, {278, 45061}, {265, 45063}, {266, 45064},
        {268, 45009}, {269, 45010}, {276, 45088}, {270, 45090}, {229, 45066}, {271, 45067}, {230, 45068},
        {247, 45069}, {235, 45076}, {251, 45077}, {231, 45070}, {248, 45071}, {232, 45072}, {249, 45073},
        {233, 45074}, {250, 45075}, {277, 45078}, {273, 45022}, {274, 45023}, {320, 45092}, {280, 45093},
        {236, 45079}, {234, 45024}, {267, 45083}, {130, 45084}, {131, 45085}, {133, 45086}, {134, 45087},
    };
    for (const auto& text : kTexts)
        SetDlgItemText(text[0], GetIslandMsg(text[1]));

    m_toolTip.Create(this, TTS_ALWAYSTIP | TTS_NOPREFIX);
    m_toolTip.Activate(TRUE);

    // The position of an entry is the mode value: the handlers store GetCurSel directly in the
    // field. Entries must therefore be added in the order 0, 1, and the same holds for the
    // reference list below.
    auto* rightEdge = static_cast<CComboBox*>(GetDlgItem(254));
    rightEdge->ResetContent();
    rightEdge->AddString(GetIslandMsg(45055));
    rightEdge->AddString(GetIslandMsg(45056));
    rightEdge->SetCurSel(withRightEdgeRO == 1 ? 1 : 0);
    auto* reference = static_cast<CComboBox*>(GetDlgItem(256));
    reference->ResetContent();
    reference->AddString(GetIslandMsg(45058));
    reference->AddString(GetIslandMsg(45059));
    reference->SetCurSel(0);
    reference->SetCurSel(typeOfReference == 1 ? 1 : 0);
    for (int id : {254, 256, 239, 281})
        AddTip(id);

    // Both lists need a selection before this call, because the handlers skip their work
    // otherwise. The order also matters for the OK button: the second handler sets it last, from
    // CurvesComplete.
    OnRightEdgeModeChanged();
    OnReferenceModeChanged();
    FitComboDropWidth(reference);

    FillLayerCombo();
    CStringArray patterns;
    FillPatternCombo(281, IslandPatternNames(patterns), hatch1Type, L"SOLID");
    OnHatch1Selected();
    OnHatch1Clicked();

    SetupDrawAs();
    OnDrawAsChanged();
    SelectCivilSettings();

    // Paired by index in the order AL, B, AR, T, BR, which differs from the order of the pick
    // buttons.
    const AcDbHandle* handles[] = {&handleAL, &handleB, &handleAR, &handleT, &handleBR};
    const int letters[] = {266, 269, 270, 278, 279};
    for (int i = 0; i < 5; ++i)
        if (handles[i]->isNull())
            GetDlgItem(letters[i])->EnableWindow(FALSE);
    return TRUE;
}

void CPropertyPage3::CheckInto(int editId, const wchar_t* name, CString& field, bool zeroTaken)
{
    // The minimum is 0 and zeroTaken decides whether 0 itself passes: "0" is accepted for Ab and L
    // but refused for Br. An empty result leaves the field unchanged, as the edit has already been
    // set back.
    const CString shown = CheckNumber(editId, name, field, 0.0, zeroTaken);
    if (!shown.IsEmpty())
        field = shown;
}

bool CPropertyPage3::BothModesSelected()
{
    // Guards the mode fields: without a selection GetCurSel gives CB_ERR, which is no valid mode
    // but would otherwise be stored as one.
    return static_cast<CComboBox*>(GetDlgItem(254))->GetCurSel() != CB_ERR &&
           static_cast<CComboBox*>(GetDlgItem(256))->GetCurSel() != CB_ERR;
}

void CPropertyPage3::ShowModes()
{
    SetPicture(263, PictureFor(withRightEdgeRO, typeOfReference));
    // Sets a list's tooltip to its chosen entry, so it has to run again after each mode change.
    auto tip = [this](int comboId) {
        CString text;
        GetDlgItemText(comboId, text);
        SetTip(comboId, text);
    };
    tip(254);
    tip(256);
}

void CPropertyPage3::OnRightEdgeModeChanged()
{
    if (BothModesSelected()) {
        withRightEdgeRO = static_cast<CComboBox*>(GetDlgItem(254))->GetCurSel();
        ShowModes();
        // Mode 1 shows the BR letter and pick button. Otherwise the edits for L (260) and Brr
        // (253) appear with their texts, so one of the two groups is visible at a time.
        const bool picked = withRightEdgeRO == 1;
        ShowControls({279, 303}, picked);
        ShowControls({233, 250, 260, 230, 247, 253}, !picked);
    }
    // This list's own rule: AL as a curve, as the reference island gives it.
    EnableOk(curveAL && !handleB.isNull() && (withRightEdgeRO != 1 || !handleBR.isNull()));
}

void CPropertyPage3::OnReferenceModeChanged()
{
    if (BothModesSelected()) {
        typeOfReference = static_cast<CComboBox*>(GetDlgItem(256))->GetCurSel();
        ShowModes();
        // Reference 1 shows the pick rows for AL and B, reference 0 the row for T. The AR button
        // belongs to neither group and is not switched.
        const bool byCurves = typeOfReference == 1;
        ShowControls({265, 266, 301, 268, 269, 302}, byCurves);
        ShowControls({278, 304}, !byCurves);
    }
    EnableOk(CurvesComplete());
}

void CPropertyPage3::PickCurve(int code)
{
    // Code 304 goes its own way because one island pick sets T, AL, B and the reference point
    // together.
    switch (code) {
    case 301: PickInto(45065, curveAL, handleAL, &referencePoint); break;
    case 302: PickInto(45011, curveB, handleB, nullptr); break;
    case 303: PickInto(45031, curveBR, handleBR, nullptr); break;
    case 305: PickInto(45089, curveAR, handleAR, nullptr); break;
    case 304: PickReferenceIsland(); break;
    default: break;
    }
}

void CPropertyPage3::PickReferenceIsland()
{
    // Everything derived from a reference island is dropped before the pick. Each early return
    // below then leaves handleT null, and with reference 0 the page counts as incomplete. The z of
    // -1 marks the reference point as not set.
    handleT = AcDbHandle();
    curveAL.reset();
    handleAL = AcDbHandle();
    referencePoint = AcGePoint3d(0.0, 0.0, -1.0);
    curveB.reset();
    handleB = AcDbHandle();

    ads_name name;
    ads_point picked;
    if (acedEntSel(GetIslandMsg(45062), name, picked) != RTNORM)
        return;
    AcDbObjectId id;
    if (acdbGetObjectId(id, name) != Acad::eOk)
        return;
    // Said, naming the entity: the pick would otherwise look as if it missed.
    const auto refuse = [&](int message) {
        acutPrintf(L"\n%s\n", PickRefusalText(GetIslandMsg(message), PickedEntityName(id)).GetString());
    };
    // Kept local until the outline has been derived, so that a refused island does not leave its B
    // handle on the page.
    AcDbHandle edgeB;
    {
        // Only a drop island (type 1 or 2) places a type-3 island.
        KeluaXdata xdata(id, AcDb::kForRead);
        // Starts at a value outside the accepted ones. The stored type counts from zero like the
        // page index, so 0 stands for type 1 and 1 for type 2.
        int type = -1;
        if (!xdata.IsValid() || !xdata.GetValue(island_key::kType, &type, 0) || (type != 0 && type != 1)) {
            refuse(45149);
            return;
        }
        // The extended data is open only within this block, so it is released before the same
        // entity is opened again below.
        xdata.GetValue(island_key::kHandleB, &edgeB, 0);
    }
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
        return;
    AcGePoint3d first;
    curveAL = LaneEdgeOfReferenceIsland(entity, &first);
    // The outline is read while the entity is open, and closing it before the test covers both
    // success and refusal.
    entity->close();
    if (!curveAL) {
        refuse(45150);
        return;
    }
    // handleAL stays null in this mode: the curve comes from the island's outline, and handleT
    // stands for it in CurvesComplete.
    referencePoint = first;
    handleT = id.handle();
    handleB = edgeB;

    AcDbObjectId edgeId;
    AcDbEntity* edge = nullptr;
    // The tests rely on their order: a null handle is not looked up, and only an id that was found
    // is opened. The false argument asks for an existing object and creates no new id for an
    // unknown handle.
    if (edgeB.isNull() || id.database()->getAcDbObjectId(edgeId, false, edgeB) != Acad::eOk ||
        acdbOpenAcDbEntity(edge, edgeId, AcDb::kForRead) != Acad::eOk)
        return;
    AcDbPolyline* polyline = nullptr;
    const bool converted = EntityToPolyline(edge, polyline);
    // Closed right after the conversion, before the result is examined, so that no return leaves
    // the edge open.
    edge->close();
    if (!converted || polyline == nullptr)
        return;
    ExtendPolylineEnds(polyline, 2, kExtension);
    // The page takes ownership here, once the polyline has been extended.
    curveB.reset(polyline);
}
