/*
 * Runs the part of the road category dialog that the national versions share: choosing site,
 * alignment and profile, and ticking the checks. The indices siteIndex, alignmentIndex and
 * profileIndex, -1 for none, lead into the caller's site tree, and the design parameters are
 * edited there in place. Before a selection moves on, StoreCategoryChoice writes the visible
 * choice to the alignment it belongs to; then LoadCategoryChoice shows that of the new one.
 * Derived classes supply the category lists and limits through virtual methods.
 */
#include "category_dlg.h"

#include "combo_width.h"
#include "design_parameters.h"
#include "face_bitmap.h"
#include "help_path.h"
#include "lane_table.h"
#include "lanes_frame.h"
#include "lanes_msg.h"
#include "param_dlg.h"
#include "tool_tip_relay.h"

namespace {

constexpr int kChecksGroup = 235;
constexpr int kHorizontal = 236;
constexpr int kVertical = 237;
constexpr int kCrossFalls = 238;
constexpr int kSiteGroup = 228;
constexpr int kSiteLabel = 264;
constexpr int kAlignmentLabel = 265;
constexpr int kProfileLabel = 266;
constexpr int kSitePicture = 270;
constexpr int kAlignmentPicture = 271;
constexpr int kProfilePicture = 272;
constexpr int kPickButton = 231;
constexpr int kCategoryGroup = 230;
constexpr int kParametersButton = 224;
constexpr int kHelpButton = 220;
constexpr const wchar_t* kHelpTopic = L"::/project-resources/C3D_011_002.html";

CString CurrentText(const CComboBox& combo)
{
    // With no selection GetCurSel gives -1, and the text stays empty instead of being asked for at
    // an invalid index.
    CString text;
    if (combo.GetCurSel() >= 0)
        combo.GetLBText(combo.GetCurSel(), text);
    return text;
}

void LoadFacePicture(CBitmap& bitmap, const wchar_t* name)
{
    // LoadBitmap needs an object with no handle attached, so a picture from an earlier call is
    // released first.
    bitmap.DeleteObject();
    bitmap.LoadBitmap(name);
    ReplaceWhiteWithButtonFace(bitmap);
}

}  // namespace

categoryBRIXDlg::categoryBRIXDlg(UINT templateId, const CString& siteName, const CString& alignmentName,
                                 const CString& profileName, SiteArray* sites, CWnd* parent)
    : CDialog(templateId, parent),
      siteName(siteName),
      alignmentName(alignmentName),
      profileName(profileName),
      m_sites(sites)
{
}

// The map uses literal ids; those of the buttons and check boxes have to agree with the constants
// above.
BEGIN_MESSAGE_MAP(categoryBRIXDlg, CDialog)
    ON_CBN_SELCHANGE(261, &categoryBRIXDlg::OnSelchangeSite)
    ON_CBN_SELCHANGE(262, &categoryBRIXDlg::OnSelchange262)
    ON_CBN_SELCHANGE(263, &categoryBRIXDlg::OnSelchange263)
    ON_BN_CLICKED(231, &categoryBRIXDlg::OnPickInDrawing)
    ON_BN_CLICKED(224, &categoryBRIXDlg::OnShowParameters)
    ON_BN_CLICKED(220, &categoryBRIXDlg::OnHelp)
    ON_BN_CLICKED(236, &categoryBRIXDlg::OnCheckChanged)
    ON_BN_CLICKED(237, &categoryBRIXDlg::OnCheckChanged)
    ON_BN_CLICKED(238, &categoryBRIXDlg::OnCheckChanged)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

bool categoryBRIXDlg::Checked(int id) const
{
    return static_cast<CButton*>(GetDlgItem(id))->GetCheck() == BST_CHECKED;
}

const tsite* categoryBRIXDlg::Site() const
{
    // Covers a missing tree, the index -1 and an index past the end, so callers need to test only
    // for nullptr.
    if (m_sites == nullptr || siteIndex < 0 || siteIndex >= m_sites->GetSize())
        return nullptr;
    return m_sites->GetAt(siteIndex);
}

const talignment* categoryBRIXDlg::ChosenAlignment() const
{
    const tsite* site = Site();
    if (site == nullptr || alignmentIndex < 0 || alignmentIndex >= site->alignments.GetSize())
        return nullptr;
    return site->alignments.GetAt(alignmentIndex);
}

int categoryBRIXDlg::StoredCategoryChoice(int last, const CString& first) const
{
    const DesignParameterRecord* record = ChosenRecord();
    // ChosenAlignment() can be used without a test here, because a record exists only when an
    // alignment is chosen.
    return record != nullptr ? StoredCategoryIndex((*record)[kRoadCategory], last, ChosenAlignment()->handle, first)
                             : 0;
}

