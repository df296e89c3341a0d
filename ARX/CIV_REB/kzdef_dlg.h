#pragma once
// Asks for the code of an exported alignment: at most as many characters as
// the record's code field has columns.

#include "win/ui.h"

namespace civreb {

class KZdefDlg : public CDialog {
public:
    enum { IDD = 236 };

    // record names the record type ("KA40"), columns its code field's width.
    KZdefDlg(const CString& alignment, const CStringArray* existingCodes, const CString& record, int columns,
             CWnd* parent);

    CString m_code;  // upper case on OK

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CString m_alignment;
    const CStringArray* m_existing;
    CString m_record;
    int m_columns;
};

}  // namespace civreb
