#pragma once
// Control settings of the REB procedures, stored in C3D_MATERIAL_DEFS.

#include "win/ui.h"

class Settings : public CDialog {
public:
    enum { IDD = 136 };

    explicit Settings(CWnd* parent = nullptr);

    int m_procedure = 3;  // 3, 13 or 33, set before DoModal
    // After OK: the texts as typed, hidden edits included.
    CString m_kwx, m_kwy, m_kwz, m_kwf, m_koay, m_koaz, m_koel, m_kwrw;

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;
    void OnHelp();

    DECLARE_MESSAGE_MAP()
};
