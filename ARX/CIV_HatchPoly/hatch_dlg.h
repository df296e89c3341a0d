#pragma once
// The settings dialog of a slope hatching (template 200). It works on its own
// copy of the hatch settings; picks of edges and points run while it is
// closed (it ends with the pick button's id) and the command shows it again.

#include "color_static.h"
#include "hatch_poly.h"
#include "image_button_with_style.h"
#include "win/ui.h"

class CMyDialog1 : public CDialog {
public:
    enum { IDD = 200 };

    CMyDialog1(CWnd* parent, int mode);

    // The hatch object's settings into the dialog; a new hatching (mode 0)
    // starts without edges and points.
    void TakeFrom(CHatchPoly& hatch);
    // The dialog's settings into the hatch object, after OK.
    void GiveTo(CHatchPoly& hatch) const;
    // Run while the dialog is closed; they change only the dialog's values.
    void PickEdges(int button);
    void PickPoints();

    BOOL DestroyWindow() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;

    CImageButtonWithStyle m_pickUpperButton;
    CImageButtonWithStyle m_pickLowerButton;
    CImageButtonWithStyle m_pickPointsButton;
    CBitmap m_buttonBitmaps[2];
    CMyColorStatic m_colorSwatch;
    CToolTipCtrl m_toolTip;
    int m_mode;
    int m_solidColor = 82;
    int m_cut = 0;
    int m_considerAngleBisectors = 1;
    int m_patternLines = 1;
    int m_patternSolid = 1;
    int m_perpendicularLines = 1;
    int m_variableHatchDensity = 0;
    CString m_layer;
    CString m_boundaryType = L"EDGES";
    CString m_hatchDensity = L"2";
    CString m_scaleLongLines = L"100";
    CString m_scaleShortLines = L"50";
    CString m_upperCount = L" 0";
    CString m_lowerCount = L" 0";
    CString m_pointCount = L" 0";
    CString m_holderHandlesEdgesUp;
    CString m_holderHandlesEdgesDown;
    CString m_holderHandle4BoundingPoints;
    CComboBox m_layerCombo;
    AcGePoint3dArray m_boundingPoints;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    void OnCut();
    void OnFill();
    void OnEdges();
    void OnFourPoints();
    void OnBisectors();
    void OnPerpendicular();
    void OnPatternSolid();
    // Names the field (label message) and what was typed with the reason,
    // shows the kept text again and puts the focus back on the field.
    void Refuse(int id, int label, const CString& typed, int reason, const CString& kept);
    void OnDensityDone();
    void OnLongDone();
    void OnShortDone();
    void OnColor();
    void OnLayerSelected();
    void OnPick(UINT id);
    void OnInfo(UINT id);
    void OnHelp();

    DECLARE_MESSAGE_MAP()

private:
    void FillLayerList();
    void ApplyHatchType(int cut);
    void UpdateOk();
    void ShowColor();
    void SetLayerTip();
    void Show(std::initializer_list<int> ids, bool show);
    void Enable(std::initializer_list<int> ids, bool enable);
};

// The colour of a colour index of the host's standard table.
COLORREF ColorOfIndex(int index);
