/*
 * Holds one choice, speedIndex, and leaves sites, alignments, profiles and check boxes to the base
 * class, which calls the protected overrides at start-up and on each change of alignment.
 */
#pragma once
// Road category dialog of the Austrian standard: the design speed alone.

#include "category_dlg.h"

class categoryBRIXADlg : public categoryBRIXDlg {
public:
    enum { IDD = 251 };
    categoryBRIXADlg(const CString& siteName, const CString& alignmentName, const CString& profileName,
                     SiteArray* sites, CWnd* parent = nullptr);

    int speedIndex = 0;

protected:
    int CaptionMessage() const override { return 65000; }
    std::vector<ExtraCheck> ExtraChecks() const override;
    // Makes OnInitDialog run UpdateCheckControls, so that controls are enabled to match the
    // initial ticks.
    bool UpdatesChecksAtStartUp() const override { return true; }
    void FillCategoryLists() override;
    void InitCategoryArea() override;
    void LoadCategoryChoice() override;
    void ApplyCountryTable(DesignParameterRecord& record) override;

    void OnSelchangeSpeed();

private:
    std::vector<CString> m_speeds;

    DECLARE_MESSAGE_MAP()
};
