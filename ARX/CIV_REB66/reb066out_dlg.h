#pragma once
// The DA66 export dialog: output file, site, alignment, sample-line group
// and the surfaces with their codes.

#include "section_dialog.h"

namespace civreb66 {

class reb066OutDlg : public SectionDialog {
public:
    enum { IDD = 107 };

    reb066OutDlg(const CString& site, const CString& alignment, const CString& group,
                 const CStringArray& entries, CWnd* parent);

    int m_closeMode = 0;  // 1 OK with a complete choice, 2 pick the alignment
    CString m_site;
    CString m_alignment;
    CString m_group;
    CStringArray m_entries;  // "code  [surface]"
    CString m_file;
    CString m_nextCode;
    CString m_selectedSurface;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnSave();
    void OnPick();
    void OnSiteChange();
    void OnAlignmentChange();
    void OnGroupChange() { SetTip(106, SelectedText(106)); }
    void OnSurfaceChange();
    void OnAdd() { AddSurfaceEntry(); }
    void OnRemove() { RemoveSurfaceEntry(); }
    void OnEdit() { EditSurfaceEntry(); }
    void OnHelp() { ShowHelp(L"::/project-resources/C3D_004_004.html"); }
    DECLARE_MESSAGE_MAP()

private:
    void FillExportSiteCombos();
    void FillSampleLineGroups();
    void AddSurfaceEntry();
    void EditSurfaceEntry();
    void RemoveSurfaceEntry();
    void ReadEntries();
};

}  // namespace civreb66
