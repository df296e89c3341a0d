/*
 * Runs the tab dialog of a REB procedure and turns what the user entered into a ProcedureChoices.
 * RunProcedureDialog builds the dialog for the procedure number, and its tab control owns a
 * drawing page and a REB-file page. While the modal loop runs, OnTabChanged swaps the visible
 * page, and OnOK checks the current page and copies its fields into members. The windows are gone
 * once DoModal returns, so the choices are filled from those members and not from controls.
 */
#include "procedure_dlg.h"

#include "volume_frame.h"
#include "volume_msg.h"

// Picks the page classes and their dialog templates as a matching pair; a number other than the
// two tested gets the 21.003 pages. No window exists yet: InitPages creates them.
ProcedureTabCtrl::ProcedureTabCtrl(int procedure)
{
    if (procedure == kProcedure21013) {
        m_drawing = std::make_unique<REB013DWGDlg>();
        m_rebFile = std::make_unique<REB013DADlg>();
        m_templates[0] = REB013DWGDlg::IDD;
        m_templates[1] = REB013DADlg::IDD;
    } else if (procedure == kProcedure21033) {
        m_drawing = std::make_unique<REB033DWGDlg>();
        m_rebFile = std::make_unique<REB033DADlg>();
        m_templates[0] = REB033DWGDlg::IDD;
        m_templates[1] = REB033DADlg::IDD;
    } else {
        m_drawing = std::make_unique<REB003DWGDlg>();
        m_rebFile = std::make_unique<REB003DADlg>();
        m_templates[0] = REB003DWGDlg::IDD;
        m_templates[1] = REB003DADlg::IDD;
    }
}

void ProcedureTabCtrl::InitPages(CDialog& dialog)
{
    // The pages were constructed without a parent and get the dialog here, so the IDOK or IDCANCEL
    // that a RebFilePage sends to its parent arrives there. Both must exist before ShowCurrentPage
    // moves them.
    m_drawing->Create(m_templates[0], &dialog);
    m_rebFile->Create(m_templates[1], &dialog);
    InsertItem(0, GetMsg(51));
    InsertItem(1, GetMsg(52));
    ShowCurrentPage(dialog);
}

void ProcedureTabCtrl::ShowCurrentPage(CDialog& dialog)
{
    CRect area;
    GetClientRect(&area);
    AdjustRect(FALSE, &area);
    CRect place;
    // The display area is relative to the tab control, but the pages are placed relative to the
    // dialog. With the control at (10, 20) in the dialog and the area starting at (4, 24), the
    // pages go to (14, 44).
    GetWindowRect(&place);
    dialog.ScreenToClient(&place);
    area.OffsetRect(place.left, place.top);
    CDialog* pages[] = {m_drawing.get(), m_rebFile.get()};
    for (CDialog* page : pages)
        page->SetWindowPos(nullptr, area.left, area.top, area.Width(), area.Height(),
                           SWP_HIDEWINDOW | SWP_NOZORDER);
    // No selection (-1) counts as the drawing page; OnOK uses the same test, so the page shown is
    // the page evaluated.
    const int current = GetCurSel() == 1 ? 1 : 0;
    pages[current]->SetWindowPos(nullptr, area.left, area.top, area.Width(), area.Height(),
                                 SWP_SHOWWINDOW);
    pages[current]->BringWindowToTop();
    pages[current]->ShowWindow(SW_SHOW);
}

ProcedureDlg::ProcedureDlg(int procedure, UINT templateId, int tabId, CWnd* parent)
    : CDialog(templateId, parent), m_procedure(procedure), m_tabId(tabId), m_tabs(procedure)
{
}

// The tab control is 136 in the 21.003 dialog and 148 in the other two; a new dialog with another
// tab id needs its own entry here.
BEGIN_MESSAGE_MAP(ProcedureDlg, CDialog)
    ON_NOTIFY(TCN_SELCHANGE, 136, &ProcedureDlg::OnTabChanged)
    ON_NOTIFY(TCN_SELCHANGE, 148, &ProcedureDlg::OnTabChanged)
    ON_BN_CLICKED(9, &ProcedureDlg::OnHelp)
END_MESSAGE_MAP()

void ProcedureDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, m_tabId, m_tabs);
}

