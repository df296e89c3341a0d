// The three-arc page of the settings sheet.
#include "rounding_sheet.h"
#include "tractrix_msg.h"

DialogTraktriseBRIX3::DialogTraktriseBRIX3() : RoundingPage(IDD, 2) {}

// The trailing 1, 2, 3 tell the ratio parts apart in a refusal, because they share one label
// message.
void DialogTraktriseBRIX3::DoDataExchange(CDataExchange* pDX)
{
    RoundingPage::DoDataExchange(pDX);
    NumberField(pDX, 207, m_radiusRatio1, 40750, 1);
    NumberField(pDX, 208, m_radiusRatio2, 40750, 2);
    NumberField(pDX, 209, m_radiusRatio3, 40750, 3);
    NumberField(pDX, 205, m_radius, 40748);
}

int DialogTraktriseBRIX3::NumberFields(const int*& ids) const
{
    // Static, since the caller keeps a pointer to it after the return. The radius comes first, and
    // the sheet's kept-value arrays have room for four fields.
    static const int fields[] = {205, 207, 208, 209};
    ids = fields;
    return 4;
}

void DialogTraktriseBRIX3::SetNumberLabels()
{
    SetDlgItemText(206, GetTrMsg('m', 40750));
    SetDlgItemText(210, L":");
    SetDlgItemText(211, L":");
    SetDlgItemText(212, GetTrMsg('m', 40748));
}
