#pragma once
// The bus-stop dialog (template 119): the vehicle type from the vehicle
// file, side, anchor, station or point and the output object of one bus
// bay. Pick buttons end it with an exit code; the command picks and shows it
// again.

#include "acad/dbid.h"
#include "image_button_with_style.h"
#include "output_dialog.h"
#include "widening_records.h"
#include "win/ui.h"

class busstopDlg : public OutputDialog {
public:
    enum { IDD = 119 };

    busstopDlg(const tbusstop& bus, const toutputsettings& settings, bool editing, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    tbusstop bus;
    int drawAs;
    int initialDrawAs;
    bool editing;
    int vehicleRow = -1;
    // The station as typed when the dialog last ended with OK.
    CString stationText;
    int exitCode = 0;  // 1 OK; 2 base, 3 station, 4 insertion point
    AcDbObjectId baseId;
    bool initialising = true;
    const CPtrArray* sites = nullptr;
    CStringArray layers, alignmentStyles, alignmentLabelSets, featureLineStyles;
    CString siteName, alignmentName, initialName, featureLineName;
    CString alignmentStyle, alignmentLabelSet, featureLineStyle, alignmentLayer, featureLineLayer, polylineLayer;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

    void OnRecalculate();
    void OnListClick(NMHDR* header, LRESULT* result);
    void OnAnchor();
    void OnDrawAs();
    void OnSiteTip();
    void OnStyleTip();
    void OnLabelStyleTip();
    void OnLayerTip();
    void OnSiteTyped();
    void OnLayerTyped();
    void OnAdd();
    void OnEdit();
    void OnRemove();
    void OnContextMenu(CWnd* wnd, CPoint point);
    void OnPickBase();
    void OnPickStation();
    void OnPickPoint();
    void OnHelp();

    DECLARE_MESSAGE_MAP()

private:
    void Recalculate();
    // The number a station or coordinate field holds; NaN for anything else.
    double PlacementNumber(int id) const;
    // Refuses, naming it, the first placement field of the chosen anchor
    // that holds no number; true when one was refused.
    bool RefuseBadPlacement();
    void ArrangeDrawAs();
    void AddOrEditVehicleType(int mode);
    void DeleteVehicleType();
    int SelectedRow() const;

    CListCtrl m_vehicles;
    // Pick buttons of the station, the point and the base; add, remove, edit.
    CImageButtonWithStyle m_pickStation, m_pickPoint, m_pickBase, m_add, m_remove, m_edit;
    CFont m_headerFont;
    // Why the vehicle list is empty, naming the file; empty when it is not.
    CString m_vehicleProblem;
    CBitmap m_bitmaps[12];
};
