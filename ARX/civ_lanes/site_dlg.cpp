/*
 * Fills one combo box with the sites and a second with the alignments of the selected site, then
 * hands the choice back through public members. Control starts in OnInitDialog, where the names
 * given to the constructor preselect the rows; a site change refills the alignment list and
 * refreshes the tool tips. OK and the pick button both end in RecordChoice, which closes the
 * dialog only when a site and an alignment are selected. The site's row number doubles as its
 * index in m_sites, so the two must keep the same order.
 */
#include "site_dlg.h"

#include "combo_width.h"
#include "face_bitmap.h"
#include "help_path.h"
#include "lanes_msg.h"
#include "tool_tip_relay.h"

namespace {

constexpr int kSiteList = 217;
constexpr int kAlignmentList = 219;
constexpr int kSiteLabel = 216;
constexpr int kAlignmentLabel = 218;
constexpr int kSitePicture = 222;
constexpr int kAlignmentPicture = 221;
constexpr int kPickButton = 224;
constexpr int kHelpButton = 225;
constexpr const wchar_t* kHelpTopic = L"::/project-resources/C3D_011_003.html";

CString SelectedText(const CComboBox& combo)
{
    CString text;
    // Without a selection GetCurSel gives -1, which is no valid row for GetLBText; the text then
    // stays empty.
    if (combo.GetCurSel() >= 0)
        combo.GetLBText(combo.GetCurSel(), text);
    return text;
}

void LoadFacePicture(CBitmap& bitmap, const wchar_t* name)
{
    // A CBitmap must hold no handle when LoadBitmap attaches a new one, so the old bitmap goes
    // first.
    bitmap.DeleteObject();
    bitmap.LoadBitmap(name);
    ReplaceWhiteWithButtonFace(bitmap);
}

}  // namespace

siteDlg::siteDlg(const CString& siteName, const CString& alignmentName, const SiteArray* sites,
                 CWnd* parent)
    : CDialog(IDD, parent), siteName(siteName), alignmentName(alignmentName), m_sites(sites)
{
}

BEGIN_MESSAGE_MAP(siteDlg, CDialog)
    ON_CBN_SELCHANGE(kSiteList, &siteDlg::OnSiteChanged)
    ON_CBN_SELCHANGE(kAlignmentList, &siteDlg::OnAlignmentChanged)
    ON_BN_CLICKED(kPickButton, &siteDlg::OnPick)
    ON_BN_CLICKED(kHelpButton, &siteDlg::OnHelp)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CComboBox& siteDlg::SiteList() const
{
    return *static_cast<CComboBox*>(GetDlgItem(kSiteList));
}

CComboBox& siteDlg::AlignmentList() const
{
    return *static_cast<CComboBox*>(GetDlgItem(kAlignmentList));
}

const tsite* siteDlg::SelectedSite() const
{
    const int index = SiteList().GetCurSel();
    // Null covers a missing array, no selection and a row beyond the array, so callers need just
    // one check.
    if (m_sites == nullptr || index < 0 || index >= m_sites->GetSize())
        return nullptr;
    return m_sites->GetAt(index);
}

