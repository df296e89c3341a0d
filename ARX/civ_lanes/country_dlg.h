#pragma once
// Choice of the national design standard by its country's name.

#include "win/ui.h"

class countryDlg : public CDialog {
public:
    enum { IDD = 253 };

    countryDlg(const CStringArray& names, const CString& selectedName, CWnd* parent = nullptr);

    CStringArray names;
    // In: the entry to preselect; after OK: the chosen entry's text.
    CString selectedName;

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;
    void OnHelp();

    DECLARE_MESSAGE_MAP()
};
