#pragma once

#include "leading_number.h"
// The lane dialog: lanes, boundary layers, lane alignments, hatch, design
// vehicles, transition length and the widening table of one alignment, with
// a live preview of the widenings. The lane run constructs it, shows it (again
// after a station pick) and reads the fields back after OK.

#include <initializer_list>

#include "alignment_elements.h"
#include "civ_records.h"
#include "color_static.h"
#include "widening_record.h"
#include "win/ui.h"
#include "ztable.h"

using SiteArray = CTypedPtrArray<CPtrArray, tsite*>;

class laneDlg : public CDialog, public ZTableOwner {
public:
    enum { IDD = 214 };
    // Values of `result`.
    enum Result { kNotAccepted = 0, kAccepted = 1, kPickStation = 2 };

    // Lane sets point at the first of four parallel arrays (number, name,
    // width, flag), lane 0 next to the alignment; they and the string arrays
    // are copied. widenings is changed in place; elements and sites are read.
    laneDlg(const CString& siteName, const CString& alignmentName, const CString& laneAlignmentBase,
            const SiteArray* sites, const TaxelArray* elements, TrazArray* widenings,
            const CStringArray* leftLanes, const CStringArray* rightLanes,
            const CStringArray* layerNames, const CString& leftLaneLayer,
            const CString& rightLaneLayer, const CStringArray* alignmentStyles,
            const CStringArray* labelStyles, const CString& alignmentStyle,
            const CString& labelStyle, bool computedWidenings, bool drawWidenings, int vehicleCode,
            double transitionLength, double designSpeed, double startStation,
            double stationDirection, bool lanesAsAlignments, bool hatchLanes, int hatchColor,
            const CString& hatchLayer, CWnd* parent = nullptr);
    ~laneDlg() override;
    laneDlg(const laneDlg&) = delete;
    laneDlg& operator=(const laneDlg&) = delete;

    CBitmap bitmaps[16];
    CToolTipCtrl toolTip;
    bool tableEdited = false;
    bool drawWidenings;
    bool computedWidenings;
    bool initializing = true;
    bool lanesChanged = false;
    bool lanesEnabled = true;
    bool lanesAsAlignments;
    bool laneAlignmentsExist;
    bool hatchLanes;
    int vehicleSet;
    int roadClass;
    int result = kNotAccepted;
    int hatchColor;
    CString computedTransitionText;
    CString alignmentName;
    CString siteName;
    CString leftLaneLayer;
    CString rightLaneLayer;
    CString alignmentStyle;
    CString labelStyle;
    CString laneAlignmentName;
    CString hatchLayer;
    double startStation;
    double stationDirection;
    double transitionLength;
    double currentStation;
    double designSpeed;
    CStringArray leftLanes[4];
    CStringArray rightLanes[4];
    CStringArray layerNames;
    CStringArray alignmentStyles;
    CStringArray labelStyles;
    TrazArray* widenings;
    const TaxelArray* elements;
    const SiteArray* sites;
    ZTable wideningTable;
    CStatic siteIcon;
    CStatic alignmentIcon;
    CStatic alignmentStyleIcon;
    CStatic labelStyleIcon;
    CMyColorStatic hatchColorSwatch;
    CStatic hatchLayerIcon;
    CStatic laneLayerIcon;

    BOOL OnInitDialog() override;
    BOOL DestroyWindow() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // The widening table: one row per record (station, element, a value per lane).
    void FillWideningTable(const TrazArray* records);
    void ReadWideningTable(TrazArray* records);
    // vehicleSet from the vehicle check boxes, transitionLength from 236 and 232.
    void ReadVehicleSelection();
    // The preview: widenings computed anew and shown (after asking when the
    // table was edited by hand).
    void RecomputeWidenings();

    // What the widening table reads of the dialog.
    bool CellsLocked() const override { return computedWidenings; }
    int LeftLaneCount() const override { return static_cast<int>(leftLanes[0].GetSize()); }
    double StationDirection() const override { return stationDirection; }
    void MarkTableEdited() override { tableEdited = true; }
    bool CellTaken(int column, const CString& text) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    void OnViewStandard();
    void OnPickStation();
    void OnDeleteRow();
    void OnHelp();
    void OnTransitionDone();
    void OnLeftWidthDone();
    void OnRightWidthDone();
    void OnComputeTransition();
    void OnDrawWidenings();
    void OnKeepValues();
    void OnVehicle(UINT id);
    void OnDisableLanes();
    void OnSpeedDone();
    void OnLanesAsAlignments();
    void OnHatchLanes();
    void OnHatchColor();
    void OnComboSelected(UINT id);
    void OnComboEdited(UINT id);
    void OnContextMenu(CWnd* wnd, CPoint point);
    void OnSelectAllRows();
    void OnCopyRows();
    void OnSelectNoRows();

private:
    int RightLaneCount() const { return static_cast<int>(rightLanes[0].GetSize()); }
    bool Checked(int id) const;
    void Enable(std::initializer_list<int> ids, bool enable);
    void Show(std::initializer_list<int> ids, bool show);
    void SetText(int id, int message);
    CString ItemText(int id) const;
    void SetToolText(int id, const CString& text);
    CString ComboSelection(int id) const;
    double RoadWidth() const;
    void ApplyStandardTexts();
    void ApplyVehicleChoice();
    void ApplyHatchRule();
    void ApplyAlignmentRule();
    void ApplyKeepValuesRule();
    void ApplyDrawWideningsRule();
    void EnableTransitionControls();
    void LaneWidthDone(int editId, CStringArray* lanes);
    // The field's number within limits; else the refusal names the field,
    // the field shows the last value taken again and has the focus, and NaN
    // is returned.
    double TakenNumber(int id, const CString& name, const FieldLimits& limits, int reason, const CString& kept);
    CString TransitionText() const;
    void ReadLayers();
    bool LaneAlignmentNameClash() const;
    void ShowHatchColor();
    CString CopyText() const;

    DECLARE_MESSAGE_MAP()
};
