/*
 * Runs the three-page settings sheet and lets OK through only when the active page's input passes
 * the checks. DoModal chooses the opening page and OnInitDialog prepares bitmaps, Help button and
 * tab titles. OnCommand then reads the controls into members of the sheet and its pages, which
 * outlive the window, so the command can use them after IDOK or show the same object again.
 */
#include "rounding_sheet.h"

#include <cmath>

#include "acad/dbsymtb.h"
#include "civ_records.h"
#include "face_bitmap.h"
#include "help_path.h"
#include "tractrix_msg.h"
#include "win/shell.h"

namespace {

constexpr const wchar_t* kBitmapNames[6] = {L"IDB_KELUC3D_SITE",       L"IDB_KELUC3D_ALIGNMENT",
                                            L"IDB_KELUC3D_ALIGNMENTSTYLE", L"IDB_KELUC3D_ALIGNMENTLABELSTYLE",
                                            L"IDB_KELUC3D_LAYER",      L"IDB_PICK"};

// The finite test is needed for infinity, which is greater than 0 and would otherwise pass.
bool Positive(double value) { return std::isfinite(value) && value > 0.0; }

// A null page or a missing control gives empty text, which CheckAlignment treats like a field left
// empty.
CString TextOf(CWnd* page, int id)
{
    CString text;
    if (page != nullptr && page->GetDlgItem(id) != nullptr)
        page->GetDlgItemText(id, text);
    return text;
}

}  // namespace

DialogTraktriseBRIX::DialogTraktriseBRIX(const wchar_t* caption, CWnd* parent, UINT firstPage)
    : CPropertySheet(caption, parent, firstPage)
{
    m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
    AddPage(&m_page1);
    AddPage(&m_page2);
    AddPage(&m_page3);
}

INT_PTR DialogTraktriseBRIX::DoModal()
{
    // An index outside 0 to 2 opens the first page.
    m_psh.nStartPage = static_cast<UINT>(m_activePage >= 0 && m_activePage < 3 ? m_activePage : 0);
    const INT_PTR result = CPropertySheet::DoModal();
    // A sheet that could not be shown would be shown again for ever.
    return result == -1 ? IDCANCEL : result;
}

BOOL DialogTraktriseBRIX::OnInitDialog()
{
    for (int i = 0; i < 6; ++i)
        if (m_bitmaps[i].GetSafeHandle() == nullptr)
            m_bitmaps[i].LoadBitmap(kBitmapNames[i]);
    CPropertySheet::OnInitDialog();
    for (int i = 0; i < 6; ++i)
        if (m_bitmaps[i].GetSafeHandle() != nullptr)
            ReplaceWhiteWithButtonFace(m_bitmaps[i]);
    // Windows greys the Help button unless the active page sets PSP_HASHELP; the sheet answers
    // Help itself in OnCommand, so the button is enabled here.
    if (CWnd* help = GetDlgItem(IDHELP))
        help->EnableWindow(TRUE);
    if (CTabCtrl* tabs = GetTabControl()) {
        const int titles[3] = {40743, 40744, 40745};
        for (int i = 0; i < 3; ++i) {
            const CString title = GetTrMsg('m', titles[i]);
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            // The tab control copies the text during SetItem and does not write to it, so title
            // only has to live until the call returns.
            item.pszText = const_cast<LPWSTR>(title.GetString());
            tabs->SetItem(i, &item);
        }
    }
    SetActivePage(m_activePage);
    return TRUE;
}

// Copies the five texts of the active page into the sheet first, so they are stored even when the
// check then fails.
bool DialogTraktriseBRIX::CheckAlignment()
{
    CPropertyPage* page = GetActivePage();
    m_site = TextOf(page, 222);
    m_alignmentName = TextOf(page, 228);
    m_alignmentStyle = TextOf(page, 213);
    m_labelStyle = TextOf(page, 215);
    m_layer = TextOf(page, 217);
    if (m_site.IsEmpty() || m_alignmentName.IsEmpty() || m_alignmentStyle.IsEmpty() || m_labelStyle.IsEmpty() ||
        m_layer.IsEmpty()) {
        AfxMessageBox(GetTrMsg('m', 40766), MB_ICONERROR);
        return false;
    }
    // An unchanged name is already among the alignments and would be refused as its own duplicate,
    // so only a new name is searched for, across all sites. Without a site list there is no
    // search.
    if (m_sites != nullptr && m_alignmentName != m_oldAlignmentName)
        for (INT_PTR s = 0; s < m_sites->GetSize(); ++s) {
            const auto* site = static_cast<const tsite*>(m_sites->GetAt(s));
            for (INT_PTR a = 0; site != nullptr && a < site->alignments.GetSize(); ++a)
                if (site->alignments.GetAt(a)->name == m_alignmentName) {
                    AfxMessageBox(GetTrMsg('m', 40765), MB_ICONERROR);
                    return false;
                }
        }
    return true;
}

BOOL DialogTraktriseBRIX::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int command = LOWORD(wParam);
    // One-based, so it equals the number of arcs: the third page has index 2 and gives 3, the
    // count RoundingFromSheet works with.
    m_activePage = GetActiveIndex() + 1;
    if (command == IDOK) {
        CPropertyPage* page = GetActivePage();
        const auto* box = page != nullptr ? static_cast<CButton*>(page->GetDlgItem(233)) : nullptr;
        m_hatchLayer = box != nullptr && box->GetCheck() == BST_CHECKED ? TextOf(page, 235) : CString();
        // Radii and ratios are divided by and drawn with: only positive
        // numbers pass.
        if (page == nullptr || !page->UpdateData(TRUE))
            return TRUE;
        // UpdateData has just filled the active page's members, so only that page is tested; bad
        // numbers on another page do not block OK.
        bool positive = true;
        if (m_activePage == 1)
            positive = Positive(m_page1.m_radius);
        else if (m_activePage == 2)
            positive = Positive(m_page2.m_radius1) && Positive(m_page2.m_radius2) &&
                       Positive(m_page2.m_angleRatio1) && Positive(m_page2.m_angleRatio2);
        else
            positive = Positive(m_page3.m_radius) && Positive(m_page3.m_radiusRatio1) &&
                       Positive(m_page3.m_radiusRatio2) && Positive(m_page3.m_radiusRatio3);
        if (!positive) {
            AfxMessageBox(GetTrMsg('m', 40767), MB_ICONERROR);
            return TRUE;
        }
        if (m_drawAs == 0 && !CheckAlignment())
            return TRUE;
        // The layer of a polyline is checked as well: labels cannot be put
        // on a name the drawing refuses.
        if (m_drawAs != 0)
            m_layer = TextOf(page, 217);
        // The false argument also refuses a vertical bar, which AutoCAD reserves for names from
        // external references.
        if (AcDbSymbolUtilities::servicesPtr()->validateSymbolName(m_layer, false) != Acad::eOk) {
            AfxMessageBox(GetTrMsg('m', 40768), MB_ICONERROR);
            return TRUE;
        }
    } else if (command == IDHELP) {
        HtmlHelp(m_hWnd, GetHelpFilePath(), HH_DISPLAY_TOPIC, 0);
        return TRUE;
    }
    // The base class closes the sheet on OK. The failed checks above return TRUE without getting
    // here, which marks the command as handled and keeps the sheet open.
    return CPropertySheet::OnCommand(wParam, lParam);
}
