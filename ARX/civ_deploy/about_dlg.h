#pragma once
// The about box (template 100).

#include "win/ui.h"

class CAboutDlg : public CDialog {
public:
    enum { IDD = 100 };
    CAboutDlg() : CDialog(IDD) {}

protected:
    BOOL OnInitDialog() override;
};
