/*
 * Runs the dialog for importing alignments from a KA40 file (kind 0) or a DA50 file (any other
 * kind). Picking a file reads its axes at once and lists their codes; one axis can be given a name
 * of its own, while several are chosen in the list and keep their codes. OnOK collects the input,
 * checks it and fills m_selectedAxes. The site may be typed as well as chosen, so it need not
 * exist in the tree.
 */
#include "reb040_dlg.h"

#include "combo_width.h"
#include "file_messages.h"
#include "reb/alignment_records.h"

namespace civreb {

namespace {

void CopyList(CStringArray& to, const CStringArray& from)
{
    to.RemoveAll();
    for (INT_PTR i = 0; i < from.GetSize(); ++i)
        to.Add(from[i]);
}

}  // namespace

BEGIN_MESSAGE_MAP(reb040Dlg, ExchangeDialog)
    ON_BN_CLICKED(200, &reb040Dlg::OnPickFile)
    ON_BN_CLICKED(202, &reb040Dlg::OnViewFile)
    ON_BN_CLICKED(216, &reb040Dlg::OnHelp)
    ON_CBN_SELCHANGE(209, &reb040Dlg::OnSiteChange)
    ON_CBN_EDITCHANGE(209, &reb040Dlg::OnSiteEdit)
    ON_CBN_SELCHANGE(211, &reb040Dlg::OnStyleChange)
    ON_CBN_SELCHANGE(212, &reb040Dlg::OnLabelSetChange)
    ON_CBN_SELCHANGE(219, &reb040Dlg::OnLayerChange)
    ON_CBN_EDITCHANGE(219, &reb040Dlg::OnLayerEdit)
END_MESSAGE_MAP()

reb040Dlg::reb040Dlg(int kind, const SiteArray* sites, const CString& site, const CString& alignment,
                     const CStringArray& styles, const CString& style,
                     const CStringArray& labelSets, const CString& labelSet,
                     const CStringArray& layers, const CString& layer, CWnd* parent)
    : ExchangeDialog(IDD, parent), m_kind(kind), m_site(site), m_alignment(alignment),
      m_style(style), m_labelSet(labelSet), m_layer(layer), m_sites(sites)
{
    CopyList(m_styles, styles);
    CopyList(m_labelSets, labelSets);
    CopyList(m_layers, layers);
}

BOOL reb040Dlg::OnInitDialog()
{
    ExchangeDialog::OnInitDialog();
    SetWindowText(MessageText(m_kind == 0 ? 100 : 112));
    LoadBitmaps({L"IDB_KELUC3D_OPEN", L"IDB_KELUC3D_PREVIEW", L"IDB_KELUC3D_SITE",
                 L"IDB_KELUC3D_ALIGNMENT", L"IDB_KELUC3D_ALIGNMENTSTYLE",
                 L"IDB_KELUC3D_ALIGNMENTLABELSTYLE", L"IDB_KELUC3D_LAYER"});
    SetText(2, 7);
    SetImage(200, 0);
    SetImage(202, 1);
    SetImage(239, 2);
    SetImage(240, 3);
    SetImage(241, 4);
    SetImage(242, 5);
    SetImage(243, 6);
    SetText(216, 130);
    SetText(204, 101);
    SetText(217, 201);
    SetText(208, 102);
    SetText(205, 103);
    SetText(206, 104);
    SetText(210, 136);
    SetText(213, 137);
    SetText(218, 202);
    SetText(214, 138);
    CreateTips({209, 211, 212, 219});

    CComboBox* modes = Combo(215);
    modes->ResetContent();
    modes->AddString(MessageText(139));
    modes->AddString(MessageText(140));
    // The rows match the values of m_drawMode, so the row number can be stored directly in OnOK.
    modes->SetCurSel(m_drawMode == 1 ? 1 : 0);
    SetDlgItemText(201, m_file);
    SetDlgItemText(207, m_alignment);
    CComboBox* sites = Combo(209);
    sites->ResetContent();
    for (INT_PTR i = 0; m_sites && i < m_sites->GetSize(); ++i) {
        const CString& name = (*m_sites)[i]->name;
        sites->AddString(name.IsEmpty() ? MessageText(9) : name);
    }
    Preselect(209, m_site);
    UpdateTip(209);
    FillCombo(211, m_styles, m_style);
    FillCombo(212, m_labelSets, m_labelSet);
    FillCombo(219, m_layers, m_layer);
    for (int id : {209, 211, 212, 219})
        FitComboDropWidth(Combo(id));
    static_cast<CListBox*>(GetDlgItem(224))->ResetContent();
    // Both the name field and the axis list start enabled; OnPickFile leaves one of them active
    // once the number of axes is known.
    GetDlgItem(207)->EnableWindow(TRUE);
    GetDlgItem(224)->EnableWindow(TRUE);
    return TRUE;
}

// Reads the chosen file only to show its axes. The reader's result is not reported here; a file
// without axes leaves the list empty, and OnOK reads it again to name the reason.
void reb040Dlg::OnPickFile()
{
    if (!PickFile(201, true, m_kind == 0 ? L"040" : L"050", m_kind == 0 ? L"K40" : L"D50"))
        return;
    reb::AxisArray axes;
    const CString path = ItemText(201);
    if (m_kind == 0)
        reb::ReadKA40(path, axes);
    else
        reb::ReadDA50Elements(path, axes);
    auto* list = static_cast<CListBox*>(GetDlgItem(224));
    // With 0 or 1 axis the name can be edited and the list is disabled; from 2 axes on it is the
    // reverse. OnOK relies on this state to tell the two cases apart.
    GetDlgItem(207)->EnableWindow(axes.GetSize() < 2);
    list->EnableWindow(axes.GetSize() >= 2);
    if (axes.GetSize() == 1)
        SetDlgItemText(207, axes[0]->code);
    list->ResetContent();
    for (INT_PTR i = 0; i < axes.GetSize(); ++i)
        list->AddString(axes[i]->code);
    // The records belong to this function and must be freed; the list box keeps its own copies of
    // the codes.
    reb::DeleteAxes(axes);
}

void reb040Dlg::OnHelp()
{
    ShowHelp(m_kind == 0 ? L"::/project-resources/C3D_003_002.html"
                         : L"::/project-resources/C3D_003_003.html");
}

void reb040Dlg::OnOK()
{
    m_file = ItemText(201);
    m_site = Combo(209)->GetCurSel() != CB_ERR ? SelectedText(209) : ItemText(209);
    m_alignment = ItemText(207);
    m_style = SelectedText(211);
    m_labelSet = SelectedText(212);
    m_layer = ItemText(219);
    if (m_file.IsEmpty())
        return ErrorBox(MessageText(111) + (m_kind == 0 ? L"KA40" : L"DA50"));
    if (!FileReadable(m_file))
        return UnreadableBox(m_file);
    if (m_site.IsEmpty())
        return ErrorBox(110);
    // An empty text was refused above as a missing choice; from here on an empty name means no
    // site, as in the tree.
    if (m_site[0] == L'*')
        m_site.Empty();
    // A newly typed site name finds no record. That is no error: site stays null and the check for
    // existing alignment names is skipped.
    const reb::tsite* site = nullptr;
    for (INT_PTR i = 0; m_sites && i < m_sites->GetSize() && !site; ++i)
        if ((*m_sites)[i]->name == m_site)
            site = (*m_sites)[i];
    auto* list = static_cast<CListBox*>(GetDlgItem(224));
    // True only if the name field is disabled, so at least 2 axes were read, and at least one is
    // selected. With three axes and none selected it is false, and the count of 3 leads to error
    // 109 below.
    const bool several = !GetDlgItem(207)->IsWindowEnabled() && list->GetSelCount() > 0;
    // A file that gives no axis is named with the reader's reason, rather
    // than taken for an axis not chosen.
    if (!several && list->GetCount() == 0) {
        reb::AxisArray axes;
        const int read = m_kind == 0 ? reb::ReadKA40(m_file, axes) : reb::ReadDA50Elements(m_file, axes);
        const bool none = axes.IsEmpty();
        reb::DeleteAxes(axes);
        // A reader result of 0 or less without axes is reported with its own text; otherwise the
        // check below gives the general message.
        if (read <= 0 && none)
            return ErrorBox(ReaderErrorText(read, m_file));
    }
    if (!several && (list->GetCount() != 1 || m_alignment.IsEmpty()))
        return ErrorBox(109);
    for (INT_PTR i = 0; site && i < site->alignments.GetSize(); ++i)
        if (site->alignments[i]->name == m_alignment)
            return ErrorBox(108);
    const int mode = Combo(215)->GetCurSel();
    // No selected row falls back to mode 0.
    m_drawMode = mode == CB_ERR ? 0 : mode;
    // Cleared first because OnOK may run again after the layer check below has refused the input.
    m_selectedAxes.RemoveAll();
    // GetSel is positive for a selected row, 0 for an unselected one and LB_ERR, which is
    // negative, on failure.
    for (int i = 0; i < list->GetCount(); ++i)
        if (list->GetSel(i) > 0) {
            CString code;
            list->GetText(i, code);
            m_selectedAxes.Add(code);
        }
    if (!ValidLayerName(m_layer))
        return ErrorBox(10);
    EndDialog(IDOK);
}

// The tips go before the window they belong to.
BOOL reb040Dlg::DestroyWindow()
{
    DestroyTips();
    return ExchangeDialog::DestroyWindow();
}

}  // namespace civreb
