/*
 * Runs the common part of a report dialog whose object outlives its window: it can be opened
 * repeatedly, and its members carry the lists and choices from one opening to the next. The first
 * successful opening takes a use of the civil connection and loads the lists; the destructor gives
 * both back. Each opening then refills the controls in the order site, alignment, own lists, since
 * each may depend on the selection before it. Handlers copy changes back into the members, and the
 * dialog ends with OK, Cancel or a pick result for the caller.
 */
#include "report_dialog.h"

#include "civ_lib.h"
#include "face_bitmap.h"
#include "help_path.h"
#include "report_lists.h"
#include "report_msg.h"
#include "tool_tip_relay.h"
#include "win/atlcom.h"

using namespace ReportControl;

CReportDialog::CReportDialog(UINT templateId, const Look& look, CWnd* parent)
    : CDialog(templateId, parent), m_look(look)
{
}

CReportDialog::~CReportDialog()
{
    // FirstLoading sets the flag only after full success, so a use that was refused or not
    // obtained is not released here. The lists go before the connection they were read through.
    if (listsLoaded == 1) {
        kelua_c3d_relsites(&sites);
        FreeAlignmentList(alignments);
        document = nullptr;
        database = nullptr;
        kelua_c3d_releaseAeccObject();
        listsLoaded = 0;
    }
}

BEGIN_MESSAGE_MAP(CReportDialog, CDialog)
    ON_CBN_SELCHANGE(kSiteList, &CReportDialog::OnSiteChanged)
    ON_EN_CHANGE(kPath, &CReportDialog::OnPathChanged)
    ON_BN_CLICKED(kOutputButton, &CReportDialog::OnBrowse)
    ON_BN_CLICKED(kPickAlignment, &CReportDialog::OnPickAlignment)
    ON_BN_CLICKED(kPickProfileResult, &CReportDialog::OnPickSecond)
    ON_BN_CLICKED(kPickSecondResult, &CReportDialog::OnPickSecond)
    ON_BN_CLICKED(kHelp, &CReportDialog::OnHelp)
END_MESSAGE_MAP()

void CReportDialog::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kPickAlignment, pickAlignmentButton);
    DDX_Control(dx, m_look.secondPickResult, pickSecondButton);
    DDX_Control(dx, kOutputButton, outputButton);
}

CComboBox& CReportDialog::Combo(int id) const
{
    // The result is dereferenced unchecked: the window must exist and its template must contain
    // the id.
    return *static_cast<CComboBox*>(GetDlgItem(id));
}

CString CReportDialog::SelectedText(const CComboBox& combo)
{
    CString text;
    if (combo.GetCurSel() >= 0)
        combo.GetLBText(combo.GetCurSel(), text);
    return text;
}

int CReportDialog::SelectRemembered(CComboBox& combo, CString& remembered)
{
    int index = -1;
    // The loop runs to the end, so with lines A, B, A and remembered A the result is 2; with
    // remembered C it is 0 and remembered becomes A.
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString line;
        combo.GetLBText(i, line);
        if (line == remembered)
            index = i;
    }
    if (index < 0 && combo.GetCount() > 0)
        index = 0;
    if (index >= 0) {
        combo.SetCurSel(index);
        combo.GetLBText(index, remembered);
    } else {
        remembered.Empty();
    }
    return index;
}

void CReportDialog::FirstLoading()
{
    IAeccDocument* doc = nullptr;
    IAeccDatabase* db = nullptr;
    if (kelua_c3d_getAeccObject(&doc, &db) != 1)
        return;
    // A refusal hands the use back at once, because listsLoaded stays 0 and the destructor will
    // not do it.
    if (!CanLoad()) {
        kelua_c3d_releaseAeccObject();
        return;
    }
    document = doc;
    database = db;
    kelua_c3d_getsites(&sites);
    // The temporary CComPtr objects add and release their own reference, leaving the borrowed
    // pointers' count unchanged.
    ListAlignments(CComPtr<IAeccDocument>(document), CComPtr<IAeccDatabase>(database), alignments);
    LoadOwnLists();
    // Sites without alignments are not offered.
    for (INT_PTR i = sites.GetSize() - 1; i >= 0; --i) {
        if (sites.GetAt(i)->alignments.GetSize() == 0) {
            // The release function takes an array, so the single record is wrapped in one. It must
            // also leave sites, or the destructor would release it a second time.
            CPtrArray one;
            one.Add(sites.GetAt(i));
            kelua_c3d_relsites(&one);
            sites.RemoveAt(i);
        }
    }
    listsLoaded = 1;
}

