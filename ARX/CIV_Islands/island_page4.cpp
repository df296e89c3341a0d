#include "island_pages.h"

namespace {

const IslandPageControls kPage4Controls{333, 332, 361, 350, 353, 357};

}  // namespace

CPropertyPage4::CPropertyPage4() : CIslandPage(105, 3, kPage4Controls) {}

bool CPropertyPage4::CurvesComplete() const { return !handleA.isNull() && !handleB.isNull(); }

void CPropertyPage4::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, 358, nameMainElement);
}
