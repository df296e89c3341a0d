// The three-arc page of the settings sheet.
#include "rounding_sheet.h"
#include "tractrix_msg.h"

DialogTraktriseBRIX3::DialogTraktriseBRIX3() : RoundingPage(IDD, 2) {}

void DialogTraktriseBRIX3::DoDataExchange(CDataExchange* pDX)
{
    RoundingPage::DoDataExchange(pDX);
    DDX_Text(pDX, 207, m_radiusRatio1);
    DDX_Text(pDX, 208, m_radiusRatio2);
    DDX_Text(pDX, 209, m_radiusRatio3);
    DDX_Text(pDX, 205, m_radius);
}

int DialogTraktriseBRIX3::NumberFields(const int*& ids) const
{
    static const int fields[] = {205, 207, 208, 209};
    ids = fields;
    return 4;
}

void DialogTraktriseBRIX3::TakeKeptValues()
{
    const DialogTraktriseBRIX& sheet = Sheet();
    SetKept(sheet.m_keptValue[0], m_radius);
    SetKept(sheet.m_keptValue[1], m_radiusRatio1);
    SetKept(sheet.m_keptValue[2], m_radiusRatio2);
    SetKept(sheet.m_keptValue[3], m_radiusRatio3);
}

void DialogTraktriseBRIX3::SetNumberLabels()
{
    SetDlgItemText(206, GetTrMsg('m', 40750));
    SetDlgItemText(210, L":");
    SetDlgItemText(211, L":");
    SetDlgItemText(212, GetTrMsg('m', 40748));
}