void CReportDialog::LoadBitmaps()
{
    for (int k = 0; k < 4; ++k) {
        // A bitmap from the previous opening is still attached; it has to go before LoadBitmap
        // attaches a new one.
        m_objectBitmaps[k].DeleteObject();
        m_objectBitmaps[k].LoadBitmap(m_look.objectBitmaps[k]);
        ReplaceWhiteWithButtonFace(m_objectBitmaps[k]);
    }
    m_pickBitmap.DeleteObject();
    m_pickBitmap.LoadBitmap(L"IDB_KELU_PICK");
    m_saveBitmap.DeleteObject();
    m_saveBitmap.LoadBitmap(L"IDB_KELU_SAVE");
    pickAlignmentButton.SetBitmap(m_pickBitmap);
    pickSecondButton.SetBitmap(m_pickBitmap);
    outputButton.SetBitmap(m_saveBitmap);
    for (int k = 0; k < 4; ++k)
        static_cast<CStatic*>(GetDlgItem(m_look.objectPictures[k]))->SetBitmap(m_objectBitmaps[k]);
    if (m_look.extraBitmap != nullptr) {
        m_extraBitmap.DeleteObject();
        m_extraBitmap.LoadBitmap(m_look.extraBitmap);
        static_cast<CStatic*>(GetDlgItem(m_look.extraPicture))->SetBitmap(m_extraBitmap);
    }
}

BOOL CReportDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Setting the path text below raises EN_CHANGE; the flag keeps OnPathChanged from judging the
    // OK rule before the lists are filled.
    m_filling = true;
    if (listsLoaded == 0)
        FirstLoading();

    SetWindowText(GetMsg(kReportContext, m_look.titleMessage));
    SetDlgItemText(kSelectionGroup, GetMsg(kReportContext, m_look.selectionGroupMessage));
    SetDlgItemText(kSiteLabel, GetMsg(kReportContext, 103));
    SetDlgItemText(kAlignmentLabel, GetMsg(kReportContext, 104));
    SetDlgItemText(kOutputGroup, GetMsg(kReportContext, 108));
    SetDlgItemText(IDCANCEL, GetMsg(kReportContext, ReportMsg::kCancel));
    SetDlgItemText(kHelp, GetMsg(kReportContext, ReportMsg::kHelp));

    SetDlgItemText(kPath, outputPath);
    toolTip.Create(this, TTS_ALWAYSTIP | TTS_NOPREFIX);
    toolTip.Activate(TRUE);
    toolTip.AddTool(GetDlgItem(kPath), outputPath);

    LoadBitmaps();

    Combo(kSiteList).ResetContent();
    Combo(kAlignmentList).ResetContent();
    // FillAlignments reads the site selection, so the sites must be filled first.
    FillSites();
    FillAlignments();
    FillOwnLists();
    EnableOkWhenRuleHolds();

    SetDlgItemText(kText, GetMsg(kReportContext, 114));
    SetDlgItemText(kWorkbook, GetMsg(kReportContext, 115));
    SetDlgItemText(kHtml, GetMsg(kReportContext, 116));
    // All three outputs are checked anew at each opening; the flags from the previous OK are not
    // restored.
    CheckDlgButton(kText, BST_CHECKED);
    CheckDlgButton(kWorkbook, BST_CHECKED);
    CheckDlgButton(kHtml, BST_CHECKED);
    m_filling = false;
    return TRUE;
}

void CReportDialog::FillSites()
{
    CComboBox& list = Combo(kSiteList);
    siteIndex = -1;
    for (INT_PTR i = 0; i < sites.GetSize(); ++i) {
        const CString& name = sites.GetAt(i)->name;
        list.AddString(name.IsEmpty() ? GetMsg(kReportContext, ReportMsg::kNoSite) : name);
        // The siteless record is remembered by its empty name or its line.
        CString line;
        // Reading line i back as site i requires a combo box that keeps insertion order.
        list.GetLBText(static_cast<int>(i), line);
        if (name == chosenSite || line == chosenSite)
            siteIndex = static_cast<int>(i);
    }
    if (siteIndex < 0 && list.GetCount() > 0)
        siteIndex = 0;
    if (siteIndex >= 0) {
        list.SetCurSel(siteIndex);
        // From here on chosenSite holds the shown line, so a siteless record is remembered by the
        // no-site message, not by its empty name.
        list.GetLBText(siteIndex, chosenSite);
    }
}

void CReportDialog::FillAlignments()
{
    CComboBox& list = Combo(kAlignmentList);
    list.ResetContent();
    alignmentIndex = -1;
    const int site = Combo(kSiteList).GetCurSel();
    if (site >= 0 && site < sites.GetSize()) {
        const tsite& record = *sites.GetAt(site);
        for (INT_PTR i = 0; i < record.alignments.GetSize(); ++i)
            list.AddString(record.alignments.GetAt(i)->name);
    }
    alignmentIndex = SelectRemembered(list, chosenAlignment);
}

