#pragma once
// Asks for the code (one or two characters) of an exported alignment.

#include "win/ui.h"

namespace civreb {

class KZdefDlg : public CDialog {
public:
    enum { IDD = 236 };

    KZdefDlg(const CString& alignment, const CStringArray* existingCodes, CWnd* parent);

    CString m_code;  // upper case on OK

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCodeChange();
    DECLARE_MESSAGE_MAP()

private:
    CString m_alignment;
    const CStringArray* m_existing;
};

}  // namespace civreb
