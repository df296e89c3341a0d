/*
 * Collects the input file, site and alignment for an import and tells the caller through
 * m_closeMode why it closed. OnInitDialog fills the controls from the members, so the same object
 * can be opened again after a pick without losing the file name. Between them, the handlers for
 * pick, site change and OK carry the controls back into the members. OnOK ends the dialog only
 * once all three values are there.
 */
#include "reb066_dlg.h"

#include "combo_width.h"
#include "message_table.h"
#include "reb_file_fields.h"
#include "site_lists.h"

namespace civreb66 {

BEGIN_MESSAGE_MAP(reb066Dlg, SectionDialog)
    ON_BN_CLICKED(100, &reb066Dlg::OnBrowse)
    ON_BN_CLICKED(102, &reb066Dlg::OnView)
    ON_BN_CLICKED(107, &reb066Dlg::OnPick)
    ON_BN_CLICKED(119, &reb066Dlg::OnHelp)
    ON_CBN_SELCHANGE(103, &reb066Dlg::OnSiteChange)
    ON_CBN_SELCHANGE(104, &reb066Dlg::OnAlignmentChange)
END_MESSAGE_MAP()

reb066Dlg::reb066Dlg(const CString& site, const CString& alignment, CWnd* parent)
    : SectionDialog(IDD, parent), m_site(site), m_alignment(alignment)
{
}

BOOL reb066Dlg::OnInitDialog()
{
    SectionDialog::OnInitDialog();
    CreateTips({103, 104});
    SetText(2, 7);
    SetWindowText(GetMessageText(311));
    SetText(114, 312);
    SetText(115, 302);
    SetText(116, 303);
    SetText(117, 304);
    SetText(119, 130);
    // SetImage below takes the position in this list: 107 gets 2, the pick bitmap.
    LoadBitmaps({L"IDB_KELUC3D_OPEN", L"IDB_KELUC3D_PREVIEW", L"IDB_KELUC3D_PICK",
                 L"IDB_KELUC3D_SITE", L"IDB_KELUC3D_ALIGNMENT"});
    SetImage(100, 0);
    SetImage(102, 1);
    SetImage(107, 2);
    SetImage(118, 3);
    SetImage(113, 4);
    SetDlgItemText(101, m_file);
    FillImportSiteCombos();
    return TRUE;
}

void reb066Dlg::FillImportSiteCombos()
{
    CComboBox* sites = Combo(103);
    CComboBox* alignments = Combo(104);
    sites->ResetContent();
    alignments->ResetContent();
    if (FillSiteCombo(*sites) && sites->GetCount() > 0) {
        SelectByPrefix(103, m_site);
        if (!m_site.IsEmpty()) {
            FillAlignmentCombo(*alignments, m_site);
            SelectByPrefix(104, m_alignment);
        }
    }
    FitComboDropWidth(sites);
    FitComboDropWidth(alignments);
    SetTip(103, m_site);
    SetTip(104, m_alignment);
}

void reb066Dlg::OnBrowse()
{
    PickPairFileIntoField(*this, 101, GetMessageText, L"066", L"D66", false, nullptr);
}

void reb066Dlg::OnView() { ViewFieldInNotepad(*this, 101, NotepadOn::AnyName); }

void reb066Dlg::OnPick()
{
    m_file = ItemText(101);
    m_closeMode = 2;
    EndDialog(IDOK);
}

void reb066Dlg::OnSiteChange()
{
    m_site = SelectedText(103);
    // Emptied before the refill, which would otherwise look for the old site's alignment in the
    // new site's list.
    m_alignment.Empty();
    FillImportSiteCombos();
}

void reb066Dlg::OnOK()
{
    m_file = ItemText(101);
    if (m_file.IsEmpty())
        return ErrorBox(GetMessageText(111) + L"DA66");
    // With nothing selected the member keeps its earlier value, and the checks for empty below
    // judge that one.
    if (Combo(103)->GetCurSel() != CB_ERR)
        m_site = SelectedText(103);
    if (Combo(104)->GetCurSel() != CB_ERR)
        m_alignment = SelectedText(104);
    if (m_site.IsEmpty())
        return ErrorBox(110);
    if (m_alignment.IsEmpty())
        return ErrorBox(109);
    m_closeMode = 1;
    EndDialog(IDOK);
}

}  // namespace civreb66
