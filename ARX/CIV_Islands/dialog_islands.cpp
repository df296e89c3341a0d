/*
 * Shows a property sheet of four island pages inside a dialog and lets OK through only with a
 * usable name on the active page. Opening it records the names the pages came with, fills the
 * sheet's lists and then creates the sheet as a child window. OK moves the active page's controls
 * into its settings and checks the name there against the alignments of the sheet's sites.
 */
#include "dialog_islands.h"

#include "civ_records.h"
#include "help_path.h"
#include "islands_msg.h"

namespace {

constexpr int kSheetFrame = 253;
constexpr int kHelpButton = 9;
constexpr const wchar_t* kHelpTopic = L"::project-resources/C3D_016.html";
// Indexed by page number: the control that gets the focus back when OK refuses the name.
const int kNameEdits[4] = {301, 313, 143, 358};

}  // namespace

CDialogIslands::CDialogIslands(CWnd* parent, int islandType) : CDialog(101, parent), m_sheet(islandType) {}

BEGIN_MESSAGE_MAP(CDialogIslands, CDialog)
    ON_BN_CLICKED(kHelpButton, &CDialogIslands::OnHelp)
END_MESSAGE_MAP()

BOOL CDialogIslands::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(GetIslandMsg(45001));
    SetDlgItemText(IDCANCEL, GetIslandMsg(45034));
    SetDlgItemText(kHelpButton, GetIslandMsg(45035));
    // The same object can be shown again after a pick, when the pages may already hold newly typed
    // names; the flag keeps those of the first showing.
    if (!m_ownNamesTaken) {
        for (int page = 0; page < 4; ++page)
            m_ownNames[page] = m_sheet.IslandPage(page)->Settings().nameMainElement;
        m_ownNamesTaken = true;
    }
    // Loaded at the first showing, not with the object: a rebuild without a
    // window must neither reach the civil connection nor show a message.
    m_sheet.LoadLists();

    CRect frame;
    GetDlgItem(kSheetFrame)->GetWindowRect(&frame);
    ScreenToClient(&frame);
    // The start page is read while the sheet is created, so it has to be set before Create.
    m_sheet.m_psh.nStartPage = static_cast<UINT>(m_sheet.m_selectedPage);
    m_sheet.Create(this, WS_CHILD | WS_VISIBLE | WS_TABSTOP, WS_EX_CONTROLPARENT);
    m_sheet.ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    m_sheet.SetWindowPos(nullptr, frame.left, frame.top, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

bool CDialogIslands::NameTaken(const CString& name, int page) const
{
    // Without this exemption an edited island could not be confirmed under its unchanged name.
    if (page >= 0 && page < 4 && !m_ownNames[page].IsEmpty() && name == m_ownNames[page])
        return false;
    for (int i = 0; i < m_sheet.m_sites.GetSize(); ++i) {
        const auto* site = static_cast<const tsite*>(m_sheet.m_sites[i]);
        for (int j = 0; j < site->alignments.GetSize(); ++j)
            if (site->alignments[j]->name == name)
                return true;
    }
    return false;
}

void CDialogIslands::OnOK()
{
    const int index = m_sheet.GetActiveIndex();
    CIslandPage* page = m_sheet.IslandPage(index);
    // UpdateData fails when a control holds invalid input; the dialog then stays open.
    if (page == nullptr || !page->UpdateData(TRUE))
        return;
    const IslandPageSettings& settings = page->Settings();
    const bool named = settings.drawAs == 0 || !settings.nameMainElement.IsEmpty();
    // A name an alignment already bears would make the writer refuse it.
    const bool taken = settings.drawAs == 1 && NameTaken(settings.nameMainElement, index);
    if (!named || taken) {
        AfxMessageBox(GetIslandMsg(45097), MB_OK);
        page->GotoDlgCtrl(page->GetDlgItem(kNameEdits[index]));
        return;
    }
    CDialog::OnOK();
}

void CDialogIslands::OnHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }
