#pragma once
// The surface export dialog: three output files or one combined file, the
// surface (listed or picked in the drawing), names or numbers.

#include "exchange_dialog.h"
#include "site_tree.h"

namespace civreb {

class reb058wDlg : public ExchangeDialog {
public:
    enum { IDD = 213 };

    reb058wDlg(const SurfaceArray* surfaces, const CString& surfaceName, CWnd* parent);

    int m_action = 0;    // 1 write, 2 pick a surface
    int m_nameMode = 0;  // 0 names, 1 numbers
    CString m_surfaceName;
    CString m_fileDA45;
    CString m_fileDA58;
    CString m_fileDA49;
    CString m_fileREB;
    const SurfaceArray* m_surfaces;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL DestroyWindow() override;
    void OnPickCombined() { PickFile(214, false, L"REB", L"REB"); }
    void OnPickPoints() { PickFile(201, false, L"045", L"D45"); }
    void OnPickTriangles() { PickFile(213, false, L"058", L"D58"); }
    void OnPickBreaklines() { PickFile(207, false, L"049", L"D49"); }
    void OnPathChange() { ApplyExclusion(); }
    void OnPick();
    void OnSurfaceChange() { UpdateTip(209); }
    void OnHelp() { ShowHelp(L"::/project-resources/C3D_004_006.html"); }
    DECLARE_MESSAGE_MAP()

private:
    void ReadControls();
    void ApplyExclusion();
};

}  // namespace civreb
