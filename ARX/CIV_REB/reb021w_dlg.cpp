/*
 * Runs the dialog that chooses the profile and output file for a grade-line export. Site,
 * alignment and profile combos are filled from a borrowed site tree, each depending on the one
 * before. At the start the caller's names are preselected; after a change by the user, the lists
 * below restart at their first entry. ReadControls moves the choice into the public members, and
 * mode tells the caller whether to export or to let the user pick in the drawing.
 */
#include "reb021w_dlg.h"

#include "combo_width.h"

namespace civreb {

BEGIN_MESSAGE_MAP(reb021wDlg, ExchangeDialog)
    ON_CBN_SELCHANGE(209, &reb021wDlg::OnSiteChange)
    ON_CBN_SELCHANGE(211, &reb021wDlg::OnAlignmentChange)
    ON_CBN_SELCHANGE(212, &reb021wDlg::OnProfileChange)
    ON_BN_CLICKED(200, &reb021wDlg::OnPickFile)
    ON_BN_CLICKED(203, &reb021wDlg::OnPick)
    ON_BN_CLICKED(216, &reb021wDlg::OnHelp)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

reb021wDlg::reb021wDlg(const SiteArray* sites, const CString& site, const CString& alignment,
                       const CString& profile, CWnd* parent)
    : ExchangeDialog(IDD, parent), m_site(site), m_alignment(alignment), m_profile(profile),
      m_sites(sites)
{
}

BOOL reb021wDlg::OnInitDialog()
{
    ExchangeDialog::OnInitDialog();
    SetWindowText(MessageText(124));
    LoadBitmaps({L"IDB_KELUC3D_SAVE", L"IDB_KELUC3D_PREVIEW", L"IDB_KELUC3D_PICK",
                 L"IDB_KELUC3D_SITE", L"IDB_KELUC3D_ALIGNMENT", L"IDB_KELUC3D_PROFILE"});
    SetText(2, 7);
    SetImage(200, 0);
    SetImage(202, 1);
    SetImage(203, 2);
    SetImage(239, 3);
    SetImage(240, 4);
    SetImage(241, 5);
    SetText(216, 130);
    SetText(204, 121);
    SetText(208, 102);
    SetText(205, 103);
    SetText(206, 189);
    SetText(207, 115);
    SetDlgItemText(201, m_file);
    CreateTips({209, 211, 212});
    for (int id : {209, 211, 212})
        Combo(id)->ResetContent();
    // Rows follow the tree order one to one, since SelectedSite uses the selected row as an index.
    for (INT_PTR i = 0; m_sites && i < m_sites->GetSize(); ++i) {
        const CString& name = (*m_sites)[i]->name;
        Combo(209)->AddString(name.IsEmpty() ? MessageText(9) : name);
    }
    Preselect(209, m_site);
    UpdateTip(209);
    // The lower lists are filled here rather than through OnSiteChange, which would select the
    // first entries in place of the names the caller passed.
    if (const reb::tsite* site = SelectedSite()) {
        for (INT_PTR i = 0; i < site->alignments.GetSize(); ++i)
            Combo(211)->AddString(site->alignments[i]->name);
        Preselect(211, m_alignment);
        UpdateTip(211);
        if (const reb::talignment* alignment = SelectedAlignment()) {
            FillProfiles(alignment);
            Preselect(212, m_profile);
            UpdateTip(212);
        } else {
            m_profile.Empty();
        }
    } else {
        m_alignment.Empty();
    }
    for (int id : {209, 211, 212})
        FitComboDropWidth(Combo(id));
    return TRUE;
}

// Adds only profiles of kind 1, so a row here is not an index into alignment->profiles: with kinds
// 0, 1, 1 the first row is profiles[1]. The choice is therefore read back by its text. The caller
// empties the combo first.
void reb021wDlg::FillProfiles(const reb::talignment* alignment)
{
    for (INT_PTR i = 0; i < alignment->profiles.GetSize(); ++i)
        if (alignment->profiles[i]->kind == 1)
            Combo(212)->AddString(alignment->profiles[i]->name);
}

const reb::tsite* reb021wDlg::SelectedSite()
{
    const int i = Combo(209)->GetCurSel();
    return (m_sites && i >= 0 && i < m_sites->GetSize()) ? (*m_sites)[i] : nullptr;
}

const reb::talignment* reb021wDlg::SelectedAlignment()
{
    const reb::tsite* site = SelectedSite();
    const int i = Combo(211)->GetCurSel();
    return (site && i >= 0 && i < site->alignments.GetSize()) ? site->alignments[i] : nullptr;
}

void reb021wDlg::OnSiteChange()
{
    UpdateTip(209);
    Combo(211)->ResetContent();
    if (const reb::tsite* site = SelectedSite()) {
        for (INT_PTR i = 0; i < site->alignments.GetSize(); ++i)
            Combo(211)->AddString(site->alignments[i]->name);
        // On an empty list this leaves no selection, and SelectedAlignment then returns null.
        Combo(211)->SetCurSel(0);
    }
    // Called even without a site, so that profiles of the previous alignment do not stay in the
    // list.
    OnAlignmentChange();
}

void reb021wDlg::OnAlignmentChange()
{
    UpdateTip(211);
    Combo(212)->ResetContent();
    if (const reb::talignment* alignment = SelectedAlignment()) {
        FillProfiles(alignment);
        Combo(212)->SetCurSel(0);
    }
    FitComboDropWidth(Combo(211));
    FitComboDropWidth(Combo(212));
    UpdateTip(212);
}

void reb021wDlg::ReadControls()
{
    m_file = ItemText(201);
    m_site = SelectedText(209);
    m_alignment = SelectedText(211);
    m_profile = SelectedText(212);
}

// Closes with IDOK but without checks, so names and file may be empty when mode is 2.
void reb021wDlg::OnPick()
{
    ReadControls();
    mode = 2;
    EndDialog(IDOK);
}

// A failed check returns before EndDialog and keeps the dialog open. The names come from lists
// filled out of the tree, so it is enough to test that something is selected.
void reb021wDlg::OnOK()
{
    ReadControls();
    if (m_file.IsEmpty())
        return ErrorBox(158);
    if (m_site.IsEmpty())
        return ErrorBox(187);
    if (m_alignment.IsEmpty())
        return ErrorBox(188);
    if (m_profile.IsEmpty())
        return ErrorBox(118);
    // The question appears only if the file can already be read; refusing it returns to the dialog
    // with the input intact.
    if (FileReadable(m_file) && !ConfirmOverwrite(m_file))
        return;
    mode = 1;
    EndDialog(IDOK);
}

// Removes the tips before the base class handles the destruction of the window.
void reb021wDlg::OnDestroy()
{
    DestroyTips();
    ExchangeDialog::OnDestroy();
}

}  // namespace civreb
