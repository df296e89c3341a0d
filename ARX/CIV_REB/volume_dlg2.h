#pragma once
// The prism volumes from REB files: DA45, DA58 and optionally DA57 and DA59,
// or one REB input file holding them; the two ways exclude each other. The
// report file, the label settings and the zero line.

#include "exchange_dialog.h"

namespace civreb {

class VolumeDlg2 : public ExchangeDialog {
    DECLARE_DYNAMIC(VolumeDlg2)
public:
    enum { IDD = 215 };

    VolumeDlg2(const CStringArray& layerNames, CWnd* parent);

    CString outputFile;
    CString da45File, da58File, da57File, da59File;
    CString rebInputFile;
    CString zeroLineLayer;
    CString pointLayer = L"0", triangleLayer = L"0", sideLayer = L"0";
    CString pointTextHeight = L"1.0", triangleTextHeight = L"1.0", sideTextHeight = L"1.0";
    CStringArray layerNames;
    int labelPoints = 0, labelTriangles = 0, labelSides = 0;
    int drawZeroLine = 0;
    bool changeGuard = true;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL DestroyWindow() override { return ExchangeDialog::DestroyWindow(); }
    void OnReportFile();
    void OnBrowse45();
    void OnBrowse58() { BrowsePair(204, L"058", L"D58"); }
    void OnBrowse57() { BrowsePair(207, L"057", L"D57"); }
    void OnBrowse59() { BrowsePair(212, L"059", L"D59"); }
    void OnBrowseReb();
    void OnView45() { ViewFile(201); }
    void OnView58() { ViewFile(204); }
    void OnView57() { ViewFile(207); }
    void OnView59() { ViewFile(212); }
    void OnViewReb() { ViewFile(220); }
    void OnPathChange();
    void OnLabels();
    void OnZeroLineToggle();
    void OnLayerPicked() { UpdateTip(241, SelectedText(241)); }
    void OnHelp() { ShowHelp(L"::/project-resources/C3D_008_003.html"); }
    DECLARE_MESSAGE_MAP()

private:
    void ApplyEnabling();
    void BrowsePair(int editId, const wchar_t* e1, const wchar_t* e2);
};

}  // namespace civreb
