/*
 * Keeps each list choice as a text, by which it is selected again after a refill, and as an index,
 * where -1 means nothing is selected.
 */
#pragma once
// The GLS report dialog: site, alignment, profile, corridor and sample-line
// group, and the output files.

#include "report_dialog.h"

class CMyDialog3 : public CReportDialog {
public:
    enum { IDD = 117 };
    explicit CMyDialog3(CWnd* parent = nullptr);

    // A copy of the names, so the list can be refilled without asking the roadway document again.
    CStringArray corridorNames;
    GlsData glsData;
    CString chosenSampleLineGroup;
    CString chosenProfile;
    CString chosenCorridor;
    int sampleLineGroupIndex = -1;
    int profileIndex = -1;
    int corridorIndex = -1;

protected:
    bool CanLoad() override;
    void LoadOwnLists() override;
    void FillOwnLists() override;
    void FillAfterSiteChange() override;
    bool OkRuleHolds() const override;

    void OnAlignmentChanged();
    void OnSampleLineGroupChanged();
    void OnProfileChanged();
    void OnCorridorChanged();

private:
    void FillProfiles();

    DECLARE_MESSAGE_MAP()
};
