/*
 * Runs the dialog that collects the target of a grade-line import. The combos for site, alignment
 * and profile view form a chain: a change in one refills those below it from the site tree passed
 * to the constructor. List positions double as indexes into that tree, which is how SelectedSite
 * and SelectedAlignment find their records. Both ways out go through ReadControls, which copies
 * the controls to the public members; OnOK then checks them, while OnPick closes without checks.
 * The caller tells the two apart by mode.
 */
#include "reb021_dlg.h"

#include "combo_width.h"

namespace civreb {

namespace {

// Copies element by element because CStringArray has no usable copy constructor or assignment; old
// entries of the target are dropped first.
void CopyList(CStringArray& to, const CStringArray& from)
{
    to.RemoveAll();
    for (INT_PTR i = 0; i < from.GetSize(); ++i)
        to.Add(from[i]);
}

}  // namespace

BEGIN_MESSAGE_MAP(reb021Dlg, ExchangeDialog)
    ON_CBN_SELCHANGE(209, &reb021Dlg::OnSiteChange)
    ON_CBN_SELCHANGE(211, &reb021Dlg::OnAlignmentChange)
    ON_CBN_SELCHANGE(212, &reb021Dlg::OnViewChange)
    ON_CBN_EDITCHANGE(212, &reb021Dlg::OnViewEdit)
    ON_CBN_SELCHANGE(215, &reb021Dlg::OnViewStyleChange)
    ON_CBN_SELCHANGE(216, &reb021Dlg::OnBandSetChange)
    ON_CBN_SELCHANGE(218, &reb021Dlg::OnProfileStyleChange)
    ON_CBN_SELCHANGE(222, &reb021Dlg::OnLayerChange)
    ON_CBN_EDITCHANGE(222, &reb021Dlg::OnLayerEdit)
    ON_BN_CLICKED(200, &reb021Dlg::OnPickFile)
    ON_BN_CLICKED(202, &reb021Dlg::OnViewFile)
    ON_BN_CLICKED(203, &reb021Dlg::OnPick)
    ON_BN_CLICKED(220, &reb021Dlg::OnHelp)
END_MESSAGE_MAP()

reb021Dlg::reb021Dlg(const SiteArray* sites, const CString& site, const CString& alignment,
                     const CString& profileView, const CString& profile,
                     const CStringArray& viewStyles, const CString& viewStyle,
                     const CStringArray& bandSets, const CString& bandSet,
                     const CStringArray& profileStyles, const CString& profileStyle,
                     const CStringArray& layers, const CString& layer, CWnd* parent)
    : ExchangeDialog(IDD, parent), m_site(site), m_alignment(alignment),
      m_profileView(profileView), m_profile(profile), m_viewStyle(viewStyle), m_bandSet(bandSet),
      m_profileStyle(profileStyle), m_layer(layer), m_sites(sites)
{
    CopyList(m_viewStyles, viewStyles);
    CopyList(m_bandSets, bandSets);
    CopyList(m_profileStyles, profileStyles);
    CopyList(m_layers, layers);
}

// Fills the controls from the members. The tips are created before the combos are filled, since
// the change handlers called from here update them.
BOOL reb021Dlg::OnInitDialog()
{
    ExchangeDialog::OnInitDialog();
    SetWindowText(MessageText(113));
    // The position in this list is the number SetImage uses below: control 245 takes 7, the
    // profile style bitmap, and control 243 takes 8, the view style bitmap.
    LoadBitmaps({L"IDB_KELUC3D_OPEN", L"IDB_KELUC3D_PREVIEW", L"IDB_KELUC3D_PICK",
                 L"IDB_KELUC3D_SITE", L"IDB_KELUC3D_ALIGNMENT", L"IDB_KELUC3D_PROFILEVIEW",
                 L"IDB_KELUC3D_PROFILE", L"IDB_KELUC3D_PROFILESTYLE",
                 L"IDB_KELUC3D_PROFILEVIEWSTYLE", L"IDB_KELUC3D_PROFILEVIEWBANDSTYLE",
                 L"IDB_KELUC3D_LAYER"});
    SetText(2, 7);
    SetImage(200, 0);
    SetImage(202, 1);
    SetImage(203, 2);
    SetImage(239, 3);
    SetImage(240, 4);
    SetImage(241, 5);
    SetImage(242, 6);
    SetImage(245, 7);
    SetImage(243, 8);
    SetImage(244, 9);
    SetImage(246, 10);
    SetText(220, 130);
    SetText(204, 101);
    SetText(208, 102);
    SetText(205, 103);
    SetText(206, 189);
    SetText(207, 114);
    SetText(210, 190);
    SetText(214, 131);
    SetText(217, 132);
    SetText(219, 133);
    SetText(221, 202);
    SetDlgItemText(201, m_file);
    SetDlgItemText(213, m_profile);
    CreateTips({209, 211, 212, 215, 216, 218, 222});

    CComboBox* sites = Combo(209);
    sites->ResetContent();
    // Sites are added in tree order without skipping one, because SelectedSite uses the row as the
    // index. A site with an empty name is shown with message 9.
    for (INT_PTR i = 0; m_sites && i < m_sites->GetSize(); ++i) {
        const CString& name = (*m_sites)[i]->name;
        sites->AddString(name.IsEmpty() ? MessageText(9) : name);
    }
    Preselect(209, m_site);
    // Selecting an entry from code sends no CBN_SELCHANGE, so the handler is called directly to
    // fill the alignment and profile view combos.
    OnSiteChange();
    FillCombo(215, m_viewStyles, m_viewStyle);
    FillCombo(216, m_bandSets, m_bandSet);
    FillCombo(218, m_profileStyles, m_profileStyle);
    CComboBox* layers = Combo(222);
    layers->ResetContent();
    for (INT_PTR i = 0; i < m_layers.GetSize(); ++i)
        layers->AddString(m_layers[i]);
    FitComboDropWidth(layers);
    Preselect(222, m_layer);
    UpdateTip(222);
    for (int id : {209, 215, 216, 218})
        FitComboDropWidth(Combo(id));
    return TRUE;
}

// GetCurSel gives CB_ERR (-1) when nothing is selected, which the range check turns into null, as
// it does for a missing tree.
const reb::tsite* reb021Dlg::SelectedSite()
{
    const int i = Combo(209)->GetCurSel();
    return (m_sites && i >= 0 && i < m_sites->GetSize()) ? (*m_sites)[i] : nullptr;
}

const reb::talignment* reb021Dlg::SelectedAlignment()
{
    const reb::tsite* site = SelectedSite();
    const int i = Combo(211)->GetCurSel();
    return (site && i >= 0 && i < site->alignments.GetSize()) ? site->alignments[i] : nullptr;
}

// Refills the alignments of the selected site and passes the change on. OnAlignmentChange runs
// even without a site, so that the profile views of the former choice are cleared too.
void reb021Dlg::OnSiteChange()
{
    UpdateTip(209);
    CComboBox* alignments = Combo(211);
    alignments->ResetContent();
    if (const reb::tsite* site = SelectedSite()) {
        for (INT_PTR i = 0; i < site->alignments.GetSize(); ++i)
            alignments->AddString(site->alignments[i]->name);
        // Offers the remembered alignment name again; m_alignment changes only in ReadControls,
        // not while the user browses the lists.
        Preselect(211, m_alignment);
    }
    OnAlignmentChange();
}

void reb021Dlg::OnAlignmentChange()
{
    UpdateTip(211);
    CComboBox* views = Combo(212);
    views->ResetContent();
    if (const reb::talignment* alignment = SelectedAlignment()) {
        for (INT_PTR i = 0; i < alignment->profileviews.GetSize(); ++i)
            views->AddString(alignment->profileviews[i]->name);
        Preselect(212, m_profileView);
    }
    FitComboDropWidth(Combo(211));
    FitComboDropWidth(views);
    UpdateTip(212);
}

void reb021Dlg::OnPickFile() { PickFile(201, true, L"021", L"K21"); }

void reb021Dlg::OnViewFile()
{
    m_file = ItemText(201);
    ViewFile(201);
}

void reb021Dlg::OnHelp() { ShowHelp(L"::/project-resources/C3D_003_004.html"); }

// Copies the controls to the members without checking them. The site keeps its displayed text
// here; OnOK alone turns the entry for no site into an empty name.
void reb021Dlg::ReadControls()
{
    m_file.Empty();
    m_site.Empty();
    m_alignment.Empty();
    m_profile.Empty();
    m_profileView.Empty();
    m_viewStyle.Empty();
    m_bandSet.Empty();
    m_profileStyle.Empty();
    m_file = ItemText(201);
    m_site = SelectedText(209);
    m_alignment = SelectedText(211);
    // The profile view may be typed, so the edit text is used when no list row is selected.
    m_profileView = Combo(212)->GetCurSel() != CB_ERR ? SelectedText(212) : ItemText(212);
    m_profile = ItemText(213);
    m_viewStyle = SelectedText(215);
    m_bandSet = SelectedText(216);
    m_profileStyle = SelectedText(218);
    m_layer = ItemText(222);
}

// Leaves with IDOK like a normal import, so the caller has to look at mode to see that a pick was
// asked for. Nothing is validated, and fields may be empty.
void reb021Dlg::OnPick()
{
    ReadControls();
    mode = 2;
    EndDialog(IDOK);
}

// Checks the input in turn and stops at the first error. Each such return skips EndDialog, so the
// dialog stays open and mode is not set to 1.
void reb021Dlg::OnOK()
{
    ReadControls();
    if (m_file.IsEmpty())
        return ErrorBox(MessageText(111) + L"KA21");
    if (!FileReadable(m_file))
        return UnreadableBox(m_file);
    if (m_site.IsEmpty())
        return ErrorBox(110);
    // Must follow the empty check above: an empty text means that no site was chosen, whereas a
    // text starting with "*" means no site, which the tree stores under an empty name.
    if (m_site[0] == L'*')
        m_site.Empty();
    if (m_alignment.IsEmpty())
        return ErrorBox(109);
    if (m_profileView.IsEmpty())
        return ErrorBox(119);
    // The names are looked up in the tree again, as the checks below need the alignment record.
    // The loop condition ends the search at the first match.
    const reb::tsite* site = nullptr;
    for (INT_PTR i = 0; m_sites && i < m_sites->GetSize() && !site; ++i)
        if ((*m_sites)[i]->name == m_site)
            site = (*m_sites)[i];
    if (!site)
        return ErrorBox(187);
    const reb::talignment* alignment = nullptr;
    for (INT_PTR i = 0; i < site->alignments.GetSize() && !alignment; ++i)
        if (site->alignments[i]->name == m_alignment)
            alignment = site->alignments[i];
    if (!alignment)
        return ErrorBox(109);
    if (m_profile.IsEmpty())
        return ErrorBox(191);
    // The import creates a new profile, so a name already present in this alignment is refused.
    // The comparison is case-sensitive.
    for (INT_PTR i = 0; i < alignment->profiles.GetSize(); ++i)
        if (alignment->profiles[i]->name == m_profile)
            return ErrorBox(117);
    if (!ValidLayerName(m_layer))
        return ErrorBox(10);
    mode = 1;
    EndDialog(IDOK);
}

// The tips are destroyed first, while the dialog window still exists.
BOOL reb021Dlg::DestroyWindow()
{
    DestroyTips();
    return ExchangeDialog::DestroyWindow();
}

}  // namespace civreb
