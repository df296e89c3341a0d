/*
 * Offers the Swiss choices and keeps them consistent while the user changes them. Road type and
 * locality together select one of six speed lists, so a change to either refills the speed combo
 * and returns it to its first entry. The road type VS is allowed only with kAusserorts and without
 * separation; loading a record and the selection handlers both enforce this. The base dialog calls
 * LoadCategoryChoice to show a record and ApplyCountryTable to write one.
 */
#include "category_ch_dlg.h"

#include "design_limits.h"
#include "design_parameters.h"
#include "lanes_msg.h"

namespace {
constexpr int kRoadTypeList = 217;
constexpr int kLocalityList = 219;
constexpr int kSpeedList = 259;
constexpr int kSeparationList = 260;
constexpr int kWithSeparation = 1;
}  // namespace

categoryBRIXCHDlg::categoryBRIXCHDlg(const CString& siteName, const CString& alignmentName,
                                     const CString& profileName, SiteArray* sites, CWnd* parent)
    : categoryBRIXDlg(IDD, siteName, alignmentName, profileName, sites, parent)
{
}

BEGIN_MESSAGE_MAP(categoryBRIXCHDlg, categoryBRIXDlg)
    ON_CBN_SELCHANGE(217, &categoryBRIXCHDlg::OnSelchangeRoadType)
    ON_CBN_SELCHANGE(219, &categoryBRIXCHDlg::OnSelchangeLocality)
    ON_CBN_SELCHANGE(259, &categoryBRIXCHDlg::OnSelchangeSpeed)
    ON_CBN_SELCHANGE(260, &categoryBRIXCHDlg::OnSelchangeSeparation)
END_MESSAGE_MAP()

std::vector<categoryBRIXDlg::ExtraCheck> categoryBRIXCHDlg::ExtraChecks() const
{
    return {{239, kCheckReverseClothoid, 17710, 17712},
            {242, kCheckArcMinLength, 17678, 17704},
            {240, kCheckStraightMaxLength, 17680, 17703},
            {241, kCheckStraightMinLength, 17679, 17703}};
}

void categoryBRIXCHDlg::FillCategoryLists()
{
    m_roadTypes.assign(SwissRoadTypeNames().begin(), SwissRoadTypeNames().end());
    m_localities.assign(SwissLocalityNames().begin(), SwissLocalityNames().end());
    m_separations.assign(SwissSeparationNames().begin(), SwissSeparationNames().end());
    m_speeds.clear();
    // Locality is the outer loop because Speeds() computes locality * 3 + road type: locality 1
    // with road type 2 is list 5, the last one.
    for (int locality = 0; locality < 2; ++locality)
        for (int roadType = 0; roadType < 3; ++roadType)
            m_speeds.emplace_back(SwissSpeeds(locality, roadType).begin(), SwissSpeeds(locality, roadType).end());
}

void categoryBRIXCHDlg::InitCategoryArea()
{
    SetDlgItemText(216, GetMsg('D', 19486));
    SetDlgItemText(218, GetMsg('D', 19487));
    SetDlgItemText(222, GetMsg('D', 19485));
    SetDlgItemText(221, GetMsg('D', 19488));
    const std::pair<int, const std::vector<CString>*> lists[] = {
        {kRoadTypeList, &m_roadTypes}, {kLocalityList, &m_localities}, {kSeparationList, &m_separations}};
    for (const auto& [id, names] : lists) {
        Combo(id).ResetContent();
        for (const CString& name : *names)
            Combo(id).AddString(name);
    }
    LoadCategoryChoice();
}

const std::vector<CString>& categoryBRIXCHDlg::Speeds() const
{
    // There is no range check: FillCategoryLists must have run, and locality must be 0 or 1 and
    // road type 0 to 2.
    return m_speeds[static_cast<size_t>(localityIndex * 3 + roadTypeIndex)];
}

void categoryBRIXCHDlg::FillSpeeds()
{
    Combo(kSpeedList).ResetContent();
    for (const CString& speed : Speeds())
        Combo(kSpeedList).AddString(speed);
}

void categoryBRIXCHDlg::SelectAll()
{
    // SetCurSel sends no CBN_SELCHANGE, so the handlers do not run and cannot change the indices
    // being shown.
    Combo(kRoadTypeList).SetCurSel(roadTypeIndex);
    Combo(kLocalityList).SetCurSel(localityIndex);
    Combo(kSeparationList).SetCurSel(separationIndex);
    Combo(kSpeedList).SetCurSel(speedIndex);
}

