/*
 * Lets the user pick an Austrian design speed and turns it into limits in the chosen alignment's
 * record. The base dialog drives it: it fills the speed list, then the combo box, reloads the
 * choice when another alignment is selected and asks for the limits when the choice is stored. The
 * shared state is speedIndex, a position in m_speeds.
 */
#include "category_a_dlg.h"

#include "design_limits.h"
#include "design_parameters.h"
#include "lanes_msg.h"

namespace {
constexpr int kSpeedLabel = 216;
constexpr int kSpeedList = 217;
}  // namespace

categoryBRIXADlg::categoryBRIXADlg(const CString& siteName, const CString& alignmentName,
                                   const CString& profileName, SiteArray* sites, CWnd* parent)
    : categoryBRIXDlg(IDD, siteName, alignmentName, profileName, sites, parent)
{
}

BEGIN_MESSAGE_MAP(categoryBRIXADlg, categoryBRIXDlg)
    ON_CBN_SELCHANGE(217, &categoryBRIXADlg::OnSelchangeSpeed)
END_MESSAGE_MAP()

std::vector<categoryBRIXDlg::ExtraCheck> categoryBRIXADlg::ExtraChecks() const
{
    return {{239, kCheckArcMinLength, 17678, 17704}};
}

void categoryBRIXADlg::FillCategoryLists()
{
    m_speeds.assign(AustrianSpeeds().begin(), AustrianSpeeds().end());
}

void categoryBRIXADlg::InitCategoryArea()
{
    SetDlgItemText(kSpeedLabel, GetMsg('D', 19437));
    Combo(kSpeedList).ResetContent();
    // Added in the order of m_speeds, since the combo position is used directly as an index into
    // it.
    for (const CString& speed : m_speeds)
        Combo(kSpeedList).AddString(speed);
    LoadCategoryChoice();
}

void categoryBRIXADlg::LoadCategoryChoice()
{
    // A stored speed that is not in the list, or no chosen alignment, falls back to the first
    // entry, 130.
    speedIndex = 0;
    if (const DesignParameterRecord* record = ChosenRecord())
        for (size_t i = 0; i < m_speeds.size(); ++i)
            if (m_speeds[i] == (*record)[kDesignSpeed])
                speedIndex = static_cast<int>(i);
    Combo(kSpeedList).SetCurSel(speedIndex);
}

void categoryBRIXADlg::OnSelchangeSpeed()
{
    if (Combo(kSpeedList).GetCurSel() >= 0)
        speedIndex = Combo(kSpeedList).GetCurSel();
}

void categoryBRIXADlg::ApplyCountryTable(DesignParameterRecord& record)
{
    const CString speed = speedIndex >= 0 && speedIndex < static_cast<int>(m_speeds.size())
                              ? m_speeds[static_cast<size_t>(speedIndex)]
                              : CString();
    ApplyAustrianLimits(speed, record);
}
