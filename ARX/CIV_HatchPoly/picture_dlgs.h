#pragma once
// The small dialogs that explain an option of the settings dialog by
// pictures: two pictures "on" and "off" (template 204), or one (220).

#include "win/ui.h"

class CMyDialog2 : public CDialog {
public:
    enum { IDD = 204 };
    explicit CMyDialog2(CWnd* parent);
    BOOL OnInitDialog() override;

    CString m_onText;
    CString m_offText;
    CString m_caption;
    CBitmap m_onPicture;
    CBitmap m_offPicture;
};

class CMyDialog3 : public CDialog {
public:
    enum { IDD = 220 };
    explicit CMyDialog3(CWnd* parent);
    BOOL OnInitDialog() override;

    CBitmap m_picture;
    CString m_caption;
};
