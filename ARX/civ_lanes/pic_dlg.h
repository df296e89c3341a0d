#pragma once
// Shows the sheet of a national standard's widening rules.

#include "win/ui.h"

class picDlg : public CDialog {
public:
    enum { IDD = 230 };

    // standard: the code as the plug-in's current standard holds it.
    explicit picDlg(const CString& standard, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

private:
    CString m_standard;
    CBitmap m_picture;
};
