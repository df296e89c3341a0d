#pragma once
// Asks whether the corridor gets the section stations of the sample lines
// it lacks.

#include "win/ui.h"

class RebuildDlg : public CDialog {
public:
    enum { IDD = 122 };

    explicit RebuildDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

protected:
    void OnHelp();

    DECLARE_MESSAGE_MAP()
};
