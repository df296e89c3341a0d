#pragma once
// The four island pages: windows on the templates 102 to 105 that hold the
// picked curves (owned), their handles and every entry as the page holds it.
// The loader, the extended-data writers and the builds use only the values;
// a page object without its window holds them all the same.

#include <initializer_list>
#include <memory>

#include "acad/dbhandle.h"
#include "acad/dbpolyline.h"
#include "acad/gepnt3d.h"
#include "image_button_with_style.h"
#include "win/mfc.h"
#include "win/ui.h"

// A picked curve as the page owns it.
using IslandCurve = std::unique_ptr<AcDbPolyline>;

class CPropertySheetIslands;

// Index 0 to 2 of the island picture for a crossing angle in radians: below
// 72°, 72° to 108° or not yet known (0), above 108°.
int IslandPictureIndex(double crossingAngle);
// The hatch-pattern names for the pattern lists; "ANSI31" alone when the
// pattern file cannot be read.
CStringArray& IslandPatternNames(CStringArray& names);

// Drawing settings every page holds.
struct IslandPageSettings {
    CString handles;  // HANDLES, set by the construction
    int drawConstructElem = 1;
    int drawCharPoints = 1;
    int drawHatch1 = 1;
    CString layer;
    CString hatch1Type = L"SOLID";
    int drawAs = 0;
    CString site;
    CString nameMainElement;
    CString style;
    CString labelStyle;
};

// The control ids of what every page shows alike: the layer combo, the
// draw-as list and the civil settings group. Each row (site, name, style,
// label style) has a label, an icon and its field; the templates number them
// differently, so every id is named.
struct IslandPageControls {
    int layerCombo;
    int drawAsCombo;
    int civilGroup;
    int labels[4];  // site, name, style, label style
    int icons[4];
    int fields[4];  // site combo, name edit, style combo, label-style combo
    int siteCombo() const { return fields[0]; }
    int nameEdit() const { return fields[1]; }
    int styleCombo() const { return fields[2]; }
    int labelStyleCombo() const { return fields[3]; }
};

// What the four pages do alike: tooltips, number and layer checks, the
// draw-as switching, the pick buttons ending the host dialog, the OK button
// enabled by the picked curves.
class CIslandPage : public CPropertyPage {
public:
    CIslandPage(UINT templateId, int index, const IslandPageControls& controls);
    ~CIslandPage() override;

    BOOL DestroyWindow() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnSetActive() override;

    // The settings the page's draw-as, layer and civil controls stand for.
    virtual IslandPageSettings& Settings() = 0;
    // Whether every curve the page needs is picked (the OK button).
    virtual bool CurvesComplete() const = 0;
    int PageIndex() const { return m_index; }
    // The page's loaded bitmap of a resource number; null before it is shown.
    CBitmap* Bitmap(UINT id);

protected:
    CPropertySheetIslands* IslandSheet() const;
    // Saves the controls into the fields and ends the host dialog with code.
    void EndWithPick(int code);
    // Number edit on kill focus: a text that is one finite number above
    // minimum (or at least minimum) shows as "%g"; anything else is refused
    // naming the field and what was typed (45027, 45132 for a minimum above
    // 0), gets restore back and the focus. The shown text on success, else
    // empty.
    CString CheckNumber(int editId, const wchar_t* name, const CString& restore, double minimum,
                        bool minimumAllowed);
    void CheckLayerName();
    void FillLayerCombo();
    void OnLayerSelected();
    void OnLayerEdited();
    void SetTip(int controlId, const CString& text);
    void AddTip(int controlId);
    // Fills the pattern combo and selects pattern (or fallback when empty);
    // the pattern stays when the list lacks it.
    void FillPatternCombo(int comboId, const CStringArray& patterns, const CString& pattern, const wchar_t* fallback);
    void OnPatternSelected(int comboId, CString& pattern);
    void EnableByCheck(int checkId, int labelId, int comboId, int& field);
    void SetupDrawAs();
    void OnDrawAsChanged();
    void SelectCivilSettings();
    // Loads up to kMaxBitmaps bitmaps; all but the first pictures and the
    // pick-button image are recoloured.
    void LoadBitmaps(const UINT* ids, int count, int pictures);
    template <int N>
    void LoadBitmaps(const UINT (&ids)[N], int pictures)
    {
        static_assert(N <= kMaxBitmaps);
        LoadBitmaps(ids, N, pictures);
    }
    // Shows or hides each control of ids that the template has.
    void ShowControls(std::initializer_list<int> ids, bool show);
    // Enables or disables the host dialog's OK button.
    void EnableOk(bool enable);
    void SetPicture(int controlId, UINT bitmapId);
    void SetIcon(int controlId, UINT bitmapId);
    // Deletes the polyline of the slot and clears its handle; then the pick
    // with prompt: the accepted entity converted and extended into the slot.
    // pickPoint (when given) gets the point of the curve nearest the pick.
    void PickInto(int prompt, IslandCurve& curve, AcDbHandle& handle, AcGePoint3d* pickPoint);

