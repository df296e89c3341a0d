/*
 * Runs the dialog that assembles a list of alignments for export. The left list (224) shows
 * alignments still in the drawing selection, the right one (225) those already given a code; OnAdd
 * and OnRemove move entries between them. m_drawing mirrors the left list, and m_exportNames,
 * m_codes and m_exportSites together mirror the right one, so each change must touch the list box
 * and its arrays at the same index.
 */
#include "reb040w_dlg.h"

#include "kzdef_dlg.h"
#include "plugin_resources.h"

namespace civreb {

BEGIN_MESSAGE_MAP(reb040wDlg, ExchangeDialog)
    ON_BN_CLICKED(200, &reb040wDlg::OnPickFile)
    ON_BN_CLICKED(220, &reb040wDlg::OnAdd)
    ON_BN_CLICKED(215, &reb040wDlg::OnRemove)
    ON_BN_CLICKED(203, &reb040wDlg::OnPick)
    ON_BN_CLICKED(216, &reb040wDlg::OnHelp)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

reb040wDlg::reb040wDlg(int kind, const SiteArray* sites, const CString& selected, CWnd* parent)
    : ExchangeDialog(IDD, parent), m_kind(kind), m_selected(selected), m_sites(sites)
{
}

// Compares name and site together, since alignments in different sites can share a name.
bool reb040wDlg::Exported(const Entry& entry) const
{
    for (INT_PTR i = 0; i < m_exportNames.GetSize(); ++i)
        if (m_exportNames[i] == entry.name && m_exportSites[i] == entry.site)
            return true;
    return false;
}

BOOL reb040wDlg::OnInitDialog()
{
    ExchangeDialog::OnInitDialog();
    SetWindowText(MessageText(m_kind == 0 ? 120 : 123));
    LoadBitmaps({L"IDB_KELUC3D_SAVE", L"IDB_KELUC3D_PREVIEW", L"IDB_KELUC3D_PICK",
                 L"IDB_KELUC3D_SITE", L"IDB_KELUC3D_ALIGNMENT"});
    SetText(2, 7);
    SetImage(200, 0);
    SetImage(203, 2);
    SetImage(239, 4);
    SetText(216, 130);
    SetText(204, 121);
    SetText(208, 102);
    SetText(205, 227);
    SetText(206, 228);
    SetDlgItemText(201, m_file);

    auto* drawing = static_cast<CListBox*>(GetDlgItem(224));
    auto* exported = static_cast<CListBox*>(GetDlgItem(225));
    drawing->ResetContent();
    exported->ResetContent();
    // The left side is rebuilt from the tree while the export arrays are kept, so entries they
    // already hold appear on the right and are left out here.
    m_drawing.clear();
    for (INT_PTR s = 0; m_sites && s < m_sites->GetSize(); ++s)
        for (INT_PTR a = 0; a < (*m_sites)[s]->alignments.GetSize(); ++a) {
            const Entry entry{(*m_sites)[s]->name, (*m_sites)[s]->alignments[a]->name};
            if (Exported(entry))
                continue;
            // Row and vector element are added as a pair. This needs a list box that keeps the
            // order of insertion; sorting would make a row point to another entry.
            m_drawing.push_back(entry);
            drawing->AddString(entry.name);
        }
    for (INT_PTR i = 0; i < m_exportNames.GetSize(); ++i)
        exported->AddString(m_codes[i] + L" [" + m_exportNames[i] + L"]");
    // Looks for the remembered alignment, in any site if m_selectedSite is empty. Without a match
    // the first row is selected, and with an empty list -1 means no selection.
    int selection = 0;
    for (size_t i = 0; !m_selected.IsEmpty() && i < m_drawing.size(); ++i)
        if (m_drawing[i].name == m_selected &&
            (m_selectedSite.IsEmpty() || m_drawing[i].site == m_selectedSite)) {
            selection = static_cast<int>(i);
            break;
        }
    drawing->SetCurSel(m_drawing.empty() ? -1 : selection);
    return TRUE;
}

void reb040wDlg::OnAdd()
{
    auto* drawing = static_cast<CListBox*>(GetDlgItem(224));
    const int selected = drawing->GetCurSel();
    if (selected == LB_ERR || selected >= static_cast<int>(m_drawing.size()))
        return;
    // A copy, not a reference, because the element is erased below while its name and site are
    // still needed.
    const Entry entry = m_drawing[selected];
    // Asks for the code of this alignment and hands over the codes already given. Cancelling
    // leaves both lists unchanged.
    KZdefDlg define(entry.name, &m_codes, m_kind == 0 ? L"KA40" : L"DA50", m_kind == 0 ? 2 : 4, this);
    INT_PTR result;
    {
        PluginResourceScope resources;
        result = define.DoModal();
    }
    if (result != IDOK)
        return;
    drawing->DeleteString(selected);
    m_drawing.erase(m_drawing.begin() + selected);
    // The three arrays are appended to together, so that one index describes one export entry.
    m_exportNames.Add(entry.name);
    m_codes.Add(define.m_code);
    m_exportSites.Add(entry.site);
    static_cast<CListBox*>(GetDlgItem(225))->AddString(define.m_code + L" [" + entry.name + L"]");
}

void reb040wDlg::OnRemove()
{
    auto* exported = static_cast<CListBox*>(GetDlgItem(225));
    const int selected = exported->GetCurSel();
    if (selected == LB_ERR || selected >= m_exportNames.GetSize())
        return;
    exported->DeleteString(selected);
    // The entry goes back to the end of the left side, and must be copied before the RemoveAt
    // calls below shift the arrays.
    m_drawing.push_back(Entry{m_exportSites[selected], m_exportNames[selected]});
    static_cast<CListBox*>(GetDlgItem(224))->AddString(m_exportNames[selected]);
    m_exportNames.RemoveAt(selected);
    m_codes.RemoveAt(selected);
    m_exportSites.RemoveAt(selected);
}

void reb040wDlg::ReadSelection()
{
    m_file = ItemText(201);
    const int selected = static_cast<CListBox*>(GetDlgItem(224))->GetCurSel();
    const bool any = selected != LB_ERR && selected < static_cast<int>(m_drawing.size());
    m_selected = any ? m_drawing[selected].name : CString();
    m_selectedSite = any ? m_drawing[selected].site : CString();
}

// Keeps the file path but not the selected row; entries already in the export list stay as they
// are.
void reb040wDlg::OnPick()
{
    m_file = ItemText(201);
    mode = 2;
    EndDialog(IDOK);
}

void reb040wDlg::OnHelp()
{
    ShowHelp(m_kind == 0 ? L"::/project-resources/C3D_004_001.html"
                         : L"::/project-resources/C3D_004_002.html");
}

void reb040wDlg::OnOK()
{
    ReadSelection();
    if (m_file.IsEmpty())
        return ErrorBox(158);
    // One side is enough: either entries with codes on the right or a single selected alignment on
    // the left.
    if (m_exportNames.IsEmpty() && m_selected.IsEmpty())
        return ErrorBox(188);
    // Declining to overwrite returns to the dialog, with both lists unchanged.
    if (FileReadable(m_file) && !ConfirmOverwrite(m_file))
        return;
    mode = 1;
    EndDialog(IDOK);
}

// The tips are removed before the base class finishes the destruction.
void reb040wDlg::OnDestroy()
{
    DestroyTips();
    ExchangeDialog::OnDestroy();
}

}  // namespace civreb