BOOL siteDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    LoadFacePicture(m_sitePicture, L"IDB_KELUC3D_SITE");
    LoadFacePicture(m_alignmentPicture, L"IDB_KELUC3D_ALIGNMENT");
    LoadFacePicture(m_pickPicture, L"IDB_KELUC3D_PICK");

    SetWindowText(GetMsg('D', 10008));
    SetDlgItemText(kSiteLabel, GetMsg('D', 10002));
    SetDlgItemText(kAlignmentLabel, GetMsg('D', 10003));
    SetDlgItemText(IDCANCEL, GetMsg('D', 9005));
    SetDlgItemText(kHelpButton, GetMsg('D', 9004));
    GetDlgItem(kHelpButton)->ShowWindow(SW_SHOW);

    // The controls borrow these handles without owning them, so the bitmaps are members that
    // outlive the window.
    static_cast<CStatic*>(GetDlgItem(kSitePicture))->SetBitmap(m_sitePicture);
    static_cast<CStatic*>(GetDlgItem(kAlignmentPicture))->SetBitmap(m_alignmentPicture);
    static_cast<CButton*>(GetDlgItem(kPickButton))->SetBitmap(m_pickPicture);

    toolTip.Create(this, TTS_ALWAYSTIP | TTS_NOPREFIX);
    toolTip.Activate(TRUE);
    toolTip.AddTool(GetDlgItem(kPickButton), GetMsg('D', 10012));
    // Both lists are registered with empty texts because their tips show the current selection,
    // which is not made until further down.
    toolTip.AddTool(&SiteList(), L"");
    toolTip.AddTool(&AlignmentList(), L"");

    int preselected = -1;
    const int count = m_sites != nullptr ? static_cast<int>(m_sites->GetSize()) : 0;
    for (int i = 0; i < count; ++i) {
        // InsertString keeps row i at position i even in a sorted combo box, as SelectedSite and
        // siteIndex require.
        SiteList().InsertString(i, m_sites->GetAt(i)->name);
        // With duplicate names the last match wins: for A, B, A and siteName A, row 2 is selected.
        if (m_sites->GetAt(i)->name == siteName)
            preselected = i;
    }
    if (preselected < 0 && count > 0)
        preselected = 0;
    if (preselected >= 0) {
        // SetCurSel sends no CBN_SELCHANGE, so the alignments are filled by hand, and afterwards,
        // since FillAlignments reads the selection.
        SiteList().SetCurSel(preselected);
        FillAlignments();
    }
    toolTip.UpdateTipText(SelectedText(SiteList()), &SiteList());
    toolTip.UpdateTipText(SelectedText(AlignmentList()), &AlignmentList());
    FitComboDropWidth(&SiteList());
    FitComboDropWidth(&AlignmentList());
    return TRUE;
}

// alignmentName changes only in RecordChoice, so after a site change an alignment of that name is
// selected again if the site has one, else the first.
void siteDlg::FillAlignments()
{
    AlignmentList().ResetContent();
    const tsite* site = SelectedSite();
    if (site == nullptr)
        return;
    int preselected = -1;
    for (int i = 0; i < site->alignments.GetSize(); ++i) {
        AlignmentList().AddString(site->alignments.GetAt(i)->name);
        if (site->alignments.GetAt(i)->name == alignmentName)
            preselected = i;
    }
    if (preselected < 0 && site->alignments.GetSize() > 0)
        preselected = 0;
    if (preselected >= 0)
        AlignmentList().SetCurSel(preselected);
}

void siteDlg::OnSiteChanged()
{
    toolTip.UpdateTipText(SelectedText(SiteList()), &SiteList());
    FillAlignments();
    FitComboDropWidth(&AlignmentList());
    // Refilling the list in code raises no selection message, so the alignment's tip is refreshed
    // by a direct call.
    OnAlignmentChanged();
}

void siteDlg::OnAlignmentChanged()
{
    toolTip.UpdateTipText(SelectedText(AlignmentList()), &AlignmentList());
}

// Clears the earlier result first. With a site but no alignment, the site's index and name are
// still recorded, but resultMode stays as it was, the dialog stays open and the result is false.
bool siteDlg::RecordChoice(int mode)
{
    siteIndex = -1;
    alignmentIndex = -1;
    siteName.Empty();
    alignmentName.Empty();
    const int site = SiteList().GetCurSel();
    const int alignment = AlignmentList().GetCurSel();
    if (site >= 0) {
        siteIndex = site;
        siteName = SelectedText(SiteList());
    }
    if (site < 0 || alignment < 0)
        return false;
    alignmentIndex = alignment;
    alignmentName = SelectedText(AlignmentList());
    resultMode = mode;
    EndDialog(IDOK);
    return true;
}

void siteDlg::OnOK()
{
    // CDialog::OnOK is not called, so an incomplete choice leaves the dialog open.
    RecordChoice(kAlignmentChosen);
}

void siteDlg::OnPick()
{
    // Checked before RecordChoice, which would otherwise clear the recorded names even for a pick
    // that cannot go ahead.
    if (SiteList().GetCurSel() < 0 || AlignmentList().GetCurSel() < 0)
        return;
    RecordChoice(kPickAlignment);
}

void siteDlg::OnHelp()
{
    ShowHelpTopic(m_hWnd, kHelpTopic);
}

BOOL siteDlg::PreTranslateMessage(MSG* msg)
{
    // Relayed before the base class, which may dispatch the message itself and report it as
    // handled.
    RelayMouseMoveToToolTip(toolTip, *this, msg);
    return CDialog::PreTranslateMessage(msg);
}

void siteDlg::OnDestroy()
{
    CDialog::OnDestroy();
    toolTip.DestroyWindow();
}