DesignParameterRecord* categoryBRIXDlg::ChosenRecord() const
{
    const talignment* alignment = ChosenAlignment();
    // The cast gives write access to the record inside the tree, so a change through this pointer
    // changes the alignment's own data.
    return alignment != nullptr ? &const_cast<talignment*>(alignment)->designParameters : nullptr;
}

int categoryBRIXDlg::Preselect(CComboBox& list, const CStringArray& names, const CString& wanted) const
{
    int chosen = -1;
    for (int i = 0; i < names.GetSize(); ++i) {
        list.AddString(names[i]);
        // The loop does not stop at a match, so the last of several equal names wins: for A, B, A
        // and wanted A the result is 2.
        if (names[i] == wanted)
            chosen = i;
    }
    // An unknown name falls back to the first entry; an empty list gives -1 and no selection.
    if (chosen < 0 && names.GetSize() > 0)
        chosen = 0;
    if (chosen >= 0)
        list.SetCurSel(chosen);
    return chosen;
}

BOOL categoryBRIXDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(GetMsg('D', CaptionMessage()));

    LoadFacePicture(m_pickPicture, L"IDB_KELUC3D_PICK");
    LoadFacePicture(m_sitePicture, L"IDB_KELUC3D_SITE");
    LoadFacePicture(m_alignmentPicture, L"IDB_KELUC3D_ALIGNMENT");
    LoadFacePicture(m_profilePicture, L"IDB_KELUC3D_PROFILE");
    // SetBitmap does not hand over ownership, so the bitmaps are members that live as long as the
    // controls show them.
    static_cast<CButton*>(GetDlgItem(kPickButton))->SetBitmap(m_pickPicture);
    static_cast<CStatic*>(GetDlgItem(kSitePicture))->SetBitmap(m_sitePicture);
    static_cast<CStatic*>(GetDlgItem(kAlignmentPicture))->SetBitmap(m_alignmentPicture);
    static_cast<CStatic*>(GetDlgItem(kProfilePicture))->SetBitmap(m_profilePicture);

    SetDlgItemText(kChecksGroup, GetMsg('D', 17697));
    SetDlgItemText(kHorizontal, GetMsg('D', 17682));
    SetDlgItemText(kVertical, GetMsg('D', 17683));
    SetDlgItemText(kCrossFalls, GetMsg('D', 17684));
    // In the order of the ids 236 to 238, because the loop finds each box as kHorizontal + i.
    const unsigned mainBits[3] = {kCheckHorizontal, kCheckVertical, kCheckCrossFalls};
    // The comparison reduces the flag to 0 or 1, as a raw bit may not be a valid check state.
    for (int i = 0; i < 3; ++i)
        static_cast<CButton*>(GetDlgItem(kHorizontal + i))->SetCheck((checkFlags & mainBits[i]) != 0);
    for (const ExtraCheck& extra : ExtraChecks()) {
        SetDlgItemText(extra.id, GetMsg('D', 17714) + L" " + GetMsg('D', extra.subject) + L" (" +
                                     GetMsg('D', extra.element) + L")");
        static_cast<CButton*>(GetDlgItem(extra.id))->SetCheck((checkFlags & extra.bit) != 0);
    }

    SetDlgItemText(kSiteGroup, GetMsg('D', 17699));
    SetDlgItemText(kSiteLabel, GetMsg('D', 10002));
    SetDlgItemText(kAlignmentLabel, GetMsg('D', 10003));
    SetDlgItemText(kProfileLabel, GetMsg('D', 17698));
    SetDlgItemText(kCategoryGroup, GetMsg('D', 19449));
    SetDlgItemText(kParametersButton, GetMsg('D', 19438));
    SetDlgItemText(kHelpButton, GetMsg('D', 9004));
    SetDlgItemText(IDCANCEL, GetMsg('D', 9005));

    toolTip.Create(this, TTS_ALWAYSTIP | TTS_NOPREFIX);
    toolTip.Activate(TRUE);
    // The tips are registered empty here; UpdateTips gives them the full text of the current
    // selection, which a narrow combo may cut off.
    toolTip.AddTool(&SiteList(), L"");
    toolTip.AddTool(&AlignmentList(), L"");
    toolTip.AddTool(&ProfileList(), L"");

    SiteList().ResetContent();
    AlignmentList().ResetContent();
    ProfileList().ResetContent();
    siteIndex = alignmentIndex = profileIndex = -1;
    CStringArray names;
    const int sites = m_sites != nullptr ? static_cast<int>(m_sites->GetSize()) : 0;
    for (int s = 0; s < sites; ++s)
        names.Add(m_sites->GetAt(s)->name);
    // Works from the top down: Site() reads the siteIndex set here, and ChosenAlignment() the
    // alignmentIndex set next. Where a level has no selection, the levels below it stay at -1.
    siteIndex = Preselect(SiteList(), names, siteName);
    if (const tsite* site = Site()) {
        names.RemoveAll();
        for (int a = 0; a < site->alignments.GetSize(); ++a)
            names.Add(site->alignments.GetAt(a)->name);
        alignmentIndex = Preselect(AlignmentList(), names, alignmentName);
    }
    if (const talignment* alignment = ChosenAlignment()) {
        names.RemoveAll();
        for (int p = 0; p < alignment->profiles.GetSize(); ++p)
            names.Add(alignment->profiles.GetAt(p)->name);
        profileIndex = Preselect(ProfileList(), names, profileName);
    }
    UpdateTips();
    FitComboDropWidth(&SiteList());
    FitComboDropWidth(&AlignmentList());
    FitComboDropWidth(&ProfileList());
    if (UpdatesChecksAtStartUp())
        UpdateCheckControls();

    // The category part comes last, since loading its choice needs the alignment selected above,
    // and the lists must be filled before the combo boxes are built from them.
    FillCategoryLists();
    InitCategoryArea();
    return TRUE;
}

