#pragma once
// The drawing page of a procedure dialog: site, alignment, sample-line
// group, corridor (21.003) and the station range chosen in the drawing, the
// material tree, the control values and the three output names.

#include <string>

#include "drawing_selection.h"
#include "image_button_with_style.h"
#include "super_grid_ctrl.h"
#include "win/ui.h"

class DrawingPage : public CDialog {
public:
    DrawingPage(int procedure, UINT templateId);
    ~DrawingPage() override;

    // 1 made, 0 empty, -1 to -5 the refusals of the material string.
    int MakeMaterialString();
    // The procedure dialog's OK on this tab: checks in order, the page's OK,
    // the choices stored. False when a check refused (its message shown).
    bool CheckAndStore(CString& materials);

    // Results, read by the command after the dialog has ended.
    DrawingSelection m_selection;
    double m_kwx = 0, m_kwy = 0, m_kwz = 0, m_kwf = 0, m_koay = 0, m_koaz = 0, m_koel = 0;
    int m_kwrw = 0;
    CString m_volName, m_combinedName, m_baseName;
    CString m_materials;
    CString m_siteName, m_alignmentName, m_groupName, m_corridorName;
    CString m_firstName, m_lastName;

    CSuperGridCtrl m_tree;

    BOOL OnInitDialog() override;
    // The page's own OK, run by the procedure dialog.
    void PageOk();
    // Enter and Escape on the page act on the procedure dialog.
    void OnOK() override { GetParent()->SendMessage(WM_COMMAND, IDOK); }
    void OnCancel() override { GetParent()->SendMessage(WM_COMMAND, IDCANCEL); }

protected:
    void DoDataExchange(CDataExchange* dx) override;

    void FillSiteList();
    void FillAlignmentList();
    void FillSampleLineGroupList();
    void FillSampleLineLists();
    void ShowStationRange();
    void FillCorridorList();
    void FillCorridorShapeList();
    void FillSurfaceList();

    void OnSiteChanged();
    void OnAlignmentChanged();
    void OnGroupChanged();
    void OnCorridorChanged();
    void OnStartChanged();
    void OnEndChanged();
    void OnAddMaterial();
    void OnAddShape();
    void OnAddSurface();
    void OnRemove();
    void OnSettings();
    void OnPickVol();
    void OnPickCombined();
    void OnPickBase();

    void AddChosenEntry(int kind);
    IAeccSampleLine* SampleLineNamed(const CString& name) const;
    CComboBox* Combo(int id) { return static_cast<CComboBox*>(GetDlgItem(id)); }

    int m_procedure;
    CEdit m_name;
    CStatic m_frame;
    CComboBox m_shapes, m_surfaces;
    CImageButtonWithStyle m_add, m_addShape, m_addSurface, m_remove;
    CButton m_settings;
    CBitmap m_plus, m_cross, m_disk, m_site, m_alignment, m_group, m_corridorPicture;
    IAeccCorridors* m_corridors = nullptr;

    DECLARE_MESSAGE_MAP()
};

class REB003DWGDlg : public DrawingPage {
public:
    enum { IDD = 111 };
    REB003DWGDlg() : DrawingPage(3, IDD) {}
};

class REB013DWGDlg : public DrawingPage {
public:
    enum { IDD = 125 };
    REB013DWGDlg() : DrawingPage(13, IDD) {}
};

class REB033DWGDlg : public DrawingPage {
public:
    enum { IDD = 137 };
    REB033DWGDlg() : DrawingPage(33, IDD) {}
};
