/*
 * Lets the user choose what the GLS report covers and keeps each choice as a list index and a
 * text. The corridor names are read from the roadway document into an array, while sample-line
 * groups and profiles are refilled from the selected alignment. A change of site or alignment
 * therefore clears the dependent choices, refills their lists and checks the OK rule again. The
 * overrides are the hooks of CReportDialog; the message handlers follow the user's selections.
 */
#include "gls_report_dlg.h"

#include "civil/aecc_corridors.h"
#include "com_walk.h"
#include "corridor_codes.h"
#include "report_msg.h"

using namespace ReportControl;

namespace {

constexpr int kProfileLabel = 118;
constexpr int kProfileList = 112;
constexpr int kCorridorLabel = 119;
constexpr int kCorridorList = 113;
constexpr int kSampleLineGroupLabel = 266;

// Filled by position, so the order of the values has to follow the members of CReportDialog::Look.
const CReportDialog::Look kLook = {
    301,
    102,
    kPickProfileResult,
    L"::/project-resources/C3D_015_003.html",
    {L"IDB_KELUC3D_SITE", L"IDB_KELUC3D_ALIGNMENT", L"IDB_KELUC3D_SAMPLE_LINE_GROUP", L"IDB_KELUC3D_PROFILE"},
    L"IDB_KELUC3D_CORRIDOR",
    {kSitePicture, kAlignmentPicture, 101, 108},
    109,
    false,
};

}  // namespace

CMyDialog3::CMyDialog3(CWnd* parent) : CReportDialog(IDD, kLook, parent) {}

BEGIN_MESSAGE_MAP(CMyDialog3, CReportDialog)
    ON_CBN_SELCHANGE(kAlignmentList, &CMyDialog3::OnAlignmentChanged)
    ON_CBN_SELCHANGE(kSampleLineGroupList, &CMyDialog3::OnSampleLineGroupChanged)
    ON_CBN_SELCHANGE(kProfileList, &CMyDialog3::OnProfileChanged)
    ON_CBN_SELCHANGE(kCorridorList, &CMyDialog3::OnCorridorChanged)
END_MESSAGE_MAP()

bool CMyDialog3::CanLoad()
{
    // Sets roadwayDocument, which LoadOwnLists reads, so this has to run before it.
    return GetRoadwayDocument();
}

void CMyDialog3::LoadOwnLists()
{
    // Without a document, or when its corridors cannot be had, corridorNames gains nothing and the
    // dialog still works.
    CComPtr<IAeccCorridors> corridors;
    if (roadwayDocument != nullptr && SUCCEEDED(roadwayDocument->get_Corridors(&corridors)))
        comwalk::ForEachItem<IAeccCorridor>(corridors.p, [&](IAeccCorridor* corridor) {
            const std::wstring name = comwalk::TextOf(corridor, &IAeccCorridor::get_Name);
            corridorNames.Add(CString(name.c_str()));
            return true;
        });
}

void CMyDialog3::FillProfiles()
{
    CComboBox& list = Combo(kProfileList);
    list.ResetContent();
    if (const talignment* alignment = SelectedAlignment())
        for (INT_PTR i = 0; i < alignment->profiles.GetSize(); ++i)
            list.AddString(alignment->profiles.GetAt(i)->name);
}

// Each list is filled before SelectRemembered looks for the remembered choice in it.
void CMyDialog3::FillOwnLists()
{
    SetDlgItemText(kProfileLabel, GetMsg(kReportContext, 302));
    SetDlgItemText(kCorridorLabel, GetMsg(kReportContext, 341));
    SetDlgItemText(kSampleLineGroupLabel, GetMsg(kReportContext, 105));
    FillSampleLineGroups();
    sampleLineGroupIndex = SelectRemembered(Combo(kSampleLineGroupList), chosenSampleLineGroup);
    FillProfiles();
    profileIndex = SelectRemembered(Combo(kProfileList), chosenProfile);
    CComboBox& corridors = Combo(kCorridorList);
    corridors.ResetContent();
    for (INT_PTR i = 0; i < corridorNames.GetSize(); ++i)
        corridors.AddString(corridorNames.GetAt(i));
    corridorIndex = SelectRemembered(corridors, chosenCorridor);
}

void CMyDialog3::FillAfterSiteChange()
{
    // The old site's names are dropped before the refill, so they are not looked for in the new
    // lists. The corridor choice stays, since corridors are read from the whole document.
    chosenSampleLineGroup.Empty();
    chosenProfile.Empty();
    FillSampleLineGroups();
    sampleLineGroupIndex = SelectRemembered(Combo(kSampleLineGroupList), chosenSampleLineGroup);
    FillProfiles();
    profileIndex = SelectRemembered(Combo(kProfileList), chosenProfile);
    EnableOkWhenRuleHolds();
}

// A corridor is not required, which is why OnCorridorChanged leaves the OK button alone.
bool CMyDialog3::OkRuleHolds() const
{
    return sampleLineGroupIndex >= 0 && profileIndex >= 0 && !outputPath.IsEmpty();
}

void CMyDialog3::OnAlignmentChanged()
{
    CComboBox& list = Combo(kAlignmentList);
    // With nothing selected, the previous alignment and its dependent choices stay in force.
    if (list.GetCurSel() < 0)
        return;
    // Set before the refills below, so that they work with the new alignment.
    alignmentIndex = list.GetCurSel();
    // The corridors come back when the dialog opens again.
    Combo(kCorridorList).ResetContent();
    corridorIndex = -1;
    chosenCorridor.Empty();
    chosenSampleLineGroup.Empty();
    chosenProfile.Empty();
    FillSampleLineGroups();
    sampleLineGroupIndex = SelectRemembered(Combo(kSampleLineGroupList), chosenSampleLineGroup);
    FillProfiles();
    profileIndex = SelectRemembered(Combo(kProfileList), chosenProfile);
    chosenAlignment = SelectedText(list);
    EnableOkWhenRuleHolds();
}

void CMyDialog3::OnSampleLineGroupChanged()
{
    sampleLineGroupIndex = Combo(kSampleLineGroupList).GetCurSel();
    chosenSampleLineGroup = SelectedText(Combo(kSampleLineGroupList));
    EnableOkWhenRuleHolds();
}

void CMyDialog3::OnProfileChanged()
{
    profileIndex = Combo(kProfileList).GetCurSel();
    chosenProfile = SelectedText(Combo(kProfileList));
    EnableOkWhenRuleHolds();
}

void CMyDialog3::OnCorridorChanged()
{
    corridorIndex = Combo(kCorridorList).GetCurSel();
    chosenCorridor = SelectedText(Combo(kCorridorList));
}