BOOL ProcedureDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_tabs to the tab control; InitPages needs
    // that window to insert its tabs.
    CDialog::OnInitDialog();
    const int caption = m_procedure == kProcedure21013 ? 60 : m_procedure == kProcedure21033 ? 70 : 50;
    SetWindowText(GetMsg(caption));
    SetDlgItemText(IDCANCEL, GetMsg(12));
    SetDlgItemText(9, GetMsg(13));
    m_tabs.InitPages(*this);
    // The pages set up their own controls; the keyboard starts on the tabs.
    m_tabs.SetFocus();
    // FALSE keeps Windows from moving the focus to the first control.
    return FALSE;
}

void ProcedureDlg::OnTabChanged(NMHDR*, LRESULT* result)
{
    m_tabs.ShowCurrentPage(*this);
    *result = 0;
}

void ProcedureDlg::OnHelp()
{
    ShowProcedureHelp(m_hWnd, m_procedure);
}

void ProcedureDlg::OnOK()
{
    // Each failed check below returns without CDialog::OnOK, which leaves the dialog open for a
    // correction.
    m_page = m_tabs.GetCurSel() == 1 ? 1 : 0;
    if (m_page == 0) {
        DrawingPage& page = m_tabs.Drawing();
        CString materials;
        if (!page.CheckAndStore(materials))
            return;
        m_materials = materials;
        m_volName = page.m_volName;
        m_combinedName = page.m_combinedName;
        page.GetDlgItemText(119, m_site);
        page.GetDlgItemText(117, m_alignment);
        page.GetDlgItemText(118, m_group);
        if (m_procedure == kProcedure21003)
            page.GetDlgItemText(122, m_corridor);
        page.GetDlgItemText(123, m_first);
        page.GetDlgItemText(124, m_last);
        CDialog::OnOK();
        return;
    }
    RebFilePage& page = m_tabs.RebFile();
    page.GetDlgItemText(113, m_volName);
    // PageOk returns nothing and could not hold the dialog open, so an empty listing name is
    // caught before it.
    if (m_volName.IsEmpty()) {
        AfxMessageBox(GetMsg(109), MB_ICONERROR);
        return;
    }
    page.PageOk();
    CDialog::OnOK();
}

namespace {

std::unique_ptr<ProcedureDlg> MakeDialog(int procedure, CWnd* parent)
{
    if (procedure == kProcedure21013)
        return std::make_unique<REB013Dlg>(parent);
    if (procedure == kProcedure21033)
        return std::make_unique<REB033Dlg>(parent);
    return std::make_unique<REB003Dlg>(parent);
}

}  // namespace

INT_PTR RunProcedureDialog(int procedure, CWnd* parent, ProcedureChoices& choices)
{
    std::unique_ptr<ProcedureDlg> dialog = MakeDialog(procedure, parent);
    const INT_PTR answer = dialog->DoModal();
    DrawingPage& drawing = dialog->Tabs().Drawing();
    // Taken before the answer is looked at, so Cancel hands the selection over too. The page's
    // copy is then emptied, leaving choices as the one holder.
    choices.selection = drawing.m_selection;
    drawing.m_selection = DrawingSelection();
    if (answer != IDOK)
        return answer;
    choices.page = dialog->m_page;
    if (choices.page == 0) {
        choices.site = dialog->m_site;
        choices.alignment = dialog->m_alignment;
        choices.kwx = drawing.m_kwx;
        choices.kwy = drawing.m_kwy;
        choices.kwz = drawing.m_kwz;
        choices.kwf = drawing.m_kwf;
        choices.koay = drawing.m_koay;
        choices.koaz = drawing.m_koaz;
        choices.koel = drawing.m_koel;
        choices.kwrw = drawing.m_kwrw;
        choices.materials = dialog->m_materials;
        choices.volName = drawing.m_volName;
        choices.combinedName = drawing.m_combinedName;
        choices.baseName = drawing.m_baseName;
    } else {
        RebFilePage& files = dialog->Tabs().RebFile();
        choices.rebDA50 = files.m_first;
        // The second to fourth rows differ by procedure: 21.013 has points, control records,
        // positions; the others have control records, positions, points. This must match the file
        // types offered by RebFilePage's browse handlers.
        if (procedure == kProcedure21013) {
            // DA66, DA67, DA68 on the page's rows.
            choices.rebPoints = files.m_second;
            choices.rebControl = files.m_third;
            choices.rebPositions = files.m_fourth;
        } else {
            choices.rebControl = files.m_second;
            choices.rebPositions = files.m_third;
            choices.rebPoints = files.m_fourth;
        }
        choices.rebCombined = files.m_combined;
        choices.rebVolName = files.m_volName;
    }
    return answer;
}