const talignment* CReportDialog::SelectedAlignment() const
{
    const int site = Combo(kSiteList).GetCurSel();
    const int alignment = Combo(kAlignmentList).GetCurSel();
    // The combo lines are used as indexes into the site tree, so both are checked against the
    // arrays; null means no usable selection.
    if (site < 0 || site >= sites.GetSize() || alignment < 0)
        return nullptr;
    const tsite& record = *sites.GetAt(site);
    if (alignment >= record.alignments.GetSize())
        return nullptr;
    return record.alignments.GetAt(alignment);
}

void CReportDialog::FillSampleLineGroups()
{
    CComboBox& list = Combo(kSampleLineGroupList);
    list.ResetContent();
    const talignment* selected = SelectedAlignment();
    if (selected == nullptr)
        return;
    for (INT_PTR i = 0; i < alignments.GetSize(); ++i) {
        const talignment2& candidate = *alignments.GetAt(i);
        // The site tree and the flat alignment list hold separate records of one alignment; the
        // handle links them, since only the flat record is read for its groups here.
        if (candidate.handle != selected->handle)
            continue;
        for (INT_PTR g = 0; g < candidate.sampleLineGroups.GetSize(); ++g)
            list.AddString(candidate.sampleLineGroups.GetAt(g)->name);
        return;
    }
}

void CReportDialog::EnableOkWhenRuleHolds()
{
    if (OkRuleHolds())
        GetDlgItem(IDOK)->EnableWindow(TRUE);
}

void CReportDialog::OnSiteChanged()
{
    CComboBox& siteList = Combo(kSiteList);
    if (siteList.GetCurSel() < 0)
        return;
    siteIndex = siteList.GetCurSel();
    // Forgetting the old name makes FillAlignments take the first line, even if the new site has
    // an alignment of the same name.
    chosenAlignment.Empty();
    FillAlignments();
    // During this call chosenSite still names the previous site; siteIndex and the site list
    // already show the new one.
    FillAfterSiteChange();
    chosenSite = SelectedText(siteList);
    chosenAlignment = SelectedText(Combo(kAlignmentList));
}

void CReportDialog::OnPathChanged()
{
    if (m_filling)
        return;
    GetDlgItemText(kPath, outputPath);
    if (OkRuleHolds())
        GetDlgItem(IDOK)->EnableWindow(TRUE);
    else if (m_look.pathChangeDisablesOk)
        GetDlgItem(IDOK)->EnableWindow(FALSE);
}

void CReportDialog::OnBrowse()
{
    CFileDialog chooser(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_CREATEPROMPT,
                        GetMsg(kReportContext, 1), this);
    if (chooser.DoModal() != IDOK)
        return;
    const CString full = chooser.GetPathName();
    CString path = full;
    // The path is kept without a report extension: "road.xlsx" fails the four-character test,
    // passes the five-character one and becomes "road". Other endings stay.
    if (path.Right(4) == L".txt" || path.Right(4) == L".xls")
        path = path.Left(path.GetLength() - 4);
    if (path.Right(5) == L".html" || path.Right(5) == L".xlsx")
        path = path.Left(path.GetLength() - 5);
    // This raises EN_CHANGE, so OnPathChanged also updates the OK button.
    SetDlgItemText(kPath, path);
    toolTip.UpdateTipText(full, GetDlgItem(kPath));
    GetDlgItemText(kPath, outputPath);
}

void CReportDialog::OnPickAlignment()
{
    EndDialog(kPickAlignmentResult);
}

void CReportDialog::OnPickSecond()
{
    // Either pick button id leads here, and the dialog ends with the result from its Look. OnOK is
    // not run, so the output flags keep their values.
    EndDialog(m_look.secondPickResult);
}

void CReportDialog::OnHelp()
{
    ShowHelpTopic(m_hWnd, m_look.helpTopic);
}

BOOL CReportDialog::PreTranslateMessage(MSG* msg)
{
    RelayMouseMoveToToolTip(toolTip, *this, msg);
    return CDialog::PreTranslateMessage(msg);
}

void CReportDialog::OnOK()
{
    // The derived choices and the check boxes are read before CDialog::OnOK ends the dialog.
    OwnOkSteps();
    outputText = IsDlgButtonChecked(kText) == BST_CHECKED ? 1 : 0;
    outputWorkbook = IsDlgButtonChecked(kWorkbook) == BST_CHECKED ? 1 : 0;
    outputHtml = IsDlgButtonChecked(kHtml) == BST_CHECKED ? 1 : 0;
    CDialog::OnOK();
}