void categoryBRIXCHDlg::LoadCategoryChoice()
{
    roadTypeIndex = localityIndex = speedIndex = separationIndex = 0;
    if (const DesignParameterRecord* record = ChosenRecord()) {
        // Despite its name, this field carries two bits: bit 0 is the locality and bit 1 the
        // separation. A value of 3 gives 1 and 1, and empty text gives 0 and 0. The road type
        // itself comes from the stored category, read by StoredCategoryChoice.
        const int details = _wtoi((*record)[kRoadType]);
        localityIndex = details & 1;
        separationIndex = (details & 2) / 2;
        roadTypeIndex = StoredCategoryChoice(kSwissVS, m_roadTypes.front());
        // A record written elsewhere may pair VS with what VS does not allow;
        // it is shown as the road type list would correct it, so that a speed
        // list is never empty.
        if (roadTypeIndex == kSwissVS) {
            localityIndex = kAusserorts;
            separationIndex = 0;
        }
        // Speeds() depends on locality and road type, so it may be called only after the VS
        // correction above. A stored speed missing from that list leaves speedIndex at 0.
        const auto& speeds = Speeds();
        for (size_t i = 0; i < speeds.size(); ++i)
            if (speeds[i] == (*record)[kDesignSpeed])
                speedIndex = static_cast<int>(i);
    }
    // The refill clears the combo's selection, so it has to come before SelectAll.
    FillSpeeds();
    SelectAll();
}

void categoryBRIXCHDlg::OnSelchangeRoadType()
{
    if (Combo(kRoadTypeList).GetCurSel() < 0)
        return;
    roadTypeIndex = Combo(kRoadTypeList).GetCurSel();
    // The newest choice wins: picking VS moves the locality and separation to values VS allows.
    if (roadTypeIndex == kSwissVS && localityIndex == kInnerorts)
        localityIndex = kAusserorts;
    if (roadTypeIndex == kSwissVS && separationIndex == kWithSeparation)
        separationIndex = 0;
    Combo(kLocalityList).SetCurSel(localityIndex);
    Combo(kSeparationList).SetCurSel(separationIndex);
    FillSpeeds();
    // The old index belonged to the previous list and could name another speed, or none, in the
    // new one.
    speedIndex = 0;
    Combo(kSpeedList).SetCurSel(0);
}

void categoryBRIXCHDlg::OnSelchangeLocality()
{
    if (Combo(kLocalityList).GetCurSel() < 0)
        return;
    localityIndex = Combo(kLocalityList).GetCurSel();
    // Here the locality is the newest choice, so the road type gives way and becomes HVS.
    if (roadTypeIndex == kSwissVS && localityIndex == kInnerorts) {
        roadTypeIndex = kSwissHVS;
        Combo(kRoadTypeList).SetCurSel(roadTypeIndex);
    }
    FillSpeeds();
    speedIndex = 0;
    Combo(kSpeedList).SetCurSel(0);
}

void categoryBRIXCHDlg::OnSelchangeSpeed()
{
    if (Combo(kSpeedList).GetCurSel() >= 0)
        speedIndex = Combo(kSpeedList).GetCurSel();
}

void categoryBRIXCHDlg::OnSelchangeSeparation()
{
    if (Combo(kSeparationList).GetCurSel() < 0)
        return;
    separationIndex = Combo(kSeparationList).GetCurSel();
    // Unlike the locality, a separation VS does not allow is taken back at once and the road type
    // stays.
    if (roadTypeIndex == kSwissVS && separationIndex == kWithSeparation) {
        separationIndex = 0;
        Combo(kSeparationList).SetCurSel(0);
    }
}

void categoryBRIXCHDlg::ApplyCountryTable(DesignParameterRecord& record)
{
    const auto& speeds = Speeds();
    // Without an allowed speed the record gets none rather than a stale one.
    const CString speed = speedIndex >= 0 && speedIndex < static_cast<int>(speeds.size())
                              ? speeds[static_cast<size_t>(speedIndex)]
                              : CString();
    ApplySwissLimits(roadTypeIndex, localityIndex, separationIndex, speed, record);
}
