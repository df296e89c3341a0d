#pragma once
// The prism volumes between two horizons of the drawing: each a surface
// raised by dZ, or a plane at Z; the report file, names or numbers, the
// label settings of each surface and the zero line. A pick button closes the
// dialog so the command can let the user pick that surface.

#include "resize_dlg.h"
#include "site_tree.h"

namespace civreb {

class VolumeDlg1 : public CResizeDlg {
    DECLARE_DYNAMIC(VolumeDlg1)
public:
    enum { IDD = 214 };
    enum Action { kNone = 0, kCompute = 1, kPickUpper = 2, kPickLower = 3 };

    VolumeDlg1(const SurfaceArray* surfaces, const CString& upperName, const CString& lowerName,
               const CStringArray& layerNames, CWnd* parent);

    int action = kNone;
    int upperIsSurface = 0;
    int lowerIsSurface = 0;
    int pointIdMode = 0;  // 0 names, 1 numbers
    int drawZeroLine = 0;
    int labelOn[2][3] = {};
    double upperValue = 0.0;
    double lowerValue = 0.0;
    CString upperSurface;
    CString lowerSurface;
    CString outputFile;
    CString zeroLineLayer;
    CString labelLayer[2][3];
    CString labelTextHeight[2][3];
    CStringArray layerNames;
    const SurfaceArray* surfaces;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL DestroyWindow() override;
    void OnUpperToggle();
    void OnLowerToggle();
    void OnZeroLineToggle();
    void OnReportFile();
    void OnPickUpper() { Pick(kPickUpper); }
    void OnPickLower() { Pick(kPickLower); }
    void OnUpperLabels() { EditLabels(0); }
    void OnLowerLabels() { EditLabels(1); }
    void OnHelp() { ShowHelp(L"::/project-resources/C3D_008_001.html"); }
    void OnUpperPicked() { UpdateTip(209); }
    void OnLowerPicked() { UpdateTip(211); }
    void OnLayerPicked() { UpdateTip(246, SelectedText(246)); }
    DECLARE_MESSAGE_MAP()

private:
    // The base heights of 213 and 215 as numbers; a text that is none is
    // refused by name and the field shows the height taken before.
    bool TakeValues();
    void Gather();
    void Pick(int which);
    void EditLabels(int row);
};

}  // namespace civreb
