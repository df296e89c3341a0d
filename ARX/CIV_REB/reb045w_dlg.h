#pragma once
// The point export dialog: output file, point group, names or numbers.

#include "exchange_dialog.h"
#include "reb/records.h"

namespace civreb {

class reb045wDlg : public ExchangeDialog {
public:
    enum { IDD = 212 };

    reb045wDlg(const reb::PointGroupArray* pointGroups, const CString& pointGroupName,
               CWnd* parent);

    int m_action = 0;    // 1 after a successful OK
    int m_nameMode = 0;  // 0 names, 1 numbers
    CString m_pointGroupName;
    CString m_fileDA45;
    const reb::PointGroupArray* m_pointGroups;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL DestroyWindow() override;
    void OnPickFile() { PickFile(201, false, L"045", L"D45"); }
    void OnGroupChange() { UpdateTip(209); }
    void OnHelp() { ShowHelp(L"::/project-resources/C3D_004_005.html"); }
    DECLARE_MESSAGE_MAP()
};

}  // namespace civreb
