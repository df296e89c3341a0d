/*
 * Holds the label choices of one dialog run in public members, which carry the starting values in
 * and the accepted values out. The handlers for the layer lists only refresh the tips; the members
 * get their final values in OnOK.
 */
#pragma once
// Which labels a prism run writes for one surface or horizon: points,
// triangles and side lengths, each with a layer and a text height.

#include "resize_dlg.h"

namespace civreb {

class VolumeLabelsDlg : public CResizeDlg {
    DECLARE_DYNAMIC(VolumeLabelsDlg)
public:
    enum { IDD = 216 };

    VolumeLabelsDlg(const CString& surfaceName, const CStringArray& layerNames, int labelPoints,
                    const CString& pointLayer, const CString& pointTextHeight, int labelTriangles,
                    const CString& triangleLayer, const CString& triangleTextHeight,
                    int labelSides, const CString& sideLayer, const CString& sideTextHeight,
                    CWnd* parent);

    CString surfaceName;
    CStringArray layerNames;
    // Any nonzero value checks the box at the start; afterwards the flags are exactly 0 or 1.
    int labelPoints = 0, labelTriangles = 0, labelSides = 0;
    CString pointLayer, triangleLayer, sideLayer;
    // Kept as text; OnOK writes them back as plain numbers.
    CString pointTextHeight, triangleTextHeight, sideTextHeight;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL DestroyWindow() override;
    void OnGroups() { UpdateGroups(); }
    // While a selection change is being reported, the combo's edit field still holds the old text,
    // so these three handlers pass none, unlike the typed ones below.
    void OnPointLayerPicked() { UpdateTip(212); }
    void OnTriangleLayerPicked() { UpdateTip(213); }
    void OnSideLayerPicked() { UpdateTip(226); }
    void OnPointLayerTyped() { UpdateTip(212, ItemText(212)); }
    void OnTriangleLayerTyped() { UpdateTip(213, ItemText(213)); }
    void OnSideLayerTyped() { UpdateTip(226, ItemText(226)); }
    void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    void UpdateGroups();
    // Writes to layer only when it comes in empty and the list has an entry.
    void ShowLayer(int comboId, CString& layer);
};

}  // namespace civreb