    static constexpr int kMaxBitmaps = 12;
    CBitmap m_bitmaps[kMaxBitmaps];
    UINT m_bitmapIds[kMaxBitmaps] = {};
    CToolTipCtrl m_toolTip;

private:
    int m_index;
    IslandPageControls m_controls;
};

// Type 1: curves A (side-road axis), B (main-road edge), C and D (left edges
// of the turning lanes); radii Rc, Rd, Ra.
class CPropertyPage1 : public CIslandPage, public IslandPageSettings {
public:
    CPropertyPage1();

    CImageButtonWithStyle m_pickA, m_pickB, m_pickC, m_pickD;
    AcGePoint3d pickPointA{0.0, 0.0, -1.0};
    AcGePoint3d crossingPoint{0.0, 0.0, 0.0};
    IslandCurve curveA, curveB, curveC, curveD;
    AcDbHandle handleA, handleB, handleC, handleD;
    CString rc = L"12", rd = L"12", ra = L"50";
    double crossingAngle = 0.0;
    int directionA = 1;

    // Stores the page's island on the new main element.
    void WriteIslandXdata(AcDbObjectId main);
    // The pick behind button code (208, 209, 210, 225).
    virtual void PickCurve(int code);

    IslandPageSettings& Settings() override { return *this; }
    bool CurvesComplete() const override;

protected:
    CPropertyPage1(UINT templateId, int index, const IslandPageControls& controls);
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnPickA() { EndWithPick(208); }
    void OnPickB() { EndWithPick(209); }
    void OnPickC() { EndWithPick(210); }
    void OnPickD() { EndWithPick(225); }
    void OnRcKillFocus();
    void OnRdKillFocus();
    void OnRaKillFocus();
    void OnHatch1Selected() { OnPatternSelected(323, hatch1Type); }
    void OnHatch1Clicked() { EnableByCheck(321, 322, 323, drawHatch1); }

    DECLARE_MESSAGE_MAP()
};

// Type 2: the type-1 curves and radii, the road width Br, the top rounding
// Rr and the ground hatch. A page of its own (template 103) that holds the
// type-1 values too.
class CPropertyPage2 : public CPropertyPage1 {
public:
    CPropertyPage2();

    CString roadWidth = L"10";
    CString rr = L"0.75";
    int drawHatch2 = 1;
    CString hatch2Type = L"ANSI31";

    void WriteIslandXdata(AcDbObjectId main);
    // The pick behind button code (241 to 244).
    void PickCurve(int code) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnPick241() { EndWithPick(241); }
    void OnPick242() { EndWithPick(242); }
    void OnPick243() { EndWithPick(243); }
    void OnPick244() { EndWithPick(244); }
    void OnRoadWidthKillFocus();
    void OnRc2KillFocus();
    void OnRd2KillFocus();
    void OnRa2KillFocus();
    void OnRrKillFocus();
    void OnHatch1Selected2() { OnPatternSelected(264, hatch1Type); }
    void OnHatch2Selected() { OnPatternSelected(266, hatch2Type); }
    void OnHatch1Clicked2() { EnableByCheck(245, 263, 264, drawHatch1); }
    void OnHatch2Clicked() { EnableByCheck(247, 265, 266, drawHatch2); }

    DECLARE_MESSAGE_MAP()
};

// Type 3: curves AL, B, BR, AR, or the drop island T in place of AL and B
// (TYPE_OF_REFERENCE 0); the right edge BR picked or made from B
// (WITH_RIGHT_EDGE_RO). Two mode lists choose the picture and the rows shown.
class CPropertyPage3 : public CIslandPage, public IslandPageSettings {
public:
    CPropertyPage3();

    CImageButtonWithStyle m_pickT, m_pickAL, m_pickB, m_pickBR, m_pickAR;
    IslandCurve curveT, curveAL, curveB, curveBR, curveAR;
    AcDbHandle handleT, handleAL, handleB, handleBR, handleAR;
    AcGePoint3d referencePoint{0.0, 0.0, -1.0};  // z -1: none
    AcGePoint3d crossingPoint{0.0, 0.0, 0.0};    // P0
    int directionAL = 1;
    int withRightEdgeRO = 0;
    int typeOfReference = 0;
    CString roadWidthExit = L"5.5";
    CString roadWidthEntryLeftOut = L"6.5";
    CString roadWidthEntryRightOut = L"5.0";
    CString radiusRA = L"25.0";
    CString offset = L"0.5";
    CString lengthOfTransition = L"35.0";
    int drawRightEdgeRO = 1;

    void WriteIslandXdata(AcDbObjectId main);
    // The pick behind button code (301 to 305).
    void PickCurve(int code);
    // The island picture for the two mode values.
    static UINT PictureFor(int withRightEdge, int typeOfReference);

