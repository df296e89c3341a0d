/*
 * Carries the input of the point and surface import between the caller and the dialog. The public
 * members serve both directions: what they hold beforehand is shown when the dialog opens, and
 * after an OK they hold the user's choice. m_importFlags then tells what to build.
 */
#pragma once
// The point and surface import dialog: three REB files or one combined
// file, the horizon codes they hold, what to build, styles and layers.

#include "exchange_dialog.h"
#include "reb/records.h"
#include "site_tree.h"
#include "surface_file_reads.h"

namespace civreb {

// Import flags, added.
constexpr UINT kImportPointGroup = 1;
// The values are separate bits, so adding them works as long as each goes in once.
constexpr UINT kImportSurfaces = 2;
constexpr UINT kImportBreaklines = 4;

class reb045Dlg : public ExchangeDialog {
public:
    enum { IDD = 211 };

    reb045Dlg(const reb::PointGroupArray* pointGroups, const CString& pointGroupName,
              const SurfaceArray* surfaces, const CStringArray& pointStyles,
              const CString& pointStyle, const CStringArray& pointLabelStyles,
              const CString& pointLabelStyle, const CStringArray& surfaceStyles,
              const CString& surfaceStyle, const CStringArray& layerNames,
              const CString& pointLayer, const CString& surfaceLayer,
              const CString& breaklineLayer, CWnd* parent);

    CString m_pointGroupName;
    CString m_pointStyle;
    CString m_pointLabelStyle;
    CString m_surfaceStyle;
    CString m_fileDA45;
    CString m_fileDA58;
    CString m_fileDA49;
    // If this is filled on OK, the three paths above are set to it as well.
    CString m_fileREB;
    CString m_pointLayer;
    CString m_surfaceLayer;
    CString m_breaklineLayer;
    CStringArray m_pointStyles;
    CStringArray m_pointLabelStyles;
    CStringArray m_surfaceStyles;
    // Filled by OnOK; before that, OnDrawPoints uses it to hold the selection while the list is
    // rebuilt.
    CStringArray m_selectedCodes;
    CStringArray m_layerNames;
    // Not owned. It may be null, in which case no group name counts as taken.
    const reb::PointGroupArray* m_pointGroups;
    UINT m_importFlags = 0;
    // The files as the dialog read them; the import takes the points.
    SurfaceFileReads m_reads;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL DestroyWindow() override;
    void OnPathChange();
    void OnDrawPoints();
    void OnPickPoints();
    void OnPickTriangles() { PickFile(213, true, L"058", L"D58"); }
    void OnPickBreaklines() { PickFile(219, true, L"049", L"D49"); }
    void OnPickCombined() { PickFile(235, true, L"REB", L"REB"); }
    void OnViewPoints() { ViewFile(201); }
    void OnViewTriangles() { ViewFile(213); }
    void OnViewBreaklines() { ViewFile(219); }
    void OnViewCombined() { ViewFile(235); }
    void OnHelp() { ShowHelp(L"::/project-resources/C3D_003_006.html"); }
    void OnPointStyleChange() { UpdateTip(209); }
    void OnLabelStyleChange() { UpdateTip(212); }
    void OnSurfaceStyleChange() { UpdateTip(218); }
    void OnPointLayerChange() { UpdateTip(230); }
    // Typing selects no list entry, so the text of the field is passed along.
    void OnPointLayerEdit() { UpdateTip(230, ItemText(230)); }
    void OnSurfaceLayerChange() { UpdateTip(229); }
    void OnSurfaceLayerEdit() { UpdateTip(229, ItemText(229)); }
    void OnBreaklineLayerChange() { UpdateTip(233); }
    void OnBreaklineLayerEdit() { UpdateTip(233, ItemText(233)); }
    DECLARE_MESSAGE_MAP()

private:
    void ApplyExclusion();
    void ReadFiles();
    void Enable(std::initializer_list<int> ids, bool on);
    bool GroupExists() const;
    CString SurfaceFilesProblem();
    // The pointer is good only while the dialog window exists.
    CListBox* Codes() { return static_cast<CListBox*>(GetDlgItem(224)); }

    const SurfaceArray* m_surfaces;
    // True while OnInitDialog fills the path fields; OnPathChange ignores their changes during
    // that time.
    bool m_reading = false;
};

}  // namespace civreb
