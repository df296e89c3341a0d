#pragma once
// The cross-section report dialog: site, alignment, sample-line group and
// the surface the sections take, and the output files.

#include "report_dialog.h"
#include "win/atlcom.h"

class CMyDialog1 : public CReportDialog {
public:
    enum { IDD = 102 };
    explicit CMyDialog1(CWnd* parent = nullptr);

    CString chosenSampleLineGroup;
    CString chosenSurface;
    int sampleLineGroupIndex = -1;
    int surfaceIndex = -1;
    CComPtr<IAeccSurfaces> surfaceCollection;

protected:
    void LoadOwnLists() override;
    void FillOwnLists() override;
    void FillAfterSiteChange() override;
    bool OkRuleHolds() const override;

    void OnAlignmentChanged();
    void OnSampleLineGroupChanged();
    void OnSurfaceChanged();

    DECLARE_MESSAGE_MAP()
};
