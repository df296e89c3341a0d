#pragma once
// Control settings of the REB procedures, stored in C3D_MATERIAL_DEFS.

#include "leading_number.h"
#include "win/ui.h"

// Control values are metres of either sign; beyond a million none is meant.
constexpr FieldLimits kControlValueLimits{FieldFloor::None, 1e6};

// Whether the text of control value `index` (in the order of kControlKeys)
// is one it takes: a number, for KWRW (7) a whole one from 0 to 9.
bool ControlValueTaken(int index, const CString& text);

class Settings : public CDialog {
public:
    enum { IDD = 136 };

    explicit Settings(CWnd* parent = nullptr);

    int m_procedure = 3;  // 3, 13 or 33, set before DoModal
    // After OK: the texts as typed, hidden edits included; every shown
    // one empty or taken by ControlValueTaken.
    CString m_kwx, m_kwy, m_kwz, m_kwf, m_koay, m_koaz, m_koel, m_kwrw;

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;
    void OnHelp();

    DECLARE_MESSAGE_MAP()
};
