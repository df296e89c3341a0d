/*
 * Asks for an output file, a point group and whether names or numbers are wanted. OnInitDialog
 * fills the controls from the public members; OnOK reads them back and checks them. m_action
 * becomes 1 only when everything passes, and an early return leaves the dialog open.
 */
#include "reb045w_dlg.h"

#include "combo_width.h"

namespace civreb {

BEGIN_MESSAGE_MAP(reb045wDlg, ExchangeDialog)
    ON_BN_CLICKED(200, &reb045wDlg::OnPickFile)
    ON_CBN_SELCHANGE(209, &reb045wDlg::OnGroupChange)
    ON_BN_CLICKED(203, &reb045wDlg::OnHelp)
END_MESSAGE_MAP()

reb045wDlg::reb045wDlg(const reb::PointGroupArray* pointGroups, const CString& pointGroupName,
                       CWnd* parent)
    : ExchangeDialog(IDD, parent), m_pointGroupName(pointGroupName), m_pointGroups(pointGroups)
{
}

BOOL reb045wDlg::OnInitDialog()
{
    ExchangeDialog::OnInitDialog();
    SetWindowText(MessageText(153));
    LoadBitmaps({L"IDB_KELUC3D_SAVE", L"IDB_KELUC3D_PICK", L"IDB_KELUC3D_POINTGROUP"});
    SetText(2, 7);
    SetImage(200, 0);
    SetImage(202, 1);
    SetImage(239, 2);
    CreateTips({209});
    SetText(203, 130);
    SetText(204, 121);
    SetText(232, 221);
    SetText(208, 102);
    SetText(205, 144);
    SetDlgItemText(201, m_fileDA45);
    CStringArray names;
    // A null array leaves the list of groups empty.
    for (INT_PTR i = 0; m_pointGroups && i < m_pointGroups->GetSize(); ++i)
        names.Add((*m_pointGroups)[i]->name);
    FillCombo(209, names, m_pointGroupName);
    FitComboDropWidth(Combo(209));
    CComboBox* modes = Combo(231);
    modes->ResetContent();
    // Index 0 is names, 1 numbers, whatever the texts say: the list is not sorted.
    modes->InsertString(0, MessageText(222));
    modes->InsertString(1, MessageText(223));
    // m_nameMode is the list index itself, so it must be 0 or 1.
    modes->SetCurSel(m_nameMode);
    FitComboDropWidth(modes);
    return TRUE;
}

void reb045wDlg::OnOK()
{
    m_fileDA45 = ItemText(201);
    m_pointGroupName = SelectedText(209);
    // CB_ERR means that nothing is selected; the former mode then stays.
    if (Combo(231)->GetCurSel() != CB_ERR)
        m_nameMode = Combo(231)->GetCurSel();
    if (m_fileDA45.IsEmpty())
        return ErrorBox(158);
    if (m_pointGroupName.IsEmpty())
        return ErrorBox(152);
    // The question comes up only for a file that can already be read; a new path goes straight
    // through.
    if (FileReadable(m_fileDA45) && !ConfirmOverwrite(m_fileDA45))
        return;
    m_action = 1;
    EndDialog(IDOK);
}

BOOL reb045wDlg::DestroyWindow()
{
    DestroyTips();
    return ExchangeDialog::DestroyWindow();
}

}  // namespace civreb
