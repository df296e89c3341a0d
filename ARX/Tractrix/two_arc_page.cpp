// The two-arc page of the settings sheet.
#include "rounding_sheet.h"
#include "tractrix_msg.h"

// The base page gets this dialog's template and page number 1.
DialogTraktriseBRIX2::DialogTraktriseBRIX2() : RoundingPage(IDD, 1) {}

void DialogTraktriseBRIX2::DoDataExchange(CDataExchange* pDX)
{
    RoundingPage::DoDataExchange(pDX);
    NumberField(pDX, 205, m_radius1, 40747);
    NumberField(pDX, 207, m_radius2, 40748);
    // Both ratios carry message 40749, so the last argument, 1 or 2, tells them apart.
    NumberField(pDX, 208, m_angleRatio1, 40749, 1);
    NumberField(pDX, 209, m_angleRatio2, 40749, 2);
}

int DialogTraktriseBRIX2::NumberFields(const int*& ids) const
{
    // Static because the caller keeps a pointer to it after the return; the count returned below
    // must match its length.
    static const int fields[] = {205, 207, 208, 209};
    ids = fields;
    return 4;
}

void DialogTraktriseBRIX2::SetNumberLabels()
{
    SetDlgItemText(206, GetTrMsg('m', 40747));
    SetDlgItemText(210, GetTrMsg('m', 40748));
    SetDlgItemText(211, GetTrMsg('m', 40749));
    SetDlgItemText(212, L" : ");
}