void categoryBRIXDlg::UpdateTips()
{
    toolTip.UpdateTipText(CurrentText(SiteList()), &SiteList());
    toolTip.UpdateTipText(CurrentText(AlignmentList()), &AlignmentList());
    toolTip.UpdateTipText(CurrentText(ProfileList()), &ProfileList());
}

void categoryBRIXDlg::StoreCategoryChoice()
{
    DesignParameterRecord* chosen = ChosenRecord();
    DesignParameterRecord temporary;
    DesignParameterRecord& target = chosen != nullptr ? *chosen : temporary;
    // Copied before anything is cleared, so that the comparison below sees the values from before
    // the dialog's choice was applied.
    const DesignParameterRecord old = target;
    // Cleared first so that a limit the new choice does not set cannot remain from the previous
    // one.
    ClearComputedParameters(target);
    ApplyCountryTable(target);
    if (chosen == nullptr) {
        ownRecord = temporary;
        return;
    }
    for (int i = 0; i < DesignParameterRecord::kCount; ++i) {
        // A single differing field is enough to mark the alignment. Storing an unchanged choice
        // rebuilds the same values and sets no mark.
        if (target[i] != old[i]) {
            const_cast<talignment*>(ChosenAlignment())->flag = 1;
            break;
        }
    }
    // Rebuilt from zero, so that a box the user has unticked loses its bit.
    checkFlags = 0;
    if (Checked(kHorizontal))
        checkFlags |= kCheckHorizontal;
    if (Checked(kVertical))
        checkFlags |= kCheckVertical;
    if (Checked(kCrossFalls))
        checkFlags |= kCheckCrossFalls;
    for (const ExtraCheck& extra : ExtraChecks())
        if (Checked(extra.id))
            checkFlags |= extra.bit;
}

void categoryBRIXDlg::FillAlignments()
{
    AlignmentList().ResetContent();
    alignmentIndex = -1;
    alignmentName.Empty();
    if (const tsite* site = Site())
        for (int a = 0; a < site->alignments.GetSize(); ++a)
            AlignmentList().AddString(site->alignments.GetAt(a)->name);
    // On an empty list SetCurSel fails and GetCurSel stays at -1, so the index and name keep the
    // empty state set above.
    AlignmentList().SetCurSel(0);
    if (AlignmentList().GetCurSel() >= 0) {
        alignmentIndex = AlignmentList().GetCurSel();
        alignmentName = CurrentText(AlignmentList());
    }
}

void categoryBRIXDlg::FillProfiles()
{
    // Called once alignmentIndex is settled, because ChosenAlignment() decides whose profiles are
    // listed.
    ProfileList().ResetContent();
    profileIndex = -1;
    profileName.Empty();
    if (const talignment* alignment = ChosenAlignment())
        for (int p = 0; p < alignment->profiles.GetSize(); ++p)
            ProfileList().AddString(alignment->profiles.GetAt(p)->name);
    ProfileList().SetCurSel(0);
    if (ProfileList().GetCurSel() >= 0) {
        profileIndex = ProfileList().GetCurSel();
        profileName = CurrentText(ProfileList());
    }
}

void categoryBRIXDlg::OnSelchangeSite()
{
    // Has to come before the indices are reset: ChosenRecord() still leads to the alignment whose
    // choice is on screen.
    StoreCategoryChoice();
    siteIndex = alignmentIndex = profileIndex = -1;
    siteName.Empty();
    alignmentName.Empty();
    profileName.Empty();
    if (SiteList().GetCurSel() >= 0) {
        siteIndex = SiteList().GetCurSel();
        siteName = CurrentText(SiteList());
        // Selects the new site's first alignment, which FillProfiles and LoadCategoryChoice then
        // depend on.
        FillAlignments();
        if (alignmentIndex >= 0) {
            FillProfiles();
            // Every alignment shows its own choice, with or without profiles.
            LoadCategoryChoice();
            FitComboDropWidth(&ProfileList());
        }
        FitComboDropWidth(&AlignmentList());
    }
    UpdateTips();
}

