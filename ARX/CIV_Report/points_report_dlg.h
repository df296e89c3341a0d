#pragma once
// The points report dialog: site and alignment (stations and offsets are
// taken on it), a point group or the points picked in the drawing, and the
// output files. The command shows it again after every report.

#include "report_dialog.h"

class CExportPointsDlg : public CReportDialog {
public:
    enum { IDD = 103 };
    explicit CExportPointsDlg(CWnd* parent = nullptr);
    ~CExportPointsDlg() override;

    // The last entry stands for the points picked in the drawing.
    CTypedPtrArray<CPtrArray, tptgroup*> pointGroups;
    CString chosenPointGroup;
    int pointGroupIndex = -1;

protected:
    void LoadOwnLists() override;
    void FillOwnLists() override;
    void FillAfterSiteChange() override {}
    bool OkRuleHolds() const override;
    void OwnOkSteps() override;

    void OnPointGroupChanged();

private:
    void ShowCount(int line, bool singular);

    DECLARE_MESSAGE_MAP()
};
