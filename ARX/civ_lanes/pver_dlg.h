#pragma once
// Product information: the product picture, name and version.

#include "win/ui.h"

class pverDlg : public CDialog {
public:
    enum { IDD = 260 };

    pverDlg(const CString& productName, const CString& version, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

private:
    CString m_productName;
    CString m_version;
    CBitmap m_picture;
};
