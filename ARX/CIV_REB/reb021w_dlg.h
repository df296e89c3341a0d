#pragma once
// The grade-line export dialog: output file and the profile by site,
// alignment and profile; or a pick in the drawing.

#include "exchange_dialog.h"
#include "site_tree.h"

namespace civreb {

class reb021wDlg : public ExchangeDialog {
public:
    enum { IDD = 207 };

    reb021wDlg(const SiteArray* sites, const CString& site, const CString& alignment,
               const CString& profile, CWnd* parent);

    int mode = 0;  // 1 export, 2 pick in the drawing
    CString m_site;  // as the list shows it: "*None*" for no site
    CString m_alignment;
    CString m_profile;
    CString m_file;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDestroy();
    void OnSiteChange();
    void OnAlignmentChange();
    void OnProfileChange() { UpdateTip(212); }
    void OnPickFile() { PickFile(201, false, L"021", L"K21"); }
    void OnPick();
    void OnHelp() { ShowHelp(L"::/project-resources/C3D_004_003.html"); }
    DECLARE_MESSAGE_MAP()

private:
    void ReadControls();
    void FillProfiles(const reb::talignment* alignment);
    const reb::tsite* SelectedSite();
    const reb::talignment* SelectedAlignment();

    const SiteArray* m_sites;
};

}  // namespace civreb