    IslandPageSettings& Settings() override { return *this; }
    bool CurvesComplete() const override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnPickAL() { EndWithPick(301); }
    void OnPickB() { EndWithPick(302); }
    void OnPickBR() { EndWithPick(303); }
    void OnPickT() { EndWithPick(304); }
    void OnPickAR() { EndWithPick(305); }
    void OnRightEdgeModeChanged();
    void OnReferenceModeChanged();
    void OnBrlKillFocus() { CheckInto(272, L"Brl", roadWidthEntryLeftOut); }
    void OnBrrKillFocus() { CheckInto(253, L"Brr", roadWidthEntryRightOut); }
    void OnBrKillFocus() { CheckInto(257, L"Br", roadWidthExit); }
    void OnRraKillFocus() { CheckInto(258, L"Rra", radiusRA); }
    void OnAbKillFocus() { CheckInto(275, L"Ab", offset, true); }
    void OnLKillFocus() { CheckInto(260, L"L", lengthOfTransition, true); }
    void OnHatch1Selected() { OnPatternSelected(281, hatch1Type); }
    void OnHatch1Clicked() { EnableByCheck(320, 280, 281, drawHatch1); }

    DECLARE_MESSAGE_MAP()

private:
    // zeroTaken: an offset, which the build takes at 0.
    void CheckInto(int editId, const wchar_t* name, CString& field, bool zeroTaken = false);
    bool BothModesSelected();
    void ShowModes();
    void PickReferenceIsland();
};

// Type 4: the two axes A and B and the triangle's sides and roundings.
class CPropertyPage4 : public CIslandPage, public IslandPageSettings {
public:
    CPropertyPage4();

    CImageButtonWithStyle m_pickA, m_pickB;
    IslandCurve curveA, curveB;
    AcDbHandle handleA, handleB;
    AcGePoint3d pickPointA{0.0, 0.0, -1.0};  // z -1: none
    AcGePoint3d pickPointB{0.0, 0.0, -1.0};
    AcGePoint3d crossingPoint{0.0, 0.0, 0.0};  // P0
    CString lengthM = L"6.00", offsetM1 = L"0.40", offsetM2 = L"0.60";
    CString lengthN = L"6.00", offsetN1 = L"0.40", offsetN2 = L"0.60";
    CString radiusRounding = L"0.50";
    CString radiusTriangularIslandSide;  // a number, or message 45115: straight
    int chainageFlowAX = 1;
    int chainageFlowBX = 1;
    int triangularIslandOrientation = 1;

    void WriteIslandXdata(AcDbObjectId main);
    // The pick behind button code (368, 369).
    void PickCurve(int code);

    IslandPageSettings& Settings() override { return *this; }
    bool CurvesComplete() const override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnPickA() { EndWithPick(368); }
    void OnPickB() { EndWithPick(369); }
    void OnMKillFocus() { CheckInto(389, L"M", lengthM); }
    void OnM1KillFocus() { CheckInto(392, L"m1", offsetM1, true); }
    void OnM2KillFocus() { CheckInto(374, L"m2", offsetM2, true); }
    void OnNKillFocus() { CheckInto(395, L"N", lengthN); }
    void OnN1KillFocus() { CheckInto(398, L"n1", offsetN1, true); }
    void OnN2KillFocus() { CheckInto(400, L"n2", offsetN2, true); }
    void OnRKillFocus() { CheckInto(402, L"r", radiusRounding); }
    void OnSideRadiusKillFocus();
    void OnHatch1Selected() { OnPatternSelected(329, hatch1Type); }
    void OnHatch1Clicked() { EnableByCheck(327, 328, 329, drawHatch1); }

    DECLARE_MESSAGE_MAP()

private:
    // zeroTaken: an offset, which the build takes at 0.
    void CheckInto(int editId, const wchar_t* name, CString& field, bool zeroTaken = false);
};

// The sheet of the four pages with the lists they offer, inside the island
// dialog (island_sheet.cpp).
class CPropertySheetIslands : public CPropertySheet {
public:
    explicit CPropertySheetIslands(int currentPage = 0);
    ~CPropertySheetIslands() override;

    CPropertyPage1 m_page1;
    CPropertyPage2 m_page2;
    CPropertyPage3 m_page3;
    CPropertyPage4 m_page4;

    int m_selectedPage = 0;
    CPtrArray m_sites;  // tsite records; the one with an empty name holds the alignments of no site
    CStringArray m_layers;
    CStringArray m_alignmentStyles;
    CStringArray m_labelStyleSets;
    CStringArray m_featureLineStyles;
    int m_lastActivePage = 0;
    CMap<int, int, int, int> m_disabledPages;

    int CurrentPage() const { return m_selectedPage; }
    void SetCurrentPage(int page) { m_selectedPage = page; }
    // The page of index 0 to 3.
    CIslandPage* IslandPage(int index);

    // The layers and, with civil objects available, the styles and sites;
    // once, at the first showing. A failing civil connection clears the
    // availability flag and shows message 42052.
    void LoadLists();
    bool ListsLoaded() const { return m_listsLoaded; }

    BOOL OnInitDialog() override;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void ReleaseSites();
    bool m_listsLoaded = false;
};
