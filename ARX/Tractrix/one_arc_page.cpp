// The one-arc page of the settings sheet.
#include "rounding_sheet.h"
#include "tractrix_msg.h"

// Ties the radius of a single arc to control 205 and its label to 206, on top of what RoundingPage
// exchanges.
DialogTraktriseBRIX1::DialogTraktriseBRIX1() : RoundingPage(IDD, 0) {}

void DialogTraktriseBRIX1::DoDataExchange(CDataExchange* pDX)
{
    RoundingPage::DoDataExchange(pDX);
    NumberField(pDX, 205, m_radius, 40746);
}

int DialogTraktriseBRIX1::NumberFields(const int*& ids) const
{
    // Static, because ids still points at it after the return.
    static const int fields[] = {205};
    ids = fields;
    return 1;
}

void DialogTraktriseBRIX1::SetNumberLabels() { SetDlgItemText(206, GetTrMsg('m', 40746)); }
