#pragma once
// The REB-file page of a procedure dialog: the record files of an earlier run
// (four files or one combined file) and the VOL listing to write.

#include "win/ui.h"

class RebFilePage : public CDialog {
public:
    RebFilePage(int procedure, UINT templateId);

    // After OK: DA50, the control records (DA51/DA66), the positions
    // (DA53/DA67), the points (DA54/DA68), the combined file, the listing.
    CString m_first, m_second, m_third, m_fourth;
    CString m_combined;
    CString m_volName;

    BOOL OnInitDialog() override;
    // The page's own OK, run by the procedure dialog.
    void PageOk();
    // Enter and Escape on the page act on the procedure dialog.
    void OnOK() override { GetParent()->SendMessage(WM_COMMAND, IDOK); }
    void OnCancel() override { GetParent()->SendMessage(WM_COMMAND, IDCANCEL); }

protected:
    void OnBrowseFirst();
    void OnBrowseSecond();
    void OnBrowseThird();
    void OnBrowseFourth();
    void OnBrowseCombined();
    void OnSaveVol();
    void OnViewFirst();
    void OnViewSecond();
    void OnViewThird();
    void OnViewFourth();
    void OnViewCombined();

    int m_procedure;
    CBitmap m_open, m_view, m_save;

    DECLARE_MESSAGE_MAP()
};

class REB003DADlg : public RebFilePage {
public:
    enum { IDD = 102 };
    REB003DADlg() : RebFilePage(3, IDD) {}
};

class REB013DADlg : public RebFilePage {
public:
    enum { IDD = 124 };
    REB013DADlg() : RebFilePage(13, IDD) {}
};

class REB033DADlg : public RebFilePage {
public:
    enum { IDD = 127 };
    REB033DADlg() : RebFilePage(33, IDD) {}
};
