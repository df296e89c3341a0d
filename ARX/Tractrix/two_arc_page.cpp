// The two-arc page of the settings sheet.
#include "rounding_sheet.h"
#include "tractrix_msg.h"

DialogTraktriseBRIX2::DialogTraktriseBRIX2() : RoundingPage(IDD, 1) {}

void DialogTraktriseBRIX2::DoDataExchange(CDataExchange* pDX)
{
    RoundingPage::DoDataExchange(pDX);
    DDX_Text(pDX, 205, m_radius1);
    DDX_Text(pDX, 207, m_radius2);
    DDX_Text(pDX, 208, m_angleRatio1);
    DDX_Text(pDX, 209, m_angleRatio2);
}

int DialogTraktriseBRIX2::NumberFields(const int*& ids) const
{
    static const int fields[] = {205, 207, 208, 209};
    ids = fields;
    return 4;
}

void DialogTraktriseBRIX2::TakeKeptValues()
{
    const DialogTraktriseBRIX& sheet = Sheet();
    SetKept(sheet.m_keptValue[0], m_radius1);
    SetKept(sheet.m_keptValue[1], m_radius2);
    SetKept(sheet.m_keptValue[2], m_angleRatio1);
    SetKept(sheet.m_keptValue[3], m_angleRatio2);
}

void DialogTraktriseBRIX2::SetNumberLabels()
{
    SetDlgItemText(206, GetTrMsg('m', 40747));
    SetDlgItemText(210, GetTrMsg('m', 40748));
    SetDlgItemText(211, GetTrMsg('m', 40749));
    SetDlgItemText(212, L" : ");
}
