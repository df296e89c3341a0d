#pragma once
// The design limits of one record, read only, with a note below them.

#include "civ_records.h"
#include "win/ui.h"

class paramDlg : public CDialog {
public:
    enum { IDD = 242 };

    // record is borrowed and never changed.
    paramDlg(const DesignParameterRecord* record, const CString& note, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

private:
    const DesignParameterRecord* m_record;
    CString m_note;
};
