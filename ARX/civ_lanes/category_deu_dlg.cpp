/*
 * Lets the user pick a German road category and one of the design speeds that category allows. The
 * category index selects the name, the speed list, the group note and the limits, so a change of
 * category refills the speeds and renews the note. The base dialog calls FillCategoryLists first,
 * then InitCategoryArea, and later LoadCategoryChoice or ApplyCountryTable whenever a record is to
 * be shown or written.
 */
#include "category_deu_dlg.h"

#include "design_limits.h"
#include "design_parameters.h"
#include "lanes_msg.h"

namespace {
constexpr int kCategoryLabel = 216;
constexpr int kCategoryList = 217;
constexpr int kSpeedLabel = 218;
constexpr int kSpeedList = 219;
constexpr int kGroupNote = 248;
}  // namespace

categoryBRIXDEUDlg::categoryBRIXDEUDlg(const CString& siteName, const CString& alignmentName,
                                       const CString& profileName, SiteArray* sites, CWnd* parent)
    : categoryBRIXDlg(IDD, siteName, alignmentName, profileName, sites, parent)
{
}

BEGIN_MESSAGE_MAP(categoryBRIXDEUDlg, categoryBRIXDlg)
    ON_CBN_SELCHANGE(217, &categoryBRIXDEUDlg::OnSelchangeCategory)
    ON_CBN_SELCHANGE(219, &categoryBRIXDEUDlg::OnSelchangeSpeed)
END_MESSAGE_MAP()

std::vector<categoryBRIXDlg::ExtraCheck> categoryBRIXDEUDlg::ExtraChecks() const
{
    return {{239, kCheckReverseClothoid, 17711, 17712},
            {240, kCheckArcMinLength, 17678, 17704},
            {241, kCheckStraightMaxLength, 17680, 17703}};
}

CString categoryBRIXDEUDlg::ParameterNote() const { return GetMsg('D', 17713); }

void categoryBRIXDEUDlg::FillCategoryLists()
{
    m_categories.clear();
    m_speeds.clear();
    for (int c = 0; c < kGermanCategoryCount; ++c) {
        // Names and speed lists are appended together, so that one category index is valid for
        // both vectors.
        m_categories.emplace_back(GermanCategoryNames()[static_cast<size_t>(c)]);
        m_speeds.emplace_back(GermanSpeeds(c).begin(), GermanSpeeds(c).end());
    }
}

void categoryBRIXDEUDlg::InitCategoryArea()
{
    SetDlgItemText(kCategoryLabel, GetMsg('D', 19434));
    SetDlgItemText(kSpeedLabel, GetMsg('D', 19435));
    Combo(kCategoryList).ResetContent();
    for (const CString& name : m_categories)
        Combo(kCategoryList).AddString(name);
    LoadCategoryChoice();
}

void categoryBRIXDEUDlg::FillSpeeds()
{
    Combo(kSpeedList).ResetContent();
    // No range check is made, so categoryIndex has to be a valid category before this is called.
    for (const CString& speed : m_speeds[static_cast<size_t>(categoryIndex)])
        Combo(kSpeedList).AddString(speed);
}

void categoryBRIXDEUDlg::ShowGroupNote()
{
    SetDlgItemText(kGroupNote, GetMsg('D', GermanGroupMessage(categoryIndex)));
}

void categoryBRIXDEUDlg::LoadCategoryChoice()
{
    categoryIndex = 0;
    speedIndex = 0;
    if (const DesignParameterRecord* record = ChosenRecord()) {
        // The first argument is the highest index allowed, hence the count less one. Without a
        // chosen alignment the result would be 0.
        categoryIndex = StoredCategoryChoice(kGermanCategoryCount - 1, m_categories.front());
        // The stored speed is searched only in the list of its own category. If it is not there,
        // the first speed is shown.
        const auto& speeds = m_speeds[static_cast<size_t>(categoryIndex)];
        for (size_t i = 0; i < speeds.size(); ++i)
            if (speeds[i] == (*record)[kDesignSpeed])
                speedIndex = static_cast<int>(i);
    }
    // The speeds are refilled before the selections are set, since ResetContent drops the combo's
    // current selection.
    FillSpeeds();
    Combo(kCategoryList).SetCurSel(categoryIndex);
    Combo(kSpeedList).SetCurSel(speedIndex);
    ShowGroupNote();
}

void categoryBRIXDEUDlg::OnSelchangeCategory()
{
    const int chosen = Combo(kCategoryList).GetCurSel();
    if (chosen < 0)
        return;
    categoryIndex = chosen;
    FillSpeeds();
    // A position from the former category's list would stand for a different speed here, so the
    // choice starts again at the first entry.
    speedIndex = 0;
    Combo(kSpeedList).SetCurSel(0);
    ShowGroupNote();
}

void categoryBRIXDEUDlg::OnSelchangeSpeed()
{
    if (Combo(kSpeedList).GetCurSel() >= 0)
        speedIndex = Combo(kSpeedList).GetCurSel();
}

void categoryBRIXDEUDlg::ApplyCountryTable(DesignParameterRecord& record)
{
    const auto& speeds = m_speeds[static_cast<size_t>(categoryIndex)];
    // An index outside the list gives an empty speed, so no speed of another category gets into
    // the record.
    const CString speed = speedIndex >= 0 && speedIndex < static_cast<int>(speeds.size())
                              ? speeds[static_cast<size_t>(speedIndex)]
                              : CString();
    ApplyGermanLimits(categoryIndex, speed, record);
}
