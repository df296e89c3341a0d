#pragma once
// The DA66 import dialog: input file, site and alignment, or a pick of the
// alignment in the drawing.

#include "section_dialog.h"

namespace civreb66 {

class reb066Dlg : public SectionDialog {
public:
    enum { IDD = 102 };

    reb066Dlg(const CString& site, const CString& alignment, CWnd* parent);

    int m_closeMode = 0;  // 1 OK with a complete choice, 2 pick the alignment
    CString m_site;
    CString m_alignment;
    CString m_file;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnBrowse();
    void OnView();
    void OnPick();
    void OnSiteChange();
    void OnAlignmentChange() { SetTip(104, SelectedText(104)); }
    void OnHelp() { ShowHelp(L"::/project-resources/C3D_003_005.html"); }
    DECLARE_MESSAGE_MAP()

private:
    void FillImportSiteCombos();
};

}  // namespace civreb66
