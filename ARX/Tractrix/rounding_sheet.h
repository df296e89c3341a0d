#pragma once
// The settings sheet of the create and edit commands: one page per number
// of arcs; every page also offers draw-as, the alignment's site, name and
// styles, the layer and the hatch. A pick button ends the sheet with -5 or
// -6; the command picks and shows the same object again.

#include "acad/dbid.h"
#include "acad/gepnt3d.h"
#include "color_static.h"
#include "win/mfc.h"
#include "win/ui.h"

class DialogTraktriseBRIX;

// What the three pages share: the controls outside the number fields.
class RoundingPage : public CPropertyPage {
public:
    explicit RoundingPage(UINT templateId, int index);

    CToolTipCtrl m_toolTip;
    CStatic m_picture;
    CMyColorStatic m_colorSwatch;

protected:
    DialogTraktriseBRIX& Sheet() const;
    // A radius or ratio field: above 0, refused by its label (message
    // `label`, with `part` 1, 2, 3 for the parts of a ratio) at OK.
    static void NumberField(CDataExchange* pDX, int id, double& value, int label, int part = 0);
    // The page's number fields, in the order of the kept values.
    virtual int NumberFields(const int*& ids) const = 0;
    // The id of the page's hatch layer label.
    virtual int HatchLayerLabel() const = 0;
    // Labels of the number fields.
    virtual void SetNumberLabels() = 0;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

    void OnDrawAsChange();
    void OnHatchCheck();
    void OnSwatchClick();
    void OnFirstPick();
    void OnSecondPick();
    void OnSiteChange();
    void OnStyleChange();
    void OnLabelStyleChange();
    void OnLayerChange();

    void ApplyDrawAsRule();
    void ApplyHatchRule();
    void ShowSwatch();
    void EndWithPick(int code);
    void TipFollowsText(int id);

    int m_index;

    DECLARE_MESSAGE_MAP()
};

class DialogTraktriseBRIX1 : public RoundingPage {
public:
    enum { IDD = 203 };
    DialogTraktriseBRIX1();
    double m_radius = 12.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int NumberFields(const int*& ids) const override;
    int HatchLayerLabel() const override { return 255; }
    void SetNumberLabels() override;
};

class DialogTraktriseBRIX2 : public RoundingPage {
public:
    enum { IDD = 204 };
    DialogTraktriseBRIX2();
    double m_radius1 = 10.0;
    double m_radius2 = 12.0;
    double m_angleRatio1 = 1.0;
    double m_angleRatio2 = 2.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int NumberFields(const int*& ids) const override;
    int HatchLayerLabel() const override { return 257; }
    void SetNumberLabels() override;
};

class DialogTraktriseBRIX3 : public RoundingPage {
public:
    enum { IDD = 205 };
    DialogTraktriseBRIX3();
    double m_radiusRatio1 = 2.0;
    double m_radiusRatio2 = 1.0;
    double m_radiusRatio3 = 3.0;
    double m_radius = 12.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int NumberFields(const int*& ids) const override;
    int HatchLayerLabel() const override { return 259; }
    void SetNumberLabels() override;
};

class DialogTraktriseBRIX : public CPropertySheet {
public:
    DialogTraktriseBRIX(const wchar_t* caption, CWnd* parent, UINT firstPage);

    DialogTraktriseBRIX1 m_page1;
    DialogTraktriseBRIX2 m_page2;
    DialogTraktriseBRIX3 m_page3;
    int m_activePage = 0;
    int m_editMode = 0;
    CBitmap m_bitmaps[8];
    AcDbObjectId m_inputId;
    AcDbObjectId m_outputId;
    AcGePoint3d m_inputPick;
    AcGePoint3d m_outputPick;
    CPtrArray* m_sites = nullptr;
    CStringArray m_alignmentStyles;
    CStringArray m_labelStyles;
    CStringArray m_layers;
    CString m_alignmentStyle;
    CString m_labelStyle;
    CString m_layer;
    CString m_site;
    CString m_alignmentName;
    CString m_hatchLayer;
    CString m_oldAlignmentName;
    // Texts of the number fields kept over a pick; an emptied field is kept
    // as empty, so that OK refuses it rather than the old value standing.
    CString m_keptValue[4];
    bool m_kept[4] = {};
    int m_hatchCheck = 0;
    int m_hatchColor = 0;
    int m_drawAs = 0;
    CString m_inputText;
    CString m_outputText;

    // Shows the sheet on page m_activePage. A sheet that cannot be shown
    // counts as Cancel, so the command's loop ends.
    INT_PTR DoModal() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The OK checks of the alignment kind; false keeps the sheet open.
    bool CheckAlignment();
};

// Pick codes the sheet ends with.
constexpr int kPickFirstEdge = -5;
constexpr int kPickSecondEdge = -6;
