#pragma once
// The surface-code dialog of the DA66 export: a code not yet in the list.

#include "section_dialog.h"

namespace civreb66 {

class reb066Out2Dlg : public SectionDialog {
public:
    enum { IDD = 109 };

    reb066Out2Dlg(const CString& code, const CStringArray& entries, CWnd* parent);

    CString m_code;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnHelp() { ShowHelp(L"::/project-resources/C3D_004_004.html"); }
    DECLARE_MESSAGE_MAP()

private:
    CStringArray m_entries;
};

}  // namespace civreb66
