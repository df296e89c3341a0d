/*
 * Adds two dependent choices to the base dialog: categoryIndex decides which list speedIndex
 * points into, so the two have to be changed together. The note shown beside them follows the
 * category as well.
 */
#pragma once
// Road category dialog of the German standard: category and design speed.

#include "category_dlg.h"

class categoryBRIXDEUDlg : public categoryBRIXDlg {
public:
    enum { IDD = 250 };
    categoryBRIXDEUDlg(const CString& siteName, const CString& alignmentName, const CString& profileName,
                       SiteArray* sites, CWnd* parent = nullptr);

    int categoryIndex = 0;
    int speedIndex = 0;

protected:
    int CaptionMessage() const override { return 19404; }
    std::vector<ExtraCheck> ExtraChecks() const override;
    CString ParameterNote() const override;
    void FillCategoryLists() override;
    void InitCategoryArea() override;
    void LoadCategoryChoice() override;
    void ApplyCountryTable(DesignParameterRecord& record) override;

    void OnSelchangeCategory();
    void OnSelchangeSpeed();

private:
    void FillSpeeds();
    void ShowGroupNote();

    std::vector<CString> m_categories;
    // One list per category, at the same index as its name in m_categories.
    std::vector<std::vector<CString>> m_speeds;

    DECLARE_MESSAGE_MAP()
};
