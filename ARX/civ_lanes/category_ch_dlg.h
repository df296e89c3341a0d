/*
 * Keeps the four Swiss choices as positions in their combo boxes. Locality and road type must be
 * settled before speedIndex means anything, because they decide which speed list it points into.
 */
#pragma once
// Road category dialog of the Swiss standard: road type, locality, project
// speed and structural separation.

#include "category_dlg.h"

class categoryBRIXCHDlg : public categoryBRIXDlg {
public:
    enum { IDD = 252 };
    categoryBRIXCHDlg(const CString& siteName, const CString& alignmentName, const CString& profileName,
                      SiteArray* sites, CWnd* parent = nullptr);

    // These positions outlive the window, so the caller can still read them after DoModal.
    int roadTypeIndex = 0;
    int localityIndex = 0;
    int speedIndex = 0;
    int separationIndex = 0;

protected:
    int CaptionMessage() const override { return 65001; }
    std::vector<ExtraCheck> ExtraChecks() const override;
    // The base message map is fixed to controls 262 and 263; these two ids tell it which one lists
    // alignments and which one profiles.
    int AlignmentListId() const override { return 262; }
    int ProfileListId() const override { return 263; }
    void FillCategoryLists() override;
    void InitCategoryArea() override;
    void LoadCategoryChoice() override;
    void ApplyCountryTable(DesignParameterRecord& record) override;

    void OnSelchangeRoadType();
    void OnSelchangeLocality();
    void OnSelchangeSpeed();
    void OnSelchangeSeparation();

private:
    const std::vector<CString>& Speeds() const;
    // Refills the speed combo for the current locality and road type and leaves it with no
    // selection; the caller sets one afterwards.
    void FillSpeeds();
    void SelectAll();

    std::vector<CString> m_roadTypes;
    std::vector<CString> m_localities;
    std::vector<CString> m_separations;
    std::vector<std::vector<CString>> m_speeds;  // at locality x 3 + road type

    DECLARE_MESSAGE_MAP()
};
