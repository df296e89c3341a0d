#pragma once
// Chooses the alignment whose lanes are computed: a site, one of its
// alignments, or a pick in the drawing instead.

#include "civ_records.h"
#include "win/ui.h"

using SiteArray = CTypedPtrArray<CPtrArray, tsite*>;

class siteDlg : public CDialog {
public:
    enum { IDD = 236 };
    enum ResultMode { kNothingChosen = 0, kAlignmentChosen = 1, kPickAlignment = 2 };

    // The names preselect a site and its alignment; sites is read only.
    siteDlg(const CString& siteName, const CString& alignmentName, const SiteArray* sites,
            CWnd* parent = nullptr);

    int resultMode = kNothingChosen;
    int siteIndex = -1;
    int alignmentIndex = -1;
    CString siteName;
    CString alignmentName;
    CToolTipCtrl toolTip;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnOK() override;
    void OnSiteChanged();
    void OnAlignmentChanged();
    void OnPick();
    void OnHelp();
    void OnDestroy();

private:
    CComboBox& SiteList() const;
    CComboBox& AlignmentList() const;
    const tsite* SelectedSite() const;
    void FillAlignments();
    bool RecordChoice(int mode);

    const SiteArray* m_sites;
    CBitmap m_sitePicture;
    CBitmap m_alignmentPicture;
    CBitmap m_pickPicture;

    DECLARE_MESSAGE_MAP()
};
