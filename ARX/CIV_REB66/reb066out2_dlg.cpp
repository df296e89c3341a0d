/*
 * Asks for the numeric code of one surface and accepts only a whole number from 1 to 99999 that no
 * entry of the caller's list uses yet. OnOK makes these tests; until an input passes them all,
 * m_code keeps the code handed in and the dialog stays open.
 */
#include "reb066out2_dlg.h"

#include <cmath>

#include "leading_number.h"
#include "message_table.h"
#include "section_sampling.h"

namespace civreb66 {

BEGIN_MESSAGE_MAP(reb066Out2Dlg, SectionDialog)
    ON_BN_CLICKED(100, &reb066Out2Dlg::OnHelp)
END_MESSAGE_MAP()

reb066Out2Dlg::reb066Out2Dlg(const CString& code, const CStringArray& entries, CWnd* parent)
    : SectionDialog(IDD, parent), m_code(code)
{
    m_entries.Copy(entries);
}

BOOL reb066Out2Dlg::OnInitDialog()
{
    SectionDialog::OnInitDialog();
    SetWindowText(GetMessageText(307));
    SetText(114, 308);
    SetText(2, 7);
    SetText(100, 130);
    SetDlgItemText(101, m_code);
    return TRUE;
}

void reb066Out2Dlg::OnOK()
{
    const CString typed = ItemText(101);
    if (typed.IsEmpty())
        return ErrorBox(315);
    // The record's columns hold a whole code of up to five digits.
    const double code = FieldNumber(typed, {FieldFloor::AboveZero, 99999.0});
    // A code of 12.5 fails here because floor gives 12.
    if (!std::isfinite(code) || code != std::floor(code)) {
        ErrorBox(FieldRefusal(GetMessageText(308), typed, GetMessageText(326)));
        SetDlgItemText(101, m_code);
        return;
    }
    // The number is written out anew before the comparison, so 7.0 is compared as 7.
    CString text;
    text.Format(L"%d", static_cast<int>(code));
    for (INT_PTR i = 0; i < m_entries.GetSize(); ++i)
        if (EntryCode(m_entries[i]) == text)
            return ErrorBox(319);
    m_code = text;
    EndDialog(IDOK);
}

}  // namespace civreb66
