/*
 * Adds a sample-line group list and a surface list to the common report dialog and decides when OK
 * is allowed. For both lists an index and the chosen text are kept: the index feeds the OK rule,
 * the text is used to select the entry again after a refill. The change handlers update both and
 * then have the OK button checked again. A new site or alignment drops the chosen group but keeps
 * the surface, which comes from the document.
 */
#include "section_report_dlg.h"

#include "civil/aecc_surfaces.h"
#include "com_walk.h"
#include "report_msg.h"

using namespace ReportControl;

namespace {

constexpr int kSurfaceLabel = 267;
constexpr int kSurfaceList = 268;
constexpr int kSampleLineGroupLabel = 266;

// Filled by position, so the values must stay in the order in which CReportDialog::Look declares
// its members.
const CReportDialog::Look kLook = {
    101,
    102,
    kPickSecondResult,
    L"::/project-resources/C3D_015_001.html",
    {L"IDB_KELUC3D_SITE", L"IDB_KELUC3D_ALIGNMENT", L"IDB_KELUC3D_SAMPLE_LINE_GROUP", L"IDB_KELUC3D_SURFACE"},
    nullptr,
    {kSitePicture, kAlignmentPicture, 101, 273},
    0,
    true,
};

}  // namespace

CMyDialog1::CMyDialog1(CWnd* parent) : CReportDialog(IDD, kLook, parent) {}

BEGIN_MESSAGE_MAP(CMyDialog1, CReportDialog)
    ON_CBN_SELCHANGE(kAlignmentList, &CMyDialog1::OnAlignmentChanged)
    ON_CBN_SELCHANGE(kSampleLineGroupList, &CMyDialog1::OnSampleLineGroupChanged)
    ON_CBN_SELCHANGE(kSurfaceList, &CMyDialog1::OnSurfaceChanged)
END_MESSAGE_MAP()

void CMyDialog1::LoadOwnLists()
{
    // Without a document the collection stays null, and FillOwnLists then leaves the surface list
    // empty.
    if (document != nullptr)
        document->get_Surfaces(&surfaceCollection);
}

void CMyDialog1::FillOwnLists()
{
    SetDlgItemText(kSurfaceLabel, GetMsg(kReportContext, 107));
    SetDlgItemText(kSampleLineGroupLabel, GetMsg(kReportContext, 105));
    FillSampleLineGroups();
    // Selected after the filling, since the index refers to the rows just listed.
    sampleLineGroupIndex = SelectRemembered(Combo(kSampleLineGroupList), chosenSampleLineGroup);
    CComboBox& surfaces = Combo(kSurfaceList);
    surfaces.ResetContent();
    if (surfaceCollection)
        comwalk::ForEachItem<IAeccSurface>(surfaceCollection.p, [&](IAeccSurface* surface) {
            surfaces.AddString(CString(comwalk::TextOf(surface, &IAeccSurface::get_Name).c_str()));
            return true;
        });
    surfaceIndex = SelectRemembered(surfaces, chosenSurface);
}

void CMyDialog1::FillAfterSiteChange()
{
    // Forgotten before the refill, so that a group of the same name under the new site is not
    // taken for the user's choice.
    chosenSampleLineGroup.Empty();
    FillSampleLineGroups();
    sampleLineGroupIndex = SelectRemembered(Combo(kSampleLineGroupList), chosenSampleLineGroup);
    EnableOkWhenRuleHolds();
}

bool CMyDialog1::OkRuleHolds() const
{
    // Row 0 is a valid choice; -1 stands for none.
    return sampleLineGroupIndex >= 0 && surfaceIndex >= 0 && !outputPath.IsEmpty();
}

void CMyDialog1::OnAlignmentChanged()
{
    // GetCurSel gives -1 when no row is selected; the earlier alignment and its groups then stay
    // as they are.
    CComboBox& list = Combo(kAlignmentList);
    if (list.GetCurSel() < 0)
        return;
    alignmentIndex = list.GetCurSel();
    // The groups of the new alignment are listed, none chosen yet.
    sampleLineGroupIndex = -1;
    chosenSampleLineGroup.Empty();
    FillSampleLineGroups();
    chosenAlignment = SelectedText(list);
    EnableOkWhenRuleHolds();
}

void CMyDialog1::OnSampleLineGroupChanged()
{
    sampleLineGroupIndex = Combo(kSampleLineGroupList).GetCurSel();
    chosenSampleLineGroup = SelectedText(Combo(kSampleLineGroupList));
    EnableOkWhenRuleHolds();
}

void CMyDialog1::OnSurfaceChanged()
{
    surfaceIndex = Combo(kSurfaceList).GetCurSel();
    chosenSurface = SelectedText(Combo(kSurfaceList));
    EnableOkWhenRuleHolds();
}
