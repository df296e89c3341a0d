/*
 * Gathers what an export needs: file, site, alignment, sample line group and a list of surfaces
 * with their codes. List box 112 holds the entries as text, "code  [surface]", and ReadEntries
 * copies them into m_entries, which is what the caller gets. The combos form a chain in which a
 * site decides the alignments and an alignment the groups, so a change higher up empties the
 * members below it. When the dialog closes for a pick, the members carry its state, and
 * OnInitDialog restores the controls from them.
 */
#include "reb066out_dlg.h"

#include "civil/aecc_surfaces.h"
#include "civil_connection.h"
#include "alignment_lookup.h"
#include "combo_width.h"
#include "message_table.h"
#include "win/crt.h"
#include "plugin_resources.h"
#include "reb066out2_dlg.h"
#include "reb_file_fields.h"
#include "section_sampling.h"
#include "site_lists.h"

namespace civreb66 {

BEGIN_MESSAGE_MAP(reb066OutDlg, SectionDialog)
    ON_BN_CLICKED(109, &reb066OutDlg::OnSave)
    ON_BN_CLICKED(107, &reb066OutDlg::OnPick)
    ON_BN_CLICKED(100, &reb066OutDlg::OnAdd)
    ON_BN_CLICKED(102, &reb066OutDlg::OnRemove)
    ON_BN_CLICKED(119, &reb066OutDlg::OnHelp)
    ON_CBN_SELCHANGE(103, &reb066OutDlg::OnSiteChange)
    ON_CBN_SELCHANGE(105, &reb066OutDlg::OnAlignmentChange)
    ON_CBN_SELCHANGE(106, &reb066OutDlg::OnGroupChange)
    ON_LBN_SELCHANGE(111, &reb066OutDlg::OnSurfaceChange)
    ON_LBN_DBLCLK(111, &reb066OutDlg::OnAdd)
    ON_LBN_DBLCLK(112, &reb066OutDlg::OnEdit)
END_MESSAGE_MAP()

reb066OutDlg::reb066OutDlg(const CString& site, const CString& alignment, const CString& group,
                           const CStringArray& entries, CWnd* parent)
    : SectionDialog(IDD, parent), m_site(site), m_alignment(alignment), m_group(group),
      m_nextCode(GetMessageText(313))
{
    m_entries.Copy(entries);
}

BOOL reb066OutDlg::OnInitDialog()
{
    CreateTips({103, 105, 106});
    SectionDialog::OnInitDialog();
    SetWindowText(GetMessageText(300));
    SetText(113, 301);
    SetText(114, 302);
    SetText(115, 303);
    SetText(116, 304);
    SetText(117, 305);
    SetText(118, 306);
    SetText(120, 320);
    SetText(121, 321);
    SetText(2, 7);
    SetText(119, 130);
    SetDlgItemText(100, L">");
    // Stays disabled until OnSurfaceChange has a surface to add.
    GetDlgItem(100)->EnableWindow(FALSE);
    SetDlgItemText(102, L"<");
    LoadBitmaps({L"IDB_KELUC3D_SAVE", L"IDB_KELUC3D_PICK", L"IDB_KELUC3D_SITE",
                 L"IDB_KELUC3D_ALIGNMENT", L"IDB_KELUC3D_SLG"});
    SetImage(109, 0);
    SetImage(107, 1);
    SetImage(122, 2);
    SetImage(123, 3);
    SetImage(124, 4);
    SetDlgItemText(101, m_file);
    CListBox* chosen = List(112);
    chosen->ResetContent();
    for (INT_PTR i = 0; i < m_entries.GetSize(); ++i)
        chosen->InsertString(static_cast<int>(i), m_entries[i]);
    FillExportSiteCombos();
    CListBox* available = List(111);
    available->ResetContent();
    // Without a Civil document or its surface collection the count stays 0 and the list simply
    // stays empty.
    CComPtr<IAeccSurfaces> surfaces;
    long count = 0;
    if (IAeccDocument* document = CivilDocument())
        document->get_Surfaces(&surfaces);
    if (surfaces)
        surfaces->get_Count(&count);
    for (long i = 0; i < count; ++i) {
        CComPtr<IAeccSurface> surface;
        CComBSTR name;
        // A surface that cannot be fetched or named is skipped; inserting at the current count
        // leaves no gap for it.
        if (SUCCEEDED(surfaces->Item(CComVariant(i), &surface)) && surface &&
            SUCCEEDED(surface->get_Name(&name)))
            available->InsertString(available->GetCount(), BstrText(name));
    }
    return TRUE;
}

// Refills the three combos from the top down. A list is filled only if the choice above it is
// known, so an empty m_site leaves both alignments and groups empty. The members must hold the
// wanted choice before the call, because it is reselected from them.
void reb066OutDlg::FillExportSiteCombos()
{
    CComboBox* sites = Combo(103);
    CComboBox* alignments = Combo(105);
    CComboBox* groups = Combo(106);
    sites->ResetContent();
    alignments->ResetContent();
    groups->ResetContent();
    if (FillSiteCombo(*sites) && sites->GetCount() > 0) {
        SelectByPrefix(103, m_site);
        if (!m_site.IsEmpty()) {
            FillAlignmentCombo(*alignments, m_site);
            SelectByPrefix(105, m_alignment);
            if (!m_alignment.IsEmpty()) {
                FillGroupCombo(*groups, m_site, m_alignment);
                SelectByPrefix(106, m_group, false);
            }
        }
    }
    FitComboDropWidth(sites);
    FitComboDropWidth(alignments);
    FitComboDropWidth(groups);
    SetTip(103, SelectedText(103));
    SetTip(105, SelectedText(105));
    SetTip(106, SelectedText(106));
}

// Refills only the groups after a change of alignment and preselects the first one. SetCurSel
// sends no change message, so m_group stays empty here; OnOK takes the group from the combo.
void reb066OutDlg::FillSampleLineGroups()
{
    if (!m_site.IsEmpty() && !m_alignment.IsEmpty() &&
        FillGroupCombo(*Combo(106), m_site, m_alignment) && Combo(106)->GetCount() > 0)
        Combo(106)->SetCurSel(0);
    FitComboDropWidth(Combo(105));
    FitComboDropWidth(Combo(106));
    SetTip(105, SelectedText(105));
    SetTip(106, SelectedText(106));
}

void reb066OutDlg::OnSave()
{
    PickPairFileIntoField(*this, 101, GetMessageText, L"066", L"D66", true, this, &m_file);
}

// Rebuilds m_entries from the list box in the same order, so an index into one is valid for the
// other until the list box changes again.
void reb066OutDlg::ReadEntries()
{
    m_entries.RemoveAll();
    CListBox* chosen = List(112);
    for (int i = 0; i < chosen->GetCount(); ++i) {
        CString line;
        chosen->GetText(i, line);
        m_entries.Add(line);
    }
}

void reb066OutDlg::OnPick()
{
    // The controls are gone once the dialog ends, so the file name and entries are saved for
    // OnInitDialog to put back on the next pass.
    m_file = ItemText(101);
    ReadEntries();
    m_closeMode = 2;
    EndDialog(IDOK);
}

void reb066OutDlg::OnSiteChange()
{
    m_site = SelectedText(103);
    // Both belong to the old site and must be empty before the refill tries to reselect them.
    m_alignment.Empty();
    m_group.Empty();
    FillExportSiteCombos();
}

void reb066OutDlg::OnAlignmentChange()
{
    m_alignment = SelectedText(105);
    m_group.Empty();
    FillSampleLineGroups();
}

void reb066OutDlg::OnSurfaceChange()
{
    CListBox* available = List(111);
    const int selected = available->GetCurSel();
    if (selected == LB_ERR)
        return;
    available->GetText(selected, m_selectedSurface);
    GetDlgItem(100)->EnableWindow(TRUE);
}

// Appends the surface last selected in list 111 under a code the user confirms. A surface may
// appear once, which is tested here by name; that its code is unique is tested in the code dialog,
// which therefore gets the fresh m_entries.
void reb066OutDlg::AddSurfaceEntry()
{
    ReadEntries();
    if (m_selectedSurface.IsEmpty())
        return;
    for (INT_PTR i = 0; i < m_entries.GetSize(); ++i)
        if (EntryName(m_entries[i]) == m_selectedSurface)
            return ErrorBox(318);
    reb066Out2Dlg codeDialog(m_nextCode, m_entries, this);
    INT_PTR answer;
    {
        // The scope covers the modal run, when the dialog template is looked up, and ends with it.
        PluginResourceScope resources;
        answer = codeDialog.DoModal();
    }
    if (answer != IDOK)
        return;
    CListBox* chosen = List(112);
    chosen->InsertString(chosen->GetCount(),
                         codeDialog.m_code + L"  [" + m_selectedSurface + L"]");
    // Proposes the following number next time: after 12 comes 13. The list is not searched for it,
    // so a number already taken is refused only when the code dialog is confirmed.
    m_nextCode.Format(L"%d", _wtoi(codeDialog.m_code) + 1);
    ReadEntries();
}

// Gives the selected entry a new code and keeps its surface name and place in the list.
void reb066OutDlg::EditSurfaceEntry()
{
    ReadEntries();
    CListBox* chosen = List(112);
    const int selected = chosen->GetCurSel();
    if (selected == LB_ERR)
        return;
    // The selection can index m_entries because ReadEntries has just copied the list box in order.
    const CString line = m_entries[selected];
    const CString code = EntryCode(line);
    const int open = line.Find(L'[');
    const int close = line.Find(L']');
    // Takes the text between the brackets: in "12  [EG]" they stand at 4 and 7, so two characters
    // from 5 on give "EG".
    const CString name = open >= 0 && close > open ? line.Mid(open + 1, close - open - 1) : CString();
    m_nextCode = code;
    reb066Out2Dlg codeDialog(code, m_entries, this);
    INT_PTR answer;
    {
        PluginResourceScope resources;
        answer = codeDialog.DoModal();
    }
    if (answer != IDOK)
        return;
    chosen->DeleteString(selected);
    // Inserting at the old index keeps the order of the entries; if the last one was deleted, that
    // index equals the count and appends.
    chosen->InsertString(selected, codeDialog.m_code + L"  [" + name + L"]");
    ReadEntries();
}

void reb066OutDlg::RemoveSurfaceEntry()
{
    CListBox* chosen = List(112);
    const int selected = chosen->GetCurSel();
    if (selected != LB_ERR)
        chosen->DeleteString(selected);
    ReadEntries();
}

void reb066OutDlg::OnOK()
{
    m_file = ItemText(101);
    if (m_file.IsEmpty())
        return ErrorBox(GetMessageText(111) + L"DA66");
    if (Combo(103)->GetCurSel() != CB_ERR)
        m_site = SelectedText(103);
    if (Combo(105)->GetCurSel() != CB_ERR)
        m_alignment = SelectedText(105);
    if (Combo(106)->GetCurSel() != CB_ERR)
        m_group = SelectedText(106);
    // Read before the remaining checks, as the test for an empty list below relies on m_entries
    // matching the list box.
    ReadEntries();
    if (m_site.IsEmpty())
        return ErrorBox(110);
    if (m_alignment.IsEmpty())
        return ErrorBox(109);
    if (m_group.IsEmpty())
        return ErrorBox(314);
    if (m_entries.IsEmpty())
        return ErrorBox(316);
    // Reached only with file, site, alignment, group and at least one entry present; each refusal
    // above returns with the dialog still open.
    m_closeMode = 1;
    EndDialog(IDOK);
}

}  // namespace civreb66