void categoryBRIXDlg::OnSelchangeAlignment()
{
    // The choice shown so far belongs to the alignment chosen so far.
    if (siteIndex >= 0)
        StoreCategoryChoice();
    alignmentIndex = profileIndex = -1;
    alignmentName.Empty();
    profileName.Empty();
    if (siteIndex >= 0 && AlignmentList().GetCurSel() >= 0) {
        alignmentIndex = AlignmentList().GetCurSel();
        alignmentName = CurrentText(AlignmentList());
        FillProfiles();
        LoadCategoryChoice();
        FitComboDropWidth(&ProfileList());
    }
    UpdateTips();
}

void categoryBRIXDlg::OnSelchangeProfile()
{
    profileIndex = -1;
    profileName.Empty();
    if (alignmentIndex >= 0) {
        // Parameters belong to the alignment, not the profile, so the reload below reads back the
        // record just stored here.
        StoreCategoryChoice();
        if (ProfileList().GetCurSel() >= 0) {
            profileIndex = ProfileList().GetCurSel();
            profileName = CurrentText(ProfileList());
            LoadCategoryChoice();
        }
    }
    UpdateTips();
}

void categoryBRIXDlg::OnSelchange262()
{
    // The alignment and profile lists may trade these two ids between templates, so the handler
    // asks the derived class which list has changed.
    if (AlignmentListId() == 262)
        OnSelchangeAlignment();
    else
        OnSelchangeProfile();
}

void categoryBRIXDlg::OnSelchange263()
{
    if (AlignmentListId() == 263)
        OnSelchangeAlignment();
    else
        OnSelchangeProfile();
}

void categoryBRIXDlg::OnOK()
{
    // Without a site and an alignment there is nothing to check, and the dialog simply stays open.
    if (siteIndex < 0 || alignmentIndex < 0)
        return;
    // Stored before the dialog ends, since the ticks are read from its controls.
    StoreCategoryChoice();
    action = kCheck;
    CDialog::OnOK();
}

void categoryBRIXDlg::OnPickInDrawing()
{
    StoreCategoryChoice();
    action = kPick;
    // Ends with IDOK just as a check does, so the caller has to look at action to tell the two
    // apart. No alignment is needed for picking.
    CDialog::OnOK();
}

void categoryBRIXDlg::OnShowParameters()
{
    // Stored first so that the parameter window shows limits for the choice now on screen, not for
    // the one last saved.
    StoreCategoryChoice();
    LanesResourceScope resources;
    DesignParameterRecord* chosen = ChosenRecord();
    // Receives a pointer into the tree, or to ownRecord when no alignment is chosen;
    // StoreCategoryChoice has just filled whichever of them is used.
    paramDlg parameters(chosen != nullptr ? chosen : &ownRecord, ParameterNote(), this);
    parameters.DoModal();
}

void categoryBRIXDlg::OnHelp()
{
    ShowHelpTopic(m_hWnd, kHelpTopic);
}

void categoryBRIXDlg::OnCheckChanged()
{
    UpdateCheckControls();
}

void categoryBRIXDlg::UpdateCheckControls()
{
    const bool horizontal = Checked(kHorizontal);
    const bool any = horizontal || Checked(kVertical) || Checked(kCrossFalls);
    // The additional checks depend on the horizontal one. Disabling a box leaves its tick alone,
    // so it reappears unchanged when horizontal is ticked again.
    for (const ExtraCheck& extra : ExtraChecks())
        GetDlgItem(extra.id)->EnableWindow(horizontal);
    // With none of the three main checks ticked, there is no use for a site, an alignment or
    // picking in the drawing.
    SiteList().EnableWindow(any);
    AlignmentList().EnableWindow(any);
    GetDlgItem(kPickButton)->EnableWindow(any);
    // The profile matters only to the vertical check, so the other two do not enable its list.
    ProfileList().EnableWindow(Checked(kVertical));
}

BOOL categoryBRIXDlg::PreTranslateMessage(MSG* msg)
{
    // The tool tip sees mouse moves only if they are passed on before normal dispatch, which the
    // base call below then carries out.
    RelayMouseMoveToToolTip(toolTip, *this, msg);
    return CDialog::PreTranslateMessage(msg);
}

void categoryBRIXDlg::OnDestroy()
{
    // Removed while the dialog's window still exists, before the base class handles its
    // destruction.
    toolTip.DestroyWindow();
    CDialog::OnDestroy();
}
