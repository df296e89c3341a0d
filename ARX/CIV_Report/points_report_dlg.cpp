/*
 * Adds the point groups to the shared report dialog and shows how many points the selected one
 * holds. The groups are loaded once through LoadOwnLists, while FillOwnLists rebuilds the combo
 * box at every opening. A combo line serves directly as an index into pointGroups, so both must
 * keep the same order.
 */
#include "points_report_dlg.h"

#include "report_lists.h"
#include "report_msg.h"
#include "win/atlcom.h"

using namespace ReportControl;

namespace {

constexpr int kPointGroupLabel = 103;
constexpr int kPointGroupList = 102;
constexpr int kSelectedLabel = 104;
constexpr int kCountText = 105;

// Values follow the field order of Look. With a null extra bitmap the picture id 0 is not looked
// up; the final true lets a path change disable OK when the rule no longer holds.
const CReportDialog::Look kLook = {
    201,
    202,
    kPickSecondResult,
    L"::/project-resources/C3D_015_002.html",
    {L"IDB_KELUC3D_SITE", L"IDB_KELUC3D_ALIGNMENT", L"IDB_KELUC3D_POINT_GROUP", L"IDB_KELUC3D_POINT"},
    nullptr,
    {kSitePicture, kAlignmentPicture, 273, 278},
    0,
    true,
};

}  // namespace

CExportPointsDlg::CExportPointsDlg(CWnd* parent) : CReportDialog(IDD, kLook, parent) {}

CExportPointsDlg::~CExportPointsDlg()
{
    FreePointGroupList(pointGroups);
}

BEGIN_MESSAGE_MAP(CExportPointsDlg, CReportDialog)
    ON_CBN_SELCHANGE(kPointGroupList, &CExportPointsDlg::OnPointGroupChanged)
END_MESSAGE_MAP()

void CExportPointsDlg::LoadOwnLists()
{
    ListPointGroups(CComPtr<IAeccDocument>(document), CComPtr<IAeccDatabase>(database), pointGroups);
}

void CExportPointsDlg::ShowCount(int line, bool singular)
{
    // GetCurSel gives -1 without a selection; the count text then stays as it was.
    if (line < 0 || line >= pointGroups.GetSize())
        return;
    const long count = pointGroups.GetAt(line)->pointCount;
    CString text;
    text.Format(L"%ld %s", count,
                static_cast<const wchar_t*>(GetMsg(kReportContext, singular && count == 1 ? 224 : 225)));
    SetDlgItemText(kCountText, text);
}

void CExportPointsDlg::FillOwnLists()
{
    SetDlgItemText(kPointGroupLabel, GetMsg(kReportContext, 203));
    SetDlgItemText(kSelectedLabel, GetMsg(kReportContext, 221));
    CComboBox& list = Combo(kPointGroupList);
    list.ResetContent();
    chosenPointGroup.Empty();
    pointGroupIndex = -1;
    for (INT_PTR i = 0; i < pointGroups.GetSize(); ++i) {
        list.AddString(pointGroups.GetAt(i)->name);
        if (pointGroups.GetAt(i)->name.IsEmpty())
            pointGroupIndex = static_cast<int>(i);
    }
    if (pointGroupIndex < 0 && list.GetCount() > 0)
        pointGroupIndex = 0;
    if (pointGroupIndex >= 0) {
        list.SetCurSel(pointGroupIndex);
        list.GetLBText(pointGroupIndex, chosenPointGroup);
    }
    // Points picked in the drawing are shown first when there are any.
    if (pointGroups.GetSize() > 0 && pointGroups.GetAt(pointGroups.GetSize() - 1)->pointCount >= 1) {
        // Only the shown line moves here; chosenPointGroup follows when OwnOkSteps reads the list
        // on OK.
        const int picked = list.FindString(-1, GetMsg(kReportContext, ReportMsg::kPickedPoints));
        if (picked >= 0)
            list.SetCurSel(picked);
    }
    ShowCount(list.GetCurSel(), true);
}

bool CExportPointsDlg::OkRuleHolds() const
{
    return pointGroupIndex >= 0 && !outputPath.IsEmpty();
}

void CExportPointsDlg::OnPointGroupChanged()
{
    ShowCount(Combo(kPointGroupList).GetCurSel(), false);
}

void CExportPointsDlg::OwnOkSteps()
{
    // No handler tracks the alignment selection, so the choices are read from the lists at this
    // point.
    chosenSite = SelectedText(Combo(kSiteList));
    chosenAlignment = SelectedText(Combo(kAlignmentList));
    chosenPointGroup = SelectedText(Combo(kPointGroupList));
}
